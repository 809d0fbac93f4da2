/*
 * Checks how a layer's resistance is chosen, how a wall's transmittance is summed from its layers
 * and surface resistances, and how U, K and resistances are printed. Parameterized cases drive
 * resistenza_strato and calcola_trasmittanza, and fixed tests cover a gap in the layers, a wall
 * with no layers, and text formatting.
 */
#include <gtest/gtest.h>

#include "data/archivio.h"
#include "engine/trasmittanza.h"

using namespace quintaro;

namespace {

// lc is read as a conductivity when s (in mm) is nonzero, otherwise as a conductance; r_digitata
// is the typed resistance.
struct CasoStrato {
  const char* nome;
  double lc, s, r_digitata, r_attesa;
};

class ResistenzaStrato : public ::testing::TestWithParam<CasoStrato> {};

TEST_P(ResistenzaStrato, DaConduttivitaConduttanzaODigitata) {
  const auto& c = GetParam();
  EXPECT_NEAR(resistenza_strato(c.lc, c.s, c.r_digitata), c.r_attesa, 1e-9) << c.nome;
}

// 200 mm at 0.9 gives 0.2/0.9 ≈ 0.2222. With no thickness, 5.88 gives 1/5.88. With lc zero the
// typed 0.5 is used, but a thickness without conductivity gives 0.
INSTANTIATE_TEST_SUITE_P(
    Casi, ResistenzaStrato,
    ::testing::Values(CasoStrato{"conduttivita' e spessore", 0.9, 200, 7, 0.2 / 0.9},
                      CasoStrato{"conduttanza senza spessore", 5.88, 0, 7, 1 / 5.88},
                      CasoStrato{"resistenza digitata", 0, 0, 0.5, 0.5},
                      CasoStrato{"spessore senza conduttivita'", 0, 120, 0.5, 0}));

struct CasoParete {
  const char* nome;
  std::uint16_t posizione, tipo;
  double k;
};

class KParete : public ::testing::TestWithParam<CasoParete> {};

TEST_P(KParete, UnoStratoDiIntonaco20cm) {
  const auto& c = GetParam();
  Tparete p;
  p.materiale[1] = "intonaco";
  p.lambda_cond[1] = 0.9;
  p.spessore[1] = 200;
  p.posizione = c.posizione;
  p.tipo_parete = c.tipo;
  EXPECT_NEAR(calcola_trasmittanza(p), c.k, 5e-4) << c.nome;
  // The call also stores its result in the wall, so a repeated call agrees with p.trasmittanza.
  EXPECT_DOUBLE_EQ(p.trasmittanza, calcola_trasmittanza(p));
  EXPECT_NEAR(p.resistenza[1], 0.2222, 1e-4);
}

// From 1/k − 0.2222, the expected values imply surface resistances of 0.193 for vertical, about
// 0.100 for lower horizontal, and none for transparent.
INSTANTIATE_TEST_SUITE_P(Casi, KParete,
                         ::testing::Values(CasoParete{"verticale opaca", 1, 1, 2.408},
                                           CasoParete{"orizzontale inferiore", 2, 1, 3.103},
                                           CasoParete{"trasparente", 1, 2, 4.500}));

TEST(KParete, IlPrimoStratoVuotoChiudeLaParete) {
  Tparete p;
  p.materiale[1] = std::string(1, 'a');
  p.lambda_cond[1] = 0.5;
  p.spessore[1] = 100;
  p.materiale[3] = std::string(1, 'c');  // after an empty layer 2: not counted
  p.lambda_cond[3] = 0.01;
  p.spessore[3] = 100;
  // Layer 1 gives 0.1 m / 0.5 = 0.2, and the surface resistances add 0.193.
  EXPECT_NEAR(calcola_trasmittanza(p), 1 / (0.2 + 0.193), 1e-12);
  EXPECT_EQ(p.resistenza[3], 0);
}

TEST(KParete, SenzaStratiKNulla) {
  Tparete p;
  // With no layers the result is 0, not the inverse of the surface resistances alone.
  EXPECT_EQ(calcola_trasmittanza(p), 0);
  EXPECT_EQ(p.trasmittanza, 0);
}

// One rounding for every window: half up at the third decimal, never cut; resistances with
// the decimals that tell them apart; every U with the resistances it was computed with.
TEST(TestoTrasmittanza, ArrotondataELeResistenzeDette) {
  struct Caso {
    double u;
    int larghezza;
    const char* atteso;
  } casi[] = {
      {1 / (0.38 / 0.72 + 0.193), 6, " 1.387"},          // 1.38739: the grid's wall 1
      {1 / (0.38 / 0.72 + 1.0 / 7 + 1.0 / 20), 0, "1.388"},  // 1.38766: rounded up, not cut
      {1 / (0.38 / 0.72 + 0.17), 0, "1.433"},
      {0.9999, 0, "1.000"},
      {0, 6, " 0.000"},
  };
  // A width of 0 adds no padding; a width of 6 pads on the left.
  for (const Caso& x : casi) EXPECT_EQ(testo_trasmittanza(x.u, x.larghezza), x.atteso) << x.u;
  struct R {
    double r;
    const char* atteso;
  } resistenze[] = {{0.13, "0.13"}, {0.04, "0.04"},    {0.193, "0.193"}, {1.0 / 7, "0.1429"},
                    {1.0 / 20, "0.05"}, {0.1, "0.10"}, {0.11, "0.11"}};
  for (const R& x : resistenze) EXPECT_EQ(testo_resistenza(x.r), x.atteso) << x.r;
  // testo_u names both surface resistances, while testo_k_archivio gives only their sum, or says
  // there are none when it is zero.
  EXPECT_EQ(testo_u(1 / (0.38 / 0.72 + 1.0 / 7 + 1.0 / 20), 1.0 / 7, 1.0 / 20),
            "U = 1.388 W/m²K (Rsi 0.1429, Rse 0.05 m²K/W)");
  EXPECT_EQ(testo_k_archivio(1 / (0.38 / 0.72 + 0.193), 0.193),
            "K = 1.387 W/m²K (Rsi + Rse 0.193 m²K/W)");
  EXPECT_EQ(testo_k_archivio(2.5, 0), "K = 2.500 W/m²K (senza resistenze liminari)");
}

}  // namespace
