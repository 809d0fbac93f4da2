// The shipped hourly climate: calibrated on the statistics table, and reproducible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "clima/clima_strumenti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"

using namespace quintaro;

namespace {

// Root of the source tree, taken from the QUINTARO_SORGENTI macro; every input below is read
// relative to it.
const std::string sorgenti = QUINTARO_SORGENTI;

// The statistics table, the hourly station profiles keyed by station name, and a Dati loaded with
// the shipped hourly file and the provinces: one shared set of references for all tests.
struct Riferimenti {
  std::vector<clima::StatProvincia> stat;
  std::map<std::string, clima::Profilo> profili;
  Dati dati;
};

const Riferimenti& riferimenti() {
  // Built on the first call only and never freed here, so every test sees the same loaded data. A
  // read error becomes ADD_FAILURE, not an abort, so the tests still run and fail on their own
  // checks.
  static const Riferimenti* r = [] {
    auto* n = new Riferimenti;
    std::string e;
    // The profiles are read only if the statistics were read, so e holds the message of the reader
    // that failed.
    if (!clima::leggi_statistiche(sorgenti + "/tools/clima/statistiche_clima.csv", n->stat, e) ||
        !clima::leggi_profili(sorgenti + "/tools/clima/fonti/stazioni_profilo_orario.csv", n->profili, e))
      ADD_FAILURE() << e;
    MessaggiRaccolti m;
    // Set before the two readers below, which are given bare file names.
    n->dati.cartella_dati = sorgenti + "/archivi_pareti/";
    leggi_temperature(n->dati, "totalew.txt", m);
    leggi_province(n->dati, "province.csv", m);
    for (const auto& t : m.testi) ADD_FAILURE() << t;
    return n;
  }();
  return *r;
}

// Month lengths indexed 1..12, as every loop here uses them.
constexpr const auto& giorni = giorni_mese;

// The measures, written out plainly from the hourly values of the loaded file.
struct Misure {
  // media and escursione are indexed by month 1..12, sd by season 1..4, and minimo_giorno by day
  // 0..364.
  double media[13] = {}, escursione[13] = {};
  double r1 = 0, sd[5] = {};
  double minimo_giorno[365] = {};
};

Misure misura(const Dati& d, int p) {
  Misure m;
  double medie[365];
  int g = 0;
  for (int mese = 1; mese <= 12; ++mese)
    for (int k = 0; k < giorni[mese]; ++k, ++g) {
      double s = 0, mx = -1e9, mn = 1e9;
      for (int h = 1; h <= 24; ++h) {
        // The hourly array is 1-based: hour h of day g of province p. For example, province 2, day
        // 0, hour 1 is index 8761.
        const double t = d.clima_province[(p - 1) * 8760 + g * 24 + h];
        s += t;
        mx = std::max(mx, t);
        mn = std::min(mn, t);
      }
      medie[g] = s / 24;
      m.minimo_giorno[g] = mn;
      // The monthly mean is the mean of the daily means, and escursione is the mean daily range
      // (max minus min).
      m.media[mese] += medie[g] / giorni[mese];
      m.escursione[mese] += (mx - mn) / giorni[mese];
    }
  double a[365];
  for (int i = 0; i < 365; ++i) {
    double rm = 0;
    // The anomaly is the day's mean minus a 31-day centred running mean that wraps the year. For
    // day 0, the window is days 350..364 and 0..15.
    for (int k = -15; k <= 15; ++k) rm += medie[(i + k + 365) % 365];
    a[i] = medie[i] - rm / 31;
  }
  double mx = 0, my = 0;
  // The lag-1 pairs (day i, day i+1) run over 364 pairs without wrapping, and each of the two
  // series has its own mean.
  for (int i = 0; i < 364; ++i) mx += a[i] / 364, my += a[i + 1] / 364;
  double sxy = 0, sxx = 0, syy = 0;
  for (int i = 0; i < 364; ++i) {
    sxy += (a[i] - mx) * (a[i + 1] - my);
    sxx += (a[i] - mx) * (a[i] - mx);
    syy += (a[i + 1] - my) * (a[i + 1] - my);
  }
  m.r1 = sxy / std::sqrt(sxx * syy);
  // Maps month to season: December, January and February are 1, March to May 2, June to August 3,
  // September to November 4. Index 0 is unused.
  const int stagione[13] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1};
  for (int s = 1; s <= 4; ++s) {
    std::vector<double> v;
    g = 0;
    for (int mese = 1; mese <= 12; ++mese)
      for (int k = 0; k < giorni[mese]; ++k, ++g)
        if (stagione[mese] == s) v.push_back(a[g]);
    double media = 0, q = 0;
    for (double x : v) media += x / v.size();
    for (double x : v) q += (x - media) * (x - media);
    // The sample standard deviation, divided by n − 1.
    m.sd[s] = std::sqrt(q / (v.size() - 1));
  }
  return m;
}

