#include "graphs/grafico.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "common/testo.h"

namespace quintaro {

namespace {

// Device pixel of a mapped coordinate: truncated like the window canvas does; wild
// values (a broken scale) are held inside a range the canvases can take.
int pixel(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -1.0e6, 1.0e6);
  return static_cast<int>(std::trunc(v));
}

std::uint16_t area(int schermo, int togli) {
  return static_cast<std::uint16_t>(std::max(0, schermo - togli));
}

std::uint16_t lato_schermo(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 65535)); }

// More ticks than this means the range came from broken data.
constexpr double max_tacche = 10000;

bool scalabile(double minimo, double massimo, double passo) {
  if (!std::isfinite(minimo) || !std::isfinite(massimo) || !std::isfinite(passo)) return false;
  if (!(massimo > minimo) || !(passo > 0)) return false;
  return (massimo - minimo) / passo <= max_tacche;
}

}  // namespace

Grafico::Grafico(Tela& t, int larghezza, int altezza)
    : tela(&t), larghezza_schermo(lato_schermo(larghezza)), altezza_schermo(lato_schermo(altezza)) {}

// ---------------------------------------------------------------- window and primitives

void disegna_finestra(Grafico& g) {
  Tela& t = *g.tela;
  t.pulisci(g.larghezza_schermo, g.altezza_schermo);
  t.colore_penna({0, 0, 0});
  t.colore_font({0, 0, 0});
  t.nome_font("TIMES NEW ROMAN");
  t.dimensione_font(8);
  t.spessore_penna(2);
  esegui_disegno(g);
}

void esegui_disegno(Grafico& g) {
  if (!g.procedura_disegno) return;
  g.procedura_disegno(g);
  g.scala_attiva = false;
}

void inizio_grafico(Grafico& g) {
  g.scala_attiva = false;
  g.car_x = g.car_y = 8;
  g.larghezza_area = area(g.larghezza_schermo, 10);
  g.altezza_area = area(g.altezza_schermo, 80);
  g.margine_x = g.margine_y = 0;
  g.tela->spessore_penna(3);
  g.tela->dimensione_font(12);
}

void imposta_finestra(Grafico& g, double x_min, double x_max, double y_min, double y_max) {
  Tfinestra& f = g.finestra;
  f.x_min = x_min;
  f.x_max = x_max;
  f.y_min = y_min;
  f.y_max = y_max;
  f.larghezza_utile = g.larghezza_area - f.x0;
  // A row above the arrow heads is kept for the y axes' units.
  f.altezza_utile = std::trunc(0.975 * g.altezza_area - f.y0) - fascia_unita_y;
  // An empty window would divide by zero: everything then maps onto the origin.
  const double dx = x_max - x_min, dy = y_max - y_min;
  f.scala_x = (dx != 0 && std::isfinite(dx)) ? f.larghezza_utile / dx : 0;
  f.scala_y = (dy != 0 && std::isfinite(dy)) ? f.altezza_utile / dy : 0;
}

double mappa_x(const Grafico& g, double x) {
  if (!g.scala_attiva) return x;
  return (x - g.finestra.x_min) * g.finestra.scala_x + g.finestra.x0;
}

double mappa_y(const Grafico& g, double y) {
  double v = y;
  if (g.scala_attiva) v = (y - g.finestra.y_min) * g.finestra.scala_y + g.finestra.y0;
  return g.altezza_area - v;
}

void muovi(Grafico& g, double x, double y) {
  g.tela->muovi(pixel(mappa_x(g, x)), pixel(mappa_y(g, y)));
}

void traccia(Grafico& g, double x, double y) {
  g.tela->traccia(pixel(mappa_x(g, x)), pixel(mappa_y(g, y)));
}

void linea(Grafico& g, double x1, double y1, double x2, double y2) {
  muovi(g, x1, y1);
  traccia(g, x2, y2);
}

