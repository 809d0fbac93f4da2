// The programs as a user runs them on files: what they read, what they write, what they
// leave alone, and the exit status of each refusal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aiuto.h"
#include "dati_prova.h"

using quintaro::test::CartellaTemp;

namespace {

struct Esito {
  int stato;
  std::string uscita;
};

// Runs a command line through the shell, standard output and error together.
Esito esegui(const std::string& comando, const CartellaTemp& dir) {
  const std::string out = dir.file("uscita_comando.txt");
  const int r = std::system((comando + " >" + out + " 2>&1").c_str());
  return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, dir.leggi("uscita_comando.txt")};
}

std::string batch(const std::string& argomenti) { return std::string(QUINTARO_BATCH) + " " + argomenti; }

std::vector<std::string> campi(const std::string& riga) {
  std::vector<std::string> v;
  std::size_t i = 0;
  for (std::size_t j; (j = riga.find(';', i)) != std::string::npos; i = j + 1)
    v.push_back(riga.substr(i, j - i));
  v.push_back(riga.substr(i));
  return v;
}

class Uscite : public ::testing::Test {
 protected:
  void SetUp() override { quintaro::test::scrivi_dati_prova(dati.str()); }
  std::string opz(const std::string& resto) { return batch("--dati " + dati.str() + " " + resto); }
  CartellaTemp dati, out;
};

}  // namespace

// Steep heat pump tables, read where their ends are held up: the season's COP is one number
// in the report and in the sweep's summary.
TEST_F(Uscite, CopMedioUgualeNelReportENelRiepilogo) {
  const char* tabelle[] = {
      "Pompa ripida\r\n6;6;6;7;7;7;9;9;9;5;5;5\r\n1;1;1;5;5;5;5;5;5;2,6;2,6;2,6\r\n",
      "Pompa piatta\r\n6;5,5;5;7,5;7;6,5;9;8,5;8;10;9,5;9\r\n2,7;2,2;1,8;3,7;3;2,4;4,7;3,8;3;5,3;4,3;3,4\r\n",
  };
  for (const char* t : tabelle) {
    SCOPED_TRACE(t);
    dati.scrivi("ilmiocompressore.csv", t);
    const Esito r = esegui(opz("--parete 1 --provincia 38 --dt 240 --uscita globali --report " +
                               out.file("r.txt")), out);
    ASSERT_EQ(r.stato, 0) << r.uscita;
    const Esito s = esegui(opz("--pareti 1 --province 38 --dt 240 --riepilogo " + out.file("s.csv")), out);
    ASSERT_EQ(s.stato, 0) << s.uscita;
    const std::string report = out.leggi("r.txt");
    const auto p = report.find("cop medio                  :");
    ASSERT_NE(p, std::string::npos);
    std::string cop_report = report.substr(p + 28, 8);
    cop_report.erase(0, cop_report.find_first_not_of(' '));
    const std::string csv = out.leggi("s.csv");
    const auto testa = campi(csv.substr(0, csv.find('\n')));
    const auto riga = campi(csv.substr(csv.find('\n') + 1, csv.find('\n', csv.find('\n') + 1) - csv.find('\n') - 1));
    const auto col = std::find(testa.begin(), testa.end(), "cop_medio") - testa.begin();
    ASSERT_LT(static_cast<std::size_t>(col), riga.size());
    std::string cop_csv = riga[static_cast<std::size_t>(col)];
    std::replace(cop_csv.begin(), cop_csv.end(), ',', '.');
    EXPECT_EQ(cop_csv, cop_report);
    EXPECT_GT(std::stod(cop_csv), 0.9);
  }
}

// A table that would heat with negative power is refused before any run, naming its line.
TEST_F(Uscite, PompaDiCaloreImpossibileRifiutataPrimaDelCalcolo) {
  dati.scrivi("ilmiocompressore.csv",
              "Pompa\r\n6,2;5,8;5,3;7,6;7,2;6,7;9,0;8,6;8,1;0;9,9;9,3\r\n"
              "2,70;2,20;1,80;3,70;3,00;2,40;4,70;3,80;3,00;5,40;4,40;3,50\r\n");
  const Esito e = esegui(opz("--parete 1 --provincia 38 --uscita globali"), out);
  EXPECT_NE(e.stato, 0);
  EXPECT_NE(e.uscita.find("ilmiocompressore.csv, riga 2: valore 10 potenza termica = 0"),
            std::string::npos) << e.uscita;
  EXPECT_EQ(e.uscita.find("Q riscaldamento"), std::string::npos) << e.uscita;
}

