// quintaro-batch, the section drawing of one wall, nothing simulated.
#include <memory>

#include "app/batch.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "graphs/disegno_sezione.h"
#include "studi/sezione.h"

namespace quintaro::batch {

// The section at the design temperature of --provincia, with the surface resistances of
// the --param values, as SVG and PNG in --grafici: 1 for a refused wall, 2 for files not
// written.
int modo_sezione(const Dati& d, const Opzioni& o) {
  MessaggiRaccolti msg;
  const auto c = calcolo_con_parametri(d, msg, o);
  Sezione s;
  std::string errore;
  if (!sezione_archivio(d, o.parete, o.provincia, c->alfa_interno, c->alfa_esterno, s, errore)) {
    scrivi_uscita(stderr, "Sezione non disegnata: " + errore + "\n");
    return 1;
  }
  if (!scrivi_disegno(procedura_sezione(s), o.grafici, nome_disegno(s.parete, "sezione", o.provincia), errore)) {
    scrivi_uscita(stderr, "quintaro-batch: " + errore + "\n");
    return 2;
  }
  return 0;
}

}  // namespace quintaro::batch
