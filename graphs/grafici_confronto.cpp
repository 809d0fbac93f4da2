#include "graphs/grafici_confronto.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/formato.h"

namespace quintaro {

namespace {

int px(double v) { return static_cast<int>(std::lround(v)); }

// Colours of the walls in the flux chart, by their order in the comparison.
const int colori_parete[] = {1, 4, 2, 5, 6, 14};

const Colore colore_riscaldamento{230, 120, 40}, colore_elettrica{40, 90, 200};

// A value over its bar, centred on it, as large as the bar's width allows (10 down to 7 points).
void valore_sulla_barra(Grafico& g, double valore, double x_centro, double alto, double largo_px) {
  const std::string testo = fr(valore, 0, 0);
  int punti = 10;
  while (punti > 7 && larghezza_testo(" " + testo, punti) > largo_px) --punti;
  g.tela->dimensione_font(punti);
  colore(g, 0);
  const double mezzo = larghezza_testo(" " + testo, punti) / 2 / g.finestra.scala_x;
  scrivi_testo(g, testo, x_centro - mezzo, alto);
}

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
  // The key under the plot; above the bars only the room for their values.
  const std::vector<VoceChiave> chiave = {
      {"energia di riscaldamento", -1, 0, colore_riscaldamento},
      {"energia elettrica della pompa di calore", -1, 0, colore_elettrica},
      {"sotto le barre: il numero della parete", -1, 0, std::nullopt}};
  riserva_chiave(g, chiave);
  const Scala sy = scala_asse(0, massimo * 1.15);
  g.finestra.unita_x.clear();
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
  asse_y(g);
  g.scala_attiva = true;
  const double barra_px = 0.3 * g.finestra.scala_x;
  for (std::size_t k = 0; k < c.colonne.size(); ++k) {
    const auto& col = c.colonne[k];
    const double x = static_cast<double>(k) + 1;
    if (col.stagione.ok) {
      const double y0 = mappa_y(g, 0);
      g.tela->rettangolo_pieno(px(mappa_x(g, x - 0.3)), px(mappa_y(g, col.stagione.q_riscaldamento_kWh)),
                               px(mappa_x(g, x)), px(y0), colore_riscaldamento);
      g.tela->rettangolo_pieno(px(mappa_x(g, x)), px(mappa_y(g, col.stagione.energia_elettrica_kWh)),
                               px(mappa_x(g, x + 0.3)), px(y0), colore_elettrica);
      valore_sulla_barra(g, col.stagione.q_riscaldamento_kWh, x - 0.15,
                         col.stagione.q_riscaldamento_kWh + massimo * 0.04, barra_px + 2);
      valore_sulla_barra(g, col.stagione.energia_elettrica_kWh, x + 0.15,
                         col.stagione.energia_elettrica_kWh + massimo * 0.04, barra_px + 2);
    } else {
      // A refused wall has no bars: it says so where they would stand.
      g.tela->dimensione_font(11);
      colore(g, 4);
      scrivi_testo(g, "rifiutata", x - larghezza_testo(" rifiutata", 11) / 2 / g.finestra.scala_x,
                   massimo * 0.08);
    }
  }
  disegna_chiave(g, chiave);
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
  // The key under the plot: what is drawn, then one entry per wall, its whole name where it
  // fits a row, else cut with "…" (the table names it in full).
  const double largo_voce = g.larghezza_schermo - 60.0;
  // A zone's: what the room loses through every element, per m² of walls and windows.
  std::vector<VoceChiave> chiave = {{std::string(c.elemento ? "flusso dall'ambiente nell'involucro (per m² di pareti e finestre)"
                                                            : "flusso dall'ambiente nella parete") +
                                         ", giorno " + std::to_string(c.giorno) +
                                         "/" + std::to_string(c.mese),
                                     -1, 0, std::nullopt}};
  for (std::size_t k = 0; k < c.colonne.size(); ++k) {
    const auto& col = c.colonne[k];
    const std::string voce = "parete " + std::to_string(col.parete) + ": ";
    const std::string coda = col.stagione.ok ? "" : " (rifiutata)";
    const double spazio = largo_voce - larghezza_testo(voce + coda, punti_chiave);
    chiave.push_back({voce + adatta_testo(col.nome, punti_chiave, spazio) + coda, colori_parete[k % 6], 0,
                      std::nullopt});
  }
  riserva_chiave(g, chiave);
  const double sotto = std::min(0.0, lo);
  if (!diagramma(g, "ore", "W/m²", 0, 0, sotto, static_cast<double>(ore), hi + (hi - sotto) * 0.05))
    return;
  g.scala_attiva = true;
  std::vector<double> x(ore + 1), y(ore + 1);
  for (std::size_t h = 0; h <= ore; ++h) x[h] = static_cast<double>(h);
  for (std::size_t k = 0; k < c.colonne.size(); ++k) {
    const auto& col = c.colonne[k];
    const int ic = colori_parete[k % 6];
    if (col.stagione.ok) {
      const auto& f = col.stagione.flusso_giorno;
      for (std::size_t h = 0; h < f.size(); ++h) y[h + 1] = f[h];
      g.tela->spessore_penna(3);
      curva(g, static_cast<int>(f.size()), x, y, ic, 1, false, true);
    }
  }
  disegna_chiave(g, chiave);
}

}  // namespace

ProceduraDisegno procedura_energie_confronto(const Confronto& c) {
  return [c](Grafico& g) { grafico_energie(g, c); };
}

ProceduraDisegno procedura_flussi_confronto(const Confronto& c) {
  return [c](Grafico& g) { grafico_flussi(g, c); };
}

}  // namespace quintaro
