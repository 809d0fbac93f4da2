// quintaro-batch, the single run: one wall in one province, as "Calcola".
#include <memory>

#include "app/batch.h"
#include "app/grafici_batch.h"
#include "common/messaggi.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stagione.h"
#include "engine/stato.h"
#include "graphs/grafico_elementi.h"
#include "sintesi/sintesi.h"
#include "zona/zona.h"

namespace quintaro::batch {

namespace {

// Days of the detailed tables that fall outside the heating season give empty tables:
// said on standard error, so an empty table is never taken for a result.
void avvisa_fuori_stagione(const Calcolo& c, const SceltaCalcolo& s) {
  if (s.uscita == Uscita::bilanci_globali) return;
  const std::string zona = zona_climatica(c.dati->province[c.provincia_corr].gradi_giorno);
  std::uint16_t inizio = 0, fine = 0;
  if (!ore_stagione(zona, inizio, fine)) return;
  std::uint32_t ora = 0;  // last hour of the day before the first chosen one
  for (std::uint16_t m = 1; m < s.mese; ++m) ora += 24u * giorni_mese[m];
  ora += 24u * (s.giorno - 1u);
  for (std::uint16_t k = 0; k < s.n_giorni; ++k) {
    const std::uint32_t prima = (ora + 24u * k) % ore_anno + 1;  // its first hour
    if (prima >= inizio || prima + 23 <= fine) return;
  }
  const std::string giorni =
      s.n_giorni > 1 ? "i " + std::to_string(s.n_giorni) + " giorni scelti (dal " : "il giorno scelto (";
  scrivi_uscita(stderr, "quintaro-batch: attenzione: " + giorni + std::to_string(s.giorno) + "/" +
                            std::to_string(s.mese) + ") " + (s.n_giorni > 1 ? "sono" : "è") +
                            " fuori dal periodo di riscaldamento della provincia (" +
                            periodo_riscaldamento(zona) + "): le tabelle dettagliate restano vuote\n");
}

}  // namespace

int modo_calcolo(const Dati& d, const Opzioni& o) {
  MessaggiStderr msg;
  auto c = std::make_unique<Calcolo>(d, msg);
  GraficiBatch grafici(o.grafici);
  if (!o.grafici.empty()) c->mostra_grafico = grafici.funzione();
  std::string errore;
  const SceltaCalcolo scelta = scelta_effettiva(o);
  if (!imposta(*c, o, o.parete, o.provincia, errore)) return calcolo_non_eseguito(errore);
  if (!o.elementi.empty() && !c->zona)
    errore_uso("--elementi vale solo con --zona di più elementi");
  if (!calcola(*c, scelta, errore)) return calcolo_non_eseguito(errore);
  const int esito = attendi_grafici(grafici);
  avvisa_fuori_stagione(*c, scelta);
  // Not in the report, which stays as it is: the node model's fault is the designer's to fix.
  avvisa_modello_zona(*c);
  if (const std::string n = nota_progetto_fuori_tabella(c->sintesi.t_progetto);
      c->sintesi.valida && !n.empty())
    scrivi_uscita(stderr, "quintaro-batch: attenzione: " + n + "\n");
  const std::string piccola = avviso_sottodimensionata(c->sintesi, rimando_dimensiona_opzioni(o, c->sintesi));
  if (!piccola.empty()) scrivi_uscita(stderr, "quintaro-batch: " + piccola + "\n");
  if (!o.grafici.empty() && scelta.uscita != Uscita::orario && scelta.uscita != Uscita::bilanci)
    std::fprintf(stderr, "quintaro-batch: attenzione: l'uscita scelta non disegna grafici "
                         "(solo orario e bilanci ne disegnano)\n");
  int fatto = esito;
  if (c->zona && (!o.elementi.empty() || !o.grafici.empty())) {
    // The zone's elements: its design load, and the season just run.
    CaricoProgetto carico;
    if (!carico_progetto(*c, *c->zona, carico, errore)) return calcolo_non_eseguito(errore);
    if (!o.elementi.empty() && !scrivi_riepilogo(o.elementi, csv_zona(carico, c->sintesi.elementi)))
      fatto = 2;
    if (!o.grafici.empty() &&
        !scrivi_disegno(procedura_perdite_elementi(carico, c->sintesi.elementi), o.grafici,
                        "zona_perdite_elementi", errore)) {
      scrivi_uscita(stderr, "quintaro-batch: " + errore + "\n");
      fatto = 2;
    }
  }
  return scrivi_tabulato(*c, o, scrivi_relazione(d, o, c.get(), {}, fatto));
}

}  // namespace quintaro::batch