void rettangolo(Grafico& g, double x1, double y1, double x2, double y2) {
  muovi(g, x1, y1);
  traccia(g, x2, y1);
  traccia(g, x2, y2);
  traccia(g, x1, y2);
  traccia(g, x1, y1);
}

void cerchio(Grafico& g, double xc, double yc, double r) {
  const double x = mappa_x(g, xc), y = mappa_y(g, yc);
  const double rr = g.scala_attiva ? r * g.finestra.scala_x : r;
  if (!(x >= 10 && x <= g.larghezza_schermo && y >= 0 && y <= g.altezza_schermo - 50.0)) return;
  g.tela->ellisse(pixel(x - rr), pixel(y - rr), pixel(x + rr), pixel(y + rr));
}

void scrivi_testo(Grafico& g, const std::string& testo, double x, double y) {
  g.tela->nome_font("times new roman");
  g.tela->testo(pixel(mappa_x(g, x)), pixel(mappa_y(g, y)), " " + testo);
  g.tela->nome_font("times new roman");
  g.tela->dimensione_font(14);
}

std::optional<Colore> colore_tabella(int indice) {
  switch (indice) {
    case 0: return Colore{0x00, 0x00, 0x00};
    case 1: return Colore{0x00, 0x00, 0xFF};
    case 2: return Colore{0x00, 0x80, 0x00};
    case 3: return Colore{0x00, 0xFF, 0xFF};
    case 4: return Colore{0xFF, 0x00, 0x00};
    case 5: return Colore{0xFF, 0x00, 0xFF};
    case 6: return Colore{0x80, 0x00, 0x00};
    case 7: return Colore{0x80, 0x80, 0x80};
    case 14: return Colore{0x80, 0x80, 0x00};
    default: return std::nullopt;
  }
}

void colore(Grafico& g, int indice) {
  const auto c = colore_tabella(indice);
  if (!c) return;
  g.tela->colore_penna(*c);
  g.tela->colore_font(*c);
}

void simbolo(Grafico& g, int tipo, double x, double y) {
  muovi(g, x, y);
  const double dx = (g.finestra.x_max - g.finestra.x_min) / 100;
  const double dy = (g.finestra.y_max - g.finestra.y_min) / 70;
  auto piu = [&] {
    linea(g, x, y - dy / 2, x, y + dy / 2);
    linea(g, x - dx / 2, y, x + dx / 2, y);
  };
  auto scatola = [&] { rettangolo(g, x - dx / 2, y - dy / 2, x + dx / 2, y + dy / 2); };
  switch (tipo) {
    case 1: cerchio(g, x, y, dx); break;
    case 2: piu(); break;
    case 3: scatola(); break;
    case 4: cerchio(g, x, y, dx); scatola(); break;
    case 5: piu(); scatola(); break;
    default: break;
  }
}

void cornice(Grafico& g) {
  g.scala_attiva = false;
  g.tela->colore_penna({0x00, 0x00, 0xFF});
}

// ---------------------------------------------------------------- layout

namespace {

constexpr std::array<double, 41> passi_125 = {
    0,       0.00001, 0.00002, 0.00005, 0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005,
    0.01,    0.02,    0.05,    0.1,     0.2,    0.5,    1,      2,     5,     10,
    20,      50,      100,     200,     500,    1000,   2000,   5000,  10000, 20000,
    50000,   100000,  200000,  500000,  1e6,    2e6,    5e6,    1e7,   2e7,   5e7,
    1e8};

// Right-aligned fixed-point text, like a width/decimals write.
std::string fisso(double v, int larghezza, int decimali) {
  char s[400];
  std::snprintf(s, sizeof s, "%*.*f", larghezza, decimali, v);
  return s;
}

}  // namespace

double passo_125(int indice) { return passi_125[static_cast<std::size_t>(std::clamp(indice, 1, 40))]; }

int indice_passo(double r) {
  if (!(r >= passi_125[1])) return 1;  // NaN too
  if (r >= passi_125[40]) return 40;
  int k = 1;
  while (k < 39 && !(r < passi_125[static_cast<std::size_t>(k + 1)])) ++k;
  return k;
}

