// Plotting layer and axis layout, checked on the calls they make to a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphs/grafico.h"
#include "graphs/tela.h"

using namespace quintaro;
using Tipo = TelaRegistro::Tipo;

namespace {

std::string senza_blanchi(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a);
}

// A chart being drawn on a recording canvas of the given screen size.
struct Piano {
  TelaRegistro tela;
  Grafico g;
  explicit Piano(int larghezza = 1600, int altezza = 900) : g(tela, larghezza, altezza) {
    inizio_grafico(g);
  }
  // Texts drawn at device x (y axis labels sit in one column).
  std::vector<std::string> testi_in_colonna(int x) const {
    std::vector<std::string> r;
    for (const auto& t : tela.testi())
      if (t.x1 == x) r.push_back(senza_blanchi(t.testo));
    return r;
  }
  // Texts drawn on device row y (x axis labels sit in one row).
  std::vector<std::string> testi_in_riga(int y) const {
    std::vector<std::string> r;
    for (const auto& t : tela.testi())
      if (t.y1 == y) r.push_back(senza_blanchi(t.testo));
    return r;
  }
  int riga_etichette_x() const {
    return static_cast<int>(g.altezza_area - (g.finestra.y0 - 2.25 * g.car_y));
  }
  int colonna_etichette_y() const {
    return static_cast<int>(std::max(0.0, g.x_asse - rientro_etichette_y));
  }
};

std::vector<std::string> da(double inizio, double passo, int quanti) {
  std::vector<std::string> r;
  for (int i = 0; i < quanti; ++i) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", inizio + i * passo);
    r.push_back(s);
  }
  return r;
}

}  // namespace

// ------------------------------------------------------------------ 1-2-5 scales

TEST(ScalaAsse, PassoELimitiArrotondati) {
  struct Caso {
    double a, b, minimo, massimo, passo;
  } casi[] = {
      {-30, 100, -35, 105, 5},   // limits already on a step still move outwards
      {0, 1440, 0, 1450, 50},
      {10, 30, 10, 31, 1},
      {-3450, -1750, -3500, -1750, 50},  // negative limits: the lower one moves out, the upper stays
      {19.7, 20.3, 19.675, 20.325, 0.025},
  };
  for (const auto& c : casi) {
    const Scala s = scala_asse(c.a, c.b);
    EXPECT_DOUBLE_EQ(s.passo, c.passo) << c.a << ".." << c.b;
    EXPECT_NEAR(s.minimo, c.minimo, 1e-9) << c.a << ".." << c.b;
    EXPECT_NEAR(s.massimo, c.massimo, 1e-9) << c.a << ".." << c.b;
  }
}

TEST(ScalaAsse, TabellaDeiPassiAgliEstremi) {
  struct Caso {
    double ampiezza, voce;
  } casi[] = {{0, 0.00001},   {1e-7, 0.00001}, {0.3, 0.2},     {100, 100},
              {99.999, 50},   {1e8, 1e8},      {1e12, 1e8},    {NAN, 0.00001}};
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(passo_125(indice_passo(c.ampiezza)), c.voce) << c.ampiezza;
  EXPECT_DOUBLE_EQ(passo_125(1), 0.00001);
  EXPECT_DOUBLE_EQ(passo_125(40), 1e8);
}

TEST(ScalaAsse, Arrotondamento) {
  struct Caso {
    double v;
    bool in_alto;
    double atteso;
  } casi[] = {{0, true, 0}, {100, true, 105}, {100, false, 100}, {7, false, 5},
              {-30, false, -35}, {-30, true, -30}, {-7, true, -5}};
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(arrotonda_limite(c.v, c.in_alto, 5), c.atteso) << c.v;
}

// ------------------------------------------------------------------ labels

TEST(Etichette, Formato) {
  Piano p;
  struct Caso {
    double v, passo;
    bool asse_y;
    const char* atteso;
  } casi[] = {
      {100, 5, false, "100"},      {2.5, 0.5, false, "2.5"},   {-35, 5, true, "     -35"},
      {0, 5, true, "       0"},    {0, 5, false, "0"},         {0.02, 0.01, false, "0.02"},
      {0.125, 0.025, true, "   0.125"}, {1234567, 50000, false, "1234567"},
      {0.00003, 0.000001, false, "0"},  // too small for the fixed-point form
      {3.5, 1, false, "4"},             // a step of 1 gives no decimals
  };
  for (const auto& c : casi) {
    p.g.finestra.passo_x = p.g.finestra.passo_y = c.passo;
    EXPECT_EQ(formato_etichetta(p.g, c.v, c.asse_y), c.atteso) << c.v;
  }
}

