// Chart files of a calculation for the batch program: SVG and PNG.
#pragma once
#include <QImage>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/stato.h"
#include "graphs/grafico.h"

namespace quintaro {

enum FormatoGrafico : unsigned { formato_svg = 1u, formato_png = 2u };

struct EsitoGrafici {
  bool ok = true;
  std::vector<std::string> file;  // paths written, in order (also those before an error)
  std::string errore;             // why writing stopped; empty when ok
};

// Writes the three charts of `c` — time history 1 (regulation), time history 2 (wall
// energy flows) and the distribution of the heating powers — into `cartella` (created
// when missing), each as <nome_grafico(c, prefisso, ...)>.svg and/or .png.
// larghezza × altezza (200..10000 × 150..10000) stands for the screen: the images have
// that size and the charts are laid out on its drawing area, as in the graph window.
// It draws whatever the series of `c` hold (an empty series gives the chart frame with
// "nessun dato da rappresentare"); whether a run shows charts at all is the caller's
// choice (see grafici_previsti). Call it once per example or wall, after its season and
// thermal analysis, while the series still hold that example's points.
// PNG needs a QGuiApplication for the fonts: when no Qt application exists, one on the
// "offscreen" platform is made for the duration of the call.
EsitoGrafici scrivi_grafici(const Calcolo& c, const std::string& cartella,
                            const std::string& prefisso, int larghezza = 1600,
                            int altezza = 900, unsigned formati = formato_svg | formato_png);

// Who encodes and writes the PNG of a chart once it is drawn. Empty: at once, in the
// calling thread. A caller with worker threads queues the image (the series of the run
// are no longer needed) and reports the errors of the writing itself.
using ScritturaPng = std::function<void(QImage immagine, std::string percorso)>;

// One chart only, for a caller that is told chart by chart (1 and 2 the time histories,
// 3 the distribution, as the run shows them); same files, rules and result as above.
EsitoGrafici scrivi_grafico(const Calcolo& c, int quale, const std::string& cartella,
                            const std::string& prefisso, int larghezza = 1600,
                            int altezza = 900, unsigned formati = formato_svg | formato_png,
                            const ScritturaPng& png = {});

// Drawings into `cartella` (created when missing), each as <nome>.svg and/or .png, by the
// rules of scrivi_grafici (sizes, formats, the offscreen application, the result).
EsitoGrafici scrivi_disegni(const std::vector<std::pair<std::string, ProceduraDisegno>>& disegni,
                            const std::string& cartella, int larghezza, int altezza,
                            unsigned formati, const ScritturaPng& png = {});

// One PNG file, encoded fast (see png_rapido.h) and written atomically.
bool scrivi_png(const QImage& img, const std::string& percorso, std::string& errore);

// The drawing on a white image of larghezza × altezza (needs a QGuiApplication).
QImage immagine_grafico(const ProceduraDisegno& procedura, int larghezza, int altezza);

}  // namespace quintaro

namespace quintaro {

// One chart into one file, the format by the extension (".png" or ".svg"), laid out for a
// screen of larghezza × altezza as the chart files are; false with the reason otherwise.
bool salva_immagine_grafico(const ProceduraDisegno& procedura, const std::string& percorso,
                            int larghezza, int altezza, std::string& errore);

}  // namespace quintaro
