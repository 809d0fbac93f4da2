/*
 * Wraps the map's drawing procedure under one file name and passes it to the shared chart writer,
 * which writes the requested SVG and PNG files.
 */
#include "graphs/qt/file_mappa.h"

namespace quintaro {

EsitoGrafici scrivi_file_mappa(std::shared_ptr<const DatiMappa> d, std::shared_ptr<const Mappa> m,
                               const std::string& cartella, const std::string& nome,
                               int larghezza, int altezza, unsigned formati) {
  return scrivi_disegni({{nome, procedura_mappa(std::move(d), std::move(m))}}, cartella,
                        larghezza, altezza, formati);
}

}  // namespace quintaro
