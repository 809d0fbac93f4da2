// Where the programs find their data: the shipped folder beside the executable when it can
// be written, otherwise the user's own copy; both brought up to date file by file, never
// losing a file the user changed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "aiuto.h"
#include "report/esecuzione.h"
#include "data/archivio.h"
#include "common/messaggi.h"
#include "common/versione.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "sola_lettura.h"

using namespace quintaro;
namespace fs = std::filesystem;

namespace {

void scrivi(const std::string& p, const std::string& t) { std::ofstream(p, std::ios::binary) << t; }
std::string leggi(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Environment variables set for one test and put back after it.
class Ambiente {
 public:
  void imposta(const char* nome, const char* valore) {
    if (!vecchi_.count(nome)) {
      const char* v = std::getenv(nome);
      vecchi_[nome] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    if (valore) ::setenv(nome, valore, 1);
    else ::unsetenv(nome);
  }
  ~Ambiente() {
    for (const auto& [n, v] : vecchi_) {
      if (v) ::setenv(n.c_str(), v->c_str(), 1);
      else ::unsetenv(n.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> vecchi_;
};

// An installed layout under a temporary prefix, and a private XDG_DATA_HOME.
struct Installazione : ::testing::Test {
  test::CartellaTemp radice;
  Ambiente ambiente;
  std::string bin, spedita, utente;

  void SetUp() override {
    bin = radice.str() + "usr/bin/";
    spedita = radice.str() + "usr/share/quintaro/archivi_pareti/";
    utente = radice.str() + "casa/dati/quintaro/archivi_pareti/";
    fs::create_directories(bin);
    fs::create_directories(spedita);
    scrivi(spedita + "pareti_nuove.csv", "#MURO SPEDITO\n");
    scrivi(spedita + "materiali.csv", "Mattone;0,72;840;1800\n");
    scrivi(spedita + "province.csv", "province\n");
    scrivi(spedita + "quintaro_novembre.htm", "<p>manuale</p>\n");
    scrivi(spedita + "quintaro_icon1.ico", "icona");
    ambiente.imposta("XDG_DATA_HOME", (radice.str() + "casa/dati").c_str());
  }
};

TEST_F(Installazione, AccantoAllEseguibileScrivibileUsataComE) {
  fs::create_directories(bin + "archivi_pareti");
  const CartellaDati c = trova_cartella_dati(bin);
  EXPECT_EQ(c.cartella, bin + "archivi_pareti/");
  EXPECT_FALSE(c.copia_utente);
  EXPECT_FALSE(fs::exists(radice.str() + "casa"));
}

TEST_F(Installazione, CopiaUtenteSenzaManualeNeIcona) {
  CartellaDati c = trova_cartella_dati(bin);
  EXPECT_TRUE(c.copia_utente);
  EXPECT_EQ(c.cartella, utente);
  EXPECT_EQ(c.spedita, spedita);
  EXPECT_TRUE(c.errore.empty()) << c.errore;
  EXPECT_EQ(c.copiati, (std::vector<std::string>{"materiali.csv", "pareti_nuove.csv", "province.csv"}));
  EXPECT_EQ(leggi(utente + "pareti_nuove.csv"), "#MURO SPEDITO\n");
  // The manual and the icon are read from the shipped folder: an update reaches everyone.
  EXPECT_FALSE(fs::exists(utente + "quintaro_novembre.htm"));
  EXPECT_FALSE(fs::exists(utente + "quintaro_icon1.ico"));
  Dati d;
  d.cartella_dati = utente;
  d.cartella_spedita = c.spedita;
  EXPECT_EQ(cartella_manuale(d), spedita);
  // Second start: nothing to do.
  c = trova_cartella_dati(bin);
  EXPECT_TRUE(c.copiati.empty() && c.aggiornati.empty() && c.da_unire.empty());
}

// One data file through one update, in every state the user may have left it.
TEST_F(Installazione, RegolaPerFileDaUnaVersioneAllaSuccessiva) {
  enum class Utente { intatto, modificato, cancellato };
  struct Caso {
    const char* nome;
    Utente utente;
    bool manifesto;          // the copy was made by this rule (false: by an older program)
    bool spedito_cambiato;
    const char* atteso;      // the user's file after the update
    bool accanto;            // the new shipped version placed beside it
    const char* elenco;      // "copiati", "aggiornati" or ""
  } casi[] = {
      {"mai toccato, nuova versione", Utente::intatto, true, true, "NUOVO", false, "aggiornati"},
      {"mai toccato, stessa versione", Utente::intatto, true, false, "VECCHIO", false, ""},
      {"salvato dall'utente, nuova versione", Utente::modificato, true, true, "UTENTE", true, ""},
      {"salvato dall'utente, stessa versione", Utente::modificato, true, false, "UTENTE", false, ""},
      {"cancellato dall'utente", Utente::cancellato, true, true, "NUOVO", false, "copiati"},
      {"copia vecchia uguale alla nuova", Utente::intatto, false, false, "VECCHIO", false, ""},
      {"copia vecchia diversa", Utente::intatto, false, true, "VECCHIO", true, ""},
  };
  const std::string accanto = utente + "totalew.distribuito-" + versione_quintaro + ".txt";
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    fs::remove_all(utente);
    scrivi(spedita + "totalew.txt", "VECCHIO");
    EsitoAggiornamento e;
    if (k.manifesto) {
      ASSERT_TRUE(aggiorna_cartella_dati(spedita, utente, false, e)) << e.errore;
    } else {
      fs::create_directories(utente);
      scrivi(utente + "totalew.txt", "VECCHIO");
    }
    // A climate imported with quintaro-meteo is a change like a saved wall.
    if (k.utente == Utente::modificato) scrivi(utente + "totalew.txt", "UTENTE");
    if (k.utente == Utente::cancellato) fs::remove(utente + "totalew.txt");
    if (k.spedito_cambiato) scrivi(spedita + "totalew.txt", "NUOVO");
    e = {};
    ASSERT_TRUE(aggiorna_cartella_dati(spedita, utente, false, e)) << e.errore;
    EXPECT_EQ(leggi(utente + "totalew.txt"), k.atteso);
    EXPECT_EQ(fs::exists(accanto), k.accanto);
    if (k.accanto) {
      EXPECT_EQ(leggi(accanto), "NUOVO");
      EXPECT_EQ(e.da_unire, std::vector<std::string>{"totalew.txt -> " + fs::path(accanto).filename().string()});
    } else {
      EXPECT_TRUE(e.da_unire.empty());
    }
    const auto in = [&](const std::vector<std::string>& v) {
      return std::find(v.begin(), v.end(), "totalew.txt") != v.end();
    };
    EXPECT_EQ(in(e.copiati), std::string(k.elenco) == "copiati");
    EXPECT_EQ(in(e.aggiornati), std::string(k.elenco) == "aggiornati");
  }
}

TEST_F(Installazione, VersioneAccantoFinoAllUnioneEPoiAggiornamentiNormali) {
  EsitoAggiornamento e;
  ASSERT_TRUE(aggiorna_cartella_dati(spedita, utente, false, e));
  scrivi(utente + "materiali.csv", "Mattone;0,72;840;1800\nMio;1;1;1\n");
  scrivi(spedita + "materiali.csv", "Mattone;0,72;840;1800\nNuovo;2;2;2\n");
  e = {};
  ASSERT_TRUE(aggiorna_cartella_dati(spedita, utente, false, e));
  const std::string accanto = nome_distribuito("materiali.csv", versione_quintaro);
  EXPECT_EQ(e.da_unire, std::vector<std::string>{"materiali.csv -> " + accanto});
  // Every start says so again while the new version waits...
  e = {};
  ASSERT_TRUE(aggiorna_cartella_dati(spedita, utente, false, e));
  EXPECT_EQ(e.da_unire.size(), 1u);
  // ...until the user merges by hand and deletes it; the merged file is the user's own.
  scrivi(utente + "materiali.csv", "Mattone;0,72;840;1800\nMio;1;1;1\nNuovo;2;2;2\n");
  fs::remove(utente + accanto);
  e = {};
  ASSERT_TRUE(aggiorna_cartella_dati(spedita, utente, false, e));
  EXPECT_TRUE(e.da_unire.empty() && e.aggiornati.empty());
  // A user who takes the shipped version whole gets the next ones automatically.
  scrivi(utente + "materiali.csv", leggi(spedita + "materiali.csv"));
  scrivi(spedita + "materiali.csv", "Ultimo;3;3;3\n");
  e = {};
  ASSERT_TRUE(aggiorna_cartella_dati(spedita, utente, false, e));
  EXPECT_EQ(e.aggiornati, std::vector<std::string>{"materiali.csv"});
  EXPECT_EQ(leggi(utente + "materiali.csv"), "Ultimo;3;3;3\n");
  EXPECT_EQ(nome_distribuito("sub/a.b.csv", "2.0.0"), "sub/a.b.distribuito-2.0.0.csv");
}

TEST_F(Installazione, RigaDiStatoDiceVersioneEFileDaUnire) {
  auto d = std::make_unique<Dati>();
  d->cartella_dati = utente;
  d->cartella_utente = true;
  d->da_unire = {"materiali.csv -> materiali.distribuito-9.0.0.csv"};
  MessaggiRaccolti m;
  const Calcolo c(*d, m);
  const std::string s = testo_stato(c);
  EXPECT_NE(s.find("Quintaro " + std::string(versione_quintaro)), std::string::npos) << s;
  EXPECT_NE(s.find("dati personali in " + utente), std::string::npos) << s;
  EXPECT_NE(s.find("materiali.csv -> materiali.distribuito-9.0.0.csv (unire a mano"), std::string::npos) << s;
  // Two waiting files: one item naming both, the advice said once.
  d->da_unire.push_back("pareti_nuove.csv -> pareti_nuove.distribuito-9.0.0.csv");
  const std::string due = testo_stato(c);
  EXPECT_NE(due.find("nuove versioni distribuite: materiali.csv -> materiali.distribuito-9.0.0.csv, "
                     "pareti_nuove.csv -> pareti_nuove.distribuito-9.0.0.csv (unire a mano"),
            std::string::npos) << due;
  EXPECT_EQ(due.find("unire a mano"), due.rfind("unire a mano"));
}

// The build copies the shipped folder beside the programs with quintaro-copia-dati.
TEST_F(Installazione, CompilazioneNonCancellaLaPareteSalvata) {
  const std::string build = bin + "archivi_pareti/";
  const std::string copia = std::string(QUINTARO_COPIA_DATI) + " " + spedita + " " + build + " >/dev/null";
  scrivi(spedita + "pareti_nuove.csv", leggi(std::string(QUINTARO_SORGENTI) + "/archivi_pareti/pareti_nuove.csv"));
  scrivi(spedita + "materiali.csv", leggi(std::string(QUINTARO_SORGENTI) + "/archivi_pareti/materiali.csv"));
  ASSERT_EQ(std::system(copia.c_str()), 0);
  EXPECT_EQ(leggi(build + "quintaro_novembre.htm"), "<p>manuale</p>\n");  // its own shipped folder
  // The user saves a renamed wall from the program of the build folder.
  auto d = std::make_unique<Dati>();
  MessaggiRaccolti m;
  d->cartella_dati = build;
  leggi_materiali(*d, "materiali.csv", m);
  leggi_pareti(*d, "pareti_nuove.csv", m);
  ASSERT_GE(d->n_pareti, 1);
  d->pareti[1].nome = "PARETE RINOMINATA";
  ASSERT_TRUE(salva_pareti(*d, m));
  // Rebuild, then rebuild with a new shipped wall archive and manual.
  ASSERT_EQ(std::system(copia.c_str()), 0);
  scrivi(spedita + "pareti_nuove.csv", leggi(spedita + "pareti_nuove.csv") + "#NUOVA\r\n");
  scrivi(spedita + "quintaro_novembre.htm", "<p>manuale nuovo</p>\n");
  ASSERT_EQ(std::system(copia.c_str()), 0);
  auto r = std::make_unique<Dati>();
  r->cartella_dati = build;
  leggi_materiali(*r, "materiali.csv", m);
  leggi_pareti(*r, "pareti_nuove.csv", m);
  EXPECT_EQ(r->pareti[1].nome, "PARETE RINOMINATA");
  EXPECT_TRUE(fs::exists(build + nome_distribuito("pareti_nuove.csv", versione_quintaro)));
  EXPECT_EQ(leggi(build + "quintaro_novembre.htm"), "<p>manuale nuovo</p>\n");
}

TEST_F(Installazione, SenzaHomeRifiuta) {
  ambiente.imposta("XDG_DATA_HOME", nullptr);
  struct Caso {
    const char* home;
    const char* atteso;  // what is wrong, said as it is
  } casi[] = {{nullptr, "XDG_DATA_HOME non è impostata e HOME non è impostata"},
              {"", "HOME è vuota"},
              {"relativa", "HOME vale \"relativa\", che non è un percorso assoluto"}};
  for (const auto& k : casi) {
    ambiente.imposta("HOME", k.home);
    const CartellaDati c = trova_cartella_dati(bin);
    EXPECT_TRUE(c.cartella.empty()) << c.cartella;
    EXPECT_NE(c.errore.find(k.atteso), std::string::npos) << c.errore;
    EXPECT_EQ(c.errore.find("indicare la cartella"), std::string::npos) << c.errore;
    EXPECT_TRUE(c.copiati.empty());
  }
  // XDG_DATA_HOME alone is enough.
  ambiente.imposta("XDG_DATA_HOME", (radice.str() + "xdg").c_str());
  EXPECT_EQ(trova_cartella_dati(bin).cartella, radice.str() + "xdg/quintaro/archivi_pareti/");
}

TEST_F(Installazione, AccantoAllEseguibileNonScrivibileUsaLaCopia) {
  const std::string accanto = bin + "archivi_pareti/";
  fs::create_directories(accanto);
  scrivi(accanto + "materiali.csv", "x\n");
  CartellaDati c;
  {
    test::CartellaSolaLettura ro(accanto);
    if (!ro.efficace()) GTEST_SKIP() << "nothing stops this process from writing";
    c = trova_cartella_dati(bin);
  }
  EXPECT_TRUE(c.copia_utente);
  EXPECT_EQ(c.spedita, accanto);
  EXPECT_EQ(c.copiati, std::vector<std::string>{"materiali.csv"});
}

TEST_F(Installazione, CartellePrivateOIrraggiungibiliNominate) {
  // The user's data location taken by a file, a link loop, a shipped folder that is a loop:
  // each is a message naming the folder, never an exception.
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string nominata;
  } casi[] = {
      {"un file al posto della cartella",
       [&] {
         fs::create_directories(radice.str() + "casa/dati");
         scrivi(radice.str() + "casa/dati/quintaro", "file");
       },
       utente},
      {"cartella personale in un anello di collegamenti",
       [&] {
         fs::create_directories(radice.str() + "casa");
         fs::create_symlink(radice.str() + "casa/dati", radice.str() + "casa/dati");
       },
       utente},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    fs::remove_all(radice.str() + "casa");
    k.prepara();
    const CartellaDati c = trova_cartella_dati(bin);
    EXPECT_NE(c.errore.find(k.nominata), std::string::npos) << c.errore;
  }
  fs::remove_all(radice.str() + "casa");
  EsitoAggiornamento e;
  fs::create_symlink(radice.str() + "anello", radice.str() + "anello");
  EXPECT_FALSE(aggiorna_cartella_dati(radice.str() + "anello", utente, false, e));
  EXPECT_NE(e.errore.find(radice.str() + "anello"), std::string::npos) << e.errore;
}

TEST_F(Installazione, DuePrimiAvviiInsiemeSenzaErrori) {
  // Two programs started at once both make the user's copy: neither may see the other's
  // temporary files as an error.
  for (int prova = 0; prova < 5; ++prova) {
    fs::remove_all(radice.str() + "casa");
    pid_t figli[2];
    for (pid_t& f : figli) {
      f = ::fork();
      if (f == 0) {
        const CartellaDati c = trova_cartella_dati(bin);
        ::_exit(c.errore.empty() ? 0 : 1);
      }
    }
    for (pid_t f : figli) {
      int stato = 0;
      ::waitpid(f, &stato, 0);
      EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "prova " << prova;
    }
    EXPECT_EQ(leggi(utente + "pareti_nuove.csv"), "#MURO SPEDITO\n");
  }
}

// The programs copied into an installed layout, run as a user would.
TEST_F(Installazione, ProgrammiInstallatiCopianoSoloQuandoServe) {
  for (const char* p : {QUINTARO_BATCH, QUINTARO_METEO})
    fs::copy_file(p, bin + fs::path(p).filename().string());
  fs::create_symlink(radice.str() + "anello", radice.str() + "anello");
  const std::string xdg = "env XDG_DATA_HOME=" + radice.str() + "casa/dati ";
  const std::string senza_casa = "env -u HOME -u XDG_DATA_HOME ";
  // A folder nobody may enter; root runs the program without the capabilities that ignore it.
  fs::create_directories(radice.str() + "chiusa/dati");
  fs::permissions(radice.str() + "chiusa", fs::perms::none);
  const std::string limitato =
      ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
  const std::string chiusa = radice.str() + "chiusa/";
  const std::string v = versione_quintaro;
  struct Caso {
    std::string comando;
    int stato;
    std::string testo;
    bool copia;  // the user's copy made
  } casi[] = {
      {xdg + bin + "quintaro-meteo --help", 0, "quintaro-meteo " + v + "\n", false},
      {xdg + bin + "quintaro-meteo --version", 0, "quintaro-meteo " + v + "\n", false},
      {xdg + bin + "quintaro-meteo --esporta --provincia ZZ --cartella " + spedita, 2, "", false},
      {xdg + bin + "quintaro-batch --help", 0, "$HOME/.local/share/quintaro/archivi_pareti", false},
      {xdg + bin + "quintaro-batch --version", 0, "quintaro-batch " + v + "\n", false},
      {xdg + bin + "quintaro-batch --dati " + radice.str() + "anello", 2, radice.str() + "anello", false},
      {senza_casa + bin + "quintaro-batch", 2, "HOME", false},
      {limitato + bin + "quintaro-batch --dati " + chiusa + "dati", 2, chiusa + "dati", false},
      {"env XDG_DATA_HOME=" + chiusa + " " + limitato + bin + "quintaro-batch", 2,
       chiusa + "quintaro/archivi_pareti", false},
      {senza_casa + bin + "quintaro-meteo --esporta --provincia 1", 2, "HOME", false},
      {xdg + bin + "quintaro-meteo --esporta --provincia ZZ", 2, "", true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.comando);
    fs::remove_all(radice.str() + "casa");
    const std::string out = radice.str() + "uscita.txt";
    const int r = std::system((k.comando + " >" + out + " 2>&1").c_str());
    EXPECT_EQ(WIFEXITED(r) ? WEXITSTATUS(r) : -1, k.stato);
    EXPECT_NE(leggi(out).find(k.testo), std::string::npos) << leggi(out);
    EXPECT_EQ(fs::exists(utente + "pareti_nuove.csv"), k.copia);
  }
  fs::permissions(radice.str() + "chiusa", fs::perms::owner_all);
}

}  // namespace

// A new shipped version waiting in the build's own folder is said there too: in the status
// line (da_unire) and once on standard error of the programs without windows.
TEST_F(Installazione, NuovaVersioneAccantoDettaAncheDallaCompilazione) {
  const std::string accanto = bin + "archivi_pareti/";
  fs::create_directories(accanto);
  scrivi(accanto + "materiali.csv", "Mio;1;1;1\n");
  scrivi(accanto + nome_distribuito("materiali.csv", "9.0.0"), "Nuovo;1;1;1\n");
  const CartellaDati c = trova_cartella_dati(bin);
  EXPECT_EQ(c.cartella, accanto);
  EXPECT_EQ(c.da_unire, std::vector<std::string>{"materiali.csv -> materiali.distribuito-9.0.0.csv"});
  for (const char* p : {QUINTARO_BATCH, QUINTARO_METEO})
    fs::copy_file(p, bin + fs::path(p).filename().string());
  for (const std::string& comando : {bin + "quintaro-batch --parete 1", bin + "quintaro-meteo --esporta --provincia ZZ"}) {
    const std::string out = radice.str() + "uscita.txt";
    std::system((comando + " >/dev/null 2>" + out).c_str());
    const std::string err = leggi(out);
    const std::string atteso = "materiali.csv -> materiali.distribuito-9.0.0.csv";
    EXPECT_NE(err.find("nuova versione distribuita"), std::string::npos) << comando << "\n" << err;
    EXPECT_NE(err.find(atteso), std::string::npos) << err;
    EXPECT_EQ(err.find(atteso), err.rfind(atteso)) << err;  // once
  }
}
