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
      return t.rfind("taglia scelta", 0) == 0;
    });
    EXPECT_EQ(rossa, scelta >= 0);
    if (scelta >= 0)
      EXPECT_TRUE(contiene(testi, "taglia scelta (copertura 110 %, bivalenza -5.0 °C)"));
    EXPECT_TRUE(contiene(testi, "ore sotto la banda per la regolazione"));
  }
}

// The key sits under the plot, inside the picture at any size, every entry whole (a long one
// broken at blanks onto the next row, never cut): no curve or axis crosses it.
TEST(GraficoDimensionamento, ChiaveSottoIlGraficoEIntera) {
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
  const std::vector<VoceChiave> voci = voci_chiave_dimensionamento(s);
  for (const auto [larghezza, altezza] : {std::pair{1600, 900}, {580, 500}, {300, 360}}) {
    SCOPED_TRACE(larghezza);
    TelaRegistro tela;
    Grafico g{tela, larghezza, altezza};
    g.procedura_disegno = procedura_dimensionamento(s);
    disegna_finestra(g);
    // The lowest line of the plot: the x axis.
    int asse = 0;
    for (const auto& l : tela.linee())
      if (l.y1 == l.y2 && l.x2 - l.x1 > larghezza / 3) asse = std::max(asse, l.y1);
    ASSERT_GT(asse, 0);
    std::string chiave;
    int sotto = altezza;
    for (const auto& t : tela.testi()) {
      if (t.numero != punti_chiave) continue;
      chiave += (chiave.empty() ? "" : " ") + t.testo;
      sotto = std::min(sotto, t.y1);
      EXPECT_GT(t.y1, asse) << t.testo;
      EXPECT_LE(t.x1 + larghezza_testo(t.testo, t.numero), larghezza) << t.testo;
      EXPECT_LE(t.y1 + pixel_font(t.numero), altezza) << t.testo;
    }
    // Every entry's words, whole, in order.
    std::size_t da = 0;
    for (const VoceChiave& v : voci) {
      const auto p = chiave.find(v.testo.substr(0, v.testo.find(' ')), da);
      EXPECT_NE(p, std::string::npos) << v.testo;
      if (p != std::string::npos) da = p;
    }
    EXPECT_NE(chiave.find("(copertura 95 %, bivalenza -2.0 °C)"), std::string::npos) << chiave;
    EXPECT_EQ(chiave.find("…"), std::string::npos) << chiave;
    // No curve below the x axis, where the key is.
    for (const auto& l : tela.linee())
      if (l.numero == 3 && l.y1 != l.y2 && std::min(l.y1, l.y2) >= sotto)
        EXPECT_LE(l.x2 - l.x1, 40) << "linea da " << l.x1 << "," << l.y1 << " a " << l.x2 << "," << l.y2;
  }
}
