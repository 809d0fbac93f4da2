// quintaro-batch, the sweep: walls x provinces in parallel, one CSV row per season.
#include <memory>

#include "app/batch.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "studi/corse.h"

namespace quintaro::batch {

// Builds one run per province and wall pair, provinces in the outer loop, hands them all to
// esegui_corse and writes a header plus one CSV row per result. Returns 2 when there is nothing to
// run or the summary is not written, 1 when any run was refused, else 0.
int modo_serie(const Dati& d, const Opzioni& opzioni) {
  Opzioni o = opzioni;
  // With no dt given, every run looks for its own dt through dt_auto.
  if (!dt_dato(o)) o.dt_dato = o.dt_auto = true;
  const auto pareti = pareti_scelte(d, o);
  // A single run's province comes from --provincia unless --province gives a list.
  const auto province = o.province.empty() ? std::vector<std::uint16_t>{o.provincia}
                                           : lista(o.province, d.n_province, "province");
  if (pareti.empty() || province.empty()) {
    std::fprintf(stderr, "quintaro-batch: nessun calcolo da eseguire: %s\n",
                 pareti.empty() ? "l'archivio delle pareti è vuoto" : "nessuna provincia caricata");
    return 2;
  }
  std::vector<Corsa> corse;
  for (auto p : province)
    for (auto w : pareti) {
      Corsa k;
      k.parete = w;
      k.provincia = p;
      k.dt_auto = o.dt_auto;
      corse.push_back(k);
    }
  // The base state: start-up values, the --param values and the given dt.
  MessaggiRaccolti msg;
  auto base = calcolo_con_parametri(d, msg, o);
  // A dt given without the automatic search is the one dt of every run.
  if (o.dt_dato && !o.dt_auto) base->dt = o.dt;
  ProgressoStderr progresso("calcoli eseguiti", o.thread);
  const std::vector<EsitoStagione> esiti = esegui_corse(d, *base, corse, progresso.avanzamento);
  progresso.fine(corse.size());

  std::string csv = intestazione_csv_serie() + "\n";
  int rifiutati = 0;
  for (const auto& e : esiti) {
    // Refused runs still get their row, so the CSV holds one row per entry of esiti, in that
    // order.
    csv += riga_csv_serie(d, e) + "\n";
    if (!e.ok) {
      ++rifiutati;
      scrivi_uscita(stderr, "provincia " + std::to_string(e.provincia) + ", parete " +
                                std::to_string(e.parete) + ": RIFIUTATO: " + e.errore + "\n");
    }
  }
  if (!scrivi_riepilogo(o.riepilogo.empty() ? "-" : o.riepilogo, csv)) return 2;
  return rifiutati ? 1 : 0;
}

}  // namespace quintaro::batch
