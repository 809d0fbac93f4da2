// The materials archive as the materials window edits it: the check of the grid rows, the
// writer of "materiali.csv" (read back by the reader) and the printed list.
#include <gtest/gtest.h>

#include "aiuto.h"
#include "aiuto_materiali.h"
#include "data/archivio_materiali.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "sola_lettura.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;

namespace {

// Three materials as the reader expects them: CRLF line ends, comma decimals, and fields in the
// order name, lambda, specific heat, density. The expected grid values in the tests below pair
// "40" with the density and "1030" with the heat.
const char* const file_tre =
    "Intonaco di calce;0,7;1000;1400\r\nLana di roccia;0,0376;1030;40\r\nMattone pieno;0,72;840;1800\r\n";

// An archive of three materials read from a file of its own, and one wall using material 2.
struct Archivio : ::testing::Test {
  CartellaTemp dir;
  Dati d;
  MessaggiRaccolti m;
  // Materials and walls are numbered from 1. The wall check in controlla_materiali scans walls
  // 1..n_pareti, so n_pareti is set to 2 before the walls are filled in.
  void SetUp() override {
    dir.scrivi("materiali.csv", file_tre);
    d.cartella_dati = dir.str();
    leggi_materiali(d, "materiali.csv", m);
    ASSERT_EQ(d.n_materiali, 3);
    d.n_pareti = 2;
    d.pareti[1].nome = "MURO ESTERNO";
    // codice[j] is the material number of layer j, and 0 means no material. Wall 1 uses materials
    // 1 and 2, and wall 2 uses material 3.
    d.pareti[1].codice[1] = 1;
    d.pareti[1].codice[2] = 2;
    d.pareti[2].nome = "TRAMEZZA";
    d.pareti[2].codice[1] = 3;
  }
  // The grid as the window shows it: the archived rows, then 197 empty ones.
  std::vector<RigaMateriale> griglia() const {
    std::vector<RigaMateriale> g(max_materiali);
    // Material k goes to row k-1. Every row past n_materiali stays a default RigaMateriale, which
    // controlla_materiali treats as an empty row.
    for (int k = 1; k <= d.n_materiali; ++k) g[k - 1] = righe_griglia(d.materiali[k]);
    return g;
  }
};

// A grid row left as righe_griglia shows it keeps the stored value. For example, 0.0376 shows as "
// 0.038" but is saved as 0.0376, so an untouched archive is rewritten byte for byte and the old
// file becomes the .bak copy.
TEST_F(Archivio, GrigliaNonToccataTieneIValoriEsatti) {
  const RigaMateriale r = righe_griglia(d.materiali[2]);
  EXPECT_EQ(r.lambda, " 0.038");  // the grid rounds ...
  EXPECT_EQ(r.massa_vol, "  40.0");
  std::vector<Tmateriale> nuovi;
  ASSERT_EQ(controlla_materiali(d, griglia(), nuovi), "");
  ASSERT_EQ(nuovi.size(), 3u);
  EXPECT_EQ(nuovi[1].lambda, 0.0376);  // ... the archive does not
  std::string e;
  ASSERT_TRUE(salva_materiali(d, nuovi, e)) << e;
  EXPECT_EQ(dir.leggi("materiali.csv.bak"), file_tre);
  EXPECT_EQ(dir.leggi("materiali.csv"),
            "Intonaco di calce;0,7;1000;1400\r\nLana di roccia;0,0376;1030;40\r\n"
            "Mattone pieno;0,72;840;1800\r\n");
}

// Point and comma decimals are both accepted, and a density and heat of 0 are allowed. The file
// read back holds the same six materials, and the reader raises no message.
TEST_F(Archivio, ModificheEAggiunteRilette) {
  auto g = griglia();
  g[0].nome = "  Intonaco di calce aerea ";  // blanks around a name are not kept
  g[0].lambda = "0,75";
  g[2].massa_vol = " 1750.5";
  g[3] = {"Sughero espanso", "0.04", "120", "1800"};
  g[4] = {"Intercapedine d'aria 3 cm", "5,9", "0", "0"};  // a conductance, no mass
  g[5] = {"Calcestruzzo àèé°", "1.91", "2400", "880.25"};
  std::vector<Tmateriale> nuovi;
  ASSERT_EQ(controlla_materiali(d, g, nuovi), "");
  std::string e;
  ASSERT_TRUE(salva_materiali(d, nuovi, e)) << e;
  EXPECT_EQ(d.n_materiali, 6);
  EXPECT_EQ(d.materiali[1].nome, "Intonaco di calce aerea");

  Dati r;
  r.cartella_dati = dir.str();
  MessaggiRaccolti m2;
  leggi_materiali(r, "materiali.csv", m2);
  EXPECT_TRUE(m2.testi.empty());
  ASSERT_EQ(r.n_materiali, 6);
  test::stessi_materiali(r, d);
  EXPECT_EQ(r.materiali[3].massa_vol, 1750.5);
  EXPECT_EQ(r.materiali[4].lambda, 0.04);
  EXPECT_EQ(r.materiali[4].calore_spec, 1800);
  EXPECT_EQ(r.materiali[6].nome, "Calcestruzzo àèé°");
  EXPECT_EQ(r.materiali[6].calore_spec, 880.25);
  // Windows-1252 on disk.
  EXPECT_NE(dir.leggi("materiali.csv").find("Calcestruzzo \xE0\xE8\xE9\xB0;1,91;880,25;2400\r\n"),
            std::string::npos);
}

// An empty row before a filled one becomes an empty material and keeps its number, so "Tufo" stays
// material 6. That empty material reads back with an empty name and lambda 0, and rebuilding the
// grid from it passes the check again.
TEST_F(Archivio, RigaVuotaInMezzoTieneINumeriDeiSeguenti) {
  auto g = griglia();
  g[5] = {"Tufo", "0.63", "1500", "1000"};  // rows 4 and 5 left empty
  g[4].lambda = "0";                        // an empty row with a zero typed is still empty
  std::vector<Tmateriale> nuovi;
  ASSERT_EQ(controlla_materiali(d, g, nuovi), "");
  std::string e;
  ASSERT_TRUE(salva_materiali(d, nuovi, e)) << e;
  Dati r;
  r.cartella_dati = dir.str();
  MessaggiRaccolti m2;
  leggi_materiali(r, "materiali.csv", m2);
  ASSERT_EQ(r.n_materiali, 6);
  EXPECT_EQ(r.materiali[4].nome, "");
  EXPECT_EQ(r.materiali[5].lambda, 0);
  EXPECT_EQ(r.materiali[6].nome, "Tufo");
  // An untouched empty material comes back as it went: empty.
  std::vector<Tmateriale> ancora;
  std::vector<RigaMateriale> g2(max_materiali);
  for (int k = 1; k <= r.n_materiali; ++k) g2[k - 1] = righe_griglia(r.materiali[k]);
  EXPECT_EQ(controlla_materiali(r, g2, ancora), "");
  EXPECT_EQ(ancora.size(), 6u);
}

// Each case goes into its own row from 4 on, and "buono" follows them. The single message must
// start with "Materiali NON salvati" and hold one "- riga N: " entry per faulty row. None of the
// rows is kept, so nuovi, the archive, the file and the absent .bak all stay as they were.
TEST_F(Archivio, OgniRigaDifettosaInUnSoloMessaggio) {
  struct Caso {
    RigaMateriale riga;
    const char* atteso;
  };
  const Caso casi[] = {
      {{"", "0.5", "10", "10"}, "manca la descrizione"},
      {{"a;b", "0.5", "10", "10"}, "non può contenere \";\""},
      {{"riga\ndue", "0.5", "10", "10"}, "a capo"},
      {{std::string(41, 'x'), "0.5", "10", "10"}, "41 caratteri"},
      {{"ε-materiale", "0.5", "10", "10"}, "Windows-1252"},
      {{"zero", "0", "10", "10"}, "lambda/cond deve essere maggiore di 0"},
      {{"negativo", "-0,2", "10", "10"}, "lambda/cond deve essere maggiore di 0"},
      {{"parola", "abc", "10", "10"}, "lambda/cond \"abc\" non è un numero"},
      {{"infinito", "inf", "10", "10"}, "lambda/cond \"inf\" non è un numero"},
      {{"due virgole", "0,5,1", "10", "10"}, "non è un numero"},
      {{"manca", "0.5", "", "10"}, "manca ro"},
      {{"densita", "0.5", "-1", "10"}, "ro deve essere maggiore o uguale a 0"},
      {{"calore", "0.5", "10", "-3"}, "cal sp deve essere maggiore o uguale a 0"},
  };
  auto g = griglia();
  int r = 4;
  // g[r - 1] turns the 1-based row number into the grid index. The 13 cases fill rows 4 to 16, and
  // "buono" lands on row 17.
  for (const Caso& c : casi) g[r++ - 1] = c.riga;
  g[r - 1] = {"buono", "0.1", "1", "1"};
  const Dati prima = d;
  std::vector<Tmateriale> nuovi;
  const std::string msg = controlla_materiali(d, g, nuovi);
  ASSERT_FALSE(msg.empty());
  EXPECT_EQ(msg.rfind("Materiali NON salvati", 0), 0u);
  r = 4;
  for (const Caso& c : casi) {
    const std::string voce = "- riga " + std::to_string(r++) + ": ";
    const auto p = msg.find(voce);
    ASSERT_NE(p, std::string::npos) << voce;
    EXPECT_NE(msg.find(c.atteso, p), std::string::npos) << voce << c.atteso << "\n" << msg;
  }
  // After the loop r is 17, the row of "buono", which is sound and must not be named.
  EXPECT_EQ(msg.find("riga " + std::to_string(r) + ":"), std::string::npos);  // "buono"
  EXPECT_TRUE(nuovi.empty());
  EXPECT_EQ(d.n_materiali, prima.n_materiali);
  EXPECT_EQ(dir.leggi("materiali.csv"), file_tre);
  EXPECT_FALSE(file_esiste(dir.file("materiali.csv.bak")));
}

TEST_F(Archivio, MaterialeUsatoNonSiSvuota) {
  auto g = griglia();
  // A default row and a row of empty strings both count as emptying the material.
  g[1] = {};         // material 2, used by wall 1
  g[2] = {"", "", "", ""};  // material 3, the last, used by wall 2
  std::vector<Tmateriale> nuovi;
  const std::string msg = controlla_materiali(d, g, nuovi);
  EXPECT_NE(msg.find("- riga 2: il materiale \"Lana di roccia\" non può essere svuotato: "
                     "lo usano le pareti 1 \"MURO ESTERNO\""),
            std::string::npos)
      << msg;
  EXPECT_NE(msg.find("- riga 3: il materiale \"Mattone pieno\" non può essere svuotato: "
                     "lo usano le pareti 2 \"TRAMEZZA\""),
            std::string::npos)
      << msg;
  // A material no wall uses can go; the last ones then leave the archive.
  d.pareti[2].codice[1] = 1;
  // With wall 2 moved to material 1, and wall 1's material 2 placed after a layer with code 0, no
  // wall uses materials 2 and 3. Empty materials at the end are dropped rather than kept as in the
  // test above, so only one material is left.
  d.pareti[1].codice[2] = 0;
  d.pareti[1].codice[3] = 2;  // after a layer without material: not a layer of the wall
  ASSERT_EQ(controlla_materiali(d, g, nuovi), "");
  EXPECT_EQ(nuovi.size(), 1u);
}

TEST_F(Archivio, CartellaDiSolaLetturaLasciaTuttoComEra) {
  dir.scrivi("materiali.csv.bak", "copia vecchia\r\n");
  auto g = griglia();
  g[3] = {"Sughero", "0.04", "120", "1800"};
  std::vector<Tmateriale> nuovi;
  ASSERT_EQ(controlla_materiali(d, g, nuovi), "");
  std::string e;
  {
    // The folder is read-only only while `sola` lives. If the platform still allows writing, the
    // test is skipped.
    test::CartellaSolaLettura sola(dir.str());
    if (!sola.efficace()) GTEST_SKIP() << "nulla impedisce di scrivere nella cartella";
    EXPECT_FALSE(salva_materiali(d, nuovi, e));
  }
  // The error names the full path. The file, the earlier backup and the archive in memory are left
  // untouched; material 4 stays empty, so nothing from nuovi reached d.
  EXPECT_NE(e.find("NON salvato nel file " + dir.file("materiali.csv")), std::string::npos) << e;
  EXPECT_EQ(dir.leggi("materiali.csv"), file_tre);
  EXPECT_EQ(dir.leggi("materiali.csv.bak"), "copia vecchia\r\n");
  EXPECT_EQ(d.n_materiali, 3);
  EXPECT_EQ(d.materiali[4].nome, "");
}

TEST_F(Archivio, CartellaCheNonEUnaCartella) {
  dir.scrivi("file", "x");
  // The data folder points inside a plain file, so the save must fail. The error names the path,
  // and the file's content stays "x".
  d.cartella_dati = dir.file("file") + "/";
  std::string e;
  EXPECT_FALSE(salva_materiali(d, {Tmateriale{"Sughero", 0.04, 1800, 120, {}}}, e));
  EXPECT_NE(e.find(dir.file("file") + "/materiali.csv"), std::string::npos) << e;
  EXPECT_EQ(d.n_materiali, 3);
  EXPECT_EQ(dir.leggi("file"), "x");
}

// The list has a heading, one line per material and a closing line of dashes: 3 materials give 5
// lines. The name column holds 40 characters, lambda has three decimals, density none and specific
// heat one.
TEST_F(Archivio, ElencoPerLaStampa) {
  // The name is set straight into the archive, bypassing the 40-character check, so the list cuts
  // it to its first 40 characters.
  d.materiali[1].nome = "Un nome di materiale lungo piu' di quaranta caratteri";
  const auto l = elenco_materiali(d);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], "Materiale...............................lambda....ro........cs........");
  EXPECT_EQ(l[1], "Un nome di materiale lungo piu' di quara 0.700      1400    1000.0    ");
  EXPECT_EQ(l[3], "Mattone pieno                            0.720      1800     840.0    ");
  EXPECT_EQ(l[4], std::string(56, '-'));
}

}  // namespace

