// quintaro-meteo: EPW import into one province of totalew.txt, CSV export.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "aiuto.h"
#include "common/testo.h"
#include "data/clima.h"
#include "meteo/meteo.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;

namespace {

constexpr const auto& giorni = giorni_mese;

// A folder with two provinces (AA zone E, BB zone B), every hour at 10.0 C.
// One line of province.csv in its fixed positions.
std::string riga(const char* sigla, const char* nome, const char* alt, const char* tp, const char* gg) {
  std::string r(41, ' ');
  auto metti = [&](std::size_t pos, const std::string& s) { r.replace(pos - 1, s.size(), s); };
  metti(1, sigla);
  metti(4, nome);
  metti(23, alt);
  metti(30, tp);
  metti(36, gg);
  return r + "\r\n";
}

struct Cartella {
  CartellaTemp dir;
  Cartella() {
    dir.scrivi("province.csv", riga("AA", "Alfa", " 100", " -5.0", "2500") + riga("BB", "Beta", "   5", "  3.0", "800"));
    std::string t, riga;
    for (std::uint32_t n = 1; n <= 2 * 8760; ++n) {
      codifica_temperatura(10.0, n, riga);
      t += riga + "\r\n";
    }
    dir.scrivi("totalew.txt", t);
  }
  int esegui(std::vector<std::string> a, std::string* uscita = nullptr, std::string* errori = nullptr) {
    a.push_back("--cartella");
    a.push_back(dir.str());
    std::ostringstream o, e;
    const int rc = meteo::esegui(a, o, e);
    if (uscita) *uscita = o.str();
    if (errori) *errori = e.str();
    return rc;
  }
};

double valore_ora(int k) { return ((k * 37) % 700 - 300) / 10.0; }  // -30.0..39.9

// An EPW year; `bisestile` adds 29 February (with absurd values, to be dropped).
std::string epw(bool bisestile, const std::function<double(int)>& t = valore_ora) {
  std::string s = "LOCATION,Prova,-,ITA,IGDG,160000,41.8,12.6,1.0,105.0\n";
  for (int i = 0; i < 7; ++i) s += "INTESTAZIONE " + std::to_string(i + 2) + "\n";
  int k = 0;
  for (int m = 1; m <= 12; ++m)
    for (int g = 1; g <= giorni[m] + (bisestile && m == 2 ? 1 : 0); ++g)
      for (int h = 1; h <= 24; ++h) {
        const bool ventinove = m == 2 && g == 29;
        char b[160];
        // The 35 fields of an EPW row; only 2-4 and 7 are read.
        std::snprintf(b, sizeof b,
                      "2004,%d,%d,%d,60,?9?9?9?9E0,%.1f,2.0,80,101000,0,0,300,0,0,0,0,0,0,0,180,"
                      "1.5,5,5,9999,99999,9,999999999,10,0.1,0,88,0.2,0,1\n",
                      m, g, h, ventinove ? 49.9 : t(k));
        if (!ventinove) ++k;
        s += b;
      }
  return s;
}

// Hours 1..8760 of province p, read back through --esporta.
std::vector<double> esporta(Cartella& c, const std::string& p) {
  std::string out;
  EXPECT_EQ(c.esegui({"--esporta", "--provincia", p, "--uscita", c.dir.file("anno.csv")}, &out), 0);
  std::vector<std::string> righe;
  EXPECT_TRUE(leggi_righe_file(c.dir.file("anno.csv"), righe));
  std::vector<double> t;
  EXPECT_EQ(righe.size(), 8761u);
  if (righe.empty()) return t;
  EXPECT_EQ(righe[0], "mese;giorno;ora;temperatura");
  for (std::size_t i = 1; i < righe.size(); ++i) {
    std::string v = righe[i].substr(righe[i].rfind(';') + 1);
    for (char& ch : v)
      if (ch == ',') ch = '.';
    double x = 0;
    EXPECT_TRUE(leggi_numero(v, x)) << righe[i];
    t.push_back(x);
  }
  return t;
}

TEST(Meteo, ImportaEdEsportaUnAnno) {
  for (bool bisestile : {false, true}) {
    SCOPED_TRACE(bisestile ? "anno bisestile" : "anno normale");
    Cartella c;
    const std::string prima = c.dir.leggi("totalew.txt");
    c.dir.scrivi("anno.epw", epw(bisestile));
    std::string out, err;
    ASSERT_EQ(c.esegui({"--importa", c.dir.file("anno.epw"), "--provincia", "BB"}, &out, &err), 0) << err;
    EXPECT_EQ(c.dir.leggi("totalew.txt.bak"), prima);
    const auto t = esporta(c, "2");
    ASSERT_EQ(t.size(), 8760u);
    for (int k = 0; k < 8760; ++k) ASSERT_NEAR(t[k], valore_ora(k), 0.051) << "ora " << k + 1;
    // The other province is untouched, byte for byte.
    EXPECT_EQ(c.dir.leggi("totalew.txt").substr(0, 8760 * 8), prima.substr(0, 8760 * 8));
    EXPECT_EQ(c.dir.leggi("totalew.txt").size(), prima.size());
  }
}

TEST(Meteo, TemporaneiRimastiDaUnImportInterrottoSonoTolti) {
  Cartella c;
  // A copy left by an import killed while writing (its process no longer exists), and one
  // of a running process, which stays; a user's file that only looks alike stays too.
  c.dir.scrivi("totalew.txt.tmp999999999-0123456789abcdef", "mezzo file");
  const std::string vivo = "totalew.txt.tmp" + std::to_string(::getppid()) + "-0123456789abcdef";
  c.dir.scrivi(vivo, "in scrittura");
  c.dir.scrivi("totalew.txt.tmp999999999", "dell'utente");
  c.dir.scrivi("anno.epw", epw(false));
  std::string out, err;
  ASSERT_EQ(c.esegui({"--importa", c.dir.file("anno.epw"), "--provincia", "AA"}, &out, &err), 0) << err;
  EXPECT_FALSE(std::filesystem::exists(c.dir.file("totalew.txt.tmp999999999-0123456789abcdef")));
  EXPECT_TRUE(std::filesystem::exists(c.dir.file(vivo)));
  EXPECT_TRUE(std::filesystem::exists(c.dir.file("totalew.txt.tmp999999999")));
}

TEST(Meteo, ClimaConRigheSpostateNonToccato) {
  // A line or a whole year too many or too few for the two provinces: nothing is
  // imported or exported by position in such a file.
  struct Caso {
    std::function<void(std::string&)> danno;
    const char* atteso;
  } casi[] = {
      {[](std::string& t) { t.insert(8 * 100, "\r\n"); },
       "totalew.txt: 17521 righe, attese 17520 (2 province di province.csv"},
      {[](std::string& t) { t.erase(0, 8 * 8760); },
       "totalew.txt: 8760 righe, cioè 1 provincia da 8760 ore, attese 17520"},
      {[](std::string& t) { t += t.substr(0, 8 * 8760); },
       "totalew.txt: 26280 righe, cioè 3 province da 8760 ore, attese 17520"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    Cartella c;
    std::string t = c.dir.leggi("totalew.txt");
    k.danno(t);
    c.dir.scrivi("totalew.txt", t);
    c.dir.scrivi("anno.epw", epw(false));
    std::string out, err;
    EXPECT_EQ(c.esegui({"--importa", c.dir.file("anno.epw"), "--provincia", "AA"}, &out, &err), 2);
    EXPECT_NE(err.find(k.atteso), std::string::npos) << err;
    EXPECT_EQ(c.dir.leggi("totalew.txt"), t);
    EXPECT_EQ(c.esegui({"--esporta", "--provincia", "AA"}, &out, &err), 2);
    EXPECT_NE(err.find(k.atteso), std::string::npos) << err;
  }
}

TEST(Meteo, GradiGiornoDelPeriodoLegale) {
  Cartella c;
  c.dir.scrivi("anno.epw", epw(false, [](int) { return 10.0; }));
  std::string out, err;
  ASSERT_EQ(c.esegui({"--importa", c.dir.file("anno.epw"), "--provincia", "aa"}, &out, &err), 0) << err;
  // Zone E, 15/10-15/4: 183 days at 10 C below 20 C.
  EXPECT_NE(out.find("zona E, 15/10-15/4): 1830; ufficiali (DPR 412/93): 2500"), std::string::npos) << out;
}

struct Rifiuto {
  const char* nome;
  std::function<std::string()> file;
  const char* atteso;  // text the message must contain
};

TEST(Meteo, FileRifiutatiLascianoTotalewIntatto) {
  const Rifiuto casi[] = {
      {"intestazione", [] { return "Anno,Mese\n" + epw(false).substr(epw(false).find('\n') + 1); },
       ":1: non è un file meteo EPW"},
      {"righe mancanti", [] { std::string s = epw(false); s.erase(s.rfind("2004,")); return s; },
       ":8767: 8759 righe di dati orari"},
      {"fuori scala", [] { return epw(false, [](int k) { return k == 100 ? 60.0 : 1.0; }); },
       ":109: temperatura 60,0 C fuori dall'intervallo -50..+50 C"},
      {"sotto la codifica", [] { return epw(false, [](int k) { return k == 5 ? -45.0 : 1.0; }); },
       ":14: temperatura -45,0 C: il file totalew.txt rappresenta solo temperature da -40,0"},
      {"ora fuori posto", [] { std::string s = epw(false); s.replace(s.find("2004,1,1,2,"), 11, "2004,1,1,3,"); return s; },
       ":10: attesa l'ora 2 del 1/1"},
      // A leap-year row count without 29 February: the rows after 31/12 are month 13.
      {"mese 13", [] {
         std::string s = epw(false), r = s.substr(s.rfind("2004,12,31,24,"));
         for (int h = 1; h <= 24; ++h) s += "2004,13,1," + std::to_string(h) + r.substr(r.find(",60,"));
         return s; },
       ":8769: mese = 13: ammesso un intero da 1 a 12 (campo 2)"},
      {"campo enorme", [] { std::string s = epw(false); s.replace(s.find("2004,1,1,2,"), 11, "2004,1e300,1,2,"); return s; },
       ":10: mese = 1e+300"},
      {"ora non numerica", [] { std::string s = epw(false); s.replace(s.find("2004,1,1,2,"), 11, "2004,1,1,nan,"); return s; },
       ":10: ora (campo 4): valore non numerico: \"nan\""},
      // A file cut inside its last temperature: the cut value is not imported.
      {"riga tagliata", [] { std::string s = epw(false); s.erase(s.rfind(",2.0,") - 2); return s; },
       ":8768: riga oraria incompleta: 7 campi"},
      // The EPW's own marks of a missing value are named as such.
      {"valore mancante", [] { return epw(false, [](int k) { return k == 100 ? 99.9 : 1.0; }); },
       ":109: temperatura (campo 7) mancante: il valore 99.9 indica un dato mancante"},
      {"valore mancante 9999", [] { return epw(false, [](int k) { return k == 3 ? 9999.0 : 1.0; }); },
       ":12: temperatura (campo 7) mancante: il valore 9999.0 indica un dato mancante"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Cartella c;
    const std::string prima = c.dir.leggi("totalew.txt");
    c.dir.scrivi("anno.epw", caso.file());
    std::string out, err;
    EXPECT_EQ(c.esegui({"--importa", c.dir.file("anno.epw"), "--provincia", "BB"}, &out, &err), 2);
    EXPECT_NE(err.find(caso.atteso), std::string::npos) << err;
    EXPECT_EQ(c.dir.leggi("totalew.txt"), prima);
    EXPECT_EQ(c.dir.leggi("totalew.txt.bak"), "");  // no backup: nothing was replaced
  }
}

TEST(Meteo, EpwConMarcaDiOrdineOFineRigaSoloCR) {
  // Saved by an editor with a UTF-8 byte-order mark, or with old Mac line ends: the same
  // year is imported.
  const Rifiuto casi[] = {
      {"marca UTF-8", [] { return "\xEF\xBB\xBF" + epw(false); }, ""},
      {"solo CR", [] { std::string s = epw(false); std::replace(s.begin(), s.end(), '\n', '\r'); return s; }, ""},
      {"CR e marca", [] { std::string s = "\xEF\xBB\xBF" + epw(false); std::replace(s.begin(), s.end(), '\n', '\r'); return s; }, ""},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Cartella c;
    c.dir.scrivi("anno.epw", caso.file());
    std::string out, err;
    ASSERT_EQ(c.esegui({"--importa", c.dir.file("anno.epw"), "--provincia", "BB"}, &out, &err), 0) << err;
    const auto t = esporta(c, "2");
    ASSERT_EQ(t.size(), 8760u);
    for (int k = 0; k < 8760; k += 97) ASSERT_NEAR(t[k], valore_ora(k), 0.051) << "ora " << k + 1;
  }
}

TEST(Meteo, UscitaStandardPienaEsceConDue) {
  // The exported year written to a full device: said, exit 2, not a silent cut.
  Cartella c;
  const std::string cmd = std::string(QUINTARO_METEO) + " --esporta --provincia AA --cartella " +
                          c.dir.str() + " >/dev/full 2>" + c.dir.file("err.txt");
  const int r = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(r) ? WEXITSTATUS(r) : -1, 2);
  EXPECT_NE(c.dir.leggi("err.txt").find("scrittura sull'uscita standard non riuscita"),
            std::string::npos)
      << c.dir.leggi("err.txt");
}

TEST(Meteo, RigaDiComandoSbagliata) {
  Cartella c;
  std::string out, err;
  std::ostringstream aiuto, nulla;
  EXPECT_EQ(meteo::esegui({"--help"}, aiuto, nulla), 0);
  EXPECT_NE(aiuto.str().find("--importa FILE.epw"), std::string::npos);
  struct {
    std::vector<std::string> a;
    const char* atteso;
  } casi[] = {{{"--boh"}, "argomento sconosciuto"},
              {{"--esporta"}, "indicare --importa"},
              {{"--esporta", "--provincia", "ZZ"}, "provincia \"ZZ\" non trovata"},
              {{"--esporta", "--provincia", "3"}, "provincia \"3\" non trovata"},
              {{"--esporta", "--provincia", "inf"}, "provincia \"inf\" non trovata"},
              {{"--esporta", "--provincia", "1e300"}, "provincia \"1e300\" non trovata"},
              // The batch program's rules: repeated, empty, or not used by the action.
              {{"--importa", "f.epw", "--provincia", "AA", "--provincia", "BB"}, "--provincia ripetuta: indicarla una volta sola"},
              {{"--esporta", "--uscita", "x.csv", "--uscita", "y.csv", "--provincia", "AA"}, "--uscita ripetuta"},
              {{"--esporta", "--esporta", "--provincia", "AA"}, "--esporta ripetuta"},
              {{"--importa", "f.epw", "--provincia", "AA", "--uscita", "x.csv"}, "--uscita non si combina con --importa"},
              {{"--esporta", "--provincia", "AA", "--uscita", ""}, "--uscita con un valore vuoto (atteso FILE.csv)"},
              {{"--cartella", "", "--esporta", "--provincia", "AA"}, "--cartella con un valore vuoto (atteso CARTELLA)"},
              {{"--importa", "", "--provincia", "AA"}, "--importa con un valore vuoto (atteso FILE.epw)"},
              {{"--esporta", "--provincia", ""}, "--provincia con un valore vuoto"},
              };
  for (const auto& k : casi) {
    EXPECT_EQ(c.esegui(k.a, &out, &err), 2) << k.atteso;
    EXPECT_NE(err.find(k.atteso), std::string::npos) << err;
  }
  std::ostringstream o, e;
  EXPECT_EQ(meteo::esegui({"--esporta", "--provincia"}, o, e), 2);
  EXPECT_NE(e.str().find("manca il valore di --provincia"), std::string::npos) << e.str();
  // Nothing was written by any refused command: the year of both provinces is as it was.
  std::string anno;
  ASSERT_EQ(c.esegui({"--esporta", "--provincia", "AA"}, &anno, &err), 0) << err;
  EXPECT_NE(anno.find(";10,0"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("x.csv"));
  EXPECT_FALSE(std::filesystem::exists("y.csv"));
}

}  // namespace

TEST(Meteo, DueImportSimultaneiNonSiPerdono) {
  // Two imports into one folder at once, into different provinces: the second waits for
  // the folder's lock and reads the file the first wrote, so both years are there.
  Cartella c;
  for (int prova = 1; prova <= 3; ++prova) {
    const double ta = prova, tb = 10 + prova;
    c.dir.scrivi("uno.epw", epw(false, [&](int) { return ta; }));
    c.dir.scrivi("due.epw", epw(false, [&](int) { return tb; }));
    int rc[2] = {-1, -1};
    std::string err[2];
    std::thread a([&] { rc[0] = c.esegui({"--importa", c.dir.file("uno.epw"), "--provincia", "AA"}, nullptr, &err[0]); });
    std::thread b([&] { rc[1] = c.esegui({"--importa", c.dir.file("due.epw"), "--provincia", "BB"}, nullptr, &err[1]); });
    a.join();
    b.join();
    ASSERT_EQ(rc[0], 0) << err[0];
    ASSERT_EQ(rc[1], 0) << err[1];
    for (double v : esporta(c, "AA")) ASSERT_EQ(v, ta);
    for (double v : esporta(c, "BB")) ASSERT_EQ(v, tb);
  }
}

TEST(Meteo, FileMeteoSenzaFineRifiutatoSenzaRiempireLaMemoria) {
  Cartella c;
  const std::string prima = c.dir.leggi("totalew.txt");
  std::string out, err;
  EXPECT_EQ(c.esegui({"--importa", "/dev/zero", "--provincia", "AA"}, &out, &err), 2);
  EXPECT_EQ(err, "/dev/zero: non è un file regolare: è un dispositivo a caratteri\n");
  EXPECT_EQ(c.dir.leggi("totalew.txt"), prima);
}
