/*
 * Builds a synthetic hourly temperature year for each province from its monthly statistics, and
 * reads and writes the semicolon-separated tables those statistics come from. A fixed-seed
 * generator draws a province's random numbers once; Costruttore turns them into a seasonal curve,
 * daily AR(1) anomalies, a diurnal cycle and noise, then carves a design cold spell and corrects
 * monthly means. genera_provincia repeats that build with the same numbers, nudging the parameters
 * until the measured statistics from misura_anno approach the targets. The shared month and day
 * helpers use a 365-day year with 0-based day indices and 1-based months.
 */
#include "clima/clima_strumenti.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/testo.h"
#include "data/clima.h"

namespace quintaro::clima {

// Splits on every separator and drops carriage returns, so "a;;b\r" gives {"a", "", "b"} and an
// empty line still gives one empty field.
std::vector<std::string> dividi(const std::string& riga, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : riga) {
    if (ch == sep) {
      out.push_back(cur);
      cur.clear();
    } else if (ch != '\r') {
      cur.push_back(ch);
    }
  }
  out.push_back(cur);
  return out;
}

namespace {

constexpr const auto& giorni_m = giorni_mese;  // the climate year has no leap day


// xoshiro256** seeded by splitmix64: a small generator whose output is fixed by its
// definition, unlike the distributions of the standard library.
class Generatore {
 public:
  // Fills the four state words with splitmix64, advancing the seed by a fixed increment before
  // each, so the same seed always yields the same sequence.
  explicit Generatore(std::uint64_t seme) {
    for (auto& s : s_) {
      seme += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seme;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      s = z ^ (z >> 31);
    }
  }
  // One xoshiro256** step: the output is scrambled from the second word before the state is mixed
  // and rotated.
  std::uint64_t prossimo() {
    const std::uint64_t r = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return r;
  }
  // Uniform in (0, 1).
  double uniforme() { return (static_cast<double>(prossimo() >> 11) + 0.5) * 0x1.0p-53; }
  // Standard normal deviate, Marsaglia's polar method.
  double normale() {
    // The polar method makes two deviates per accepted pair; the second is kept and returned by
    // the next call.
    if (pronto_) {
      pronto_ = false;
      return riserva_;
    }
    double u, v, s;
    do {
      u = 2.0 * uniforme() - 1.0;
      v = 2.0 * uniforme() - 1.0;
      s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    const double f = std::sqrt(-2.0 * ln(s) / s);
    riserva_ = v * f;
    pronto_ = true;
    return u * f;
  }

 private:
  // Only called with k of 7 and 45; a k of 0 would shift by 64.
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
  double riserva_ = 0;
  bool pronto_ = false;
};

// Hashes the text "sigla/n", so two provinces differ in seed whenever code or number differs, and
// the same province always gets the same random year.
std::uint64_t seme_provincia(const StatProvincia& p) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a of the code and the number
  for (char ch : p.sigla + "/" + std::to_string(p.n)) {
    h ^= static_cast<unsigned char>(ch);
    h *= 1099511628211ull;
  }
  return h;
}

// Mid-month in days from 1 January; for a 31-day January, 0 + 31 / 2 = 15.5.
double centro_mese(int m) { return primo_giorno_mese(m) + giorni_m[m] / 2.0; }

// Piecewise linear, cyclic interpolation of month nodes at time t (days from 1 January 00:00).
double interpola_mesi(const std::array<double, 13>& v, double t) {
  // Before mid-January the segment runs from December's centre moved back one year to January's
  // centre.
  if (t < centro_mese(1)) {
    const double a = centro_mese(12) - giorni_anno, b = centro_mese(1);
    const double f = (t - a) / (b - a);
    return v[12] * (1 - f) + v[1] * f;
  }
  for (int m = 1; m < 12; ++m)
    if (t < centro_mese(m + 1)) {
      const double f = (t - centro_mese(m)) / (centro_mese(m + 1) - centro_mese(m));
      return v[m] * (1 - f) + v[m + 1] * f;
    }
  // After mid-December the segment runs to January's centre moved forward one year; index 0 of v
  // is never read.
  const double a = centro_mese(12), b = centro_mese(1) + giorni_anno;
  const double f = (t - a) / (b - a);
  return v[12] * (1 - f) + v[1] * f;
}

// Season nodes at mid-January, mid-April, mid-July, mid-October.
double interpola_stagioni(const std::array<double, 5>& v, double t) {
  // A time before day 15 is moved on a year, so it falls in the October to January segment; index
  // i + 1 of v matches stagione_del_mese numbering.
  const double c[4] = {15.0, 105.0, 196.0, 288.0};
  for (int i = 0; i < 4; ++i) {
    const double a = c[i], b = i < 3 ? c[i + 1] : c[0] + giorni_anno;
    double tt = t;
    if (tt < c[0]) tt += giorni_anno;
    if (tt >= a && tt < b) {
      const double f = (tt - a) / (b - a);
      return v[i + 1] * (1 - f) + v[i < 3 ? i + 2 : 1] * f;
    }
  }
  return v[1];
}

// Time of hour index h (0..8759, the hour ending at h+1 o'clock), in days.
double tempo_ora(int h) { return (h + 1) / 24.0; }

// phi is the day-to-day anomaly correlation, sigma the anomaly spread per season (1..4), scala the
// diurnal range factor per month (1..12).
struct Parametri {
  double phi = 0;
  std::array<double, 5> sigma{};
  std::array<double, 13> scala{};
};

// Drawn in this order by estrai; changing the order or the sizes changes every generated year.
struct Casuali {
  std::vector<double> giorno;  // anomaly innovations, 375 days
  std::vector<double> ampiezza;
  std::vector<double> ora;
};

Casuali estrai(const StatProvincia& p) {
  Generatore g(seme_provincia(p));
  Casuali c;
  // Ten extra days feed the wrap-round blend in Costruttore::anomalie.
  c.giorno.resize(giorni_anno + 10);
  c.ampiezza.resize(giorni_anno);
  c.ora.resize(ore_anno);
  for (auto& z : c.giorno) z = g.normale();
  for (auto& z : c.ampiezza) z = g.normale();
  for (auto& z : c.ora) z = g.normale();
  return c;
}

// Unit-range, zero-mean diurnal shape.
std::array<double, 25> normalizza(const std::array<double, 25>& f) {
  // Index 0 of the profile is unused; hours are 1..24.
  double media = 0, mx = f[1], mn = f[1];
  for (int h = 1; h <= 24; ++h) {
    media += f[h] / 24;
    mx = std::max(mx, f[h]);
    mn = std::min(mn, f[h]);
  }
  std::array<double, 25> out{};
  // A flat profile has range 0 and is divided by 1 instead, giving all zeros.
  const double r = mx - mn > 0 ? mx - mn : 1;
  for (int h = 1; h <= 24; ++h) out[h] = (f[h] - media) / r;
  return out;
}

int mese_piu_freddo(const StatProvincia& p) {
  int mc = 1;
  for (int m = 2; m <= 12; ++m)
    if (p.tm[m] < p.tm[mc]) mc = m;
  return mc;
}

}  // namespace

