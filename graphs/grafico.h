// Plotting layer of the graph window: world/pixel mapping, primitives, colours, markers,
// texts, and the chart layout (1-2-5 scales, axes, ticks, labels, series).
// All state of one chart lives in a `Grafico`; drawing goes to its `Tela`.
// Coordinates given to the primitives are world coordinates when `scala_attiva` is set,
// pixels otherwise, with y growing upwards from the bottom of the drawing area.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "graphs/tela.h"

namespace quintaro {

struct Tfinestra {
  double x0 = 0, y0 = 0;
  double larghezza_utile = 0, altezza_utile = 0;
  std::int32_t punti_curva = 0;
  double passo_x = 0, passo_y = 0;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  double scala_x = 0, scala_y = 0;
  std::string unita_x, unita_y;  // at most 10 characters
  bool con_linee = false, con_simboli = false;
  std::int32_t modo_asse = 1;
};

struct Grafico;
// A chart procedure: draws the whole chart, so it can be replayed on any canvas at any time.
using ProceduraDisegno = std::function<void(Grafico&)>;

// Shown when a chart has nothing to scale its axes on.
inline constexpr const char* testo_nessun_dato = "nessun dato da rappresentare";

struct Grafico {
  // The screen the chart is laid out for (a window, or the size given for a file).
  Grafico(Tela& t, int larghezza, int altezza);

  Tela* tela;
  std::uint16_t larghezza_schermo, altezza_schermo;
  std::uint16_t larghezza_area = 0, altezza_area = 0;
  double car_x = 8, car_y = 8;
  double margine_x = 0, margine_y = 0;
  Tfinestra finestra;
  bool scala_attiva = false;
  ProceduraDisegno procedura_disegno;
  // Drawn for the calculation document: decimal comma on the axes, every curve its own
  // colour, the key drawn by the document outside the plot (not the legend text inside).
  bool documento = false;
  // Names for the x labels (the months of a year); empty: the numbers.
  std::function<std::string(double)> etichetta_x;

  // Layout
  std::uint8_t assi_sinistra = 0;
  std::uint16_t colonne_margine = 9;
  std::uint16_t righe_margine = 4;
  double x_asse = 0;
};

// --- Window and primitives ---

// What the window does at every activation: white page, its font and pen, then the drawing.
void disegna_finestra(Grafico& g);
void esegui_disegno(Grafico& g);
void inizio_grafico(Grafico& g);
void imposta_finestra(Grafico& g, double x_min, double x_max, double y_min, double y_max);
double mappa_x(const Grafico& g, double x);
double mappa_y(const Grafico& g, double y);
void muovi(Grafico& g, double x, double y);
void traccia(Grafico& g, double x, double y);
void linea(Grafico& g, double x1, double y1, double x2, double y2);
void rettangolo(Grafico& g, double x1, double y1, double x2, double y2);
void cerchio(Grafico& g, double xc, double yc, double r);
void scrivi_testo(Grafico& g, const std::string& testo, double x, double y);
void colore(Grafico& g, int indice);
void simbolo(Grafico& g, int tipo, double x, double y);
void cornice(Grafico& g);
// Colour of an index of the colour table; none for the indices that change nothing.
std::optional<Colore> colore_tabella(int indice);

// --- Layout ---

double passo_125(int indice);  // 1..40
int indice_passo(double ampiezza);
double arrotonda_limite(double valore, bool in_alto, double passo);
struct Scala {
  double minimo, massimo, passo;
};
Scala scala_asse(double a, double b);
// Widens [a, b] (a < b) about its middle to at least `minima`, so that a swing smaller than the
// measure's own noise is not drawn across the whole axis.
void ampiezza_minima(double& a, double& b, double minima);
void imposta_assi(Grafico& g, double x_min, double y_min, double x_max, double y_max);
// Both return false, after drawing the frame and `testo_nessun_dato`, when the ranges
// cannot be scaled (empty after widening, not finite, or too many ticks); nothing
// else may then be drawn on that axis.
bool diagramma(Grafico& g, const std::string& unita_x, const std::string& unita_y,
               int indice_colore, double x_min, double y_min, double x_max, double y_max);
bool asse_secondario(Grafico& g, int modo, const std::string& unita_y, int indice_colore,
                     double y_min, double y_max);
// Points 1..n of x and y (index 0 unused); n is cut to what the arrays hold.
void curva(Grafico& g, int n, std::span<const double> x, std::span<const double> y,
           int indice_colore, int tipo_simbolo, bool con_simboli, bool con_linee);
void disegna_assi(Grafico& g);
void asse_x(Grafico& g);
void tacche_x(Grafico& g);
void freccia_x(Grafico& g);
void asse_y(Grafico& g);
// Pixels kept above the plot for the units of the y axes, over their arrow heads.
extern const double fascia_unita_y;
// Distance from a y axis to the left end of its labels (room for seven characters).
extern const double rientro_etichette_y;
void freccia_y(Grafico& g);
std::string formato_etichetta(const Grafico& g, double valore, bool asse_y);
// `testo` cut, with "…", to at most `larghezza` pixels at `punti` points.
std::string adatta_testo(const std::string& testo, int punti, double larghezza);
// The plot area outline and `testo_nessun_dato`, in the current colour.
void messaggio_nessun_dato(Grafico& g);

// --- Key under the plot ---
// One entry: a sample in the colour of the table (a short line, with the curve's symbol, or a
// filled box in `pieno`), then the words. No colour (-1): the words alone.
struct VoceChiave {
  std::string testo;
  int colore = -1;
  int simbolo = 0;                    // 1 circle, 2 plus, 3 square; 0 none
  std::optional<Colore> pieno = {};   // a filled box instead of a line
};
inline constexpr int punti_chiave = 13;
// The key's entries in rows across the chart's width, an entry wider than the width broken
// at blanks: each row's entries with the pixel x where each starts.
struct RigaChiave {
  std::vector<std::pair<int, std::string>> pezzi;  // x, words (the sample before the first piece
                                                   // of an entry)
  std::vector<int> campioni;                       // per piece: the entry whose sample it carries, or -1
};
std::vector<RigaChiave> disponi_chiave(const Grafico& g, const std::vector<VoceChiave>& voci);
// Room for the key under the x axis labels: called after inizio_grafico and before the axes,
// it raises the plot (margine_y) by what the key needs beyond the strip left free below.
void riserva_chiave(Grafico& g, const std::vector<VoceChiave>& voci);
// Draws the key in the room riserva_chiave kept, under the x axis labels.
void disegna_chiave(Grafico& g, const std::vector<VoceChiave>& voci);

}  // namespace quintaro
