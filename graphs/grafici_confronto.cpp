#include "graphs/grafici_confronto.h"

#include <algorithm>
#include <cmath>

#include "common/formato.h"

namespace quintaro {

namespace {

int px(double v) { return static_cast<int>(std::lround(v)); }

// Colours of the walls in the flux chart, by their order in the comparison.
const int colori_parete[] = {1, 4, 2, 5, 6, 14};

void grafico_energie(Grafico& g, const Confronto& c) {
  g.assi_sinistra = 1;
  inizio_grafico(g);
  cornice(g);
  colore(g, 0);
  double massimo = 0;
  for (const auto& col : c.colonne)
    if (col.stagione.ok)
      massimo = std::max({massimo, col.stagione.q_riscaldamento_kWh, col.stagione.energia_elettrica_kWh});
  const double n = static_cast<double>(c.colonne.size());
  if (massimo <= 0) {
    messaggio_nessun_dato(g);
    return;
  }
  // Room above the bars for the legend; one tick per wall on the x axis.
  const Scala sy = scala_asse(0, massimo * 1.3);
  g.finestra.unita_x = "parete";
  g.finestra.unita_y = "kWh";
  g.finestra.modo_asse = 1;
  g.finestra.passo_x = 1;
  g.finestra.passo_y = sy.passo;
  imposta_assi(g, 0, sy.minimo, n + 1, sy.massimo);
  colore(g, 0);
  // The x axis names the walls under their bars: numbered ticks would read as wall numbers.
  freccia_x(g);
  for (std::size_t k = 0; k < c.colonne.size(); ++k) {
    const double X = g.finestra.x0 + (static_cast<double>(k) + 1) * g.finestra.scala_x;
    const std::string numero = std::to_string(c.colonne[k].parete);
    linea(g, X, g.finestra.y0, X, g.finestra.y0 - g.car_y);
    scrivi_testo(g, numero, X - larghezza_testo(" " + numero, 14) / 2, g.finestra.y0 - 2.25 * g.car_y);
  }
  scrivi_testo(g, "parete", g.larghezza_area - 8 * g.car_x, g.finestra.y0 - 2.25 * g.car_y);
  asse_y(g);
  g.scala_attiva = true;
  const Colore riscaldamento{230, 120, 40}, elettrica{40, 90, 200};
  for (std::size_t k = 0; k < c.colonne.size(); ++k) {
    const auto& col = c.colonne[k];
    const double x = static_cast<double>(k) + 1;
    if (col.stagione.ok) {
      const double y0 = mappa_y(g, 0);
      g.tela->rettangolo_pieno(px(mappa_x(g, x - 0.3)), px(mappa_y(g, col.stagione.q_riscaldamento_kWh)),
                               px(mappa_x(g, x)), px(y0), riscaldamento);
      g.tela->rettangolo_pieno(px(mappa_x(g, x)), px(mappa_y(g, col.stagione.energia_elettrica_kWh)),
                               px(mappa_x(g, x + 0.3)), px(y0), elettrica);
      g.tela->dimensione_font(10);
      colore(g, 0);
      scrivi_testo(g, fr(col.stagione.q_riscaldamento_kWh, 0, 0), x - 0.32,
                   col.stagione.q_riscaldamento_kWh + massimo * 0.04);
      g.tela->dimensione_font(10);
      scrivi_testo(g, fr(col.stagione.energia_elettrica_kWh, 0, 0), x + 0.02,
                   col.stagione.energia_elettrica_kWh + massimo * 0.04);
    }
    // The wall's number over its pair of bars.
    const double alto = col.stagione.ok
                            ? std::max(col.stagione.q_riscaldamento_kWh, col.stagione.energia_elettrica_kWh)
                            : 0;
    g.tela->dimensione_font(11);
    colore(g, col.stagione.ok ? 0 : 4);
    scrivi_testo(g, "parete " + std::to_string(col.parete) + (col.stagione.ok ? "" : " (rifiutata)"),
                 x - 0.3, alto + massimo * 0.11);
  }
  // Legend.
  const double xl = 0.15, yl = g.finestra.y_max * 0.97;
  g.tela->rettangolo_pieno(px(mappa_x(g, xl)), px(mappa_y(g, yl)), px(mappa_x(g, xl)) + 14,
                           px(mappa_y(g, yl)) + 14, riscaldamento);
  g.tela->dimensione_font(12);
  colore(g, 0);
  scrivi_testo(g, "      energia di riscaldamento", xl, yl);
  const double yl2 = g.finestra.y_max * 0.91;
  g.tela->rettangolo_pieno(px(mappa_x(g, xl)), px(mappa_y(g, yl2)), px(mappa_x(g, xl)) + 14,
                           px(mappa_y(g, yl2)) + 14, elettrica);
  g.tela->dimensione_font(12);
  scrivi_testo(g, "      energia elettrica della pompa di calore", xl, yl2);
}

void grafico_flussi(Grafico& g, const Confronto& c) {
  g.assi_sinistra = 1;
  inizio_grafico(g);
  cornice(g);
  colore(g, 0);
  double lo = 0, hi = 0;
  std::size_t ore = 0;
  bool primo = true;
  for (const auto& col : c.colonne) {
    if (!col.stagione.ok) continue;
    for (double v : col.stagione.flusso_giorno) {
      lo = primo ? v : std::min(lo, v);
      hi = primo ? v : std::max(hi, v);
      primo = false;
    }
    ore = std::max(ore, col.stagione.flusso_giorno.size());
  }
  if (primo) {
    messaggio_nessun_dato(g);
    return;
  }
  // Room above the curves for the legend.
  const double sotto = std::min(0.0, lo);
  if (!diagramma(g, "ore", "W/m²", 0, 0, sotto, static_cast<double>(ore), hi + (hi - sotto) * 0.6))
    return;
  g.scala_attiva = true;
  std::vector<double> x(ore + 1), y(ore + 1);
  for (std::size_t h = 0; h <= ore; ++h) x[h] = static_cast<double>(h);
  // The legend in the room left above the curves: what is drawn, then one line per wall.
  const double x_legenda = g.finestra.x_min + (g.finestra.x_max - g.finestra.x_min) * 0.02;
  const double riga_y = (g.finestra.y_max - g.finestra.y_min) * 0.06;
  int riga = 0;
  g.tela->dimensione_font(12);
  colore(g, 0);
  // A zone's: what the room loses through every element, per m² of walls and windows.
  scrivi_testo(g, std::string(c.elemento ? "flusso dall'ambiente nell'involucro (per m² di pareti e finestre)"
                                         : "flusso dall'ambiente nella parete") +
                      ", giorno " + std::to_string(c.giorno) + "/" + std::to_string(c.mese),
               x_legenda, g.finestra.y_max - riga_y * ++riga);
  for (std::size_t k = 0; k < c.colonne.size(); ++k) {
    const auto& col = c.colonne[k];
    const int ic = colori_parete[k % 6];
    if (col.stagione.ok) {
      const auto& f = col.stagione.flusso_giorno;
      for (std::size_t h = 0; h < f.size(); ++h) y[h + 1] = f[h];
      g.tela->spessore_penna(3);
      curva(g, static_cast<int>(f.size()), x, y, ic, 1, false, true);
    }
    g.tela->dimensione_font(11);
    colore(g, ic);
    // The whole name where it fits, measured, else cut with "…".
    const std::string voce = "parete " + std::to_string(col.parete) + ": ";
    const std::string coda = col.stagione.ok ? "" : " (rifiutata)";
    const double spazio = g.larghezza_area - mappa_x(g, x_legenda) - larghezza_testo(" " + voce + coda, 11);
    scrivi_testo(g, voce + adatta_testo(col.nome, 11, spazio) + coda, x_legenda,
                 g.finestra.y_max - riga_y * ++riga);
  }
}

}  // namespace

ProceduraDisegno procedura_energie_confronto(const Confronto& c) {
  return [c](Grafico& g) { grafico_energie(g, c); };
}

ProceduraDisegno procedura_flussi_confronto(const Confronto& c) {
  return [c](Grafico& g) { grafico_flussi(g, c); };
}

}  // namespace quintaro