TEST(ClimaGenerato, TabellaStatisticheCompleta) {
  const auto& r = riferimenti();
  ASSERT_EQ(r.stat.size(), 110u);
  for (std::size_t i = 0; i < r.stat.size(); ++i) {
    const auto& s = r.stat[i];
    // Row i is province i + 1, so stat[p - 1] is province p, which the regeneration test relies
    // on.
    EXPECT_EQ(s.n, static_cast<int>(i) + 1);
    // The zone letter must equal the one derived from the row's own degree-days.
    EXPECT_EQ(s.zona, zona_climatica(static_cast<std::uint16_t>(s.gradi_giorno))) << s.sigla;
    EXPECT_EQ(r.dati.province[s.n].gradi_giorno, s.gradi_giorno) << s.sigla;
    EXPECT_DOUBLE_EQ(r.dati.province[s.n].temperatura_progetto, s.t_progetto) << s.sigla;
    EXPECT_TRUE(r.profili.count(s.stazione)) << s.sigla << ": " << s.stazione;
    EXPECT_FALSE(s.fonte.empty()) << s.sigla;
  }
}

// Every province of the shipped file against its targets.
TEST(ClimaGenerato, CalibrazioneDiTutteLeProvince) {
  const auto& r = riferimenti();
  for (const auto& s : r.stat) {
    SCOPED_TRACE(s.sigla);
    // The province's climate must be complete before misura reads its hours.
    ASSERT_TRUE(clima_completo(r.dati, static_cast<std::uint16_t>(s.n)));
    const Misure m = misura(r.dati, s.n);
    for (int mese = 1; mese <= 12; ++mese) {
      EXPECT_NEAR(m.media[mese], s.tm[mese], 0.2) << "media del mese " << mese;
      EXPECT_NEAR(m.escursione[mese], s.esc[mese], 0.5) << "escursione del mese " << mese;
    }
    // r1 and the seasonal deviations are compared as ratios and must be within 15 %.
    EXPECT_NEAR(m.r1 / s.r1, 1, 0.15) << "r1 " << m.r1 << " stazione " << s.r1;
    for (int st = 1; st <= 4; ++st) EXPECT_NEAR(m.sd[st] / s.sd[st], 1, 0.15) << "sd stagione " << st;
    // Design spell: >= 3 consecutive days of the coldest month with nights near the
    // design temperature, the coldest hour within 1 C of it.
    int mc = 1;
    // Picks the coldest month by target mean. Because the comparison is strict, a tie keeps the
    // earlier month.
    for (int mese = 2; mese <= 12; ++mese)
      if (s.tm[mese] < s.tm[mc]) mc = mese;
    int primo = 0;
    // primo is the 0-based first day of that month: 0 for January, 334 for December.
    for (int mese = 1; mese < mc; ++mese) primo += giorni[mese];
    int serie = 0, migliore = 0;
    double minimo_mese = 1e9, minimo_serie = 1e9;
    for (int g = primo; g < primo + giorni[mc]; ++g) {
      minimo_mese = std::min(minimo_mese, m.minimo_giorno[g]);
      // A day extends the spell if its minimum is at most 2 C above the design temperature;
      // otherwise the count restarts.
      serie = m.minimo_giorno[g] <= s.t_progetto + 2 ? serie + 1 : 0;
      if (serie >= 3) {
        migliore = std::max(migliore, serie);
        // Once a spell reaches 3 days, its whole run is folded into the minimum each day. If there
        // is no spell, minimo_serie stays 1e9 and the check below fails as well.
        for (int k = g - serie + 1; k <= g; ++k) minimo_serie = std::min(minimo_serie, m.minimo_giorno[k]);
      }
    }
    EXPECT_GE(migliore, 3) << "nessuna ondata di freddo di progetto nel mese " << mc;
    EXPECT_NEAR(minimo_serie, s.t_progetto, 1.0) << "minimo dell'ondata";
    EXPECT_NEAR(minimo_mese, s.t_progetto, 1.0) << "minimo del mese piu' freddo";
  }
}