namespace {

// A material the file could not read is not written back with zeros in place of its numbers.
TEST_F(Archivio, MaterialeIlleggibileVaRidigitato) {
  // The density field "abc" cannot be read. The reader still loads the material but marks it in
  // difetto, and the grid built from it is refused until the row is typed again.
  dir.scrivi("materiali.csv", "Intonaco di calce;0,7;1000;1400\r\nMattone pieno;0,72;840;abc\r\n");
  Dati r;
  r.cartella_dati = dir.str();
  leggi_materiali(r, "materiali.csv", m);
  ASSERT_EQ(r.n_materiali, 2);
  ASSERT_FALSE(r.materiali[2].difetto.empty());
  std::vector<RigaMateriale> g(max_materiali);
  for (int k = 1; k <= 2; ++k) g[k - 1] = righe_griglia(r.materiali[k]);
  std::vector<Tmateriale> nuovi;
  const std::string msg = controlla_materiali(r, g, nuovi);
  EXPECT_NE(msg.find("riga 2: lambda/cond da ridigitare"), std::string::npos) << msg;
  // Typed again, the row is a sound material; out of its range it is refused.
  g[1] = {"Mattone pieno", "0,72", "1800", "840"};
  EXPECT_EQ(controlla_materiali(r, g, nuovi), "");
  // A row typed anew clears the mark. A density of 1e9 is then refused as out of range, even
  // though it parses as a number.
  EXPECT_TRUE(nuovi[1].difetto.empty());
  g[1].massa_vol = "1e9";
  EXPECT_NE(controlla_materiali(r, g, nuovi).find("riga 2"), std::string::npos);
}

}  // namespace
