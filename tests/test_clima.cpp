/*
 * Tests for loading climate data. They cover the fixed-column province file, the six-character
 * temperature encoding, the hourly temperature file split into per-province years, the calendar of
 * a climatic year, the zone letters from degree-days and the heating periods. Each loader test
 * writes files into a CartellaTemp, points d.cartella_dati at that folder, calls the loader and
 * then checks both the stored values and the messages collected in MessaggiRaccolti.
 */
#include <gtest/gtest.h>

#include "aiuto.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;

namespace {

// One province line in the fixed positions (code 1-2, name 4-21, altitude 23-26,
// design temperature 30-34, degree-days 36-41).
std::string riga_provincia(const char* codice, const char* nome, const char* alt,
                           const char* tprog, const char* gg) {
  // Positions are 1-based and each value overwrites exactly its own length. " 65536" placed at 36
  // fills 36–41, the last column of the line.
  std::string r(41, ' ');
  auto metti = [&](std::size_t pos, const std::string& s) { r.replace(pos - 1, s.size(), s); };
  metti(1, codice);
  // Converted with a_cp1252 first, so "ì" takes one byte and the name stays inside columns 4–21.
  metti(4, a_cp1252(nome));
  metti(23, alt);
  metti(30, tprog);
  metti(36, gg);
  return r;
}

}  // namespace

TEST(Province, CampiInPosizioneFissa) {
  CartellaTemp dir;
  dir.scrivi("province.csv", riga_provincia("FC", "Forlì", "  34", " -5.0", " 2087") + "\r\n\r\n" +
                                 riga_provincia("TO", "Torino", " 239", "  -8x", " 2617") + "\r\n" +
                                 riga_provincia("XX", "Lunga", "   0", "  0.0", " 65536") + "\r\n");
  Dati d;
  d.cartella_dati = dir.str();
  MessaggiRaccolti m;
  leggi_province(d, "province.csv", m);
  ASSERT_EQ(d.n_province, 3);  // the empty line takes no number
  EXPECT_EQ(d.province[1].nome, "Forlì             ");  // 18 characters, blanks kept
  EXPECT_DOUBLE_EQ(d.province[1].altitudine, 34);
  EXPECT_DOUBLE_EQ(d.province[1].temperatura_progetto, -5.0);
  EXPECT_EQ(d.province[1].gradi_giorno, 2087);
  EXPECT_EQ(d.province[1].gradi_giorno_lista, 2087);
  // The temperature is read from columns 30–33 only, so "  -8x" yields -8 and the 'x' raises no
  // message; " -5.0" reads as " -5." which is -5.0.
  EXPECT_DOUBLE_EQ(d.province[2].temperatura_progetto, -8);  // positions 30-33
  // An out-of-range value is reported with file and line, never silently stored.
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_NE(m.testi[0].find("province.csv, riga 4: gradi giorno"), std::string::npos) << m.testi[0];
}

TEST(Province, OltreCentodieciSegnalatoUnaVolta) {
  CartellaTemp dir;
  std::string t;
  // With 113 identical lines, the stop at 110 must report the first extra line, 111, and stay
  // silent for 112 and 113.
  for (int i = 0; i < 113; ++i) t += riga_provincia("AA", "X", "   1", "  0.0", "  1000") + "\n";
  dir.scrivi("province.csv", t);
  Dati d;
  d.cartella_dati = dir.str();
  MessaggiRaccolti m;
  leggi_province(d, "province.csv", m);
  EXPECT_EQ(d.n_province, 110);
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_NE(m.testi[0].find("riga 111: oltre 110 province"), std::string::npos);

  MessaggiRaccolti m2;
  // A missing file gives exactly one message, with the folder and file name joined as they were
  // given.
  leggi_province(d, "manca.csv", m2);
  ASSERT_EQ(m2.testi.size(), 1u);
  EXPECT_EQ(m2.testi[0], " IL FILE:" + dir.str() + "manca.csv NON ESISTE!");
}