TEST(Etichette, EtichetteYNonPerdonoLaPrimaCifra) {
  // Only characters 2..8 of a y label are drawn.
  Piano p;
  p.g.finestra.passo_y = 0.00025;
  for (double v : {19.99575, 20.00125, -1.00025, 123.0005}) {
    const std::string s = formato_etichetta(p.g, v, true);
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0], ' ') << v;
    EXPECT_NEAR(std::stod(s), v, 0.001) << v;  // rounded to what fits
  }
}

// ------------------------------------------------------------------ axes

TEST(Assi, AsseYDaMeno30A100) {
  Piano p;
  ASSERT_TRUE(diagramma(p.g, "min", "%", 0, 0, -30, 1440, 100));
  EXPECT_DOUBLE_EQ(p.g.finestra.passo_y, 5);
  EXPECT_DOUBLE_EQ(p.g.finestra.y_min, -35);
  EXPECT_DOUBLE_EQ(p.g.finestra.y_max, 105);
  EXPECT_EQ(p.testi_in_colonna(p.colonna_etichette_y()), da(-35, 10, 15));
  // Each label is the last seven of its eight characters, after the blank of every text.
  for (const auto& t : p.tela.testi())
    if (t.x1 == p.colonna_etichette_y() && senza_blanchi(t.testo) == "-35") {
      EXPECT_EQ(t.testo, "     -35");
    }

  // Short ticks at the odd steps, the last one step above the top of the axis (110).
  std::vector<int> corte;
  const int x = static_cast<int>(p.g.x_asse);
  for (const auto& l : p.tela.linee())
    if (l.y1 == l.y2 && l.x1 == x && l.x2 == static_cast<int>(x - 0.75 * p.g.car_y)) corte.push_back(l.y1);
  ASSERT_EQ(corte.size(), 15u);
  p.g.scala_attiva = true;
  EXPECT_EQ(corte.back(), static_cast<int>(mappa_y(p.g, 110)));
  EXPECT_LT(corte.back(), static_cast<int>(mappa_y(p.g, 105)));
}

TEST(Assi, AsseXDa0A1440) {
  Piano p(3000, 900);  // wide enough for every label to clear the unit
  ASSERT_TRUE(diagramma(p.g, "min", "%", 0, 0, -30, 1440, 100));
  EXPECT_DOUBLE_EQ(p.g.finestra.passo_x, 50);
  EXPECT_DOUBLE_EQ(p.g.finestra.x_max, 1450);
  auto etichette = p.testi_in_riga(p.riga_etichette_x());
  ASSERT_FALSE(etichette.empty());
  EXPECT_EQ(etichette.back(), "min");
  etichette.pop_back();
  EXPECT_EQ(etichette, da(0, 100, 15));
  // 1450 sits under the arrow head: a short tick, no label.
  p.g.scala_attiva = true;
  const int x1450 = static_cast<int>(mappa_x(p.g, 1450));
  std::vector<int> lunghezze;
  for (const auto& l : p.tela.linee())
    if (l.x1 == x1450 && l.x2 == x1450) lunghezze.push_back(l.y2 - l.y1);
  ASSERT_EQ(lunghezze.size(), 1u);
  EXPECT_GT(lunghezze[0], 0);
  EXPECT_LT(lunghezze[0], static_cast<int>(p.g.car_y));  // shorter than a labelled tick
}

TEST(Assi, EtichetteXCheToccherebberoLUnitaSonoSaltate) {
  Piano p;
  ASSERT_TRUE(diagramma(p.g, "minuti", "%", 0, 0, -30, 1440, 100));
  auto etichette = p.testi_in_riga(p.riga_etichette_x());
  ASSERT_FALSE(etichette.empty());
  EXPECT_EQ(etichette.back(), "minuti");
  etichette.pop_back();
  EXPECT_EQ(etichette.back(), "1300");
  // Every label ends before the unit begins (14 point digits are half an em wide).
  const auto testi = p.tela.testi();
  const auto unita = *std::find_if(testi.begin(), testi.end(),
                                   [](const auto& t) { return t.testo == " minuti"; });
  for (const auto& t : testi)
    if (t.y1 == unita.y1 && t.testo != unita.testo) {
      EXPECT_LE(t.x1 + 0.5 * pixel_font(14) * static_cast<double>(t.testo.size()), unita.x1) << t.testo;
    }
}

