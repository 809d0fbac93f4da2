// Every output of the shipped data folder, compared with fingerprints taken before the
// season loop was tuned: the reports of the eleven examples, of every output kind, and the
// summary of a sweep must not change by a single byte.
//
// A fingerprint is the byte count and the 64-bit FNV-1a hash of the text. When a change of
// output is intended, rewrite them with QUINTARO_RIGENERA_RIFERIMENTI=1 and say why in the
// commit; on a mismatch the text is written beside the test for a diff against a build of
// the previous commit.
#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "aiuto.h"
#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"

using namespace quintaro;

namespace {

const std::string file_impronte = std::string(QUINTARO_SORGENTI) + "/tests/riferimenti/impronte.txt";

std::string impronta(const std::string& testo) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : testo) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%zu %016llx", testo.size(), static_cast<unsigned long long>(h));
  return buf;
}

std::map<std::string, std::string> leggi_impronte() {
  std::map<std::string, std::string> m;
  std::ifstream f(file_impronte);
  std::string nome, byte, hash;
  while (f >> nome >> byte >> hash) m[nome] = byte + " " + hash;
  return m;
}

bool rigenera() { return std::getenv("QUINTARO_RIGENERA_RIFERIMENTI") != nullptr; }

// Checks one output against its fingerprint, or records it when regenerating.
void confronta(const std::string& nome, const std::string& testo) {
  static std::map<std::string, std::string> attese = leggi_impronte();
  const std::string trovata = impronta(testo);
  if (rigenera()) {
    attese[nome] = trovata;
    std::ofstream f(file_impronte, std::ios::trunc | std::ios::binary);  // LF on Windows too
    for (const auto& [n, v] : attese) f << n << ' ' << v << '\n';
    return;
  }
  const auto it = attese.find(nome);
  ASSERT_NE(it, attese.end()) << "nessuna impronta per " << nome << " in " << file_impronte;
  if (it->second != trovata) {
    std::ofstream(nome + ".attuale.txt", std::ios::binary) << testo;
    ADD_FAILURE() << nome << ": impronta " << trovata << ", attesa " << it->second
                  << " (testo in " << nome << ".attuale.txt)";
  }
}

const Dati& dati_spediti() {
  static std::unique_ptr<Dati> d = [] {
    auto p = std::make_unique<Dati>();
    MessaggiRaccolti m;
    carica_dati(*p, std::string(QUINTARO_SORGENTI) + "/archivi_pareti/", m);
    return p;
  }();
  return *d;
}

std::string righe_unite(const Calcolo& c) {
  std::string t;
  for (std::uint16_t i = 1; i <= c.righe.n_righe; ++i) t += c.righe.righe[i] + "\n";
  return t;
}

}  // namespace

TEST(Riferimenti, TuttiGliEsempi) {
  MessaggiRaccolti m;
  Calcolo c(dati_spediti(), m);
  std::string e;
  ASSERT_TRUE(esegui_esempi(c, 12, e)) << e;
  confronta("esempi", righe_unite(c));
}

// The wall, province and time step of each example, with every output kind; the two days
// 31/12 and 1/1 fall in the two periods of the season.
TEST(Riferimenti, OgniUscitaSuOgniEsempio) {
  const struct {
    const char* nome;
    Uscita uscita;
  } uscite[] = {{"orario", Uscita::orario},
                {"critici", Uscita::critici},
                {"nodi", Uscita::nodi},
                {"bilanci", Uscita::bilanci},
                {"globali", Uscita::bilanci_globali}};
  MessaggiRaccolti m;
  Calcolo c(dati_spediti(), m);
  for (const auto& u : uscite) {
    std::string testo;
    for (std::uint16_t es = 1; es <= 11; ++es) {
      imposta_avvio(c);
      c.parete_corr = es == 11 ? 1 : es;
      c.provincia_corr = es == 11 ? 53 : 38;
      c.dt = dt_esempio(c.parete_corr);
      SceltaCalcolo s;
      s.uscita = u.uscita;
      s.giorno = 31;
      s.mese = 12;
      s.n_giorni = 2;
      std::string e;
      ASSERT_TRUE(calcola(c, s, e)) << u.nome << " esempio " << es << ": " << e;
      testo += righe_unite(c);
    }
    confronta(u.nome, testo);
  }
}

#ifdef QUINTARO_BATCH
// The summary of a sweep of every shipped wall over provinces of zones B, C, D, E and F:
// with dt 240 (walls refused as unstable) and with the stable dt of each wall, which is
// also what a sweep takes when no dt is given.
TEST(Riferimenti, RiepilogoDellaSerie) {
  const struct {
    const char* nome;
    const char* dt;
  } casi[] = {{"serie_dt240", "--dt 240"},
              {"serie_dt_auto", "--dt auto"},
              {"serie_dt_auto", ""},
              {"serie_dt240", "--param dt=240"}};
  // A copy of the shipped data of its own: never the build's folder, where the user's
  // saved walls live.
  test::CartellaTemp dati;
  std::filesystem::copy(std::string(QUINTARO_SORGENTI) + "/archivi_pareti", dati.str(),
                        std::filesystem::copy_options::recursive);
  for (const auto& caso : casi) {
    test::CartellaTemp dir;
    const std::string csv = dir.file("s.csv");
    const std::string cmd = std::string(QUINTARO_BATCH) + " --dati " + dati.str() +
                            " --pareti tutte --province 1,3,10,13,38 --thread 2 " + caso.dt +
                            " --riepilogo " + csv + " >/dev/null 2>&1";
    const int r = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(r)) << cmd;
    confronta(caso.nome, dir.leggi("s.csv"));
  }
}
#endif