// Natural log by series: frexp splits x, and the mantissa is moved into about [0.707, 1.414) so
// that s = (m−1)/(m+1) stays small; ln m = 2 atanh s is summed over odd powers up to 27, then e·ln
// 2 is added.
double ln(double x) {
  int e = 0;
  double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  const double s = (m - 1) / (m + 1), s2 = s * s;
  double termine = s, somma = 0;
  for (int k = 1; k <= 27; k += 2) {
    somma += termine / k;
    termine *= s2;
  }
  return 2 * somma + e * 0.69314718055994531;
}

// Takes a 0-based day of the year; days past the last month's start return 12.
int mese_del_giorno(int giorno) {
  int m = 1;
  while (m < 12 && giorno >= primo_giorno_mese(m + 1)) ++m;
  return m;
}

// 0-based index of the month's first day; month 1 gives 0.
int primo_giorno_mese(int mese) {
  int d = 0;
  for (int m = 1; m < mese; ++m) d += giorni_m[m];
  return d;
}

int stagione_del_mese(int mese) {
  // Season 1 is December–February, 2 March–May, 3 June–August, 4 September–November.
  if (mese == 12 || mese <= 2) return 1;
  if (mese <= 5) return 2;
  if (mese <= 8) return 3;
  return 4;
}

bool in_periodo_legale(char zona, int g) {
  switch (zona) {
    // Day g is 0-based, so the first day of a month plus 14 is the 15th; zone A's test reads 1
    // December to 15 March, matching testo_periodo_legale.
    case 'A': return g >= primo_giorno_mese(12) || g <= primo_giorno_mese(3) + 14;
    case 'B': return g >= primo_giorno_mese(12) || g <= primo_giorno_mese(3) + 30;
    case 'C': return g >= primo_giorno_mese(11) + 14 || g <= primo_giorno_mese(3) + 30;
    case 'D': return g >= primo_giorno_mese(11) || g <= primo_giorno_mese(4) + 14;
    case 'E': return g >= primo_giorno_mese(10) + 14 || g <= primo_giorno_mese(4) + 14;
    case 'F': return true;
    // Any zone letter other than A–F has no heating period, so its legal degree-days are 0.
    default: return false;
  }
}