TEST(Assi, EtichetteDecimaliDa0A03) {
  Piano p;
  ASSERT_TRUE(diagramma(p.g, "h", "u", 0, 0, 0, 10, 0.3));
  EXPECT_NEAR(p.g.finestra.passo_y, 0.01, 1e-15);
  const auto etichette = p.testi_in_colonna(p.colonna_etichette_y());
  ASSERT_GE(etichette.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(etichette.begin(), etichette.begin() + 5),
            (std::vector<std::string>{"0", "0.02", "0.04", "0.06", "0.08"}));
}

TEST(Assi, LimitiUgualiAllargati) {
  Piano p;
  ASSERT_TRUE(diagramma(p.g, "h", "u", 0, 0, 20, 10, 20));
  // 20..20 becomes 10..30, then the scale rounds the top outwards.
  EXPECT_DOUBLE_EQ(p.g.finestra.passo_y, 1);
  EXPECT_DOUBLE_EQ(p.g.finestra.y_min, 10);
  EXPECT_DOUBLE_EQ(p.g.finestra.y_max, 31);
  EXPECT_EQ(p.testi_in_colonna(p.colonna_etichette_y()).front(), "10");
}

TEST(Assi, PocheTaccheTutteEtichettateTranneLUltima) {
  Piano p;
  imposta_assi(p.g, 0, 0, 10, 100);
  p.g.finestra.passo_y = 10;
  p.g.finestra.modo_asse = 1;
  asse_y(p.g);
  auto etichette = p.testi_in_colonna(p.colonna_etichette_y());
  EXPECT_EQ(etichette, da(0, 10, 11));
}

TEST(Assi, UnitaTagliataA8MaPosizionataSullaLunghezzaIntera) {
  struct Caso {
    const char* unita;
    const char* mostrata;
    int lunghezza;
  } casi[] = {{"minuti", "minuti", 6},
              {"123456789", "12345678", 9},
              {"0123456789AB", "01234567", 10},  // only 10 characters are kept
              {"°C", "°C", 2}};
  for (const auto& c : casi) {
    Piano p;
    ASSERT_TRUE(diagramma(p.g, c.unita, "%", 0, 0, 0, 100, 10));
    const auto testi = p.testi_in_riga(p.riga_etichette_x());
    ASSERT_FALSE(testi.empty());
    EXPECT_EQ(testi.back(), c.mostrata);
    for (const auto& t : p.tela.testi())
      if (senza_blanchi(t.testo) == c.mostrata) {
        EXPECT_EQ(t.x1, static_cast<int>(p.g.larghezza_area - (c.lunghezza + 2) * p.g.car_x)) << c.unita;
      }
  }
}

TEST(Assi, IntervalloVuotoMostraCorniceEMessaggio) {
  struct Caso {
    double x_min, y_min, x_max, y_max;
  } casi[] = {{0, 0, 100, 0}, {0, 5, 0, 10}, {0, NAN, 10, 1}, {0, 0, 10, INFINITY}, {0, -1e300, 10, 1e300}};
  for (const auto& c : casi) {
    Piano p;
    EXPECT_FALSE(diagramma(p.g, "h", "u", 0, c.x_min, c.y_min, c.x_max, c.y_max));
    const auto testi = p.tela.testi();
    ASSERT_EQ(testi.size(), 1u);
    EXPECT_EQ(senza_blanchi(testi[0].testo), testo_nessun_dato);
    EXPECT_EQ(p.tela.linee().size(), 4u);  // the frame only
  }
}