TEST(Temperature, CodificaEDecodifica) {
  // -40.0 to 59.9 is the whole range that can be encoded; one tenth past either end is refused.
  for (double t : {-40.0, -12.3, -0.1, 0.0, 0.1, 7.5, 59.9}) {
    std::string r;
    ASSERT_TRUE(codifica_temperatura(t, 12345, r));
    double v = 99;
    ASSERT_TRUE(decodifica_temperatura(r, v));
    EXPECT_DOUBLE_EQ(v, t) << r;
  }
  std::string r;
  EXPECT_FALSE(codifica_temperatura(-40.1, 1, r));
  EXPECT_FALSE(codifica_temperatura(60.0, 1, r));
  double v = 0;
  // Digits are taken from positions 5, 2 and 4, giving 714, which stores tenths with an offset of
  // 400: (714 - 400) / 10 = 31.4. So -40.0 encodes as 0 and 59.9 as 999.
  EXPECT_TRUE(decodifica_temperatura("x1x47z", v));  // positions 5, 2, 4 -> "714"
  EXPECT_DOUBLE_EQ(v, (714 - 400) / 10.0);
  // Refused inputs: an empty line, a line one character short, and a letter or a blank where a
  // digit is read.
  for (const char* bad : {"", "12345", "1a3456", "1 3456"}) EXPECT_FALSE(decodifica_temperatura(bad, v)) << bad;
}

TEST(Temperature, CaricamentoRigheDifettoseEAnnoClimatico) {
  CartellaTemp dir;
  std::string t;
  std::string r;
  for (std::uint32_t n = 1; n <= 2 * ore_anno; ++n) {
    if (n == 5) {
      t += "\r\n";  // an empty line still takes its value number
      continue;
    }
    codifica_temperatura((n % 300) / 10.0 - 10, n, r);
    t += r + "\r\n";
  }
  dir.scrivi("totalew.txt", t);
  Dati d;
  d.cartella_dati = dir.str();
  MessaggiRaccolti m;
  leggi_temperature(d, "totalew.txt", m);
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_NE(m.testi[0].find("totalew.txt, riga 5: temperatura non leggibile"), std::string::npos);
  EXPECT_FALSE(clima_completo(d, 1));  // one hour missing: no climate data for province 1
  EXPECT_TRUE(clima_completo(d, 2));
  EXPECT_FALSE(clima_completo(d, 3));
  EXPECT_DOUBLE_EQ(d.clima_province[6], (6 % 300) / 10.0 - 10);

  ClimaAnno anno;
  // Province 2's year starts at file line ore_anno + 1, and the year has no 29 February. Hour 1416
  // = (31 + 28) × 24 ends 28 February and hour 1417 starts 1 March.
  carica_clima_anno(d, 2, anno);
  EXPECT_DOUBLE_EQ(anno.temperatura[1], d.clima_province[ore_anno + 1]);
  struct Ora {
    int k, mese, giorno, ora;
  } ore[] = {{1, 1, 1, 1}, {1416, 2, 28, 24}, {1417, 3, 1, 1}, {8760, 12, 31, 24}};
  for (const auto& o : ore) {
    EXPECT_EQ(anno.mese[o.k], o.mese);
    EXPECT_EQ(anno.giorno[o.k], o.giorno);
    EXPECT_EQ(anno.ora[o.k], o.ora);
  }
}

TEST(Temperature, FileMancanteSegnalatoComeGliAltri) {
  Dati d;
  d.cartella_dati = "/nonesiste/";
  MessaggiRaccolti m;
  leggi_temperature(d, "totalew.txt", m);
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_EQ(m.testi[0], " IL FILE:/nonesiste/totalew.txt NON ESISTE!");
}

