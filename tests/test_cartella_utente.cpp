// Where the programs find their data: the shipped folder beside the executable when it can
// be written, otherwise the user's own copy, made once and completed, never overwritten.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "aiuto.h"
#include "data/dati.h"

using namespace quintaro;
namespace fs = std::filesystem;

namespace {

// An installed layout under a temporary prefix, and a private XDG_DATA_HOME.
struct Installazione : ::testing::Test {
  test::CartellaTemp radice;
  std::string bin, spedita, vecchio_xdg;
  bool aveva_xdg = false;

  void SetUp() override {
    bin = radice.str() + "usr/bin/";
    spedita = radice.str() + "usr/share/quintaro/archivi_pareti/";
    fs::create_directories(bin);
    fs::create_directories(spedita);
    scrivi(spedita + "pareti_nuove.csv", "#MURO SPEDITO\n");
    scrivi(spedita + "materiali.csv", "Mattone;0,72;840;1800\n");
    scrivi(spedita + "province.csv", "province\n");
    if (const char* x = std::getenv("XDG_DATA_HOME")) {
      aveva_xdg = true;
      vecchio_xdg = x;
    }
    ::setenv("XDG_DATA_HOME", (radice.str() + "casa/dati").c_str(), 1);
  }
  void TearDown() override {
    if (aveva_xdg) ::setenv("XDG_DATA_HOME", vecchio_xdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }
  static void scrivi(const std::string& p, const std::string& t) {
    std::ofstream(p, std::ios::binary) << t;
  }
  static std::string leggi(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
};

TEST_F(Installazione, AccantoAllEseguibileScrivibileUsataComE) {
  fs::create_directories(bin + "archivi_pareti");
  const CartellaDati c = trova_cartella_dati(bin);
  EXPECT_EQ(c.cartella, bin + "archivi_pareti/");
  EXPECT_FALSE(c.copia_utente);
  EXPECT_FALSE(fs::exists(radice.str() + "casa"));
}

TEST_F(Installazione, CopiaUtenteFattaUnaVoltaCompletataMaiSovrascritta) {
  const std::string utente = radice.str() + "casa/dati/quintaro/archivi_pareti/";
  CartellaDati c = trova_cartella_dati(bin);
  EXPECT_TRUE(c.copia_utente);
  EXPECT_EQ(c.cartella, utente);
  EXPECT_EQ(c.spedita, spedita);
  EXPECT_EQ(c.copiati.size(), 3u);
  EXPECT_TRUE(c.errore.empty()) << c.errore;
  EXPECT_EQ(leggi(utente + "pareti_nuove.csv"), "#MURO SPEDITO\n");
  // Second start: nothing to copy.
  c = trova_cartella_dati(bin);
  EXPECT_TRUE(c.copiati.empty());
  // The user edits the walls; an update ships new walls and a new file.
  scrivi(utente + "pareti_nuove.csv", "#MURO DELL'UTENTE\n");
  scrivi(spedita + "pareti_nuove.csv", "#MURO AGGIORNATO\n");
  scrivi(spedita + "nuovo.csv", "nuovo\n");
  c = trova_cartella_dati(bin);
  EXPECT_EQ(c.copiati, std::vector<std::string>{"nuovo.csv"});
  EXPECT_EQ(leggi(utente + "pareti_nuove.csv"), "#MURO DELL'UTENTE\n");
  EXPECT_EQ(leggi(utente + "nuovo.csv"), "nuovo\n");
  // A file the user lost comes back from the shipped folder.
  fs::remove(utente + "materiali.csv");
  c = trova_cartella_dati(bin);
  EXPECT_EQ(c.copiati, std::vector<std::string>{"materiali.csv"});
}

TEST_F(Installazione, AccantoAllEseguibileNonScrivibileUsaLaCopia) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  const std::string accanto = bin + "archivi_pareti/";
  fs::create_directories(accanto);
  scrivi(accanto + "materiali.csv", "x\n");
  fs::permissions(accanto, fs::perms::owner_read | fs::perms::owner_exec);
  const CartellaDati c = trova_cartella_dati(bin);
  fs::permissions(accanto, fs::perms::owner_all);
  EXPECT_TRUE(c.copia_utente);
  EXPECT_EQ(c.spedita, accanto);
  EXPECT_EQ(c.copiati, std::vector<std::string>{"materiali.csv"});
}

TEST_F(Installazione, SenzaCartellaSpeditaLoDice) {
  fs::remove_all(radice.str() + "usr/share");
  const CartellaDati c = trova_cartella_dati(bin);
  EXPECT_TRUE(c.copia_utente);
  EXPECT_NE(c.errore.find("non trovata"), std::string::npos);
}

TEST_F(Installazione, CopiaImpossibileLoDiceSenzaFileAMeta) {
  // The user's data location is taken by a file: the folder cannot be made.
  fs::create_directories(radice.str() + "casa/dati");
  scrivi(radice.str() + "casa/dati/quintaro", "un file al posto della cartella");
  const CartellaDati c = trova_cartella_dati(bin);
  EXPECT_FALSE(c.errore.empty());
}

}  // namespace
