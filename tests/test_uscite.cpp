// The programs as a user runs them on files: what they read, what they write, what they
// leave alone, and the exit status of each refusal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aiuto.h"
#include "common/testo.h"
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
      "Pompa ripida\r\n6;6;6;7;7;7;9;9;9;5;5;5\r\n2,5;2,5;2,5;5;5;5;5;5;5;2,6;2,6;2,6\r\n",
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

// A table that would heat with negative power, or that jumps between neighbouring points, is
// refused before any run, naming its line, value and temperature: a wrong data file, exit 2
// as --help says.
TEST_F(Uscite, PompaDiCaloreImpossibileRifiutataPrimaDelCalcolo) {
  struct Caso {
    const char* potenze;
    const char* cop;
    const char* atteso;
  } casi[] = {
      {"6,2;5,8;5,3;7,6;7,2;6,7;9,0;8,6;8,1;0;9,9;9,3", "2,70;2,20;1,80;3,70;3,00;2,40;4,70;3,80;3,00;5,40;4,40;3,50",
       "ilmiocompressore.csv, riga 2: valore 10 potenza termica = 0"},
      // The reproducers: 1000 kW at 12 C, 0.1 kW at -7 C, a COP of 19.9 at 7 C.
      {"6,2;5,8;5,3;7,6;7,2;6,7;9,0;8,6;8,1;1000;9,9;9,3", "2,70;2,20;1,80;3,70;3,00;2,40;4,70;3,80;3,00;5,40;4,40;3,50",
       "ilmiocompressore.csv, riga 2: valore 10 potenza termica = 1000 kW a 12 °C esterni"},
      {"0,1;5,8;5,3;7,6;7,2;6,7;9,0;8,6;8,1;10,4;9,9;9,3", "2,70;2,20;1,80;3,70;3,00;2,40;4,70;3,80;3,00;5,40;4,40;3,50",
       "ma il valore 1 a -7 °C è 0.1 kW, meno della metà"},
      {"6,2;5,8;5,3;7,6;7,2;6,7;9,0;8,6;8,1;10,4;9,9;9,3", "2,70;2,20;1,80;3,70;3,00;2,40;19,9;3,80;3,00;5,40;4,40;3,50",
       "ilmiocompressore.csv, riga 3: valore 7 COP = 19.9 a 7 °C esterni"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    dati.scrivi("ilmiocompressore.csv", std::string("PDC\r\n") + k.potenze + "\r\n" + k.cop + "\r\n");
    const Esito e = esegui(opz("--parete 1 --provincia 38 --dt auto --uscita globali"), out);
    EXPECT_EQ(e.stato, 2) << e.uscita;
    EXPECT_NE(e.uscita.find(k.atteso), std::string::npos) << e.uscita;
    EXPECT_EQ(e.uscita.find("Q riscaldamento"), std::string::npos) << e.uscita;
  }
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

// Files of the user that only look like temporaries, and a dead writer's temporary of a
// file no command writes: never touched by any write.
const char* const file_utente[] = {"tesi.tmp2023", "backup.tmp1", "misure.tmp4000000",
                                   "q.txt.tmp999999999-0123456789abcdef"};
// A dead writer's temporary of r.txt (killed mid-write): the next write of r.txt removes it.
const char* const morto_di_r_txt = "r.txt.tmp999999999-0123456789abcdef";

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
  ud.scrivi(morto_di_r_txt, "mezzo report");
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
    EXPECT_FALSE(std::filesystem::exists(ud.file(morto_di_r_txt))) << c;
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

namespace {

// A data folder of two short seasons with a climate year to import.
class Dati2 : public ::testing::Test {
 protected:
  void SetUp() override {
    quintaro::test::scrivi_dati_prova(dati.str(), 500, 2);
    dati.scrivi("anno.epw", epw_costante());
  }
  std::string opz(const std::string& resto) { return batch("--dati " + dati.str() + " " + resto); }
  std::string meteo(const std::string& resto) {
    return std::string(QUINTARO_METEO) + " --cartella " + dati.str() + " " + resto;
  }
  // The command with the N-th folder fsync failing.
  static std::string con_guasto(int n, const std::string& comando) {
    return "ASAN_OPTIONS=verify_asan_link_order=0 QUINTARO_GUASTO_FSYNC_CARTELLA=" +
           std::to_string(n) + " LD_PRELOAD=" + QUINTARO_GUASTO_FSYNC + " " + comando;
  }
  static unsigned modo(const std::string& f) {
    struct stat st {};
    return ::stat(f.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  CartellaTemp dati, out;
};

}  // namespace

TEST_F(Dati2, CopiaDiSicurezzaConIPermessiDellOriginale) {
  for (unsigned m : {0600u, 0640u}) {
    ::chmod(dati.file("totalew.txt").c_str(), m);
    const Esito e = esegui(meteo("--importa " + dati.file("anno.epw") + " --provincia 1"), out);
    ASSERT_EQ(e.stato, 0) << e.uscita;
    EXPECT_EQ(modo(dati.file("totalew.txt.bak")), m);  // a new copy and a replaced one alike
    EXPECT_EQ(modo(dati.file("totalew.txt")), m);
  }
}

TEST_F(Dati2, SincronizzazioneDellaCartellaFallitaDetta) {
  const std::string prima = dati.leggi("totalew.txt");
  const std::string importa = meteo("--importa " + dati.file("anno.epw") + " --provincia 2");
  // The first folder sync follows the copy's rename: the file itself stays as it was.
  Esito e = esegui(con_guasto(1, importa), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_NE(e.uscita.find("totalew.txt.bak non resa sicura"), std::string::npos) << e.uscita;
  EXPECT_NE(e.uscita.find("errore di ingresso/uscita del disco"), std::string::npos) << e.uscita;
  EXPECT_EQ(dati.leggi("totalew.txt"), prima);
  // The second follows the final rename: the new year is in place, and said to be unsafe.
  e = esegui(con_guasto(2, importa), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_NE(e.uscita.find("il nuovo contenuto è al suo posto, ma potrebbe non essere ancora sul disco"),
            std::string::npos) << e.uscita;
  EXPECT_NE(dati.leggi("totalew.txt"), prima);
  // An output alike.
  e = esegui(con_guasto(1, opz("--parete 1 --provincia 1 --uscita globali --report " + out.file("r.txt"))), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_NE(e.uscita.find("potrebbe non essere ancora sul disco"), std::string::npos) << e.uscita;
  EXPECT_NE(out.leggi("r.txt").find("cop medio"), std::string::npos);
}

TEST_F(Dati2, IngressiNonRegolariRifiutatiSenzaAttesa) {
  ASSERT_EQ(::mkfifo(out.file("fifo.epw").c_str(), 0600), 0);
  Esito e = esegui("timeout 20 " + meteo("--importa " + out.file("fifo.epw") + " --provincia 1"), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_NE(e.uscita.find("fifo.epw: non è un file regolare: è una FIFO (pipe con nome)"),
            std::string::npos) << e.uscita;
  for (const char* f : {"materiali.csv", "totalew.txt"}) {
    SCOPED_TRACE(f);
    CartellaTemp d;
    quintaro::test::scrivi_dati_prova(d.str(), 500, 2);
    std::filesystem::remove(d.file(f));
    ASSERT_EQ(::mkfifo(d.file(f).c_str(), 0600), 0);
    e = esegui("timeout 20 " + batch("--dati " + d.str() + " --parete 1 --provincia 1 --uscita globali"), out);
    EXPECT_EQ(e.stato, 2) << e.uscita;
    EXPECT_NE(e.uscita.find(std::string(f) + ": non è un file regolare: è una FIFO"),
              std::string::npos) << e.uscita;
  }
}

TEST_F(Dati2, UsciteSuDispositiviEPipeScritteDirettamente) {
  // /dev/null discards, /dev/stdout goes where standard output goes, a FIFO to its reader.
  Esito e = esegui(opz("--pareti 1 --province 1-2 --riepilogo /dev/null"), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  e = esegui(opz("--pareti 1 --province 1-2 --riepilogo /dev/stdout"), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  EXPECT_NE(e.uscita.find("cop_medio"), std::string::npos) << e.uscita;
  e = esegui(opz("--pareti 1 --province 1-2 --riepilogo /dev/stdout") + " | cat", out);
  EXPECT_NE(e.uscita.find("cop_medio"), std::string::npos) << e.uscita;
  ASSERT_EQ(::mkfifo(out.file("f.csv").c_str(), 0600), 0);
  e = esegui("(timeout 30 cat " + out.file("f.csv") + " > " + out.file("letto.csv") + " &) ; timeout 30 " +
                 opz("--pareti 1 --province 1-2 --riepilogo " + out.file("f.csv")) + "; sleep 1",
             out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  EXPECT_NE(out.leggi("letto.csv").find("cop_medio"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::lstat(out.file("f.csv").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // still the FIFO, not a file put in its place
}

TEST_F(Dati2, ClimaConRigheVuoteInFondoAccettatoEConRigheInPiuEsceConDue) {
  const std::string clima = dati.leggi("totalew.txt");
  dati.scrivi("totalew.txt", clima + "\r\n\r\n  \r\n");
  Esito e = esegui(opz("--parete 1 --provincia 2 --uscita globali"), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  e = esegui(meteo("--esporta --provincia 2 --uscita " + out.file("e.csv")), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  dati.scrivi("totalew.txt", clima + clima.substr(0, 8));  // one hour too many
  e = esegui(opz("--parete 1 --provincia 2 --uscita globali"), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_NE(e.uscita.find("non un numero intero di province"), std::string::npos) << e.uscita;
}

TEST_F(Dati2, FileDellaMappaConLimitiEDettiPerQuelloCheSono) {
  struct Caso {
    const char* file;
    std::string contenuto;  // empty: a link to /dev/zero
    const char* atteso;
  } casi[] = {
      {"province_coordinate.csv", "", "non è un file regolare: è un collegamento a /dev/zero, un dispositivo a caratteri"},
      {"italia_contorno.csv", "", "non è un file regolare: è un collegamento a /dev/zero"},
      {"italia_contorno.csv", std::string(300000, '\n'), "300000 righe, più di qualsiasi file valido (al più 200000)"},
      {"province_coordinate.csv", std::string(70000, '\n'), "file di 70000 byte, più grande di qualsiasi file valido (al più 65536 byte)"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(std::string(k.file) + " " + k.atteso);
    for (const char* f : {"italia_contorno.csv", "province_coordinate.csv"}) {
      std::filesystem::remove(dati.file(f));
      std::filesystem::copy_file(std::string(QUINTARO_SORGENTI) + "/archivi_pareti/" + f, dati.file(f));
    }
    std::filesystem::remove(dati.file(k.file));
    if (k.contenuto.empty())
      std::filesystem::create_symlink("/dev/zero", dati.file(k.file));
    else
      dati.scrivi(k.file, k.contenuto);
    const Esito e = esegui("timeout 60 " + opz("--mappa gradi_giorno --parete 1 --riepilogo " + out.file("m.csv")), out);
    EXPECT_NE(e.uscita.find(dati.file(k.file) + ": " + k.atteso), std::string::npos) << e.uscita;
    EXPECT_EQ(e.uscita.find("NON ESISTE"), std::string::npos) << e.uscita;
  }
}

TEST_F(Dati2, MotiviDiSistemaInItaliano) {
  // A folder that is a loop of links, an output below a file: the system's reasons in Italian.
  std::filesystem::create_symlink(out.file("b"), out.file("a"));
  std::filesystem::create_symlink(out.file("a"), out.file("b"));
  Esito e = esegui(batch("--dati " + out.file("a") + "/ --parete 1"), out);
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.uscita.find("troppi livelli di collegamenti simbolici"), std::string::npos) << e.uscita;
  out.scrivi("file", "x");
  e = esegui(opz("--pareti 1 --province 1 --riepilogo " + out.file("file/s.csv")), out);
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.uscita.find("una parte del percorso non è una cartella"), std::string::npos) << e.uscita;
  for (int n : {ELOOP, EACCES, ENOENT, ENOSPC, EPIPE, ENXIO})
    EXPECT_EQ(quintaro::motivo_errore(n).find(std::strerror(n)), std::string::npos) << n;
}
