/*
 * Turns a calculation's stored series into the two time-history charts and the power-distribution
 * chart. Series are picked by number through serie_numero and counted with a cap of max_punti.
 * Their extremes fix each chart's axes before diagramma lays out the plot and traccia_serie draws
 * the curves. Temperatures go on secondary axes widened to a least span. The procedure factories
 * capture the calculation by reference, so each drawing reads whatever the calculation holds when
 * it runs.
 */
#include "graphs/risultati.h"

#include <algorithm>
#include <array>

namespace quintaro {

namespace {

// Any other number, 0 included, gives null, which the callers below turn into a zero extreme or no
// curve.
const Serie* serie_numero(const Calcolo& c, int s) {
  switch (s) {
    case 1: return &c.serie_prop;
    case 2: return &c.serie_int;
    case 3: return &c.serie_tot;
    case 4: return &c.serie_ta;
    case 5: return &c.serie_te;
    case 6: return &c.serie_qusc;
    case 7: return &c.serie_qent;
    case 8: return &c.serie_perc;
    default: return nullptr;
  }
}

// Counts are cut to max_punti, the same bound massimo and minimo clamp to.
int punti(const Calcolo& c) { return std::min<int>(c.n_punti, max_punti); }
int classi(const Calcolo& c) { return std::min<int>(c.n_classi, max_punti); }

// World point of a legend: the preferred one when it lies in the plot, otherwise
// near the left end of the x axis and at the top of the y axis.
void posizione_legenda(const Grafico& g, double x_pref, double y_pref, double& x, double& y) {
  const Tfinestra& f = g.finestra;
  // Example: with x from 0 to 500, a preferred x of 600 falls outside, and the legend goes to 0 +
  // 500/50 = 10.
  x = (x_pref >= f.x_min && x_pref <= f.x_max) ? x_pref : f.x_min + (f.x_max - f.x_min) / 50;
  y = (y_pref >= f.y_min && y_pref <= f.y_max) ? y_pref : f.y_max;
}

}  // namespace

// Series are read from element 1, so element 0 never counts. n is clamped to 1..max_punti, so a
// count above the cap scans only up to the cap.
double massimo(const Serie& serie, int n) {
  n = std::clamp(n, 1, static_cast<int>(max_punti));
  double m = serie[1];
  for (int i = 2; i <= n; ++i)
    if (serie[static_cast<std::size_t>(i)] > m) m = serie[static_cast<std::size_t>(i)];
  return m;
}

double minimo(const Serie& serie, int n) {
  n = std::clamp(n, 1, static_cast<int>(max_punti));
  double m = serie[1];
  for (int i = 2; i <= n; ++i)
    if (serie[static_cast<std::size_t>(i)] < m) m = serie[static_cast<std::size_t>(i)];
  return m;
}

// Series 8 is counted by classes and 1 to 7 by time points; any other number counts 0.
int conteggio_serie(const Calcolo& c, int s) {
  if (s == 8) return classi(c);
  if (s >= 1 && s <= 7) return punti(c);
  return 0;
}

double minimo_serie(const Calcolo& c, int s) {
  const Serie* v = serie_numero(c, s);
  return v ? minimo(*v, conteggio_serie(c, s)) : 0;
}

double massimo_serie(const Calcolo& c, int s) {
  const Serie* v = serie_numero(c, s);
  return v ? massimo(*v, conteggio_serie(c, s)) : 0;
}

// The distribution series is plotted against the class values and every other series against time;
// unknown numbers draw nothing.
void traccia_serie(Grafico& g, const Calcolo& c, int s, int indice_colore) {
  const Serie* v = serie_numero(c, s);
  if (!v) return;
  const Serie& x = s == 8 ? c.serie_classi : c.serie_tempo;
  curva(g, conteggio_serie(c, s), x, *v, indice_colore, 1, false, true);
}

void grafico_andamento(Grafico& g, const Calcolo& c, int grafico_corr) {
  const bool secondo = grafico_corr == 2;
  g.assi_sinistra = 3;
  inizio_grafico(g);
  cornice(g);
  colore(g, 0);
  const int n = punti(c);
  // An empty calculation shows the no-data message inside the frame already drawn and stops before
  // any axis.
  if (n == 0) {
    messaggio_nessun_dato(g);
    return;
  }
  // The hourly output stores hour numbers, the cycle output minutes.
  const char* unita_x = c.out_orario ? "ore" : "minuti";
  // The x axis runs from 0 to the time of the last stored point.
  const double x_a = c.serie_tempo[static_cast<std::size_t>(n)];
  // Chart 1 has a fixed -30..100 % scale for the actions. Chart 2 spans both energy series
  // together, so they share one axis.
  double y_da = -30, y_a = 100;
  if (secondo) {
    y_da = std::min(minimo_serie(c, 7), minimo_serie(c, 6));
    y_a = std::max(massimo_serie(c, 7), massimo_serie(c, 6));
  }
  // When the plot can't be laid out, nothing further is drawn.
  if (!diagramma(g, unita_x, secondo ? (g.documento ? "kJ" : "KJ") : "%", 0, 0, y_da, x_a, y_a)) return;

  g.scala_attiva = true;
  if (!g.documento) {
    double lx = 0, ly = 0;
    // Hourly output asks for x_max + 1, which always lies beyond the axis, so the legend falls
    // back to the left end; cycle output asks for minute 400.
    posizione_legenda(g, c.out_orario ? g.finestra.x_max + 1 : 400.0, 0.0, lx, ly);
    scrivi_testo(g, secondo ? legenda_andamento_2 : legenda_andamento_1, lx, ly);
  }

  if (secondo) {
    traccia_serie(g, c, 7, 0);
    traccia_serie(g, c, 6, 1);
  } else {
    traccia_serie(g, c, 1, 0);
    traccia_serie(g, c, 2, 1);
    traccia_serie(g, c, 3, g.documento ? colore_azione_totale_documento : 0);
  }
  // Temperatures within half a degree are drawn on half a degree: a room held at 20 °C
  // within 0.005 °C must look flat, not like a swing across the chart.
  for (const auto& [modo, serie, col] : {std::array<int, 3>{2, 4, 4}, std::array<int, 3>{3, 5, 2}}) {
    double da = minimo_serie(c, serie), a = massimo_serie(c, serie);
    ampiezza_minima(da, a, ampiezza_minima_temperature);
    // The curve is drawn only when its axis was made.
    if (asse_secondario(g, modo, "°C", col, da, a)) traccia_serie(g, c, serie, col);
  }
}

void grafico_distribuzione(Grafico& g, const Calcolo& c) {
  g.assi_sinistra = 1;
  inizio_grafico(g);
  cornice(g);
  colore(g, 0);
  const int n = classi(c);
  if (n == 0) {
    messaggio_nessun_dato(g);
    return;
  }
  // The x axis spans the first to the last class value, and the y axis spans the extremes of the
  // percentages.
  const double x_da = c.serie_classi[1];
  const double x_a = c.serie_classi[static_cast<std::size_t>(n)];
  const double y_da = minimo_serie(c, 8), y_a = massimo_serie(c, 8);
  if (!diagramma(g, "watt", "%", 0, x_da, y_da, x_a, y_a)) return;
  traccia_serie(g, c, 8, 0);
  g.scala_attiva = true;
  if (!g.documento) scrivi_testo(g, titolo_distribuzione, x_a / 3, y_a / 3);
}

// The lambda keeps only a reference to c and a copy of the chart number.
ProceduraDisegno procedura_andamento(const Calcolo& c, int grafico_corr) {
  return [&c, grafico_corr](Grafico& g) { grafico_andamento(g, c, grafico_corr); };
}

ProceduraDisegno procedura_distribuzione(const Calcolo& c) {
  return [&c](Grafico& g) { grafico_distribuzione(g, c); };
}

}  // namespace quintaro