namespace {

// An EPW year at 5.0 C: 8 heading lines, 8760 rows of 35 fields.
std::string epw_costante() {
  std::string s = "LOCATION,Prova,-,ITA,IGDG,160000,41.8,12.6,1.0,105.0\n";
  for (int i = 0; i < 7; ++i) s += "INTESTAZIONE\n";
  const int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m)
    for (int g = 1; g <= giorni[m - 1]; ++g)
      for (int h = 1; h <= 24; ++h)
        s += "2004," + std::to_string(m) + "," + std::to_string(g) + "," + std::to_string(h) +
             ",60,?9?9?9?9E0,5.0,2.0,80,101000,0,0,300,0,0,0,0,0,0,0,180,1.5,5,5,9999,99999,9,"
             "999999999,10,0.1,0,88,0.2,0,1\n";
  return s;
}

// Files of the user that only look like temporaries: never touched by any write.
const char* const file_utente[] = {"tesi.tmp2023", "backup.tmp1", "misure.tmp4000000",
                                   "r.txt.tmp999999999-0123456789abcdef"};

void semina(const CartellaTemp& dir) {
  for (const char* f : file_utente) {
    dir.scrivi(f, std::string("dell'utente: ") + f);
    const struct timespec vecchio[2] = {{0, 0}, {0, 0}};  // written long ago
    ::utimensat(AT_FDCWD, dir.file(f).c_str(), vecchio, 0);
  }
}

void sopravvissuti(const CartellaTemp& dir, const std::string& dopo) {
  for (const char* f : file_utente)
    EXPECT_EQ(dir.leggi(f), std::string("dell'utente: ") + f) << f << " dopo " << dopo;
}

}  // namespace

TEST(UsciteTemporanei, FileDellUtenteSopravvivonoAOgniUscita) {
  CartellaTemp dati, ud, log;
  // Zone A and two provinces: every season is short.
  quintaro::test::scrivi_dati_prova(dati.str(), 500, 2);
  for (const char* f : {"italia_contorno.csv", "province_coordinate.csv"})
    std::filesystem::copy_file(std::string(QUINTARO_SORGENTI) + "/archivi_pareti/" + f, dati.file(f));
  dati.scrivi("anno.epw", epw_costante());
  semina(ud);
  semina(dati);
  const std::string d = " --dati " + dati.str(), u = ud.str();
  const std::string meteo = std::string(QUINTARO_METEO) + " --cartella " + dati.str();
  const std::string comandi[] = {
      batch("--parete 1 --provincia 1 --uscita orario --report " + u + "r.txt --report " + u +
            "r.rtf --report " + u + "r.html --righe " + u + "r.righe --grafici " + u + d),
      batch("--pareti 1-2 --province 1-2 --riepilogo " + u + "s.csv" + d),
      batch("--dimensiona --parete 1 --provincia 1 --report " + u + "d.txt --riepilogo " + u +
            "d.csv --grafici " + u + d),
      batch("--confronta 1,2 --provincia 1 --report " + u + "c.txt --riepilogo " + u +
            "c.csv --grafici " + u + d),
      batch("--sezione --parete 1 --provincia 1 --grafici " + u + d),
      batch("--mappa gradi_giorno --parete 1 --grafici " + u + " --riepilogo " + u + "m.csv" + d),
      meteo + " --esporta --provincia 1 --uscita " + u + "e.csv",
      meteo + " --importa " + dati.file("anno.epw") + " --provincia 2",
  };
  for (const std::string& c : comandi) {
    const Esito e = esegui(c, log);
    EXPECT_EQ(e.stato, 0) << c << "\n" << e.uscita;
    sopravvissuti(ud, c);
    sopravvissuti(dati, c);
  }
  // The outputs were written beside them, and no temporary of ours was left.
  for (const char* f : {"r.txt", "r.rtf", "r.html", "s.csv", "d.csv", "c.csv", "m.csv", "e.csv"})
    EXPECT_TRUE(std::filesystem::exists(ud.file(f))) << f;
  EXPECT_TRUE(std::filesystem::exists(dati.file("totalew.txt.bak")));
  for (const auto* dir : {&ud, &dati})
    for (const auto& x : std::filesystem::directory_iterator(dir->str())) {
      const std::string n = x.path().filename().string();
      if (n.find(".tmp") == std::string::npos) continue;
      EXPECT_NE(std::find_if(std::begin(file_utente), std::end(file_utente),
                             [&](const char* f) { return n == f; }),
                std::end(file_utente)) << n;
    }
}
