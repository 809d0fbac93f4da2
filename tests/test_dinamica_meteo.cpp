// The whole path a designer would take: a 24-hour sinusoidal outdoor temperature imported
// with quintaro-meteo, a season computed with the refined node model at the wall's
// automatic time step, and the hourly heat flux into the room of one winter day set beside
// |Yie| and its time shift from the transfer matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "aiuto.h"
#include "report/esecuzione.h"
#include "engine/caratteristiche.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "meteo/meteo.h"

using namespace quintaro;

namespace {

constexpr double ampiezza = 20, media = 5;
constexpr double omega = 2 * M_PI / 86400;

// An EPW year whose hour k (1..8760) holds the sinusoid at the middle of that hour.
void scrivi_epw(const std::string& percorso) {
  std::ofstream f(percorso);
  f << "LOCATION,SENO,,,,0,0,0,0\n";
  for (int i = 0; i < 7; ++i) f << "X\n";
  const int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int k = 0;
  char t[32];
  for (int m = 1; m <= 12; ++m)
    for (int g = 1; g <= giorni[m - 1]; ++g)
      for (int h = 1; h <= 24; ++h) {
        ++k;
        std::snprintf(t, sizeof t, "%.1f",
                      media + ampiezza * std::sin(omega * ((k - 1) * 3600.0 + 1800)));
        // The whole 35-field row of the EPW format; only month, day, hour and the dry-bulb
        // temperature are read.
        f << "2023," << m << "," << g << "," << h << ",60,X," << t
          << ",2.0,80,101000,0,0,300,0,0,0,0,0,0,0,180,1.5,5,5,9999,99999,9,999999999,10,0.1,"
             "0,88,0.2,0,1\n";
      }
}

}  // namespace

TEST(DinamicaMeteo, FlussoOrarioComeMatriceDiTrasferimento) {
  test::CartellaTemp dir;
  std::filesystem::copy(std::string(QUINTARO_SORGENTI) + "/archivi_pareti", dir.str(),
                        std::filesystem::copy_options::recursive);
  scrivi_epw(dir.file("seno.epw"));
  std::ostringstream out, err;
  ASSERT_EQ(meteo::esegui({"--importa", dir.file("seno.epw"), "--provincia", "38", "--cartella",
                           dir.str()},
                          out, err),
            0)
      << err.str();
  auto d = std::make_unique<Dati>();
  MessaggiRaccolti m;
  carica_dati(*d, dir.str(), m);
  // Hourly values are held for the hour and hourly fluxes are means over it: each takes
  // the fundamental down by sin(pi/24)/(pi/24) and leaves it centred on the middle hour.
  const double media_ora = std::sin(M_PI / 24) / (M_PI / 24);
  // 60 cm limestone, and the timber frame with wood fibre.
  for (std::uint16_t w : {18, 16}) {
    Calcolo c(*d, m);
    c.modello_nodi = 1;
    c.capacita_ambiente = 1e15;  // the room air stays still, as Yie requires
    c.parete_corr = w;
    std::string e;
    const Calcolo* prova = prova_parete(c, w, e);
    ASSERT_TRUE(prova) << e;
    c.dt = std::min(240.0, prova->dt_massimo_stabile);
    SceltaCalcolo s;
    s.giorno = 15;
    s.mese = 1;
    ASSERT_TRUE(calcola(c, s, e)) << e;
    // Hourly lines of 15/01: date (6), hour (3), ta, te, qent, qusc (6 each; kJ over the
    // wall's surface).
    std::complex<double> q = 0;
    int ore = 0;
    for (std::size_t i = 1; i <= c.righe.n_righe; ++i) {
      const std::string& r = c.righe.righe[i];
      if (r.rfind("15/ 1 ", 0) != 0) continue;
      const int ora = std::stoi(r.substr(6, 3));
      const double qusc = std::stod(r.substr(27, 6)) * 1000 / 3600 / c.superficie;  // W/m2
      const double t = ((14 * 24 + ora) - 0.5) * 3600;
      q += qusc * std::polar(1.0, -omega * t);
      ++ore;
    }
    ASSERT_EQ(ore, 24);
    // The outdoor swing ampiezza * sin(omega t) has the complex amplitude -i * ampiezza.
    const std::complex<double> y =
        q * (2.0 / 24) / (media_ora * media_ora) / std::complex<double>(0, -ampiezza);
    std::vector<StratoPeriodico> strati;
    ASSERT_TRUE(strati_periodici(d->pareti[w], *d, strati, e)) << e;
    const auto tm = caratteristiche_strati(strati, 1 / c.alfa_interno, 1 / c.alfa_esterno);
    EXPECT_NEAR(std::abs(y) / tm.yie, 1, 0.03) << w;
    EXPECT_NEAR(ritardo_ore(y), tm.sfasamento_yie, 0.25) << w;
  }
}