std::string testo_periodo_legale(char zona) {
  switch (zona) {
    case 'A': return "1/12-15/3";
    case 'B': return "1/12-31/3";
    case 'C': return "15/11-31/3";
    case 'D': return "1/11-15/4";
    case 'E': return "15/10-15/4";
    case 'F': return "tutto l'anno";
    default: return "nessuno";
  }
}

double gradi_giorno_legali(const std::array<double, giorni_anno>& medie, char zona) {
  double gg = 0;
  for (int g = 0; g < giorni_anno; ++g)
    if (in_periodo_legale(zona, g) && medie[g] < 20) gg += 20 - medie[g];
  return gg;
}

std::array<double, giorni_anno> curva_giornaliera(const std::array<double, 13>& tm) {
  std::array<double, 13> nodi = tm;
  std::array<double, giorni_anno> c{};
  // Straight lines between mid-month nodes do not keep monthly means, so 60 rounds move each node
  // by its month's error until the curve's means match tm.
  for (int it = 0; it < 60; ++it) {
    std::array<double, 13> media{};
    for (int g = 0; g < giorni_anno; ++g) {
      c[g] = interpola_mesi(nodi, g + 0.5);
      media[mese_del_giorno(g)] += c[g] / giorni_m[mese_del_giorno(g)];
    }
    for (int m = 1; m <= 12; ++m) nodi[m] += tm[m] - media[m];
  }
  for (int g = 0; g < giorni_anno; ++g) c[g] = interpola_mesi(nodi, g + 0.5);
  return c;
}

