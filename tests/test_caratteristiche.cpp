// Periodic characteristics (transfer matrix, 24 h): limits derived by hand, a two-layer wall
// solved independently, the shipped walls, the lines shown to the user.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "data/archivio.h"
#include "engine/caratteristiche.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "parete_prova.h"

using namespace quintaro;

namespace {

constexpr double T = 86400;
constexpr double omega = 2 * M_PI / T;

StratoPeriodico lastra(double d, double lambda, double rho, double c) {
  StratoPeriodico s;
  s.spessore = d;
  s.lambda = lambda;
  s.massa_vol = rho;
  s.calore_spec = c;
  s.resistenza = d / lambda;
  return s;
}

// The same problem solved without any transfer matrix: the layers cut into many thin
// cells (finite volumes), the complex amplitudes of the cell temperatures found from the
// tridiagonal system i*omega*C*theta = sum of G*(neighbour - theta), with the outdoor air
// at amplitude 1 (Yie) or the room air at amplitude 1 (Yii).
struct Ammettenze {
  std::complex<double> yie, yii;
};
Ammettenze differenze_finite(const std::vector<StratoPeriodico>& strati, double rsi, double rse,
                             int celle_per_strato) {
  using C = std::complex<double>;
  std::vector<double> cap, g;  // g[k]: conductance between node k and k+1
  // Nodes at cell centres; surface resistances and half cells link the air to them.
  double r_bordo = rse;
  for (const auto& s : strati) {
    const double h = s.spessore / celle_per_strato;
    for (int k = 0; k < celle_per_strato; ++k) {
      g.push_back(1 / (r_bordo + h / 2 / s.lambda));
      cap.push_back(s.massa_vol * s.calore_spec * h);
      r_bordo = h / 2 / s.lambda;
    }
  }
  g.push_back(1 / (r_bordo + rsi));  // last node to room air
  const std::size_t n = cap.size();
  // Node k links to the left through g[k] and to the right through g[k+1].
  auto risolvi = [&](C t_est, C t_amb) {
    std::vector<C> a(n), b(n), c(n), r(n);
    for (std::size_t k = 0; k < n; ++k) {
      a[k] = -g[k];
      c[k] = -g[k + 1];
      b[k] = g[k] + g[k + 1] + C(0, omega * cap[k]);
      r[k] = 0;
    }
    r[0] += g[0] * t_est;
    r[n - 1] += g[n] * t_amb;
    for (std::size_t k = 1; k < n; ++k) {
      const C m = a[k] / b[k - 1];
      b[k] -= m * c[k - 1];
      r[k] -= m * r[k - 1];
    }
    std::vector<C> t(n);
    t[n - 1] = r[n - 1] / b[n - 1];
    for (std::size_t k = n - 1; k-- > 0;) t[k] = (r[k] - c[k] * t[k + 1]) / b[k];
    return t;
  };
  Ammettenze y;
  const auto te = risolvi(1, 0);
  y.yie = g[n] * (te[n - 1] - 0.0);  // flux into the room
  const auto ta = risolvi(0, 1);
  y.yii = g[n] * (1.0 - ta[n - 1]);  // flux from the room into the wall
  return y;
}

}  // namespace

TEST(Caratteristiche, StratoSottileTendeAllaTrasmittanza) {
  // 1 mm of concrete: almost no storage, so the periodic transmittance is U, in phase.
  const auto k = caratteristiche_strati({lastra(0.001, 2.3, 2300, 1000)});
  const double r = 0.001 / 2.3, R = 0.13 + r + 0.04, U = 1 / R;
  EXPECT_DOUBLE_EQ(k.trasmittanza, U);
  EXPECT_NEAR(k.yie / U, 1, 1e-4);
  EXPECT_NEAR(k.attenuazione, 1, 1e-4);
  EXPECT_NEAR(k.yii, U, 1e-3);
  // One small capacity C = 2.3 kJ/m2K in the middle of the slab, Re = Rse + r/2 from the
  // outdoor air and Ri = Rsi + r/2 from the room: the flux lags by omega C Re Ri / R rad, a
  // room swing charges it by C Re / R, an outdoor swing by C Ri / R.
  const double C = 2300, Re = 0.04 + r / 2, Ri = 0.13 + r / 2;
  EXPECT_NEAR(k.sfasamento_yie, omega * C * Re * Ri / R * T / (2 * M_PI) / 3600, 1e-5);
  EXPECT_NEAR(k.kappa_interna, C * Re / R / 1000, 1e-4);
  EXPECT_NEAR(k.kappa_esterna, C * Ri / R / 1000, 1e-4);
  EXPECT_DOUBLE_EQ(k.massa_superficiale, 2.3);
}