TEST(Assi, AssiSecondariASinistraDelPrimario) {
  Piano p;
  p.g.assi_sinistra = 3;
  inizio_grafico(p.g);
  ASSERT_TRUE(diagramma(p.g, "ore", "%", 0, 0, -30, 72, 100));
  const double x0 = p.g.finestra.x0;
  ASSERT_TRUE(asse_secondario(p.g, 2, "°C", 4, 19.7, 20.3));
  EXPECT_DOUBLE_EQ(p.g.x_asse, x0 - 72);
  EXPECT_DOUBLE_EQ(p.g.finestra.x_max, 72.5);  // the x range is kept
  EXPECT_NEAR(p.g.finestra.y_min, 19.675, 1e-9);
  ASSERT_TRUE(asse_secondario(p.g, 3, "°C", 2, -2, 8));
  EXPECT_DOUBLE_EQ(p.g.x_asse, x0 - 144);
  EXPECT_FALSE(asse_secondario(p.g, 3, "°C", 2, 0, 0));
  EXPECT_EQ(senza_blanchi(p.tela.testi().back().testo), std::string("°C: ") + testo_nessun_dato);
}

// ------------------------------------------------------------------ primitives

TEST(Primitive, ColoriDellaTabella) {
  TelaRegistro t;
  Grafico g(t, 1600, 900);
  colore(g, 4);
  const auto prima = t.chiamate.size();
  for (int i : {8, 9, 13, 15, 255, -1}) colore(g, i);
  EXPECT_EQ(t.chiamate.size(), prima);  // nothing changes
  colore(g, 14);
  const Colore oliva{0x80, 0x80, 0x00};
  EXPECT_EQ(t.chiamate[prima].tipo, Tipo::colore_penna);
  EXPECT_EQ(t.chiamate[prima].colore, oliva);
  EXPECT_EQ(t.chiamate[prima + 1].tipo, Tipo::colore_font);
  EXPECT_EQ(t.chiamate[prima + 1].colore, oliva);
  EXPECT_EQ(colore_tabella(2), (Colore{0, 0x80, 0}));
}

TEST(Primitive, Simboli) {
  struct Caso {
    int tipo;
    std::size_t traccia, ellissi;
  } casi[] = {{0, 0, 0}, {7, 0, 0}, {1, 0, 1}, {2, 2, 0}, {3, 4, 0}, {4, 4, 1}, {5, 6, 0}};
  for (const auto& c : casi) {
    TelaRegistro t;
    Grafico g(t, 1600, 900);
    inizio_grafico(g);
    imposta_assi(g, 0, 0, 100, 100);
    g.scala_attiva = true;
    const auto prima = t.chiamate.size();
    simbolo(g, c.tipo, 50, 50);
    ASSERT_GT(t.chiamate.size(), prima);
    EXPECT_EQ(t.chiamate[prima].tipo, Tipo::muovi) << c.tipo;
    EXPECT_EQ(t.linee().size(), c.traccia) << c.tipo;
    EXPECT_EQ(t.di_tipo(Tipo::ellisse).size(), c.ellissi) << c.tipo;
    if (c.tipo == 0) {
      EXPECT_EQ(t.chiamate.size(), prima + 1);
    }
  }
}

TEST(Primitive, CerchioSoloDentroIlCampoProvato) {
  // Pixels: X = x, Y = altezza_area (820) - y; drawn when 10 <= X <= 1600 and 0 <= Y <= 850.
  struct Caso {
    double x, y;
    bool disegnato;
  } casi[] = {{10, 820, true},    {9.9, 400, false}, {1600, 400, true}, {1600.5, 400, false},
              {100, 820.5, false}, {100, -30, true}, {100, -30.5, false}};
  for (const auto& c : casi) {
    TelaRegistro t;
    Grafico g(t, 1600, 900);
    inizio_grafico(g);
    cerchio(g, c.x, c.y, 5);
    EXPECT_EQ(t.di_tipo(Tipo::ellisse).size(), c.disegnato ? 1u : 0u) << c.x << "," << c.y;
  }
  TelaRegistro t;
  Grafico g(t, 1600, 900);
  inizio_grafico(g);
  cerchio(g, 100, 720, 5);
  const auto e = t.di_tipo(Tipo::ellisse).at(0);
  EXPECT_EQ((std::vector<int>{e.x1, e.y1, e.x2, e.y2}), (std::vector<int>{95, 95, 105, 105}));
}