// ore must hold one value per hour of the year, day after day; monthly escursione is the average
// of each day's maximum minus minimum.
StatAnno misura_anno(const std::vector<double>& ore) {
  StatAnno s;
  std::array<double, 13> n_ore{};
  for (int g = 0; g < giorni_anno; ++g) {
    double somma = 0, mx = ore[g * 24], mn = ore[g * 24];
    for (int h = 0; h < 24; ++h) {
      const double t = ore[g * 24 + h];
      somma += t;
      mx = std::max(mx, t);
      mn = std::min(mn, t);
    }
    const int m = mese_del_giorno(g);
    s.media_giorno[g] = somma / 24;
    s.minimo_giorno[g] = mn;
    s.media[m] += somma;
    n_ore[m] += 24;
    s.escursione[m] += (mx - mn) / giorni_m[m];
  }
  for (int m = 1; m <= 12; ++m) s.media[m] /= n_ore[m];
  // Anomalies from a centred 31-day running mean, taken round the year.
  std::array<double, giorni_anno> a{};
  // The running mean wraps, so early January days average in late December.
  for (int g = 0; g < giorni_anno; ++g) {
    double rm = 0;
    for (int k = -15; k <= 15; ++k) rm += s.media_giorno[(g + k + giorni_anno) % giorni_anno];
    a[g] = s.media_giorno[g] - rm / 31;
  }
  {
    // Lag-one correlation over the 364 consecutive pairs of anomalies; a constant series gives 0.
    const int n = giorni_anno - 1;
    double mx = 0, my = 0;
    for (int g = 0; g < n; ++g) {
      mx += a[g] / n;
      my += a[g + 1] / n;
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (int g = 0; g < n; ++g) {
      sxy += (a[g] - mx) * (a[g + 1] - my);
      sxx += (a[g] - mx) * (a[g] - mx);
      syy += (a[g + 1] - my) * (a[g + 1] - my);
    }
    s.r1 = sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
  }
  for (int st = 1; st <= 4; ++st) {
    double somma = 0, n = 0;
    for (int g = 0; g < giorni_anno; ++g)
      if (stagione_del_mese(mese_del_giorno(g)) == st) {
        somma += a[g];
        n += 1;
      }
    const double media = somma / n;
    double q = 0;
    for (int g = 0; g < giorni_anno; ++g)
      if (stagione_del_mese(mese_del_giorno(g)) == st) q += (a[g] - media) * (a[g] - media);
    // Sample standard deviation, dividing by n − 1.
    s.sd[st] = std::sqrt(q / (n - 1));
  }
  return s;
}

Ondata trova_ondata(const StatAnno& s, const StatProvincia& p) {
  const int mc = mese_piu_freddo(p);
  const int primo = primo_giorno_mese(mc), ultimo = primo + giorni_m[mc] - 1;
  Ondata migliore;
  int inizio = -1;
  // Runs to one day past the month so a cold run still open at the month's end is closed and
  // counted.
  for (int g = primo; g <= ultimo + 1; ++g) {
    // A cold day is one whose minimum is within 2 °C above the design temperature.
    const bool freddo = g <= ultimo && s.minimo_giorno[g] <= p.t_progetto + 2.0;
    if (freddo && inizio < 0) inizio = g;
    if (!freddo && inizio >= 0) {
      // Only a strictly longer run replaces the best, so the earliest of equal runs is kept; with
      // no cold day the default Ondata is returned.
      if (g - inizio > migliore.giorni) {
        migliore.primo = inizio;
        migliore.giorni = g - inizio;
        migliore.minimo = s.minimo_giorno[inizio];
        for (int k = inizio; k < g; ++k) migliore.minimo = std::min(migliore.minimo, s.minimo_giorno[k]);
      }
      inizio = -1;
    }
  }
  return migliore;
}

namespace {

struct Costruttore {
  // A reference: the province must outlive the Costruttore.
  const StatProvincia& p;
  std::array<double, 25> fg, fl;  // normalised January and July shapes
  Casuali z;
  std::vector<double> base;  // hourly seasonal curve with the monthly means
  int mc = 1;

  Costruttore(const StatProvincia& prov, const Profilo& f)
      : p(prov), fg(normalizza(f.gennaio)), fl(normalizza(f.luglio)), z(estrai(prov)) {
    mc = mese_piu_freddo(p);
    // Mean-preserving seasonal curve through mid-month nodes.
    std::array<double, 13> nodi = p.tm;
    base.assign(ore_anno, 0);
    // The same mean-preserving node correction as curva_giornaliera, here on the hourly curve.
    for (int it = 0; it < 60; ++it) {
      std::array<double, 13> media{};
      for (int h = 0; h < ore_anno; ++h) {
        base[h] = interpola_mesi(nodi, tempo_ora(h));
        const int m = mese_del_giorno(h / 24);
        media[m] += base[h] / (24.0 * giorni_m[m]);
      }
      for (int m = 1; m <= 12; ++m) nodi[m] += p.tm[m] - media[m];
    }
    for (int h = 0; h < ore_anno; ++h) base[h] = interpola_mesi(nodi, tempo_ora(h));
  }

  // Daily anomalies, AR(1), joined round the year: the last days run on into the first.
  std::array<double, giorni_anno> anomalie(const Parametri& q) const {
    std::vector<double> x(giorni_anno + 10);
    // Scaling innovations by sqrt(1 − phi²) keeps the series' spread at sigma whatever phi is.
    const double k = std::sqrt(1 - q.phi * q.phi);
    for (int g = 0; g < giorni_anno + 10; ++g) {
      const double sigma = interpola_stagioni(q.sigma, (g % giorni_anno) + 0.5);
      x[g] = g == 0 ? sigma * z.giorno[0] : q.phi * x[g - 1] + k * sigma * z.giorno[g];
    }
    std::array<double, giorni_anno> a{};
    for (int g = 0; g < giorni_anno; ++g) a[g] = x[g];
    // The first ten days blend into the continuation past day 364, so the year ends where it
    // begins; day 0 weighs x[0] by 1/11 and x[365] by 10/11.
    for (int g = 0; g < 10; ++g) {
      const double v = (g + 1) / 11.0;
      a[g] = (1 - v) * x[giorni_anno + g] + v * x[g];
    }
    return a;
  }

  // Raw hourly year: seasonal curve + anomaly + diurnal cycle + small hourly noise.
  std::vector<double> grezzo(const Parametri& q, const std::array<double, giorni_anno>& a,
                             const std::array<double, giorni_anno>& ampiezza) const {
    // Weight of the January shape by month: 1 in December–February, 0 in June–September, the July
    // shape taking the rest.
    static const std::array<double, 13> peso_inverno = {0, 1, 1, 0.75, 0.5, 0.25, 0,
                                                        0, 0, 0.25, 0.5, 0.75, 1};
    std::vector<double> t(ore_anno);
    double rumore = 0;
    for (int h = 0; h < ore_anno; ++h) {
      const int g = h / 24, ora = h % 24 + 1;
      // Daily anomalies sit at day centres; each hour is interpolated between the two centres
      // around it, wrapping at the year's ends.
      const double x = tempo_ora(h) - 0.5;
      const int g0 = static_cast<int>(std::floor(x));
      const double f = x - g0;
      const double an = a[(g0 + giorni_anno) % giorni_anno] * (1 - f) + a[(g0 + 1) % giorni_anno] * f;
      const double w = interpola_mesi(peso_inverno, g + 0.5);
      const double forma = w * fg[ora] + (1 - w) * fl[ora];
      const double scala = interpola_mesi(q.scala, g + 0.5);
      // Hourly noise is itself AR(1), so consecutive hours drift together rather than jumping.
      rumore = 0.8 * rumore + 0.18 * z.ora[h];
      t[h] = base[h] + an + ampiezza[g] * scala * forma + rumore;
    }
    return t;
  }

  Generato costruisci(const Parametri& q, int giorno_fisso) const {
    const auto a = anomalie(q);
    std::array<double, giorni_anno> amp{};
    for (int g = 0; g < giorni_anno; ++g) amp[g] = std::clamp(1 + 0.25 * z.ampiezza[g], 0.5, 1.5);
    std::vector<double> t = grezzo(q, a, amp);

    // The design cold spell: the coldest three days of the coldest month, clear and
    // still (wider daily range), pushed down so that their nights reach the design
    // temperature.
    const int primo = primo_giorno_mese(mc), ultimo = primo + giorni_m[mc] - 1;
    int s = primo + 2;
    double migliore = 1e300;
    // The window starts at the month's third day and must end with a day to spare; a non-negative
    // giorno_fisso skips the search.
    for (int g = primo + 2; giorno_fisso < 0 && g + 4 <= ultimo; ++g) {
      double somma = 0;
      for (int h = g * 24; h < (g + 3) * 24; ++h) somma += t[h];
      if (somma < migliore) {
        migliore = somma;
        s = g;
      }
    }
    if (giorno_fisso >= 0) s = giorno_fisso;
    // The spell's days get the widest range, then the year is rebuilt with it.
    for (int g = s; g < s + 3; ++g) amp[g] = 1.5;
    t = grezzo(q, a, amp);
    // Targets for the three nights' minima: design + 0.6, design, design + 0.4 °C.
    const double bersaglio[3] = {p.t_progetto + 0.6, p.t_progetto, p.t_progetto + 0.4};
    std::array<double, giorni_anno> nodo{};  // depth at each day's centre
    std::vector<double> fondo(ore_anno, 0.0);
    // Depth is interpolated between day centres over the spell and a day each side; nodes outside
    // the spell stay 0, so the dip tapers to nothing.
    auto profondita = [&]() {
      for (int h = (s - 1) * 24; h < (s + 4) * 24; ++h) {
        const double x = tempo_ora(h) - 0.5;
        const int g0 = static_cast<int>(std::floor(x));
        const double f = x - g0;
        fondo[h] = nodo[g0] * (1 - f) + nodo[g0 + 1] * f;
      }
    };
    for (int it = 0; it < 80; ++it) {
      profondita();
      for (int i = 0; i < 3; ++i) {
        double mn = 1e300;
        for (int h = (s + i) * 24; h < (s + i + 1) * 24; ++h) mn = std::min(mn, t[h] - fondo[h]);
        // A night above its target deepens its node by the gap; 80 rounds let the neighbouring
        // days' overlap settle.
        nodo[s + i] += mn - bersaglio[i];
      }
    }
    profondita();

    // Monthly means back on target, by a smooth correction kept away from the spell.
    std::vector<double> peso(ore_anno, 1.0);
    // Weight 0 inside the spell, rising linearly to 1 over the 24 hours at each end of a window
    // two days wider each side, so the mean correction leaves the spell as built.
    for (int h = (s - 2) * 24; h < (s + 5) * 24; ++h) {
      const double x = h - (s - 2) * 24 + 1, y = (s + 5) * 24 - h;
      peso[h] = std::clamp(1.0 - std::min(x, y) / 24.0, 0.0, 1.0);
    }
    std::array<double, 13> somma_peso{};
    for (int h = 0; h < ore_anno; ++h) {
      const int m = mese_del_giorno(h / 24);
      t[h] -= fondo[h];
      somma_peso[m] += peso[h];
    }
    // The design temperature is the cold extreme: outside the spell, colder hours are
    // drawn smoothly towards it and never fall more than 0.8 C below.
    auto finale = [&](int h, double corr) {
      double v = t[h] + corr * peso[h];
      const int g = h / 24;
      if ((g < s || g > s + 2) && v < p.t_progetto) {
        const double d = p.t_progetto - v;
        // Soft floor: a deficit d becomes d / (1 + d / 0.8), so 0.8 below becomes 0.4 below and no
        // hour goes 0.8 °C under the design temperature.
        v = p.t_progetto - d / (1 + d / 0.8);
      }
      return v;
    };
    std::array<double, 13> c{};
    std::vector<double> corr(ore_anno);
    for (int it = 0; it < 80; ++it) {
      std::array<double, 13> media{};
      for (int h = 0; h < ore_anno; ++h) {
        const int m = mese_del_giorno(h / 24);
        corr[h] = interpola_mesi(c, tempo_ora(h));
        media[m] += finale(h, corr[h]) / (24.0 * giorni_m[m]);
      }
      // Dividing by the month's total weight spreads the missing mean over the hours free to move.
      for (int m = 1; m <= 12; ++m) c[m] += (p.tm[m] - media[m]) * (24.0 * giorni_m[m]) / somma_peso[m];
    }
    Generato out;
    out.decimi.resize(ore_anno);
    std::vector<double> arrotondato(ore_anno);
    for (int h = 0; h < ore_anno; ++h) {
      const double v = finale(h, interpola_mesi(c, tempo_ora(h)));
      // Stored in tenths of a degree; statistics are measured on the rounded values, so they
      // describe what is written.
      out.decimi[h] = static_cast<int>(std::lround(v * 10));
      arrotondato[h] = out.decimi[h] / 10.0;
    }
    out.stat = misura_anno(arrotondato);
    out.ondata = trova_ondata(out.stat, p);
    out.giorno_ondata = s;
    out.phi = q.phi;
    // An empty zone code becomes ' ', which yields 0 degree-days.
    out.gg_anno = gradi_giorno_legali(out.stat.media_giorno, p.zona.empty() ? ' ' : p.zona[0]);
    return out;
  }
};

}  // namespace

Generato genera_provincia(const StatProvincia& p, const Profilo& f) {
  Costruttore c(p, f);
  Parametri q;
  q.phi = p.r1;
  q.sigma = p.sd;
  q.scala = p.esc;
  Generato g;
  // Calibration: the same random numbers each round, the parameters corrected by the
  // ratio (or difference) of target and achieved statistics.
  for (int it = 0;; ++it) {
    // The spell stays where the first round put it, so that the rounds converge.
    g = c.costruisci(q, it == 0 ? -1 : g.giorno_ondata);
    if (it == 12) break;
    for (int m = 1; m <= 12; ++m)
      q.scala[m] = std::clamp(q.scala[m] * p.esc[m] / g.stat.escursione[m], 0.2 * p.esc[m],
                              3.0 * p.esc[m]);
    for (int s = 1; s <= 4; ++s) q.sigma[s] *= p.sd[s] / g.stat.sd[s];
    // Correlation is corrected by difference, not ratio, and kept in 0..0.95 so sqrt(1 − phi²)
    // stays real.
    q.phi = std::clamp(q.phi + (p.r1 - g.stat.r1), 0.0, 0.95);
  }
  return g;
}

bool leggi_statistiche(const std::string& percorso, std::vector<StatProvincia>& out,
                       std::string& errore) {
  std::vector<std::string> righe;
  if (!leggi_righe_file(percorso, righe)) {
    errore = percorso + ": impossibile leggere il file";
    return false;
  }
  // On a failure out keeps the rows read before the bad line.
  out.clear();
  // Row 0 is the header; blank lines are skipped, and messages give 1-based line and field
  // numbers.
  for (std::size_t i = 1; i < righe.size(); ++i) {
    if (righe[i].empty()) continue;
    const auto c = dividi(righe[i], ';');
    const std::string dove = percorso + ":" + std::to_string(i + 1) + ": ";
    if (c.size() != 40) {
      errore = dove + "attesi 40 campi, trovati " + std::to_string(c.size());
      return false;
    }
    auto num = [&](std::size_t k, double& v) {
      if (!leggi_numero(c[k], v)) {
        errore = dove + "campo " + std::to_string(k + 1) + " non numerico: \"" + c[k] + "\"";
        return false;
      }
      return true;
    };
    // A count or a number of degree-days: whole and in range before it becomes an int.
    auto intero = [&](std::size_t k, int& out) {
      double v = 0;
      if (!num(k, v)) return false;
      // "12.5", a negative value or one above 100000 is refused before the cast to int.
      if (v != std::trunc(v) || v < 0 || v > 100000) {
        errore = dove + "campo " + std::to_string(k + 1) + " non e' un intero fra 0 e 100000: \"" +
                 c[k] + "\"";
        return false;
      }
      out = static_cast<int>(v);
      return true;
    };
    StatProvincia p;
    if (!intero(0, p.n)) return false;
    p.sigla = c[1];
    p.nome = c[2];
    // Columns: 0 number, 1–2 code and name, 3–5 altitude and position, 6 degree-days, 7 zone, 8
    // design temperature, 9–20 monthly means, 21–32 monthly ranges, 33 station, 34 correlation,
    // 35–38 seasonal spreads, 39 source.
    if (!num(3, p.altitudine) || !num(4, p.lat) || !num(5, p.lon) || !intero(6, p.gradi_giorno))
      return false;
    p.zona = c[7];
    if (!num(8, p.t_progetto)) return false;
    for (int m = 1; m <= 12; ++m)
      if (!num(8 + m, p.tm[m]) || !num(20 + m, p.esc[m])) return false;
    p.stazione = c[33];
    if (!num(34, p.r1)) return false;
    for (int s = 1; s <= 4; ++s)
      if (!num(34 + s, p.sd[s])) return false;
    p.fonte = c[39];
    out.push_back(p);
  }
  return true;
}

bool leggi_profili(const std::string& percorso, std::map<std::string, Profilo>& out,
                   std::string& errore) {
  std::vector<std::string> righe;
  if (!leggi_righe_file(percorso, righe)) {
    errore = percorso + ": impossibile leggere il file";
    return false;
  }
  out.clear();
  for (std::size_t i = 1; i < righe.size(); ++i) {
    if (righe[i].empty()) continue;
    const auto c = dividi(righe[i], ';');
    double mese = 0, ora = 0, v = 0;
    // Each row sets one hour of a city's January or July profile; a repeated row overwrites the
    // earlier value.
    if (c.size() != 4 || !leggi_numero(c[1], mese) || !leggi_numero(c[2], ora) ||
        !leggi_numero(c[3], v) || (mese != 1 && mese != 7) || ora < 1 || ora > 24) {
      errore = percorso + ":" + std::to_string(i + 1) + ": riga non valida (citta;mese;ora;scarto)";
      return false;
    }
    auto& f = out[c[0]];
    (mese == 1 ? f.gennaio : f.luglio)[static_cast<int>(ora)] = v;
  }
  return true;
}

std::string testo_statistiche(const std::vector<StatProvincia>& righe) {
  std::ostringstream o;
  // The header and column order match the 40 fields leggi_statistiche expects, so the text can be
  // read back, rounded to the decimals written here.
  o << "n;sigla;capoluogo;altitudine_m;lat;lon;gradi_giorno;zona;t_progetto_C";
  for (int m = 1; m <= 12; ++m) o << ";tm_" << (m < 10 ? "0" : "") << m;
  for (int m = 1; m <= 12; ++m) o << ";escursione_" << (m < 10 ? "0" : "") << m;
  o << ";stazione_forma;r1_giornaliero;sd_DGF;sd_MAM;sd_GLA;sd_SON;fonte\n";
  char b[64];
  auto f = [&](double v, int dec) {
    std::snprintf(b, sizeof b, "%.*f", dec, v);
    return std::string(b);
  };
  for (const auto& p : righe) {
    o << p.n << ';' << p.sigla << ';' << p.nome << ';' << f(p.altitudine, 0) << ';'
      << f(p.lat, 5) << ';' << f(p.lon, 5) << ';' << p.gradi_giorno << ';' << p.zona << ';'
      << f(p.t_progetto, 1);
    for (int m = 1; m <= 12; ++m) o << ';' << f(p.tm[m], 1);
    for (int m = 1; m <= 12; ++m) o << ';' << f(p.esc[m], 1);
    o << ';' << p.stazione << ';' << f(p.r1, 4);
    for (int s = 1; s <= 4; ++s) o << ';' << f(p.sd[s], 3);
    o << ';' << p.fonte << '\n';
  }
  return o.str();
}

}  // namespace quintaro::clima