// Regenerating a few provinces gives the committed lines byte for byte.
TEST(ClimaGenerato, RigenerazioneIdenticaAlFile) {
  const auto& r = riferimenti();
  std::vector<std::string> righe;
  ASSERT_TRUE(leggi_righe_file(sorgenti + "/archivi_pareti/totalew.txt", righe));
  // One line per hour per province, in order: 110 × 8760 lines.
  ASSERT_EQ(righe.size(), 110u * 8760u);
  // The first province, one in the middle and the last.
  for (int p : {1, 38, 110}) {
    const auto& s = r.stat[p - 1];
    const clima::Generato g = clima::genera_provincia(s, r.profili.at(s.stazione));
    int diverse = 0;
    for (int h = 0; h < 8760; ++h) {
      // The 1-based line number. For example, p = 38 and h = 0 give 37 × 8760 + 1 = 324121.
      const std::uint32_t n = static_cast<std::uint32_t>((p - 1) * 8760 + h + 1);
      std::string riga;
      ASSERT_TRUE(codifica_temperatura(g.decimi[h] / 10.0, n, riga));
      // Every difference is counted, but only the first three per province are printed.
      if (riga != righe[n - 1] && ++diverse <= 3)
        ADD_FAILURE() << s.sigla << " riga " << n << ": generata \"" << riga << "\", nel file \"" << righe[n - 1] << "\"";
    }
    EXPECT_EQ(diverse, 0) << s.sigla;
  }
}

TEST(ClimaGenerato, LogaritmoSenzaLibreria) {
  for (double x : {1e-300, 1e-9, 0.1, 0.5, 0.7071, 1.0, 1.5, 2.0, 10.0, 12345.678, 1e300})
    EXPECT_NEAR(clima::ln(x), std::log(x), 1e-14 * std::max(1.0, std::fabs(std::log(x)))) << x;
}

TEST(ClimaGenerato, GradiGiornoSuiPeriodiLegali) {
  std::array<double, 365> medie;
  medie.fill(10.0);  // 10 C every day: 10 degree-days a day of the period
  struct {
    char zona;
    double giorni;
  } casi[] = {{'A', 31 + 31 + 28 + 15}, {'B', 31 + 31 + 28 + 31}, {'C', 16 + 31 + 31 + 28 + 31},
              {'D', 30 + 31 + 31 + 28 + 31 + 15}, {'E', 17 + 30 + 31 + 31 + 28 + 31 + 15}, {'F', 365}};
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(clima::gradi_giorno_legali(medie, c.zona), 10 * c.giorni) << c.zona;
  // A daily mean of 21 adds nothing, even over zone F's whole year.
  medie.fill(21.0);
  EXPECT_EQ(clima::gradi_giorno_legali(medie, 'F'), 0);
}

TEST(ClimaGenerato, CurvaGiornalieraConserviLeMedieMensili) {
  std::array<double, 13> tm = {0, 2, 4, 8, 12, 17, 21, 24, 23, 19, 13, 7, 3};
  const auto c = clima::curva_giornaliera(tm);
  int g = 0;
  for (int m = 1; m <= 12; ++m) {
    double s = 0;
    // c runs over days 0..364 across the months, so each month's slice is averaged against its
    // target.
    for (int k = 0; k < giorni[m]; ++k) s += c[g++];
    EXPECT_NEAR(s / giorni[m], tm[m], 1e-6) << m;
  }
}

}  // namespace
