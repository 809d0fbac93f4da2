#include <gtest/gtest.h>

#include "aiuto.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;

namespace {

// Outputs of the worked example; COP line with its own values.
const char* file_esempio =
    "Pompa di prova\r\n"
    ";;10 ;12,5;; 15 11 13;16;12 14 17 13 15 18\r\n"
    "2,5;2,2;1,9;3,6;3,1;2,6;4,6;3,8;3,1;5,2;4,3;3,5\r\n";

TabellePdc carica(const std::string& testo, MessaggiRaccolti& m) {
  CartellaTemp dir;
  dir.scrivi("ilmiocompressore.csv", testo);
  TabellePdc t;
  leggi_compressore(t, dir.file("ilmiocompressore.csv"), m);
  return t;
}

}  // namespace

TEST(Compressore, LetturaEdEstrapolazione) {
  MessaggiRaccolti m;
  const TabellePdc t = carica(file_esempio, m);
  EXPECT_TRUE(m.testi.empty());
  ASSERT_TRUE(t.caricata);
  const double righe[4][3] = {{10, 12.5, 15}, {11, 13, 16}, {12, 14, 17}, {13, 15, 18}};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(t.tab_potenza[2 + j][1 + i], righe[j][i]);
  EXPECT_DOUBLE_EQ(t.tab_potenza[1][1], 10 - 1.0 * 3 / 9);
  EXPECT_DOUBLE_EQ(t.tab_potenza[1][2], 12.5 - 0.5 * 3 / 9);
  EXPECT_DOUBLE_EQ(t.tab_potenza[6][1], 13.8);
  EXPECT_DOUBLE_EQ(t.tab_potenza[6][3], 18.8);
  EXPECT_DOUBLE_EQ(t.tab_cop[2][1], 2.5);
  EXPECT_DOUBLE_EQ(t.tab_cop[5][3], 3.5);
}

TEST(Compressore, FileDifettosiSegnalatiETabelleVuote) {
  struct Caso {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"solo titolo\r\n", "riga dei potenze termiche mancante"},
      {"x\r\n1;2;3\r\n1;2;3;4;5;6;7;8;9;10;11;12\r\n", "riga 2: attesi 12 valori"},
      {"x\r\n1;2;3;4;5;6;7;8;9;10;11;dodici\r\n1;2;3;4;5;6;7;8;9;10;11;12\r\n",
       "valore 12 non numerico"},
  };
  for (const auto& c : casi) {
    MessaggiRaccolti m;
    const TabellePdc t = carica(c.testo, m);
    EXPECT_FALSE(t.caricata) << c.testo;
    ASSERT_EQ(m.testi.size(), 1u);
    EXPECT_NE(m.testi[0].find(c.atteso), std::string::npos) << m.testi[0];
    EXPECT_DOUBLE_EQ(potenza_tabella(t, 35, 2), 0.0);
  }
  MessaggiRaccolti m;
  TabellePdc t;
  leggi_compressore(t, "/nonesiste/ilmiocompressore.csv", m);
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_EQ(m.testi[0], " IL FILE:/nonesiste/ilmiocompressore.csv NON ESISTE!");
}

TEST(Compressore, InterpolazioneBilineareEBordi) {
  MessaggiRaccolti m;
  const TabellePdc t = carica(file_esempio, m);
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 35, 20), t.tab_potenza[6][1]);   // clamped to 16
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 35, -15), t.tab_potenza[1][1]);  // clamped to -10
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 35, 2), 11);                     // inner axis point
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 40, 2), (11 + 13) / 2.0);
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 60, 7), 17);
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 35, 4.5), 11.5);
  EXPECT_DOUBLE_EQ(cop_tabella(t, 35, 7), 4.6);
}

TEST(Compressore, CorrezioneCop) {
  struct Caso {
    double carico, y;
  } casi[] = {{5, 0.95},  {10, 0.95}, {26, 0.96},
              {53, 1.04}, {150, 1.0}, {50, (96 + 24 * 8.0 / 27) / 100}};
  for (const auto& c : casi) EXPECT_NEAR(correzione_cop(c.carico), c.y, 1e-12) << c.carico;
  const double tabella[10] = {0.95, 0.96, 0.97, 1.00, 1.03, 1.03, 1.03, 1.02, 1.01, 1.00};
  for (int k = 1; k <= 10; ++k) EXPECT_NEAR(correzione_cop(10.0 * k), tabella[k - 1], 0.005);
}

TEST(Compressore, DimensionamentoERapporto) {
  Dati d;
  MessaggiRaccolti m;
  Calcolo c(d, m);
  c.t_mandata_pdc = 35;
  c.kappa = 1.0;
  std::string errore;
  EXPECT_FALSE(dimensiona_pdc(c, errore));  // no heat pump data: never an infinite ratio
  EXPECT_NE(errore.find("ilmiocompressore.csv"), std::string::npos);
  EXPECT_EQ(c.rapporto_pdc, 0.0);

  d.pdc = carica(file_esempio, m);
  ASSERT_TRUE(dimensiona_pdc(c, errore));
  const double perdita = (0.25 * 300 * 1.22 * 1004 / 3600 + 1.0 * 100) * (20 - 1.0);
  EXPECT_DOUBLE_EQ(c.potenza_bilancio, perdita);
  EXPECT_DOUBLE_EQ(c.rapporto_pdc, perdita / (potenza_tabella(d.pdc, 35, 1) * 1000));

  stampa_dati_pdc(c);
  ASSERT_EQ(c.righe.n_righe, 7 + 20 + 2 + 10);
  EXPECT_EQ(c.righe.righe[2], "@Dati della pompa di calore");
  EXPECT_EQ(c.righe.righe[3], "temperatura mandata: 35.0°C");
  EXPECT_EQ(c.righe.righe[8].substr(0, 10), "      -5.0");
  EXPECT_EQ(c.righe.righe[27].substr(0, 10), "      14.0");
  EXPECT_EQ(c.righe.righe[30], "        10      0.95");
  EXPECT_EQ(c.righe.righe[39], "       100      1.00");
}

