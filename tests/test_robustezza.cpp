// Damaged data folders: every reader and the run checks must answer with messages,
// never with a crash or a read outside a table.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "aiuto.h"
#include "app/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "dati_prova.h"
#include "engine/parete.h"
#include "engine/stato.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;

namespace {

// Lines of plausible and implausible characters; the generator is fixed by its seed.
std::string testo_casuale(std::mt19937& g, int righe) {
  static constexpr char alfabeto[] = "0123456789;;;,,..--  #eE+abcXYZ\t\xe8\xff\r";
  std::uniform_int_distribution<int> lunghezza(0, 60), car(0, sizeof alfabeto - 2);
  std::string t;
  for (int r = 0; r < righe; ++r) {
    const int l = lunghezza(g);
    for (int k = 0; k < l; ++k) t += alfabeto[car(g)];
    t += '\n';
  }
  return t;
}

}  // namespace

TEST(Robustezza, CartelleDanneggiate) {
  const char* file[] = {"materiali.csv", "pareti_nuove.csv", "ilmiocompressore.csv",
                        "province.csv", "totalew.txt"};
  for (unsigned seme = 1; seme <= 12; ++seme) {
    std::mt19937 g(seme);
    CartellaTemp dir;
    quintaro::test::scrivi_dati_prova(dir.str());
    // Damage one file, or all of them, with random text.
    const unsigned quale = seme % 6;
    for (unsigned k = 0; k < 5; ++k)
      if (quale == 5 || quale == k) dir.scrivi(file[k], testo_casuale(g, 300));
    auto d = std::make_unique<Dati>();
    MessaggiRaccolti m;
    carica_dati(*d, dir.str(), m);
    EXPECT_FALSE(m.testi.empty()) << "seme " << seme;  // the damage is reported
    Calcolo c(*d, m);
    for (std::uint16_t w = 0; w <= d->n_pareti + 1; ++w) {
      std::string e;
      prepara_parete(c, w, e);
    }
    c.parete_corr = 1;
    c.provincia_corr = 1;
    c.dt = 3600;  // one step an hour: the checks matter here, not the season
    SceltaCalcolo s;
    s.uscita = Uscita::bilanci_globali;
    std::string e;
    if (!calcola(c, s, e)) {
      EXPECT_FALSE(e.empty());
    }
  }
}
