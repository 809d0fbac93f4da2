// The sizing chart's legend, with and without a chosen size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphs/grafico_dimensionamento.h"
#include "graphs/tela.h"

using namespace quintaro;

namespace {

std::vector<std::string> testi_disegnati(const ProceduraDisegno& p) {
  TelaRegistro tela;
  Grafico g{tela, 1600, 900};
  g.procedura_disegno = p;
  disegna_finestra(g);
  std::vector<std::string> r;
  for (const auto& t : tela.testi()) {
    const auto a = t.testo.find_first_not_of(' ');
    r.push_back(a == std::string::npos ? "" : t.testo.substr(a));
  }
  return r;
}

bool contiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// Without a chosen size the chart says why instead of explaining a red mark it lacks; with
// one, the red line's legend carries its design point and bivalence.
TEST(GraficoDimensionamento, LegendaConESenzaTagliaScelta) {
  Dimensionamento s;
  s.ok = true;
  for (int k = 0; k < 3; ++k) {
    TagliaPdc t;
    t.t_bilancio_pdc = -5 + k;
    t.potenza_A7W35_kW = 6 - k;
    t.copertura_pct = 110 - 10 * k;
    t.t_bivalenza = t.t_bilancio_pdc;
    t.stagione.ore_critiche_piena_potenza = static_cast<std::uint32_t>(10 * k);
    t.stagione.ore_critiche_regolazione = 7;
    t.stagione.cop_medio = 4 + 0.1 * k;
    s.taglie.push_back(t);
  }
  for (int scelta : {-1, 0}) {
    SCOPED_TRACE(scelta);
    s.scelta = scelta;
    for (auto& t : s.taglie) t.scelta = false;
    if (scelta >= 0) s.taglie[0].scelta = true;
    const auto testi = testi_disegnati(procedura_dimensionamento(s));
    EXPECT_EQ(contiene(testi, "nessuna taglia basta"), scelta < 0);
    const bool rossa = std::any_of(testi.begin(), testi.end(), [](const std::string& t) {
      return t.rfind("rosso = taglia scelta", 0) == 0;
    });
    EXPECT_EQ(rossa, scelta >= 0);
    if (scelta >= 0)
      EXPECT_TRUE(contiene(testi, "rosso = taglia scelta (copertura 110 %, bivalenza -5.0 °C)"));
    EXPECT_TRUE(contiene(testi, "verde = ore sotto banda per la regolazione"));
  }
}

// The legend sits inside the picture at any size, its long line with the chosen size cut with
// "…" when the chart is narrow rather than running off the edge.
TEST(GraficoDimensionamento, LegendaDentroIlDisegno) {
  Dimensionamento s;
  s.ok = true;
  for (int k = 0; k < 12; ++k) {
    TagliaPdc t;
    t.t_bilancio_pdc = -5 + k;
    t.potenza_A7W35_kW = 6 - 0.4 * k;
    t.copertura_pct = 110 - 5 * k;
    t.t_bivalenza = t.t_bilancio_pdc;
    t.stagione.ore_critiche_piena_potenza = static_cast<std::uint32_t>(40 * k);
    t.stagione.cop_medio = 4 + 0.05 * k;
    s.taglie.push_back(t);
  }
  s.scelta = 3;
  s.taglie[3].scelta = true;
  for (const auto [larghezza, altezza] : {std::pair{1600, 900}, {580, 500}, {420, 360}}) {
    SCOPED_TRACE(larghezza);
    TelaRegistro tela;
    Grafico g{tela, larghezza, altezza};
    g.procedura_disegno = procedura_dimensionamento(s);
    disegna_finestra(g);
    int righe = 0;
    for (const auto& t : tela.testi()) {
      const auto a = t.testo.find_first_not_of(' ');
      const std::string testo = a == std::string::npos ? "" : t.testo.substr(a);
      const bool legenda = std::any_of(std::begin(legenda_dimensionamento),
                                       std::end(legenda_dimensionamento), [&](const char* l) {
                                         const std::string inizio(l, std::string(l).find(' '));
                                         return testo.rfind(inizio + " =", 0) == 0 ||
                                                testo.rfind("ascissa:", 0) == 0;
                                       });
      if (!legenda) continue;
      ++righe;
      EXPECT_LE(t.x1 + larghezza_testo(t.testo, t.numero), larghezza) << testo;
    }
    EXPECT_EQ(righe, 6);
  }
}