TEST(Primitive, TestiPrimoA12PuntiPoiA14ConUnBlancoDavanti) {
  TelaRegistro t;
  Grafico g(t, 1600, 900);
  inizio_grafico(g);
  scrivi_testo(g, "uno", 0, 0);
  scrivi_testo(g, "due", 10, 20);
  const auto testi = t.testi();
  ASSERT_EQ(testi.size(), 2u);
  EXPECT_EQ(testi[0].testo, " uno");
  EXPECT_EQ(testi[0].numero, 12);
  EXPECT_EQ(testi[1].numero, 14);
  // (0, 0) in pixels is the left edge at the bottom of the drawing area.
  EXPECT_EQ(testi[0].x1, 0);
  EXPECT_EQ(testi[0].y1, 820);
  EXPECT_EQ(testi[1].y1, 800);
}

TEST(Primitive, MappaturaMondoPixel) {
  TelaRegistro t;
  Grafico g(t, 1010, 580);  // drawing area 1000 x 500
  inizio_grafico(g);
  g.finestra.x0 = 100;
  g.finestra.y0 = 50;
  imposta_finestra(g, 0, 90, -10, 10);
  EXPECT_DOUBLE_EQ(g.finestra.larghezza_utile, 900);
  // trunc(0.975 * 500 - 50), less the row of the y units
  EXPECT_DOUBLE_EQ(g.finestra.altezza_utile, 437 - fascia_unita_y);
  g.scala_attiva = true;
  EXPECT_DOUBLE_EQ(mappa_x(g, 45), 550);
  EXPECT_DOUBLE_EQ(mappa_y(g, -10), 450);
  EXPECT_DOUBLE_EQ(mappa_y(g, 10), 500 - 487 + fascia_unita_y);
  g.scala_attiva = false;
  EXPECT_DOUBLE_EQ(mappa_x(g, 45), 45);
  EXPECT_DOUBLE_EQ(mappa_y(g, 45), 455);
  // A degenerate window maps everything to the origin instead of dividing by zero.
  imposta_finestra(g, 5, 5, 1, 1);
  g.scala_attiva = true;
  EXPECT_DOUBLE_EQ(mappa_x(g, 1e9), 100);
}

TEST(Primitive, CurvaTagliataAlPianoENonOltreGliArray) {
  TelaRegistro t;
  Grafico g(t, 1600, 900);
  inizio_grafico(g);
  ASSERT_TRUE(diagramma(g, "h", "u", 0, 0, 0, 10, 10));
  const auto prima = t.linee().size();
  const std::vector<double> x = {0, 1, 2, 3, 4};
  const std::vector<double> y = {0, 5, 5, -1000, -1000};
  curva(g, 50, x, y, 1, 0, false, true);  // n larger than the arrays
  EXPECT_EQ(g.finestra.punti_curva, 4);
  const auto linee = t.linee();
  ASSERT_EQ(linee.size() - prima, 2u);  // 3..4 lies wholly below the plot
  g.scala_attiva = true;
  EXPECT_EQ(linee.back().y2, static_cast<int>(mappa_y(g, 0)));  // cut at the bottom edge
  EXPECT_EQ(linee.back().colore, (Colore{0, 0, 0xFF}));
}

TEST(Finestra, SenzaProceduraSoloPaginaBianca) {
  TelaRegistro t;
  Grafico g(t, 1600, 900);
  disegna_finestra(g);
  EXPECT_EQ(t.chiamate.front().tipo, Tipo::pulisci);
  EXPECT_EQ(t.chiamate.front().x2, 1600);
  EXPECT_TRUE(t.linee().empty());
  EXPECT_TRUE(t.testi().empty());
}

TEST(Finestra, LaProceduraSiRidisegnaUgualeSuUnAltraTela) {
  auto proc = [](Grafico& g) {
    g.assi_sinistra = 1;
    inizio_grafico(g);
    cornice(g);
    diagramma(g, "x", "y", 0, 0, 0, 10, 10);
    g.scala_attiva = true;
  };
  TelaRegistro a, b;
  Grafico ga(a, 1600, 900), gb(b, 1600, 900);
  ga.procedura_disegno = gb.procedura_disegno = proc;
  disegna_finestra(ga);
  disegna_finestra(ga);  // a repaint draws the same again
  disegna_finestra(gb);
  EXPECT_FALSE(ga.scala_attiva);
  ASSERT_EQ(a.chiamate.size(), 2 * b.chiamate.size());
  for (std::size_t i = 0; i < b.chiamate.size(); ++i) {
    EXPECT_EQ(a.chiamate[i + b.chiamate.size()].x2, b.chiamate[i].x2);
    EXPECT_EQ(a.chiamate[i + b.chiamate.size()].testo, b.chiamate[i].testo);
  }
}