TEST(Compressore, TabelleImpossibiliRifiutateConRigaEValore) {
  // The outputs at 12 C (values 10..12) replaced; 9.0, 8.6, 8.1 kW at 7 C.
  const std::string base = "6,2;5,8;5,3;7,6;7,2;6,7;9,0;8,6;8,1;";
  const std::string cop = "\r\n2,70;2,20;1,80;3,70;3,00;2,40;4,70;3,80;3,00;5,40;4,40;3,50\r\n";
  struct Caso {
    std::string potenze12;
    const char* atteso;
  } casi[] = {
      {"0;9,9;9,3", "riga 2: valore 10 potenza termica = 0: ammesso un valore da 0.1"},
      {"1e-320;9,9;9,3", "riga 2: valore 10 potenza termica = 1e-320"},
      {"-1;9,9;9,3", "riga 2: valore 10 potenza termica = -1"},
      {"1;9,9;9,3", "riga 2: valore 10 potenza termica = 1 kW a 12 °C esterni (mandata 35 °C), "
                    "ma il valore 7 a 7 °C è 9 kW, più del doppio"},
      {"10,4;9,9;0,5", "riga 2: valore 12 potenza termica = 0.5 kW a 12 °C esterni (mandata "
                       "55 °C), ma il valore 9 a 7 °C è 8.1 kW"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.potenze12);
    MessaggiRaccolti m;
    const TabellePdc t = carica("Pompa\r\n" + base + k.potenze12 + cop, m);
    EXPECT_FALSE(t.caricata);
    ASSERT_EQ(m.testi.size(), 1u);
    EXPECT_NE(m.testi[0].find("ilmiocompressore.csv"), std::string::npos) << m.testi[0];
    EXPECT_NE(m.testi[0].find(k.atteso), std::string::npos) << m.testi[0];
  }
  // Twice the output at the colder point is still a heat pump (an inverter run faster).
  MessaggiRaccolti m;
  EXPECT_TRUE(carica("Pompa\r\n" + base + "4,5;9,9;9,3" + cop, m).caricata) << m.testi[0];
}

TEST(Compressore, EstrapolazioneMaiSottoMetaDelValoreMisurato) {
  struct Caso {
    const char* testo;
    int riga, colonna;
    bool potenza;
    double atteso;
  } casi[] = {
      // Output quadrupled from -7 to 2 C: carried to -10 C the slope would give 0.
      {"x\r\n2;5;5;8;6;6;9;7;7;10;8;8\r\n3;3;3;3;3;3;3;3;3;3;3;3\r\n", 1, 1, true, 1.0},
      {"x\r\n2;5;5;8;6;6;9;7;7;10;8;8\r\n3;3;3;3;3;3;3;3;3;3;3;3\r\n", 1, 2, true, 5 - 1.0 / 3},
      // Output from 9 to 5 kW between 7 and 12 C: carried to 16 C the slope gives 1.8.
      {"x\r\n6;6;6;7;7;7;9;9;9;5;5;5\r\n3;3;3;3;3;3;3;3;3;3;3;3\r\n", 6, 3, true, 2.5},
      // COP from 1 to 5 between -7 and 2 C: -0.33 at -10 C by the slope.
      {"x\r\n6;6;6;7;7;7;9;9;9;10;10;10\r\n1;1;1;5;5;5;5;5;5;5;5;5\r\n", 1, 1, false, 0.5},
      {"x\r\n6;6;6;7;7;7;9;9;9;10;10;10\r\n1;1;1;5;5;5;5;5;5;5;5;5\r\n", 6, 1, false, 5},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(std::string(k.testo) + " riga " + std::to_string(k.riga));
    MessaggiRaccolti m;
    const TabellePdc t = carica(k.testo, m);
    ASSERT_TRUE(t.caricata) << (m.testi.empty() ? "" : m.testi[0]);
    const auto& T = k.potenza ? t.tab_potenza : t.tab_cop;
    EXPECT_DOUBLE_EQ(T[k.riga][k.colonna], k.atteso);
    // Wherever read, in and beyond the table, output and COP stay positive.
    for (double te = -25; te <= 30; te += 0.5)
      for (double tm = 30; tm <= 60; tm += 2.5) {
        EXPECT_GT(potenza_tabella(t, tm, te), 0) << te << " " << tm;
        EXPECT_GT(cop_tabella(t, tm, te), 0) << te << " " << tm;
      }
  }
}

TEST(Compressore, CopMedioUnaSolaRegola) {
  EXPECT_DOUBLE_EQ(cop_medio(1000, 250), 4.0);
  EXPECT_DOUBLE_EQ(cop_medio(0, 0), 0.0);  // a season without heating
}
