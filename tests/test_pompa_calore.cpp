/*
 * Checks how leggi_compressore reads the heat pump CSV into TabellePdc: output and COP on six
 * outdoor rows by three supply columns, with rows 1 and 6 extrapolated. It also checks refusal of
 * malformed or implausible tables, bilinear reading clamped at the edges, the part-load COP
 * correction, and sizing against the design loss with its report block. Every table passes through
 * carica, which writes the text as ilmiocompressore.csv in a temporary folder. The reader then
 * reports through caricata and the collected messages.
 */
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
  // Rows 2..5 are outdoor −7, 2, 7, 12 °C; columns 1..3 are supply 35, 45, 55 °C. Empty fields are
  // skipped, spaces also separate values, and decimal commas are read.
  const double righe[4][3] = {{10, 12.5, 15}, {11, 13, 16}, {12, 14, 17}, {13, 15, 18}};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(t.tab_potenza[2 + j][1 + i], righe[j][i]);
  // Row 1 (−10 °C) continues the −7→2 slope 3 °C further: 10 − (11 − 10)·3/9 ≈ 9.667.
  EXPECT_DOUBLE_EQ(t.tab_potenza[1][1], 10 - 1.0 * 3 / 9);
  EXPECT_DOUBLE_EQ(t.tab_potenza[1][2], 12.5 - 0.5 * 3 / 9);
  // Row 6 (16 °C) continues the 7→12 slope 4 °C further: 13 + 1·4/5 = 13.8.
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
  // The cases are a missing output line, 3 values instead of 12, and a non-numeric twelfth value.
  // Each gives exactly one message and an unloaded table, which then reads as 0.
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
  // Outdoor temperatures are clamped to −10..16 °C and supply temperatures to 35..55 °C.
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 35, 20), t.tab_potenza[6][1]);   // clamped to 16
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 35, -15), t.tab_potenza[1][1]);  // clamped to -10
  EXPECT_DOUBLE_EQ(potenza_tabella(t, 35, 2), 11);                     // inner axis point
  // 40 °C is midway between columns 35 and 45, giving (11 + 13)/2. Likewise 4.5 °C is halfway from
  // 2 to 7 °C, giving 11.5.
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
  // Without loaded tables sizing fails, names the CSV, and leaves the ratio at 0 rather than
  // dividing by a zero output.
  EXPECT_FALSE(dimensiona_pdc(c, errore));  // no heat pump data: never an infinite ratio
  EXPECT_NE(errore.find("ilmiocompressore.csv"), std::string::npos);
  EXPECT_EQ(c.rapporto_pdc, 0.0);

  d.pdc = carica(file_esempio, m);
  ASSERT_TRUE(dimensiona_pdc(c, errore));
  // The ventilation term 0.25·300·1.22·1004/3600 ≈ 25.5 plus kappa·100, over 20 − 1 = 19 degrees,
  // gives about 2385 W.
  const double perdita = (0.25 * 300 * 1.22 * 1004 / 3600 + 1.0 * 100) * (20 - 1.0);
  EXPECT_DOUBLE_EQ(c.potenza_bilancio, perdita);
  // The loss in W over the table output at supply 35 °C and outdoor 1 °C, with kW converted to W.
  EXPECT_DOUBLE_EQ(c.rapporto_pdc, perdita / (potenza_tabella(d.pdc, 35, 1) * 1000));

  stampa_dati_pdc(c);
  // 7 leading lines, 20 output rows for −5..14 °C, 2 more lines, and 10 correction rows for
  // 10..100 % load.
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
  // The cases are zero (the minimum is 0.1), a denormal, a negative, 1 kW beside 9 at 7 °C, and
  // 0.5 at supply 55 °C beside 8.1. The message names the row, the value's position and the
  // neighbour it failed against.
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
  // 9.0 is exactly twice 4.5; a ratio of exactly 2 passes.
  EXPECT_TRUE(carica("Pompa\r\n" + base + "4,5;4,4;4,3" + cop, m).caricata) << m.testi[0];
}

