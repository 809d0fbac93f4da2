// The map of Italy as files: SVG and PNG.
#pragma once
#include <memory>
#include <string>

#include "graphs/qt/file_grafici.h"
#include "graphs/mappa_italia.h"

namespace quintaro {

// Writes <cartella>/<nome>.svg and/or .png (the folder is created when missing), laid out
// for a page of larghezza × altezza. PNG makes an offscreen Qt application when none exists.
EsitoGrafici scrivi_file_mappa(std::shared_ptr<const DatiMappa> d, std::shared_ptr<const Mappa> m,
                               const std::string& cartella, const std::string& nome,
                               int larghezza = 1600, int altezza = 1200,
                               unsigned formati = formato_svg | formato_png);

}  // namespace quintaro