TEST(Font, TimesNewRomanDiventaLiberationSerif) {
  EXPECT_EQ(famiglia_font("TIMES NEW ROMAN"), "Liberation Serif");
  EXPECT_EQ(famiglia_font("times new roman"), "Liberation Serif");
  EXPECT_EQ(famiglia_font("DejaVu Sans"), "DejaVu Sans");
  EXPECT_EQ(pixel_font(12), 16);
  EXPECT_EQ(pixel_font(14), 19);
  EXPECT_EQ(pixel_font(8), 11);
}

TEST(Assi, EtichetteDiSetteCaratteriFinisconoPrimaDellAsse) {
  // Seven characters at 14 points (digits half an em, the leading blank a quarter) end
  // before each axis line, the leftmost one included.
  Piano p;
  p.g.assi_sinistra = 3;
  inizio_grafico(p.g);
  ASSERT_TRUE(diagramma(p.g, "ore", "%", 0, 0, -30, 72, 100));
  const double em = pixel_font(14);
  int lunghe = 0;
  for (int modo : {2, 3}) {
    ASSERT_TRUE(asse_secondario(p.g, modo, "°C", 2, -12.13, -12.11));
    for (const auto& t : p.tela.testi()) {
      if (t.x1 != p.colonna_etichette_y()) continue;
      if (senza_blanchi(t.testo).size() == 7) ++lunghe;
      EXPECT_LE(t.x1 + 0.25 * em + 0.5 * em * 7, p.g.x_asse) << t.testo;
    }
  }
  EXPECT_GT(lunghe, 0);
}

// On the screens the program meets, no text of the axes touches another (tick labels of a
// narrow range, the units over three y axes), and the units stand above the arrow heads.
TEST(Assi, TestiDegliAssiNonSiToccanoSuOgniSchermo) {
  struct Caso {
    const char* nome;
    std::uint8_t assi;
    double x_da, x_a;
  } casi[] = {{"dimensionamento", 2, 1.31, 3.07}, {"andamento", 3, 0, 1440}, {"flussi", 1, 0, 24}};
  for (const auto [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{1024, 600}})
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(w) + "x" + std::to_string(h));
      TelaRegistro tela;
      Grafico g(tela, w, h);
      g.assi_sinistra = c.assi;
      inizio_grafico(g);
      ASSERT_TRUE(diagramma(g, "kW", "°C", 0, c.x_da, -12.35, c.x_a, 13.25));
      if (c.assi >= 2) ASSERT_TRUE(asse_secondario(g, 2, "COP", 4, 2.61, 3.02));
      if (c.assi >= 3) ASSERT_TRUE(asse_secondario(g, 3, "W/m²", 2, -0.4, 0.73));
      struct Scatola {
        double x1, y1, x2, y2;
        std::string testo;
      };
      std::vector<Scatola> scatole;
      for (const auto& t : tela.testi())
        scatole.push_back({static_cast<double>(t.x1), static_cast<double>(t.y1),
                           t.x1 + larghezza_testo(t.testo, t.numero),
                           static_cast<double>(t.y1 + pixel_font(t.numero)), t.testo});
      ASSERT_GT(scatole.size(), 10u);
      // Tick labels hang 1.05 cells above their tick: a text line is a little less than
      // the em, so boxes of the em may overlap by those few pixels.
      const double gioco = 0.2 * pixel_font(14);
      for (std::size_t i = 0; i < scatole.size(); ++i)
        for (std::size_t k = i + 1; k < scatole.size(); ++k) {
          const Scatola& a = scatole[i];
          const Scatola& b = scatole[k];
          const bool tocca = a.x1 < b.x2 && b.x1 < a.x2 && a.y1 + gioco < b.y2 && b.y1 + gioco < a.y2;
          EXPECT_FALSE(tocca) << "'" << a.testo << "' e '" << b.testo << "'";
        }
      const double punta = g.altezza_area - (g.finestra.y0 + g.finestra.altezza_utile);
      for (const Scatola& s : scatole)
        if (s.testo == " °C" || s.testo == " COP" || s.testo == " W/m²") {
          EXPECT_LE(s.y2, punta - pixel_font(14) / 2.0) << s.testo;
          EXPECT_GE(s.y1, 0) << s.testo;
        }
    }
}
