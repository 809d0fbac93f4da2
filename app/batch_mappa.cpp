// quintaro-batch, the map of Italy: one season per province for the wall of --parete or the
// zone of --zona.
#include <memory>

#include "app/batch.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "graphs/qt/file_mappa.h"
#include "studi/calcolo_mappa.h"

namespace quintaro::batch {

// Every province at the wall's largest stable dt: the map in --grafici, the sweep's rows with
// lat, lon and the value in --riepilogo (or on standard output when neither is given).
int modo_mappa(const Dati& d, const Opzioni& o) {
  // "progetto": the quantity the project maps.
  const DescrizioneGrandezza* g =
      trova_grandezza(o.mappa == "progetto" && o.progetto ? o.progetto->studi.grandezza_mappa : o.mappa);
  if (!g) errore_uso("--mappa progetto: manca il progetto (--progetto)");
  MessaggiRaccolti avvisi;
  auto dm = std::make_shared<DatiMappa>(leggi_dati_mappa(d.cartella_dati, avvisi));
  for (const auto& t : avvisi.testi) scrivi_uscita(stderr, "quintaro-batch: " + t + "\n");
  MessaggiRaccolti msg;
  auto base = calcolo_con_parametri(d, msg, o);
  if (!o.progetto || data(o, "--parete")) base->parete_corr = o.parete;
  if (!o.progetto || data(o, "--provincia")) base->provincia_corr = o.provincia;
  applica_zona(*base, o);
  // A zone's seasons say no wall's node model: each opaque element's warning here.
  if (base->zona) avvisa_modello_zona(*base);
  ProgressoStderr progresso("stagioni calcolate", o.thread);
  const StudioMappa s = calcola_mappa(d, *dm, *base, g->grandezza, progresso.avanzamento);
  progresso.fine();
  int rifiutati = 0;
  for (const ValoreMappa& v : s.mappa.valori)
    if (!v.ha_valore) {
      ++rifiutati;
      scrivi_uscita(stderr, "provincia " + std::to_string(v.provincia) + " (" + v.nome +
                                "): nessun valore: " + v.motivo + "\n");
    }
  int esito = rifiutati ? 1 : 0;
  for (const std::string& a : avvisi_modello(s.stagioni))
    scrivi_uscita(stderr, "quintaro-batch: attenzione: " + a + "\n");
  if (!o.grafici.empty()) {
    const std::string nome = "mappa_" + nome_disegno_zona(*base, g->nome);
    const EsitoGrafici e = scrivi_file_mappa(dm, std::make_shared<const Mappa>(s.mappa), o.grafici, nome);
    if (!e.ok) {
      scrivi_uscita(stderr, "quintaro-batch: mappa non scritta: " + e.errore + "\n");
      esito = 2;
    }
  }
  StudiRelazione studi;
  studi.mappa = &s;
  studi.dati_mappa = dm;
  esito = scrivi_relazione(d, o, nullptr, studi, esito);
  const bool su_uscita = o.riepilogo == "-" || (o.riepilogo.empty() && o.grafici.empty());
  if ((su_uscita || !o.riepilogo.empty()) && !scrivi_riepilogo(su_uscita ? "-" : o.riepilogo, csv_mappa(d, s)))
    return 2;
  return esito;
}

}  // namespace quintaro::batch