TEST(Caratteristiche, SoloResistenze) {
  // A wall of air gaps alone: U, no storage, no shift.
  StratoPeriodico gap;
  gap.resistenza = 0.18;
  const auto k = caratteristiche_strati({gap, gap});
  EXPECT_DOUBLE_EQ(k.trasmittanza, 1 / 0.53);
  EXPECT_NEAR(k.yie, 1 / 0.53, 1e-12);
  EXPECT_EQ(k.sfasamento_yie, 0);
  EXPECT_EQ(k.kappa_interna, 0);
  EXPECT_EQ(k.massa_superficiale, 0);
}

TEST(Caratteristiche, StratoSpessoTendeAlSemiinfinito) {
  // 2 m of brick (about 17 penetration depths): nothing crosses, and the room face sees a
  // semi-infinite solid, whose admittance is lambda (1 + i) / delta: modulus sqrt(omega
  // lambda rho c), leading the temperature by an eighth of the period.
  const double lambda = 0.72, rho = 1800, c = 840;
  const double delta = std::sqrt(lambda * T / (M_PI * rho * c));
  const auto nuda = caratteristiche_strati({lastra(2.0, lambda, rho, c)}, 0, 0);
  EXPECT_LT(nuda.yie, 1e-6);
  EXPECT_NEAR(nuda.yii, std::sqrt(2.0) * lambda / delta, 1e-9);
  EXPECT_NEAR(nuda.yii, std::sqrt(omega * lambda * rho * c), 1e-9);
  EXPECT_NEAR(nuda.sfasamento_yii, 3.0, 1e-9);
  // Areal heat capacity of a semi-infinite solid: sqrt(lambda rho c T / (2 pi)).
  EXPECT_NEAR(nuda.kappa_interna, std::sqrt(lambda * rho * c * T / (2 * M_PI)) / 1000, 1e-5);
  EXPECT_NEAR(nuda.kappa_esterna, nuda.kappa_interna, 1e-9);
  // With the surface resistance in series: 1 / (Rsi + 1 / (lambda k)).
  const auto k = caratteristiche_strati({lastra(2.0, lambda, rho, c)});
  const std::complex<double> y = 1.0 / (0.13 + 1.0 / (lambda * std::complex<double>(1, 1) / delta));
  EXPECT_NEAR(k.yii, std::abs(y), 1e-9);
  EXPECT_NEAR(k.sfasamento_yii, std::arg(y) * T / (2 * M_PI) / 3600, 1e-9);
}

TEST(Caratteristiche, DueStratiComeLeDifferenzeFinite) {
  // 200 mm concrete outside, 80 mm of wood fibre inside, and the reverse.
  const std::vector<StratoPeriodico> strati = {lastra(0.2, 2.3, 2300, 1000),
                                               lastra(0.08, 0.04, 160, 2100)};
  for (int verso = 0; verso < 2; ++verso) {
    std::vector<StratoPeriodico> s = strati;
    if (verso == 1) std::swap(s[0], s[1]);
    const auto k = caratteristiche_strati(s);
    const auto y = differenze_finite(s, 0.13, 0.04, 4000);
    EXPECT_NEAR(k.yie / std::abs(y.yie), 1, 2e-5) << verso;
    EXPECT_NEAR(k.sfasamento_yie, ritardo_ore(y.yie), 2e-4) << verso;
    EXPECT_NEAR(k.yii / std::abs(y.yii), 1, 2e-5) << verso;
    EXPECT_NEAR(k.sfasamento_yii, std::arg(y.yii) * T / (2 * M_PI) / 3600, 2e-4) << verso;
    // The internal capacity: the part of the room's flux that stays in the wall.
    EXPECT_NEAR(k.kappa_interna, std::abs(y.yii - y.yie) / omega / 1000,
                2e-5 * k.kappa_interna)
        << verso;
    EXPECT_DOUBLE_EQ(k.trasmittanza, 1 / (0.13 + 0.2 / 2.3 + 0.08 / 0.04 + 0.04));
    EXPECT_DOUBLE_EQ(k.attenuazione, k.yie / k.trasmittanza);
  }
}

