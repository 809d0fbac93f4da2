// quintaro-batch, the sizing of the heat pump over the season.
#include <algorithm>
#include <memory>

#include "app/batch.h"
#include "app/grafici_batch.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "graphs/grafico_dimensionamento.h"
#include "studi/dimensionamento.h"

namespace quintaro::batch {

// The study's lines into the state's report, its chart into --grafici, one row per size
// tried into --riepilogo.
int modo_dimensionamento(const Dati& d, const Opzioni& o) {
  MessaggiStderr msg;
  auto c = std::make_unique<Calcolo>(d, msg);
  std::string errore;
  if (!imposta(*c, o, o.parete, o.provincia, errore)) return calcolo_non_eseguito(errore);
  avvia_cronometro(*c);
  ProgressoStderr progresso("stagioni calcolate", o.thread);
  const Dimensionamento s =
      dimensiona(d, *c, static_cast<std::uint32_t>(o.ore_critiche), progresso.avanzamento);
  progresso.fine();
  if (!s.ok) return calcolo_non_eseguito(s.errore);
  svuota(c->righe);
  righe_dimensionamento(c->righe, d, s);
  int esito = 0;
  if (!o.grafici.empty() &&
      !scrivi_disegno(procedura_dimensionamento(s), o.grafici, nome_disegno(s.parete, "dimensionamento"),
                      errore)) {
    scrivi_uscita(stderr, "quintaro-batch: " + errore + "\n");
    esito = 2;
  }
  if (!o.riepilogo.empty() && !scrivi_riepilogo(o.riepilogo, csv_dimensionamento(d, s))) esito = 2;
  if (s.scelta < 0)
    scrivi_uscita(stderr, "quintaro-batch: nessuna taglia provata tiene l'ambiente nella banda\n");
  avvisa_modello(*c, o.parete);
  StudiRelazione studi;
  studi.dimensionamento = &s;
  esito = scrivi_relazione(d, o, nullptr, studi, esito);
  return scrivi_tabulato(*c, o, esito);
}

}  // namespace quintaro::batch
