#include "graphs/grafico_dimensionamento.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/formato.h"
#include "graphs/tela.h"

namespace quintaro {

std::vector<VoceChiave> voci_chiave_dimensionamento(const Dimensionamento& s) {
  const TagliaPdc* scelta = s.scelta >= 0 && static_cast<std::size_t>(s.scelta) < s.taglie.size()
                                ? &s.taglie[static_cast<std::size_t>(s.scelta)]
                                : nullptr;
  const int colori[] = {0, 2, 1, 4, 5, -1};
  const int simboli[] = {3, 2, 1, 0, 0, 0};
  std::vector<VoceChiave> voci;
  for (int k = 0; k < 6; ++k) {
    VoceChiave v;
    // Without a chosen size there is no red mark to explain: say why instead.
    v.testo = k == 3 && !scelta ? legenda_nessuna_taglia : legenda_dimensionamento[k];
    // The chosen size's design point and bivalence, where its colour is explained.
    if (k == 3 && scelta)
      v.testo += " (copertura " + fr(scelta->copertura_pct, 0, 0) + " %, bivalenza " +
                 fr(scelta->t_bivalenza, 0, 1) + " °C)";
    v.colore = k == 3 && !scelta ? -1 : colori[k];
    v.simbolo = simboli[k];
    voci.push_back(std::move(v));
  }
  return voci;
}

void grafico_dimensionamento(Grafico& g, const Dimensionamento& s) {
  g.assi_sinistra = 2;
  inizio_grafico(g);
  cornice(g);
  colore(g, 0);
  if (!s.ok || s.taglie.empty()) {
    messaggio_nessun_dato(g);
    return;
  }
  // Points by increasing heat output (index 0 unused, as the layer takes them).
  std::vector<const TagliaPdc*> punti;
  for (const TagliaPdc& t : s.taglie) punti.push_back(&t);
  std::stable_sort(punti.begin(), punti.end(), [](const TagliaPdc* a, const TagliaPdc* b) {
    return a->potenza_A7W35_kW < b->potenza_A7W35_kW;
  });
  const int n = static_cast<int>(punti.size());
  std::vector<double> x(punti.size() + 1), ore(punti.size() + 1), ore_reg(punti.size() + 1),
      cop(punti.size() + 1);
  for (int k = 1; k <= n; ++k) {
    const TagliaPdc& t = *punti[static_cast<std::size_t>(k - 1)];
    x[static_cast<std::size_t>(k)] = t.potenza_A7W35_kW;
    ore[static_cast<std::size_t>(k)] = t.stagione.ore_critiche_piena_potenza;
    ore_reg[static_cast<std::size_t>(k)] = t.stagione.ore_critiche_regolazione;
    cop[static_cast<std::size_t>(k)] = t.stagione.cop_medio;
  }
  const double x_da = x[1], x_a = x[static_cast<std::size_t>(n)];
  double ore_max = 1;
  for (int k = 1; k <= n; ++k)
    ore_max = std::max({ore_max, ore[static_cast<std::size_t>(k)], ore_reg[static_cast<std::size_t>(k)]});
  // The key under the plot, never crossed by a curve: its room is kept before the axes.
  const std::vector<VoceChiave> chiave = voci_chiave_dimensionamento(s);
  riserva_chiave(g, chiave);
  if (!diagramma(g, "kW", "ore", 0, x_da, 0, x_a, ore_max)) return;
  // Lines and plain symbols: a value written at every point would crowd the chart.
  curva(g, n, x, ore, 0, 3, false, true);
  g.scala_attiva = true;
  for (int k = 1; k <= n; ++k) simbolo(g, 3, x[static_cast<std::size_t>(k)], ore[static_cast<std::size_t>(k)]);
  curva(g, n, x, ore_reg, 2, 2, false, true);
  g.scala_attiva = true;
  colore(g, 2);
  for (int k = 1; k <= n; ++k)
    simbolo(g, 2, x[static_cast<std::size_t>(k)], ore_reg[static_cast<std::size_t>(k)]);
  const TagliaPdc* scelta = s.scelta >= 0 ? &s.taglie[static_cast<std::size_t>(s.scelta)] : nullptr;
  g.scala_attiva = true;
  colore(g, 0);
  // The design point: output and coverage both scale with the size, so the size that gives
  // the whole design heat loss at the design temperature is one proportion away.
  const TagliaPdc& t0 = *punti.back();
  if (t0.copertura_pct > 0) {
    const double x100 = t0.potenza_A7W35_kW * 100 / t0.copertura_pct;
    if (x100 >= g.finestra.x_min && x100 <= g.finestra.x_max) {
      colore(g, 5);
      linea(g, x100, g.finestra.y_min, x100, 0.55 * g.finestra.y_max);
    }
  }
  if (scelta) {
    colore(g, 4);
    linea(g, scelta->potenza_A7W35_kW, g.finestra.y_min, scelta->potenza_A7W35_kW, g.finestra.y_max);
    simbolo(g, 1, scelta->potenza_A7W35_kW, scelta->stagione.ore_critiche_piena_potenza);
  }
  double cop_min = cop[1], cop_max = cop[1];
  for (int k = 2; k <= n; ++k) {
    cop_min = std::min(cop_min, cop[static_cast<std::size_t>(k)]);
    cop_max = std::max(cop_max, cop[static_cast<std::size_t>(k)]);
  }
  if (asse_secondario(g, 2, "COP", 1, cop_min, cop_max)) {
    curva(g, n, x, cop, 1, 1, false, true);
    g.scala_attiva = true;
    colore(g, 1);
    for (int k = 1; k <= n; ++k) simbolo(g, 1, x[static_cast<std::size_t>(k)], cop[static_cast<std::size_t>(k)]);
    if (scelta) {
      colore(g, 4);
      g.scala_attiva = true;
      simbolo(g, 1, scelta->potenza_A7W35_kW, scelta->stagione.cop_medio);
    }
  }
  disegna_chiave(g, chiave);
}

ProceduraDisegno procedura_dimensionamento(const Dimensionamento& s) {
  auto copia = std::make_shared<const Dimensionamento>(s);
  return [copia](Grafico& g) { grafico_dimensionamento(g, *copia); };
}

}  // namespace quintaro