namespace {

struct Archivio {
  std::unique_ptr<Dati> d = test::dati_spediti();
};

}  // namespace

TEST(Caratteristiche, IntonaciEsclusiDallaMassaSuperficiale) {
  for (const char* s : {"Intonaco di calce e gesso", "INTONACO DI GESSO PURO", "Rasante per cappotto"})
    EXPECT_TRUE(e_intonaco(s)) << s;
  for (const char* s : {"Mattone pieno", "Malta di calce", "Blocco alveolare 25 cm", ""})
    EXPECT_FALSE(e_intonaco(s)) << s;
  Archivio a;
  // "MATTONI PIENI 25 CM INTONACATI 25 MM": 250 mm of brick at 1800 kg/m3 between 25 mm of
  // lime-cement plaster (1800) and 25 mm of lime-gypsum plaster (1400).
  CaratteristichePeriodiche k;
  std::string e;
  ASSERT_TRUE(caratteristiche_periodiche(a.d->pareti[5], *a.d, k, e)) << e;
  EXPECT_DOUBLE_EQ(k.massa_superficiale, 450);
  EXPECT_DOUBLE_EQ(k.massa_totale, 450 + 45 + 35);
}

TEST(Caratteristiche, PareteNonCalcolabile) {
  // Material 1 a brick, material 2 an air gap.
  const auto dati = test::parete_di_strati({{"MATTONE", 0.72, 840, 1800, 100}, {"ARIA", 5.56, 0, 0, 0}});
  const Dati& d = *dati;
  Tparete p;
  p.nome = "PROVA";
  struct Caso {
    int codice;
    double lambda, spessore;
    const char* messaggio;
    const char* testo = "STRATO";
  } casi[] = {{3, 0.72, 100, "non esiste nell'archivio dei materiali"},
              {1, 0, 100, "nulli o negativi"},
              {1, 0.72, -5, "nulli o negativi"},
              {0, 0.72, 100, "non ha strati", ""},
              {0, 0, 100, "resistenza non è definita"}};
  for (const auto& c : casi) {
    p.codice[1] = c.codice;
    p.materiale[1] = c.testo;
    p.lambda_cond[1] = c.lambda;
    p.spessore[1] = c.spessore;
    CaratteristichePeriodiche k;
    std::string e;
    EXPECT_FALSE(caratteristiche_periodiche(p, d, k, e));
    EXPECT_NE(e.find(c.messaggio), std::string::npos) << e;
    const auto righe = righe_caratteristiche(p, d, 7, 20, 0);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_NE(righe[0].etichetta.find(e), std::string::npos);
  }
  // An air gap counts 1/conductance whatever its thickness, as in the calculation.
  p.codice[1] = 2;
  p.lambda_cond[1] = 5.56;
  p.spessore[1] = 50;
  CaratteristichePeriodiche k;
  std::string e;
  ASSERT_TRUE(caratteristiche_periodiche(p, d, k, e)) << e;
  EXPECT_DOUBLE_EQ(k.trasmittanza, 1 / (0.17 + 1 / 5.56));
}