double arrotonda_limite(double valore, bool in_alto, double passo) {
  if (valore == 0) return 0;
  const double n = std::trunc(std::abs(valore) / passo);
  if (valore > 0) return in_alto ? (n + 1) * passo : n * passo;
  return in_alto ? -n * passo : -(n + 1) * passo;
}

Scala scala_asse(double a, double b) {
  const double r = std::abs(b - a);
  const double passo = passi_125[static_cast<std::size_t>(indice_passo(r))] / 20;
  return {arrotonda_limite(a, false, passo), arrotonda_limite(b, true, passo), passo};
}

void ampiezza_minima(double& a, double& b, double minima) {
  // Equal limits are no swing at all: they keep the widening of the axes (or their
  // "no data" when both are 0).
  if (!std::isfinite(a) || !std::isfinite(b) || !(b > a) || b - a >= minima) return;
  const double centro = a / 2 + b / 2;
  a = centro - minima / 2;
  b = centro + minima / 2;
}

void imposta_assi(Grafico& g, double x_min, double y_min, double x_max, double y_max) {
  g.scala_attiva = false;
  g.finestra.x0 = g.assi_sinistra * g.colonne_margine * g.car_x + g.margine_x;
  g.finestra.y0 = g.righe_margine * g.car_y + g.margine_y;
  imposta_finestra(g, x_min, x_max, y_min, y_max);
}

std::string adatta_testo(const std::string& testo, int punti, double larghezza) {
  if (larghezza_testo(testo, punti) <= larghezza) return testo;
  std::string corto;
  for (std::size_t i = 0; i < testo.size();) {
    std::string piu = corto;
    aggiungi_utf8(piu, prossimo_carattere(testo, i));
    if (larghezza_testo(piu + "…", punti) > larghezza) break;
    corto = std::move(piu);
  }
  return corto + "…";
}

void messaggio_nessun_dato(Grafico& g) {
  g.scala_attiva = false;
  const double x0 = g.assi_sinistra * g.colonne_margine * g.car_x + g.margine_x;
  const double y0 = g.righe_margine * g.car_y + g.margine_y;
  const double x1 = g.larghezza_area, y1 = std::trunc(0.975 * g.altezza_area);
  rettangolo(g, x0, y0, x1, y1);
  scrivi_testo(g, testo_nessun_dato, std::max(x0, (x0 + x1) / 2 - 15 * g.car_x), (y0 + y1) / 2);
}

bool diagramma(Grafico& g, const std::string& unita_x, const std::string& unita_y,
               int indice_colore, double x_min, double y_min, double x_max, double y_max) {
  g.finestra.unita_x = taglia(unita_x, 10);
  g.finestra.unita_y = taglia(unita_y, 10);
  g.finestra.modo_asse = 1;
  if (y_min == y_max) {
    y_min = 0.5 * y_min;
    y_max = 1.5 * y_max;
  }
  const Scala sx = scala_asse(x_min, x_max);
  const Scala sy = scala_asse(y_min, y_max);
  if (!scalabile(sx.minimo, sx.massimo, sx.passo) || !scalabile(sy.minimo, sy.massimo, sy.passo)) {
    colore(g, indice_colore);
    messaggio_nessun_dato(g);
    return false;
  }
  g.finestra.passo_x = sx.passo;
  g.finestra.passo_y = sy.passo;
  imposta_assi(g, sx.minimo, sy.minimo, sx.massimo, sy.massimo);
  colore(g, indice_colore);
  disegna_assi(g);
  return true;
}

