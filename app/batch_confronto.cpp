// quintaro-batch, the comparison of walls on one province, alone or in a zone's element.
#include <chrono>
#include <memory>

#include "app/batch.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/righe.h"
#include "sintesi/sintesi.h"
#include "studi/confronto.h"
#include "graphs/disegno_sezione.h"
#include "graphs/grafici_confronto.h"
#include "zona/zona.h"

namespace quintaro::batch {

// The walls of --confronta on --provincia with the --param values: the table to standard
// output unless reports are given, the charts and sections into --grafici, the CSV into
// --riepilogo. Exit 1 when a wall was refused (the others computed), 2 for a bad list or
// files not written.
int modo_confronto(const Dati& d, const Opzioni& o) {
  MessaggiRaccolti msg;
  const auto base = calcolo_con_parametri(d, msg, o);
  if (!o.progetto || data(o, "--provincia")) base->provincia_corr = o.provincia;
  applica_zona(*base, o);
  // The zone of one wall to outdoor air is that wall: its only element is the one compared.
  if (o.elemento_confronto && !base->zona && !(o.elemento_confronto == 1 && !o.zona.empty()))
    errore_uso("--elemento-confronto vale solo con --zona di più elementi (la zona di una "
               "parete verso l'esterno è quella parete: il suo elemento è l'1)");
  // "progetto": the walls the project compares.
  std::vector<std::uint16_t> pareti;
  if (o.confronta == "progetto") {
    if (!o.progetto || o.progetto->studi.pareti_confronto.empty())
      errore_uso("--confronta progetto: il progetto (--progetto) non ha pareti da confrontare");
    pareti = o.progetto->studi.pareti_confronto;
  } else {
    pareti = lista(o.confronta, d.n_pareti, "pareti");
  }
  if (base->zona) {
    // A zone's seasons say no wall's node model: each opaque element's and each compared
    // wall's warning here.
    avvisa_modello_zona(*base);
    for (std::uint16_t w : pareti) {
      bool nella_zona = false;
      for (const ElementoZona& e : base->zona->elementi) nella_zona = nella_zona || e.numero == w;
      if (!nella_zona && w >= 1 && w <= d.n_pareti) avvisa_modello(*base, w);
    }
  }
  Avanzamento avanzamento;
  avanzamento.thread = o.thread;
  Confronto c;
  std::string errore;
  const auto inizio = std::chrono::steady_clock::now();
  if (!confronta_pareti(d, *base, pareti, base->provincia_corr, avanzamento, c, errore,
                        o.elemento_confronto)) {
    scrivi_uscita(stderr, "quintaro-batch: " + errore + "\n");
    return 2;
  }
  int esito = 0;
  {
    std::vector<EsitoStagione> stagioni;
    for (const auto& col : c.colonne) stagioni.push_back(col.stagione);
    for (const std::string& a : avvisi_modello(stagioni))
      scrivi_uscita(stderr, "quintaro-batch: attenzione: " + a + "\n");
    if (c.elemento) {
      // Each column is the zone with that wall: its sizing is the zone's, with that wall.
      const auto rimando = [&](const Sintesi& s) {
        return "Per la taglia adatta: quintaro-batch --dimensiona --zona " + o.zona +
               " --provincia " + std::to_string(s.provincia) + ", con la parete " +
               std::to_string(s.parete) + " nell'elemento " + std::to_string(c.elemento) +
               " della tabella.";
      };
      for (std::string a : avvisi_sottodimensionata(stagioni, *base, rimando)) {
        if (a.rfind("parete ", 0) == 0) a = "zona con la " + a;
        scrivi_uscita(stderr, "quintaro-batch: " + a + "\n");
      }
    } else {
      for (const std::string& a : avvisi_sottodimensionata(stagioni, *base, rimando_dimensiona))
        scrivi_uscita(stderr, "quintaro-batch: " + a + "\n");
    }
  }
  for (const auto& col : c.colonne)
    if (!col.stagione.ok) {
      scrivi_uscita(stderr, std::string(c.elemento ? "zona con la parete " : "parete ") +
                                std::to_string(col.parete) + ": RIFIUTATA: " +
                                col.stagione.errore + "\n");
      esito = 1;
    }
  Righe righe;
  scrivi_confronto(righe, c);
  const double secondi =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  const Tabulato t = componi_tabulato(righe, secondi, data_ora_corrente());
  if (!scrivi_report(t, o.report)) esito = 2;
  if (!o.riepilogo.empty() && !scrivi_riepilogo(o.riepilogo, csv_confronto(d, c))) esito = 2;
  if (o.report.empty() && o.riepilogo != "-") scrivi_uscita(stdout, testo_tabulato(t));
  if (!o.grafici.empty()) {
    bool ok = scrivi_disegno(procedura_energie_confronto(c), o.grafici, "confronto_energie", errore) &&
              scrivi_disegno(procedura_flussi_confronto(c), o.grafici, "confronto_flussi", errore);
    for (const auto& col : c.colonne)
      if (ok && col.sezione)
        ok = scrivi_disegno(procedura_sezione(*col.sezione), o.grafici, nome_disegno(col.sezione->parete, "sezione", c.provincia),
                            errore);
    if (!ok) {
      scrivi_uscita(stderr, "quintaro-batch: " + errore + "\n");
      esito = 2;
    }
  }
  StudiRelazione studi;
  studi.confronto = &c;
  return scrivi_relazione(d, o, nullptr, studi, esito);
}

}  // namespace quintaro::batch
