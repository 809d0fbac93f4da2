// quintaro-batch, the periodic characteristics of the chosen walls, nothing simulated.
#include <memory>

#include "app/batch.h"
#include "engine/caratteristiche.h"
#include "common/messaggi.h"
#include "data/dati.h"

namespace quintaro::batch {

// Each chosen wall's name and characteristic rows are gathered into one text. A number past the
// archive, or a wall whose characteristics cannot be computed, is reported on standard error and
// sets exit status 1, and the remaining walls still run.
int modo_caratteristiche(const Dati& d, const Opzioni& o) {
  const auto pareti = pareti_scelte(d, o);
  MessaggiRaccolti msg;
  // The calculation only supplies the surface coefficients and the node model for the rows.
  // Nothing is simulated with it.
  const auto c = calcolo_con_parametri(d, msg, o);
  int esito = 0;
  std::string testo;
  for (auto w : pareti) {
    if (w > d.n_pareti) {
      std::fprintf(stderr, "La parete %u non esiste: l'archivio contiene %u pareti.\n", w,
                   d.n_pareti);
      esito = 1;
      continue;
    }
    std::string e;
    CaratteristichePeriodiche k;
    if (!caratteristiche_periodiche(d.pareti[w], d, k, e)) {
      std::fprintf(stderr, "parete %u: %s\n", w, e.c_str());
      esito = 1;
      continue;
    }
    testo += "Parete " + std::to_string(w) + ": " + d.pareti[w].nome + "\n";
    for (const auto& r :
         testo_caratteristiche(righe_caratteristiche(d.pareti[w], d, c->alfa_interno,
                                                     c->alfa_esterno, c->modello_nodi, w)))
      testo += r + "\n";
    testo += "\n";
  }
  // The text is printed once, after every wall, so the errors on standard error come before any
  // table.
  std::fputs(testo.c_str(), stdout);
  return esito;
}

}  // namespace quintaro::batch
