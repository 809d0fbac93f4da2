/*
 * Tests the wall and material archives on files in a temporary folder. Each test fills a Dati,
 * points cartella_dati at a CartellaTemp, calls salva_pareti, leggi_pareti, leggi_materiali or
 * svuota_parete, and checks the file's bytes, the fields read and the messages gathered in
 * MessaggiRaccolti. Saving is checked for its exact layout, for values that need more than three
 * decimals, for refusals that leave the previous file untouched and for Windows-1252 text. Reading
 * is checked for bad lines, which are reported by row number while the good lines are kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "aiuto.h"
#include "data/archivio.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;

TEST(Pareti, FormatoDiSalvataggio) {
  CartellaTemp dir;
  Dati d;
  d.cartella_dati = dir.str();
  d.n_pareti = 1;
  Tparete& p = d.pareti[1];
  p.nome = "muro";
  p.trasmittanza = 0.3456;
  p.materiale[1] = "intonaco";
  p.lambda_cond[1] = 0.9;
  p.spessore[1] = 20;
  p.resistenza[1] = 0.022;
  p.codice[1] = 4;
  // Layer 2 is left empty: the expected file below has no line for it, and layer 3 follows layer 1
  // directly.
  p.materiale[3] = "12";  // a text that reads as a number is a layer like any other
  p.lambda_cond[3] = 0.04;
  p.spessore[3] = 80;
  p.resistenza[3] = 2;
  p.codice[3] = 5;
  MessaggiRaccolti m;
  // Name and layer text come out in capitals; ordinary numbers get three decimals in a field of
  // six (0.9 as " 0.900") and the code a field of three ("  4"); the lines after the name hold K,
  // then 1 and 1 for the position and type this test leaves unset.
  ASSERT_TRUE(salva_pareti(d, m));
  // K with the decimals that read back the same (0.3456, not 0.346).
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"),
            "#MURO\r\n0.3456\r\n1\r\n1\r\nINTONACO; 0.900;20.000; 0.022;  4\r\n"
            "12; 0.040;80.000; 2.000;  5\r\n");
  // A successful save leaves exactly one message, the confirmation.
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_EQ(m.testi[0], "Salvato su disco il file:pareti_nuove.csv");
}

TEST(Pareti, DecimaliCheTreCifreCambierebbero) {
  // Vacuum panels: 0.0045 would be written 0.005 (11 % off) and 0.0004 as 0.000, which the
  // next load refuses. Such values get the decimals that read back the same; ordinary
  // values keep their layout.
  struct Caso {
    double lambda, spessore, resistenza;
    const char* riga;
  } casi[] = {
      {0.9, 20, 0, "STRATO; 0.900;20.000; 0.000;  1"},
      {0.0045, 20, 0, "STRATO;0.0045;20.000; 0.000;  1"},
      {0.0004, 12.5, 0, "STRATO;0.0004;12.500; 0.000;  1"},
      {0.72, 250.0004, 0, "STRATO; 0.720;250.0004; 0.000;  1"},
      {1.0 / 3.0, 20, 0, "STRATO;0.3333333333333333;20.000; 0.000;  1"},
      // A typed resistance: 0.1234 was written 0.123, and 0.0004 as 0.000.
      {0.9, 20, 0.1234, "STRATO; 0.900;20.000;0.1234;  1"},
      {0.9, 20, 0.0004, "STRATO; 0.900;20.000;0.0004;  1"},
      // Below 0.1 a value can need more than 17 decimals to read back the same.
      {0.9, 15, 0.015 / 0.9, "STRATO; 0.900;15.000;0.016666666666666666;  1"},
  };
  // Each case gets its own folder, is saved, then read back into a fresh Dati.
  for (const auto& k : casi) {
    CartellaTemp dir;
    Dati d;
    d.cartella_dati = dir.str();
    d.n_pareti = 1;
    d.pareti[1].materiale[1] = "strato";
    d.pareti[1].lambda_cond[1] = k.lambda;
    d.pareti[1].spessore[1] = k.spessore;
    d.pareti[1].resistenza[1] = k.resistenza;
    d.pareti[1].codice[1] = 1;
    MessaggiRaccolti m;
    ASSERT_TRUE(salva_pareti(d, m));
    // Searched between two CRLFs so that the whole line must match, not just its start.
    EXPECT_NE(dir.leggi("pareti_nuove.csv").find(std::string("\r\n") + k.riga + "\r\n"),
              std::string::npos) << dir.leggi("pareti_nuove.csv");
    Dati r;
    r.cartella_dati = dir.str();
    leggi_pareti(r, "pareti_nuove.csv", m);
    // Exact equality, not a tolerance: the written decimals must give back the same double.
    EXPECT_EQ(r.pareti[1].lambda_cond[1], k.lambda);
    EXPECT_EQ(r.pareti[1].spessore[1], k.spessore);
    EXPECT_EQ(r.pareti[1].resistenza[1], k.resistenza);
    EXPECT_TRUE(r.pareti[1].difetto.empty()) << r.pareti[1].difetto;
  }
}

TEST(Pareti, NonSalvaCioCheNonSiRileggerebbe) {
  // A value the file cannot hold, or a name that would split a line, is found before the
  // old file is replaced.
  struct Caso {
    const char* cosa;
    std::function<void(Tparete&)> guasta;
  } casi[] = {
      {"conduttivita' non finita", [](Tparete& p) { p.lambda_cond[1] = std::nan(""); }},
      {"spessore infinito", [](Tparete& p) { p.spessore[1] = INFINITY; }},
      {"a capo nel nome", [](Tparete& p) { p.nome = "DUE\nRIGHE"; }},
      {"strato che sembra una parete", [](Tparete& p) { p.materiale[1] = "#NUOVA"; }},
      // Every field of every layer is compared after reading back.
      {"\";\" nel testo dello strato", [](Tparete& p) { p.materiale[1] = "A;B"; }},
      {"a capo nel testo dello strato", [](Tparete& p) { p.materiale[1] = "A\nB"; }},
      {"resistenza non finita", [](Tparete& p) { p.resistenza[1] = std::nan(""); }},
      {"codice fuori intervallo", [](Tparete& p) { p.codice[1] = 999; }},
      {"trasmittanza infinita", [](Tparete& p) { p.trasmittanza = INFINITY; }},
      {"posizione fuori intervallo", [](Tparete& p) { p.posizione = 7; }},
      {"tipo fuori intervallo", [](Tparete& p) { p.tipo_parete = 0; }},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.cosa);
    CartellaTemp dir;
    // The old file's content, compared byte for byte after the refused save.
    dir.scrivi("pareti_nuove.csv", "#VECCHIA\r\n 1.000\r\n1\r\n1\r\n");
    Dati d;
    d.cartella_dati = dir.str();
    d.n_pareti = 1;
    d.pareti[1].nome = "muro";
    d.pareti[1].materiale[1] = "strato";
    d.pareti[1].lambda_cond[1] = 0.9;
    d.pareti[1].spessore[1] = 20;
    d.pareti[1].codice[1] = 1;
    k.guasta(d.pareti[1]);
    MessaggiRaccolti m;
    // The refusal is a false return with one message containing "NON salvato".
    EXPECT_FALSE(salva_pareti(d, m));
    ASSERT_EQ(m.testi.size(), 1u);
    EXPECT_NE(m.testi[0].find("NON salvato"), std::string::npos) << m.testi[0];
    EXPECT_EQ(dir.leggi("pareti_nuove.csv"), "#VECCHIA\r\n 1.000\r\n1\r\n1\r\n");
  }
}

TEST(Pareti, SalvaERicaricaConAccentiEStratiVuoti) {
  CartellaTemp dir;
  Dati d;
  d.cartella_dati = dir.str();
  d.n_pareti = 2;
  d.pareti[1].nome = "Parete perimetrale in laterizio forato, anni '70 α città";
  d.pareti[1].materiale[1] = "intonaco di calce";
  d.pareti[1].lambda_cond[1] = 0.7;
  d.pareti[1].spessore[1] = 15;
  d.pareti[1].codice[1] = 3;
  // This 60-character text is read back cut to 50 characters.
  d.pareti[1].materiale[3] = std::string(60, 'x');  // layer 2 empty: layer 3 closes up
  d.pareti[1].lambda_cond[3] = 0.36;
  d.pareti[1].spessore[3] = 250.0004;
  d.pareti[1].codice[3] = 12;
  d.pareti[1].posizione = 2;
  d.pareti[1].tipo_parete = 3;
  d.pareti[2].nome = "vuota";
  MessaggiRaccolti m;
  ASSERT_TRUE(salva_pareti(d, m));

  Dati r;
  r.cartella_dati = dir.str();
  MessaggiRaccolti m2;
  leggi_pareti(r, "pareti_nuove.csv", m2);
  EXPECT_TRUE(m2.testi.empty());
  ASSERT_EQ(r.n_pareti, 2);
  // Greek letters are not in Windows-1252: it is reported and written as "?".
  EXPECT_EQ(r.pareti[1].nome, "PARETE PERIMETRALE IN LATERIZIO FORATO, ANNI '70 ? CITTà");
  // The count of unrepresentable characters is in the save's message, not in the read's.
  EXPECT_NE(m.testi[0].find("1 caratteri non rappresentabili"), std::string::npos);
  EXPECT_EQ(r.pareti[1].materiale[1], "INTONACO DI CALCE");
  EXPECT_EQ(r.pareti[1].materiale[2], std::string(50, 'X'));
  EXPECT_EQ(r.pareti[1].spessore[2], 250.0004);  // three decimals would change it: kept whole
  EXPECT_EQ(r.pareti[1].codice[2], 12);
  // Only two layers were written, so the third reads back with code 0.
  EXPECT_EQ(r.pareti[1].codice[3], 0);
  EXPECT_EQ(r.pareti[1].posizione, 2);
  EXPECT_EQ(r.pareti[1].tipo_parete, 3);
  EXPECT_EQ(r.pareti[2].nome, "VUOTA");

  // An accented name that Windows-1252 holds survives unchanged.
  d.pareti[1].nome = "MURO DI CITTÀ È PIÙ";
  ASSERT_TRUE(salva_pareti(d, m));
  // Reads again into the same r; the name is expected to overwrite the previous one.
  leggi_pareti(r, "pareti_nuove.csv", m2);
  EXPECT_EQ(r.pareti[1].nome, "MURO DI CITTÀ È PIÙ");
}

TEST(Pareti, SalvataggioFallitoLasciaIlFilePrecedente) {
  CartellaTemp dir;
  dir.scrivi("pareti_nuove.csv", "#VECCHIA\r\n 1.000\r\n1\r\n1\r\n");
  Dati d;
  // A folder that does not exist makes the write fail before any file is touched.
  d.cartella_dati = dir.str() + "cartella_che_non_esiste/";
  d.n_pareti = 1;
  d.pareti[1].nome = "nuova";
  MessaggiRaccolti m;
  EXPECT_FALSE(salva_pareti(d, m));
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_NE(m.testi[0].find("NON salvato"), std::string::npos);
  // Writing into a read-only place also keeps the old file whole.
  d.cartella_dati = dir.str();
  std::filesystem::permissions(dir.str(), std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_exec);
  // Under root the mode bits do not stop the write, so the check below is skipped there.
  const bool scrivibile = ::access(dir.str().c_str(), W_OK) == 0;  // root ignores modes
  if (!scrivibile) {
    EXPECT_FALSE(salva_pareti(d, m));
    EXPECT_EQ(dir.leggi("pareti_nuove.csv"), "#VECCHIA\r\n 1.000\r\n1\r\n1\r\n");
  }
  // Gives the folder its write permission back once the test is over.
  std::filesystem::permissions(dir.str(), std::filesystem::perms::owner_all);
}

TEST(Pareti, LetturaSintassiERigheDifettose) {
  CartellaTemp dir;
  std::string t = "STRATO;1;2;3;4\r\n"                    // before any wall
                  "#Muro\r\n0,512\r\n1\r\n1\r\n"
                  ";;intonaco;;0,9;20; 0.022;4;extra\r\n"  // leading and repeated ';'
                  "mattone;0.8;abc;0.1;5\r\n"              // bad number
                  "corto;1\r\n";                           // too few fields
  // Row numbers in the messages: row 6 is layer 1, rows 7 and 8 are layers 2 and 3 despite their
  // errors, rows 9 to 15 are layers 4 to 10, so row 14 carries layer 9, the first beyond 8.
  for (int j = 0; j < 7; ++j) t += "cls;1.5;40;0.027;6\r\n";  // 10 layers in all
  dir.scrivi("pareti_nuove.csv", t);
  Dati d;
  d.cartella_dati = dir.str();
  MessaggiRaccolti m;
  leggi_pareti(d, "pareti_nuove.csv", m);
  ASSERT_EQ(d.n_pareti, 1);
  const Tparete& p = d.pareti[1];
  // Reading keeps the case found in the file; only saving raises it.
  EXPECT_EQ(p.nome, "Muro");
  // A comma decimal ("0,512") is read like a point.
  EXPECT_DOUBLE_EQ(p.trasmittanza, 0.512);
  EXPECT_EQ(p.materiale[1], "intonaco");
  EXPECT_DOUBLE_EQ(p.lambda_cond[1], 0.9);
  EXPECT_DOUBLE_EQ(p.resistenza[1], 0.022);
  EXPECT_EQ(p.codice[1], 4);
  EXPECT_EQ(p.codice[3], 0);  // missing fields are empty, not the previous line's
  // All problems of the file arrive together in one message.
  ASSERT_EQ(m.testi.size(), 1u);
  const std::string& e = m.testi[0];
  for (const char* atteso : {"riga 1: strato prima della prima parete",
                             "riga 7: strato 2 della parete \"Muro\": spessore: valore non numerico: \"abc\"",
                             "riga 8: strato 3 della parete \"Muro\": attesi 5 campi",
                             "riga 14: la parete \"Muro\" ha più di 8 strati"})
    EXPECT_NE(e.find(atteso), std::string::npos) << atteso << "\n" << e;
}

TEST(Pareti, SvuotaTieneICodici) {
  Dati d;
  d.pareti[3].nome = "x";
  d.pareti[3].codice[2] = 9;
  d.pareti[3].spessore[2] = 100;
  d.pareti[3].posizione = 3;
  // Clears the name, thicknesses and position (back to 1) but keeps the layer codes.
  svuota_parete(d, 3);
  EXPECT_EQ(d.pareti[3].nome, "");
  EXPECT_EQ(d.pareti[3].codice[2], 9);
  EXPECT_EQ(d.pareti[3].spessore[2], 0);
  EXPECT_EQ(d.pareti[3].posizione, 1);
}

TEST(Materiali, NumeratiPerRigaAncheVuota) {
  CartellaTemp dir;
  // a_cp1252 converts the text to the encoding the reader expects on disk.
  dir.scrivi("materiali.csv", a_cp1252("  Intonaco di calce ;0,7;1000;1600\r\n\r\n;Lana di roccia;0.035 ;; 1030;40\r\nSughero;0.04\r\nTufo;x;1000;1500\r\n"));
  Dati d;
  d.cartella_dati = dir.str();
  MessaggiRaccolti m;
  leggi_materiali(d, "materiali.csv", m);
  // Materials are numbered by line, so the blank second line is material 2 with an empty name, and
  // five lines give five materials.
  ASSERT_EQ(d.n_materiali, 5);
  EXPECT_EQ(d.materiali[1].nome, "Intonaco di calce ");  // leading blanks dropped, trailing kept
  EXPECT_DOUBLE_EQ(d.materiali[1].lambda, 0.7);
  EXPECT_EQ(d.materiali[2].nome, "");
  // Leading and repeated ';' are skipped, as are blanks around numbers ("0.035 ", " 1030").
  EXPECT_EQ(d.materiali[3].nome, "Lana di roccia");
  EXPECT_DOUBLE_EQ(d.materiali[3].lambda, 0.035);
  EXPECT_DOUBLE_EQ(d.materiali[3].calore_spec, 1030);
  EXPECT_DOUBLE_EQ(d.materiali[3].massa_vol, 40);
  // A line with too few fields is reported, and its missing values stay 0.
  EXPECT_DOUBLE_EQ(d.materiali[4].calore_spec, 0);
  ASSERT_EQ(m.testi.size(), 1u);
  EXPECT_NE(m.testi[0].find("riga 4: materiale \"Sughero\": attesi 4 campi"), std::string::npos);
  EXPECT_NE(m.testi[0].find("riga 5: materiale \"Tufo\": lambda: valore non numerico"), std::string::npos);
}

TEST(Pareti, OgniStratoLettoSiRiscriveUguale) {
  // A wall as read, including a layer whose text is a number and a typed resistance, is
  // written back and read again with every field of every layer unchanged.
  CartellaTemp dir;
  const std::string file = "#MURO\r\n0.4567\r\n2\r\n3\r\n"
                           "INTONACO; 0.900;20.000; 0.022;  1\r\n"
                           "12; 0.040;80.000;0.1234;  3\r\n"
                           "   ; 5.560; 0.000;0.0004;  0\r\n";
  dir.scrivi("pareti_nuove.csv", file);
  Dati d;
  d.cartella_dati = dir.str();
  MessaggiRaccolti m;
  leggi_pareti(d, "pareti_nuove.csv", m);
  ASSERT_EQ(d.n_pareti, 1);
  // "12" stays text: a number-like layer name is not taken as a code or value.
  ASSERT_EQ(d.pareti[1].materiale[2], "12");
  ASSERT_TRUE(salva_pareti(d, m)) << m.testi.back();
  // Byte-identical: the layout and every chosen number of decimals are reproduced exactly.
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), file);
  Dati r;
  r.cartella_dati = dir.str();
  leggi_pareti(r, "pareti_nuove.csv", m);
  const Tparete &a = d.pareti[1], &b = r.pareti[1];
  EXPECT_EQ(b.nome, a.nome);
  EXPECT_EQ(b.trasmittanza, a.trasmittanza);
  EXPECT_EQ(b.posizione, a.posizione);
  EXPECT_EQ(b.tipo_parete, a.tipo_parete);
  // Whole layer arrays are compared, so every slot counts, the empty ones too.
  EXPECT_EQ(b.materiale, a.materiale);
  EXPECT_EQ(b.lambda_cond, a.lambda_cond);
  EXPECT_EQ(b.spessore, a.spessore);
  EXPECT_EQ(b.resistenza, a.resistenza);
  EXPECT_EQ(b.codice, a.codice);
}