// A layer without a material (typed resistance, conductance, or conductivity and thickness)
// is a resistance without mass: the wall computes as with an air gap of that resistance,
// and the layers after it count.
TEST(Caratteristiche, StratoSenzaMaterialeComeResistenza) {
  const auto dati = test::parete_di_strati({{"MATTONE", 0.72, 840, 1800, 100}, {"ARIA", 2, 0, 0, 0}});
  const Dati& d = *dati;
  Tparete rif;
  rif.nome = "RIFERIMENTO";
  for (int j : {1, 2, 3}) {
    rif.codice[j] = j == 2 ? 2 : 1;
    rif.materiale[j] = j == 2 ? "ARIA" : "MATTONE";
    rif.lambda_cond[j] = j == 2 ? 2 : 0.72;
    rif.spessore[j] = j == 2 ? 0 : 100;
  }
  CaratteristichePeriodiche attese;
  std::string e;
  ASSERT_TRUE(caratteristiche_periodiche(rif, d, attese, e)) << e;
  struct Caso {
    double lambda, spessore, resistenza;
  } casi[] = {{0, 0, 0.5}, {2, 0, 0}, {0.04, 20, 0}};
  for (const Caso& x : casi) {
    Tparete p = rif;
    p.codice[2] = 0;
    p.materiale[2] = "R DIGITATA";
    p.lambda_cond[2] = x.lambda;
    p.spessore[2] = x.spessore;
    p.resistenza[2] = x.resistenza;
    CaratteristichePeriodiche k;
    ASSERT_TRUE(caratteristiche_periodiche(p, d, k, e)) << e;
    EXPECT_DOUBLE_EQ(k.trasmittanza, attese.trasmittanza);
    EXPECT_DOUBLE_EQ(k.trasmittanza, 1 / (0.17 + 0.2 / 0.72 + 0.5));
    EXPECT_NEAR(k.yie, attese.yie, 1e-12);
    EXPECT_NEAR(k.kappa_interna, attese.kappa_interna, 1e-9);
    EXPECT_DOUBLE_EQ(k.massa_totale, attese.massa_totale);
  }
}

TEST(Caratteristiche, RigheDelPannelloEDellaStampa) {
  Archivio a;
  const Tparete& p = a.d->pareti[1];
  // With the standard's coefficients the calculation set is not repeated.
  const auto sole = righe_caratteristiche(p, *a.d, 1 / 0.13, 1 / 0.04, 0);
  const auto doppie = righe_caratteristiche(p, *a.d, 7, 20, 0);
  // 12 lines of the standard, then the node network's heading, |Yie|, shift and the error
  // of its swing in % of U.
  EXPECT_EQ(sole.size(), 12u + 4);
  EXPECT_EQ(sole.back().etichetta, "Scarto della risposta periodica");
  EXPECT_EQ(doppie.size(), sole.size() + 9);
  EXPECT_EQ(sole[0].etichetta, "Caratteristiche periodiche (UNI EN ISO 13786, periodo 24 h)");
  EXPECT_TRUE(sole[0].valore.empty());
  CaratteristichePeriodiche k;
  std::string e;
  ASSERT_TRUE(caratteristiche_periodiche(p, *a.d, k, e));
  const auto testo = testo_caratteristiche(sole);
  ASSERT_EQ(testo.size(), sole.size());
  EXPECT_EQ(testo[3], "  Trasmittanza termica periodica |Yie| ..... " + fr(k.yie, 0, 3) + " W/m²K");
  EXPECT_NE(doppie[12].etichetta.find("alfa interno 7.0, alfa esterno 20.0"), std::string::npos);
}

