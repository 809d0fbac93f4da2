#include <gtest/gtest.h>

#include "archive/archivio.h"
#include "archive/trasmittanza.h"

using namespace quintaro;

namespace {

struct CasoStrato {
  const char* nome;
  double lc, s, r_digitata, r_attesa;
};

class ResistenzaStrato : public ::testing::TestWithParam<CasoStrato> {};

TEST_P(ResistenzaStrato, DaConduttivitaConduttanzaODigitata) {
  const auto& c = GetParam();
  EXPECT_NEAR(resistenza_strato(c.lc, c.s, c.r_digitata), c.r_attesa, 1e-9) << c.nome;
}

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
  EXPECT_DOUBLE_EQ(p.trasmittanza, calcola_trasmittanza(p));
  EXPECT_NEAR(p.resistenza[1], 0.2222, 1e-4);
}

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
  EXPECT_NEAR(calcola_trasmittanza(p), 1 / (0.2 + 0.193), 1e-12);
  EXPECT_EQ(p.resistenza[3], 0);
}

TEST(KParete, SenzaStratiKNulla) {
  Tparete p;
  EXPECT_EQ(calcola_trasmittanza(p), 0);
  EXPECT_EQ(p.trasmittanza, 0);
}

}  // namespace