bool asse_secondario(Grafico& g, int modo, const std::string& unita_y, int indice_colore,
                     double y_min, double y_max) {
  colore(g, indice_colore);
  if (y_min == y_max) {
    y_min = 0.5 * y_min;
    y_max = 1.5 * y_max;
  }
  const Scala sy = scala_asse(y_min, y_max);
  if (!scalabile(sy.minimo, sy.massimo, sy.passo)) {
    // The other axes stay usable: say which one is empty, inside the plot, one row per axis.
    g.scala_attiva = false;
    scrivi_testo(g, taglia(unita_y, 10) + ": " + testo_nessun_dato, g.finestra.x0 + 2 * g.car_x,
                 std::trunc(0.975 * g.altezza_area) - (modo + 1) * 2.5 * g.car_y);
    return false;
  }
  g.finestra.modo_asse = modo;
  g.finestra.passo_y = sy.passo;
  g.finestra.unita_y = taglia(unita_y, 10);
  imposta_assi(g, g.finestra.x_min, sy.minimo, g.finestra.x_max, sy.massimo);
  disegna_assi(g);
  return true;
}

namespace {

// The part of a series segment inside the world window (Liang-Barsky): values beyond a
// fixed axis, such as a negative integral action, would otherwise run over the axis
// labels and the window's button.
void segmento_nel_piano(Grafico& g, double x1, double y1, double x2, double y2) {
  const Tfinestra& f = g.finestra;
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - f.x_min, f.x_max - x1, y1 - f.y_min, f.y_max - y1};
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(p[i]) || !std::isfinite(q[i])) return;
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return;
  }
  if (t0 == 0 && t1 == 1) linea(g, x1, y1, x2, y2);
  else linea(g, x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy);
}

}  // namespace

void curva(Grafico& g, int n, std::span<const double> x, std::span<const double> y,
           int indice_colore, int tipo_simbolo, bool con_simboli, bool con_linee) {
  colore(g, indice_colore);
  const int tenuti = static_cast<int>(std::min(x.size(), y.size())) - 1;
  n = std::min(n, tenuti);
  g.finestra.punti_curva = n;
  g.finestra.con_linee = con_linee;
  g.finestra.con_simboli = con_simboli;
  if (n <= 0) return;
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    g.scala_attiva = true;
    if (con_simboli) {
      simbolo(g, tipo_simbolo, x[k], y[k]);
      g.tela->dimensione_font(8);
      scrivi_testo(g, fisso(y[k], 5, 1), x[k], y[k]);
    }
    if (i > 1 && con_linee) segmento_nel_piano(g, x[k - 1], y[k - 1], x[k], y[k]);
  }
}

void disegna_assi(Grafico& g) {
  if (g.finestra.modo_asse == 1) asse_x(g);
  asse_y(g);
}

void freccia_x(Grafico& g) {
  const Tfinestra& f = g.finestra;
  const double cx = g.car_x;
  const double xe = f.x0 + f.larghezza_utile;
  linea(g, f.x0, f.y0, xe, f.y0);
  muovi(g, xe, f.y0);
  traccia(g, xe - 1.5 * cx, f.y0 - cx);
  traccia(g, xe - 1.5 * cx, f.y0 + cx);
  traccia(g, xe, f.y0);
}

namespace {

// Where the labels of an axis go: every `ogni` ticks, the smallest of 2, 4, 5, 10, 20, 40,
// 50, 100, ... (times a step of 1, 2 or 5, a round number of units) that leaves `largo`
// pixels between labels `spazio` pixels apart tick to tick.
long ogni_tacche(double passo, double spazio, double largo) {
  const double multipli[] = {2, 4, 5};
  for (double decade = 1; decade < 1e9; decade *= 10)
    for (double m : multipli) {
      const double k = m * decade;
      const double v = k * passo;
      const double mantissa = v / std::pow(10.0, std::floor(std::log10(v) + 1e-9));
      const bool tondo = std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
                         std::abs(mantissa - 5) < 1e-6;
      if ((tondo || k == 2) && k * spazio >= largo) return static_cast<long>(k);
    }
  return 1000000000;
}

// Characters of the unit label counted for the positions (its full length).
double lunghezza_unita_x(const Grafico& g) {
  return static_cast<double>(n_caratteri(g.finestra.unita_x));
}

// Whether a tick label would run into the unit label. Five character cells are too
// few for four digits at 14 points; the digits of Liberation Serif are half an em wide,
// the leading blank a quarter.
bool tocca_unita_x(const Grafico& g, const std::string& etichetta, double X) {
  const double fine = X - g.car_x + larghezza_testo(" " + etichetta, 14);
  return fine > g.larghezza_area - (lunghezza_unita_x(g) + 2) * g.car_x;
}

}  // namespace

