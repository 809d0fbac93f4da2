// quintaro-batch, the examples: each with its own wall, province, output and time step.
#include <memory>

#include "app/batch.h"
#include "app/grafici_batch.h"
#include "common/messaggi.h"
#include "data/dati.h"

namespace quintaro::batch {

int modo_esempi(const Dati& d, const Opzioni& o) {
  MessaggiStderr msg;
  auto c = std::make_unique<Calcolo>(d, msg);
  GraficiBatch grafici(o.grafici);
  // The chart callback is installed only when --grafici names a folder.
  if (!o.grafici.empty()) c->mostra_grafico = grafici.funzione();
  std::string errore;
  if (!imposta(*c, o, 1, 38, errore)) errore_uso(errore);
  if (!quintaro::esegui_esempi(*c, static_cast<std::uint16_t>(o.esempio), errore))
    return calcolo_non_eseguito(errore);
  // The exit code is whatever attendi_grafici returns for the charts drawn during the examples.
  const int esito = attendi_grafici(grafici);
  // Example 12 covers examples 1 to 11, so each of their walls gets its node-model warning; any
  // other number warns for its own wall alone.
  const int primo = o.esempio == 12 ? 1 : o.esempio, ultimo = o.esempio == 12 ? 11 : o.esempio;
  for (int i = primo; i <= ultimo; ++i) avvisa_modello(*c, parete_esempio(static_cast<std::uint16_t>(i)));
  return scrivi_tabulato(*c, o, esito);
}

}  // namespace quintaro::batch
