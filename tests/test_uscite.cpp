// The programs as a user runs them on files: what they read, what they write, what they
// leave alone, and the exit status of each refusal.
#include <gtest/gtest.h>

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