void tacche_x(Grafico& g) {
  const Tfinestra& f = g.finestra;
  const double cx = g.car_x, cy = g.car_y;
  const double L = lunghezza_unita_x(g);
  const auto n = static_cast<long>(std::trunc((f.x_max - f.x_min) / f.passo_x));
  // Labels as far apart as the widest needs, measured, and a blank and a half between.
  double largo = 0;
  for (long i = 0; i < n; i += 2)
    largo = std::max(largo, larghezza_testo(formato_etichetta(g, f.x_min + i * f.passo_x, false), 14));
  const long ogni = ogni_tacche(f.passo_x, f.passo_x * f.scala_x, largo + 0.4 * pixel_font(14));
  for (long i = 0; i <= n; ++i) {
    const double v = f.x_min + i * f.passo_x;
    const double X = f.x0 + i * f.passo_x * f.scala_x;
    if (i % ogni == 0 && i < n) {
      const std::string etichetta = g.etichetta_x ? g.etichetta_x(v) : formato_etichetta(g, v, false);
      linea(g, X, f.y0, X, f.y0 - cy);
      if (X <= g.larghezza_area - (L + 5) * cx && !tocca_unita_x(g, etichetta, X)) scrivi_testo(g, etichetta, X - cx, f.y0 - 2.25 * cy);
    } else if (i % 2 == 1 || i < n) {
      linea(g, X, f.y0, X, f.y0 - 0.6 * cy);
    }
  }
}

void asse_x(Grafico& g) {
  const double L = lunghezza_unita_x(g);
  freccia_x(g);
  tacche_x(g);
  const std::string unita = L > 8 ? taglia(g.finestra.unita_x, 8) : g.finestra.unita_x;
  scrivi_testo(g, unita, g.larghezza_area - (L + 2) * g.car_x, g.finestra.y0 - 2.25 * g.car_y);
}

void freccia_y(Grafico& g) {
  const Tfinestra& f = g.finestra;
  const double cx = g.car_x;
  const double ye = f.y0 + f.altezza_utile;
  linea(g, g.x_asse, f.y0, g.x_asse, ye);
  muovi(g, g.x_asse, ye);
  traccia(g, g.x_asse - cx, ye - cx);
  traccia(g, g.x_asse + cx, ye - cx);
  traccia(g, g.x_asse, ye);
}

// A text row and the raise of a label standing at the arrow head.
const double fascia_unita_y = pixel_font(14) + 11;

const double rientro_etichette_y = 0.25 * pixel_font(14) + 7 * 0.5 * pixel_font(14) + 3.25;

void asse_y(Grafico& g) {
  const Tfinestra& f = g.finestra;
  const double cx = g.car_x, cy = g.car_y;
  g.x_asse = f.x0 - (f.modo_asse - 1) * g.colonne_margine * cx;
  const auto n = static_cast<long>(std::trunc((f.y_max - f.y_min) / f.passo_y)) + 1;
  freccia_y(g);
  // The labels' column: seven characters at 14 points (a leading blank of a quarter em,
  // digits of half an em) are wider than seven cells, and must end before the axis line.
  double xl = g.x_asse - rientro_etichette_y;
  const double alza = 1.05 * cx;
  // Every tick labelled when few, every other one otherwise, fewer when the labels, a text
  // line high, would touch.
  const double riga = 1.1 * pixel_font(14);
  const long ogni = n < 18 && f.passo_y * f.scala_y >= riga
                        ? 1
                        : ogni_tacche(f.passo_y, f.passo_y * f.scala_y, riga);
  for (long j = 0; j <= n; ++j) {
    const double v = f.y_min + j * f.passo_y;
    const double Y = f.y0 + j * f.passo_y * f.scala_y;
    if (j % 2 == 1) linea(g, g.x_asse, Y, g.x_asse - 0.75 * cy, Y);
    if (j < n && j % ogni == 0) {
      const std::string etichetta = formato_etichetta(g, v, true);
      const std::string testo = etichetta.substr(1);
      if (xl < 0) xl = 0;
      linea(g, g.x_asse, Y, g.x_asse - cy, Y);
      scrivi_testo(g, testo, xl, Y + alza);
    }
  }
  // The unit over the arrow head, in the row kept for it: clear of the top label and of
  // the arrow heads of the axes beside.
  const double largo = larghezza_testo(f.unita_y, 14);
  const double blank = larghezza_testo(" ", 14);
  const double punta = f.y0 + f.altezza_utile;
  // Its lower edge a third of a line above the tip: clear of the head in every renderer.
  scrivi_testo(g, f.unita_y, std::max(-blank, g.x_asse - blank - largo / 2),
               punta + fascia_unita_y + pixel_font(14) / 3.0 - 2);
}