TEST(Compressore, SaltiFraPuntiViciniRifiutatiInOgniVerso) {
  // The shipped table, each value on its own: outputs 6.2..10.4 kW, COP 1.8..5.4.
  const std::string pot[12] = {"6,2", "5,8", "5,3", "7,6", "7,2", "6,7", "9,0", "8,6", "8,1", "10,4", "9,9", "9,3"};
  const std::string cop[12] = {"2,70", "2,20", "1,80", "3,70", "3,00", "2,40", "4,70", "3,80", "3,00", "5,40", "4,40", "3,50"};
  // Rebuilds the shipped table with value n_pot of the output row or n_cop of the COP row
  // replaced. 0 replaces nothing.
  const auto tabella = [&](int n_pot, const std::string& v_pot, int n_cop, const std::string& v_cop) {
    std::string t = "PDC\r\n";
    for (int n = 1; n <= 12; ++n) t += (n == n_pot ? v_pot : pot[n - 1]) + (n < 12 ? ";" : "\r\n");
    for (int n = 1; n <= 12; ++n) t += (n == n_cop ? v_cop : cop[n - 1]) + (n < 12 ? ";" : "\r\n");
    return t;
  };
  // Identical inputs appear twice with different expected texts, both found in the single message.
  // Every implausible neighbour pair is reported, along outdoor and along supply temperature, from
  // either side.
  struct Caso {
    int n_pot;
    const char* v_pot;
    int n_cop;
    const char* v_cop;
    const char* atteso;  // nullptr: accepted
  } casi[] = {
      // 1000 kW at 12 C: beside 9.0 kW at 7 C and 9.9 kW at supply 45 C.
      {10, "1000", 0, "", "riga 2: valore 10 potenza termica = 1000 kW a 12 °C esterni (mandata 35 °C), "
                           "ma il valore 7 a 7 °C è 9 kW, meno della metà"},
      {10, "1000", 0, "", "riga 2: valore 11 potenza termica = 9.9 kW a 12 °C esterni (mandata 45 °C), "
                           "ma il valore 10 a mandata 35 °C è 1000 kW, più del doppio"},
      // 0.1 kW at -7 C against 7.6 kW at 2 C (76 times).
      {1, "0,1", 0, "", "riga 2: valore 4 potenza termica = 7.6 kW a 2 °C esterni (mandata 35 °C), "
                         "ma il valore 1 a -7 °C è 0.1 kW, meno della metà"},
      // A COP of 19.9 at 7 C between 3.7 and 5.4.
      {0, "", 7, "19,9", "riga 3: valore 7 COP = 19.9 a 7 °C esterni (mandata 35 °C), ma il valore 4 a "
                          "2 °C è 3.7, meno della metà"},
      {0, "", 7, "19,9", "riga 3: valore 10 COP = 5.4 a 12 °C esterni (mandata 35 °C), ma il valore 7 a "
                          "7 °C è 19.9, più del doppio"},
      // Along the supply temperature only: 1.2 at 45 C between 2.7 at 35 C and 1.8 at 55 C.
      {0, "", 2, "1,2", "riga 3: valore 2 COP = 1.2 a -7 °C esterni (mandata 45 °C), ma il valore 1 a "
                         "mandata 35 °C è 2.7, più del doppio"},
      // A colder point with more output, up to twice: an inverter run faster.
      {1, "11,5", 0, "", nullptr},
      {4, "4,6", 0, "", nullptr},  // a dip at 2 C (defrosting)
      {0, "", 10, "8,6", nullptr},
      {0, "", 0, "", nullptr},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(std::string(k.v_pot) + " " + k.v_cop);
    MessaggiRaccolti m;
    const TabellePdc t = carica(tabella(k.n_pot, k.v_pot, k.n_cop, k.v_cop), m);
    if (!k.atteso) {
      EXPECT_TRUE(t.caricata) << (m.testi.empty() ? "" : m.testi[0]);
      EXPECT_TRUE(m.testi.empty());
      continue;
    }
    EXPECT_FALSE(t.caricata);
    ASSERT_EQ(m.testi.size(), 1u);
    EXPECT_NE(m.testi[0].find("ilmiocompressore.csv"), std::string::npos) << m.testi[0];
    EXPECT_NE(m.testi[0].find(k.atteso), std::string::npos) << m.testi[0];
  }
  // The shipped file passes as it is.
  MessaggiRaccolti m;
  TabellePdc t;
  // The CSV shipped under QUINTARO_SORGENTI passes every check without a message.
  leggi_compressore(t, std::string(QUINTARO_SORGENTI) + "/archivi_pareti/ilmiocompressore.csv", m);
  EXPECT_TRUE(t.caricata);
  EXPECT_TRUE(m.testi.empty());
}

TEST(Compressore, TemperaturaDiProgettoSottoLaTabellaDetta) {
  // −10 °C is row 1; design temperatures at or above it need no note.
  EXPECT_EQ(t_esterna_minima_pdc(), -10.0);
  EXPECT_EQ(nota_progetto_fuori_tabella(-10), "");
  EXPECT_EQ(nota_progetto_fuori_tabella(-7), "");
  const std::string n = nota_progetto_fuori_tabella(-15);
  for (const char* a : {"temperatura esterna di progetto (-15.0 °C)", "sotto il campo", "-10 °C",
                        "estrapolazione", "costanti"})
    EXPECT_NE(n.find(a), std::string::npos) << a << "\n" << n;
}

TEST(Compressore, EstrapolazioneMaiSottoMetaDelValoreMisurato) {
  struct Caso {
    const char* testo;
    int riga, colonna;
    bool potenza;
    double atteso;
  } casi[] = {
      // Output doubled from -7 to 2 C, the steepest a table may rise: carried to -10 C the
      // slope still gives two thirds of the measured end, so the floor is not reached there.
      {"x\r\n4;4;4;8;8;8;9;9;9;10;10;10\r\n3;3;3;3;3;3;3;3;3;3;3;3\r\n", 1, 1, true, 4 - 4.0 / 3},
      // Output from 9 to 5 kW between 7 and 12 C: carried to 16 C the slope gives 1.8.
      {"x\r\n6;6;6;7;7;7;9;9;9;5;5;5\r\n3;3;3;3;3;3;3;3;3;3;3;3\r\n", 6, 3, true, 2.5},
      // COP from 5 to 2.6 between 7 and 12 C: 0.68 at 16 C by the slope.
      {"x\r\n6;6;6;7;7;7;9;9;9;10;10;10\r\n2,5;2,5;2,5;5;5;5;5;5;5;2,6;2,6;2,6\r\n", 6, 1, false, 1.3},
      {"x\r\n6;6;6;7;7;7;9;9;9;10;10;10\r\n2,5;2,5;2,5;5;5;5;5;5;5;2,6;2,6;2,6\r\n", 1, 1, false,
       2.5 - 2.5 / 3},
  };
  // When the slope falls below half the measured end, the value stops there. Case 2 gives 2.5
  // (half of 5), not 1.8. Case 3 gives 1.3 (half of 2.6), not 0.68. Case 4's 2.5 − 2.5/3 ≈ 1.67
  // stays above its floor of 1.25.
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
  // A zero denominator yields 0.
  EXPECT_DOUBLE_EQ(cop_medio(0, 0), 0.0);  // a season without heating
}