TEST(Caratteristiche, PareteArchivioSpedito) {
  // The shipped walls with Rsi 0.13 and Rse 0.04, checked once by hand against their layers
  // (surface mass without plasters and skim coats) and pinned to the digits shown.
  struct Attesa {
    int parete;
    double U, yie, sfasamento, f, k1, k2, massa, yii, sfasamento_yii;
  } attese[] = {
      { 1, 1.433, 0.2526, 12.06, 0.176, 64.6, 98.7, 684, 4.464, 1.38},  // MURATURA IN MATTONI PIENI 38 CM
      { 2, 1.166, 0.8529, 4.85, 0.731, 43.4, 56.7, 154, 2.769, 2.42},  // CASSA VUOTA ANNI '70, FORATI 12+8 CM
      { 3, 0.476, 0.3079, 6.00, 0.647, 42.7, 57.5, 155, 2.868, 3.20},  // CASSA VUOTA ANNI '90 CON LANA DI VETRO 5 CM
      { 4, 0.572, 0.1216, 11.91, 0.213, 34.8, 41.7, 225, 2.422, 2.14},  // BLOCCO ALVEOLARE 30 CM
      { 5, 1.722, 0.5265, 9.34, 0.306, 67.7, 110.3, 450, 4.422, 1.38},  // MATTONI PIENI 25 CM INTONACATI 25 MM
      { 6, 1.086, 0.6438, 6.77, 0.593, 58.1, 85.8, 154, 3.728, 2.42},  // CASSA VUOTA INTONACATA 25 MM
      { 7, 0.275, 0.0584, 9.14, 0.213, 41.2, 5.6, 202, 2.940, 1.90},  // CAPPOTTO EPS 10 CM SU BLOCCO FORATO 25 CM
      { 8, 0.450, 0.1430, 8.93, 0.318, 41.6, 181.5, 526, 2.885, 3.22},  // CEMENTO ARMATO 20 CM, ISOLAMENTO INTERNO XPS
      { 9, 2.155, 0.2782, 12.67, 0.129, 79.6, 145.9, 1000, 5.535, 0.96},  // MURATURA IN PIETRAME 50 CM
      {10, 0.254, 0.0645, 11.39, 0.254, 30.9, 13.9, 66, 2.187, 2.26},  // X-LAM 10 CM CON CAPPOTTO IN FIBRA DI LEGNO
      {11, 1.801, 0.6195, 8.69, 0.344, 68.7, 108.9, 450, 4.446, 1.39},  // MATTONI PIENI 25 CM INTONACATI 15 MM
      {12, 0.582, 0.3307, 7.16, 0.568, 53.0, 81.6, 155, 3.562, 2.89},  // CASSA VUOTA CON LANA DI VETRO 4 CM, INTONACATA
      {13, 0.386, 0.0293, 17.65, 0.076, 39.9, 60.3, 266, 2.916, 2.61},  // BLOCCO ALVEOLARE 38 CM INTONACATO
      {14, 0.192, 0.0179, 13.08, 0.093, 43.9, 14.3, 202, 3.179, 2.34},  // CAPPOTTO EPS GRAFITE 12 CM SU ALVEOLARE 25 CM
      {15, 0.510, 0.0866, 9.43, 0.170, 14.6, 146.7, 704, 0.973, 3.23},  // CEMENTO ARMATO 30 CM, CONTROPARETE IN CARTONGESSO
      {16, 0.175, 0.0258, 15.32, 0.148, 30.7, 26.3, 68, 2.234, 3.29},  // TELAIO IN LEGNO CON ISOLANTE IN FIBRA DI LEGNO
      {17, 1.175, 0.1455, 14.00, 0.124, 60.0, 93.8, 600, 4.273, 1.48},  // MURATURA IN TUFO 40 CM INTONACATA
      {18, 1.285, 0.0447, 19.02, 0.035, 66.6, 109.3, 1080, 4.866, 1.13},  // MURATURA IN PIETRA CALCAREA 60 CM INTONACATA
      {19, 0.396, 0.0878, 12.31, 0.222, 31.2, 48.4, 150, 2.210, 2.75},  // BLOCCO IN CLS CELLULARE 30 CM INTONACATO
      {20, 0.317, 0.1242, 9.18, 0.392, 52.5, 98.8, 234, 3.693, 2.99},  // CASSA VUOTA ANNI 2000 CON POLIURETANO 6 CM
  };
  Archivio a;
  ASSERT_EQ(a.d->n_pareti, 20);
  for (const auto& x : attese) {
    CaratteristichePeriodiche k;
    std::string e;
    ASSERT_TRUE(caratteristiche_periodiche(a.d->pareti[x.parete], *a.d, k, e)) << e;
    EXPECT_NEAR(k.trasmittanza, x.U, 0.0005) << x.parete;
    EXPECT_NEAR(k.yie, x.yie, 0.00005) << x.parete;
    EXPECT_NEAR(k.sfasamento_yie, x.sfasamento, 0.005) << x.parete;
    EXPECT_NEAR(k.attenuazione, x.f, 0.0005) << x.parete;
    EXPECT_NEAR(k.kappa_interna, x.k1, 0.05) << x.parete;
    EXPECT_NEAR(k.kappa_esterna, x.k2, 0.05) << x.parete;
    EXPECT_NEAR(k.massa_superficiale, x.massa, 0.5) << x.parete;
    EXPECT_NEAR(k.yii, x.yii, 0.0005) << x.parete;
    EXPECT_NEAR(k.sfasamento_yii, x.sfasamento_yii, 0.005) << x.parete;
  }
}
