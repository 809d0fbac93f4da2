// The drawing of the map of Italy: outline, a disc per capital coloured by its value on a
// colour-blind-safe sequential ramp, and the legend beside the map (never over it).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/mappa_italia.h"
#include "graphs/grafico.h"
#include "graphs/tela.h"
#include "studi/mappa.h"

namespace quintaro {

// Viridis-like ramp: t = 0 dark violet, t = 1 yellow, lightness growing all along, so
// the order reads in grey too and for every common colour-vision deficiency.
Colore colore_rampa(double t);
inline constexpr Colore colore_neutro{190, 190, 190};

struct Rettangolo {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x2, y2 excluded
  bool contiene(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
  bool incrocia(const Rettangolo& r) const {
    return x1 < r.x2 && r.x1 < x2 && y1 < r.y2 && r.y1 < y2;
  }
};

// Where everything goes on a page of larghezza × altezza pixels.
struct DisposizioneMappa {
  Rettangolo area_mappa;  // the outline and the discs stay inside it
  Rettangolo legenda;     // beside the map, never crossed by it
  int raggio = 5;         // disc radius, pixels
  // Projection: pixel x = x0 + scala·(plane x), pixel y = y0 − scala·(plane y).
  double x0 = 0, y0 = 0, scala = 1;
  // Pixel centre of each province's disc (index of Mappa::valori); {-1, -1} without position.
  std::vector<std::pair<int, int>> centri;
  std::pair<int, int> pixel(PuntoGeo p) const;
};
DisposizioneMappa disponi_mappa(const DatiMappa& d, const Mappa& m, int larghezza, int altezza);

// The province whose disc is under (x, y) (the nearest centre within the radius + 2 px),
// as an index of Mappa::valori; -1 when none.
int provincia_sotto(const DisposizioneMappa& disp, int x, int y);

// The position of the ramp (0..1) of a value between the extremes (0.5 when they coincide).
double posizione_rampa(const EstremiMappa& e, double valore);

// Draws the page on any canvas.
void disegna_mappa(Tela& t, const DatiMappa& d, const Mappa& m, int larghezza, int altezza);
// The same as a chart procedure (graph window, SVG and PNG files); keeps its own copies.
ProceduraDisegno procedura_mappa(std::shared_ptr<const DatiMappa> d,
                                 std::shared_ptr<const Mappa> m);

// A width no text of the map exceeds at that size (the wrapping keeps to it).
int larghezza_testo_mappa(const std::string& s, int punti);

// The value as the legend and the table write it (decimal comma, the quantity's decimals).
std::string testo_valore(const Mappa& m, double valore);

}  // namespace quintaro
