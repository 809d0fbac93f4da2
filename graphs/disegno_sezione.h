// The drawing of a wall's section on a chart canvas: layers to scale outside on the left,
// fills by kind, surface resistances, the steady temperature profile with the surface
// temperatures written, f_Rsi, and a legend of the layers.
#pragma once
#include <vector>

#include "graphs/grafico.h"
#include "graphs/tela.h"
#include "studi/sezione.h"

namespace quintaro {

// Fill of a layer kind.
Colore colore_genere(GenereStrato g);

// Drawn widths (pixels) of the layers in `larghezza` pixels of wall: to scale, except that a
// layer the scale would draw narrower than `minima` (a thin render, a gap or a typed
// resistance without thickness) gets `minima`, the others sharing what is left in proportion
// to their thickness. `a_scala[k]` tells whether layer k is drawn to scale; `scala` is the
// pixels per millimetre of those that are.
struct LarghezzeSezione {
  std::vector<double> larghezza;
  std::vector<bool> a_scala;
  double scala = 0;
};
LarghezzeSezione larghezze_sezione(const Sezione& s, double larghezza, double minima);

// The whole drawing on a page of larghezza × altezza pixels (the page is cleared first).
void disegna_sezione(Tela& t, int larghezza, int altezza, const Sezione& s);

// The same as a chart procedure, for the chart files and the image saving of the windows.
ProceduraDisegno procedura_sezione(const Sezione& s);

}  // namespace quintaro