std::string formato_etichetta(const Grafico& g, double v, bool asse_y) {
  const double passo = asse_y ? g.finestra.passo_y : g.finestra.passo_x;
  std::string s(1, '0');
  const bool intero = v == std::trunc(v);
  if (v != 0) {
    int d = 0;
    if (!intero) {
      // A step of exactly 1 counts with the larger ones; below 0.001 six decimals
      // still show the 1-2-5 digit.
      if (passo >= 1) d = 0;
      else if (passo >= 0.1) d = 2;
      else if (passo >= 0.01) d = 3;
      else if (passo >= 0.001) d = 4;
      else d = 6;
    }
    const double a = std::abs(v);
    const bool fisso_decimali = a > 0.0001 && a < 999999;
    s = fisso_decimali ? fisso(v, 8, d) : fisso(v, 7, 0);
    s.erase(0, s.find_first_not_of(' '));
    // Only seven characters of a y label are drawn: give up decimals rather than
    // lose the leading digit (20.00125 would show as 0.00125).
    while (asse_y && fisso_decimali && d > 0 && s.size() > 7) {
      s = fisso(v, 8, --d);
      s.erase(0, s.find_first_not_of(' '));
    }
    if (!intero && s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      // 1.000 from a sum that missed the whole number by a rounding error
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
  }
  if (asse_y) {
    if (s.size() < 8) s.insert(0, 8 - s.size(), ' ');
    else if (s.size() > 8) s = s.substr(s.size() - 8);
  }
  if (g.documento) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// ---------------------------------------------------------------- key under the plot

namespace {

constexpr int campione_largo = 30;  // the sample line, pixels
constexpr int dopo_campione = 6;    // sample to words
constexpr int tra_voci = 22;        // an entry to the next on the same row
constexpr int bordo_chiave = 8;     // left and right of the key

int riga_chiave() { return pixel_font(punti_chiave) * 13 / 10; }

// Where the x axis labels end, in pixels from the top, once the axes are set.
int fine_etichette_x(const Grafico& g) {
  const double y0 = g.righe_margine * g.car_y + g.margine_y;
  return static_cast<int>(g.altezza_area - (y0 - 2.25 * g.car_y)) + pixel_font(14) + 4;
}

}  // namespace

std::vector<RigaChiave> disponi_chiave(const Grafico& g, const std::vector<VoceChiave>& voci) {
  const int larghezza = std::max(40, static_cast<int>(g.larghezza_schermo) - 2 * bordo_chiave);
  const auto largo = [](const std::string& s) {
    return static_cast<int>(std::ceil(larghezza_testo(s, punti_chiave)));
  };
  std::vector<RigaChiave> righe(1);
  int x = 0;
  for (std::size_t v = 0; v < voci.size(); ++v) {
    const int campione = voci[v].colore >= 0 || voci[v].pieno ? campione_largo + dopo_campione : 0;
    const int tutto = campione + largo(voci[v].testo);
    if (x > 0 && x + tutto > larghezza) {
      righe.emplace_back();
      x = 0;
    }
    if (tutto <= larghezza - x) {
      righe.back().pezzi.emplace_back(bordo_chiave + x, voci[v].testo);
      righe.back().campioni.push_back(static_cast<int>(v));
      x += tutto + tra_voci;
      continue;
    }
    // Longer than a whole row: its words on as many rows as they need, under its words.
    std::string riga;
    bool primo = true;
    std::size_t i = 0;
    const std::string& t = voci[v].testo;
    const auto chiudi = [&] {
      righe.back().pezzi.emplace_back(bordo_chiave + (primo ? 0 : campione), riga);
      righe.back().campioni.push_back(primo ? static_cast<int>(v) : -1);
      primo = false;
      righe.emplace_back();
      riga.clear();
    };
    while (i < t.size()) {
      std::size_t j = t.find(' ', i);
      if (j == std::string::npos) j = t.size();
      const std::string parola = t.substr(i, j - i);
      if (!riga.empty() && campione + largo(riga + " " + parola) > larghezza) chiudi();
      riga += (riga.empty() ? "" : " ") + parola;
      i = j + 1;
    }
    righe.back().pezzi.emplace_back(bordo_chiave + (primo ? 0 : campione), riga);
    righe.back().campioni.push_back(primo ? static_cast<int>(v) : -1);
    x = larghezza;  // the next entry on a row of its own
  }
  if (righe.back().pezzi.empty()) righe.pop_back();
  return righe;
}

void riserva_chiave(Grafico& g, const std::vector<VoceChiave>& voci) {
  const int alta = static_cast<int>(disponi_chiave(g, voci).size()) * riga_chiave();
  g.margine_y = 0;
  const int libera = static_cast<int>(g.altezza_schermo) - 4 - fine_etichette_x(g);
  g.margine_y = std::max(0, alta - libera);
}

void disegna_chiave(Grafico& g, const std::vector<VoceChiave>& voci) {
  Tela& t = *g.tela;
  const std::vector<RigaChiave> righe = disponi_chiave(g, voci);
  const int h = riga_chiave();
  int y = fine_etichette_x(g);
  t.nome_font("times new roman");
  t.dimensione_font(punti_chiave);
  for (const RigaChiave& r : righe) {
    for (std::size_t k = 0; k < r.pezzi.size(); ++k) {
      const auto& [x, testo] = r.pezzi[k];
      int xt = x;
      if (r.campioni[k] >= 0) {
        const VoceChiave& v = voci[static_cast<std::size_t>(r.campioni[k])];
        const int ym = y + h / 2;
        if (v.pieno) {
          t.rettangolo_pieno(x + 8, ym - 7, x + 22, ym + 7, *v.pieno);
          xt = x + campione_largo + dopo_campione;
        } else if (v.colore >= 0) {
          const Colore c = colore_tabella(v.colore).value_or(Colore{});
          t.colore_penna(c);
          t.spessore_penna(3);
          t.muovi(x, ym);
          t.traccia(x + campione_largo, ym);
          const int xm = x + campione_largo / 2, d = 4;
          if (v.simbolo == 1) t.ellisse(xm - d, ym - d, xm + d, ym + d);
          if (v.simbolo == 2) {
            t.muovi(xm, ym - d);
            t.traccia(xm, ym + d);
          }
          if (v.simbolo == 3) {
            t.muovi(xm - d, ym - d);
            t.traccia(xm + d, ym - d);
            t.traccia(xm + d, ym + d);
            t.traccia(xm - d, ym + d);
            t.traccia(xm - d, ym - d);
          }
          xt = x + campione_largo + dopo_campione;
        }
      }
      t.colore_font({0, 0, 0});
      t.testo(xt, y + (h - pixel_font(punti_chiave)) / 2 - 1, testo);
    }
    y += h;
  }
  t.dimensione_font(14);  // what the layer's texts leave
}

}  // namespace quintaro