TEST(Zone, GradiGiornoEPeriodo) {
  struct Caso {
    std::uint16_t g;
    const char* zona;
  } casi[] = {{0, "A"},    {599, "A"},  {600, "B"},  {900, "B"},  {901, "C"},
              {1400, "C"}, {1401, "D"}, {2100, "D"}, {2101, "E"}, {3000, "E"},
              {3001, "F"}, {9999, "F"}, {10000, "F"}};
  // The zone limits, read from these cases: A below 600, B 600–900, C 901–1400, D 1401–2100, E
  // 2101–3000, F above 3000.
  for (const auto& c : casi) EXPECT_EQ(zona_climatica(c.g), c.zona) << c.g;
  EXPECT_EQ(periodo_riscaldamento("E"), "Da :22 ottobre a:7 aprile");
  // Characters after the zone letter don't change the period.
  EXPECT_EQ(periodo_riscaldamento("Exyz"), "Da :22 ottobre a:7 aprile");
  EXPECT_EQ(periodo_riscaldamento("F"), "Da :1 gennaio a:31 dicembre");
  EXPECT_EQ(periodo_riscaldamento("A"), "Da :8 dicembre a:7 marzo");
}

TEST(Temperature, RigheInsoliteLetteComeLaDecodifica) {
  // The loader's fast path for six-character CRLF lines must agree with the line decoder
  // on every kind of line, and turn away what the decoder refuses.
  const std::string righe[] = {"917157", "0a0517", "9\xff" "7157", "91715\xff", "917157  ",
                               "61025",  "910259", "9 7 5 ", "/17157", "9:7157",
                               "917:57", "9171/7", "000000", "999999"};
  std::string testo;
  // The second pass uses LF endings and the other two CRLF, so each kind of line is read through
  // both kinds of ending.
  for (int giro = 0; giro < 3; ++giro)
    for (const auto& r : righe) testo += r + (giro == 1 ? "\n" : "\r\n");
  CartellaTemp dir;
  dir.scrivi("totalew.txt", testo);
  Dati d;
  d.cartella_dati = dir.str();
  MessaggiRaccolti m;
  leggi_temperature(d, "totalew.txt", m);
  std::size_t n = 0, rifiutate = 0;
  for (int giro = 0; giro < 3; ++giro)
    for (const auto& r : righe) {
      ++n;
      double atteso = 0;
      if (!decodifica_temperatura(r, atteso)) ++rifiutate;
      // A refused line leaves its value at 0 while still taking its number, so the lines after it
      // keep their positions.
      EXPECT_EQ(d.clima_province[n], atteso) << n << " \"" << r << "\"";
    }
  EXPECT_EQ(d.ore_caricate[1], n - rifiutate);
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_NE(m.testi[0].find("riga 2:"), std::string::npos);
}

TEST(Temperature, RigaVuotaPrimaDiUnaCortaNonSpostaLeOre) {
  // An empty LF line followed by a five-character CRLF line fills the fast path's eight
  // bytes ("\n1x23y\r\n"): read as one line, every later hour moved up by one.
  CartellaTemp dir;
  dir.scrivi("totalew.txt", "\n1x23y\r\n917157\r\n");
  Dati d;
  d.cartella_dati = dir.str();
  MessaggiRaccolti m;
  leggi_temperature(d, "totalew.txt", m);
  double atteso = 0;
  ASSERT_TRUE(decodifica_temperatura("917157", atteso));
  // The valid line is the third in the file and must land in slot 3. If the empty line and the
  // five-character line were read together, it would land in slot 2.
  EXPECT_EQ(d.clima_province[3], atteso);
  EXPECT_EQ(d.ore_caricate[1], 1);
  ASSERT_FALSE(m.testi.empty());
  // The one message names both bad lines and the total of 3 lines.
  for (const char* riga : {"riga 1:", "riga 2:", "3 righe, non un numero intero"})
    EXPECT_NE(m.testi[0].find(riga), std::string::npos) << riga << "\n" << m.testi[0];
}
