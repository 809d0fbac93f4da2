// Builds statistiche_clima.csv from the province facts and the shape stations.
// Provinces without 1991-2020 normals get them from their three nearest provinces
// that have them: monthly means moved to the target altitude (-0.65 C per 100 m),
// then shifted as a whole so that the degree-days they give stand to the official
// ones as they do, on average, for those neighbours. Every province takes the
// day-to-day variability of the nearest shape station, altitude counted as distance.
//
// quintaro-deriva-clima <province_110.csv> <stazioni_forma.csv> <uscita.csv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "clima/clima_strumenti.h"
#include "common/testo.h"

using namespace quintaro;
using namespace quintaro::clima;

namespace {


// One row of the province facts: its parsed statistics, whether column 10 (January mean) is
// filled, which marks a province with its own normals, and the raw source text of column 34.
struct Fatto {
  StatProvincia s;
  bool normali = false;
  std::string fonte;
};

// One shape station; of its columns only position, altitude, r1 (column 18) and the four seasonal
// SDs (columns 19..22, indexed 1..4 like StatProvincia::sd) are kept.
struct Stazione {
  std::string citta, nome;
  double lat = 0, lon = 0, quota = 0, r1 = 0;
  std::array<double, 5> sd{};
};

double distanza_km(double la1, double lo1, double la2, double lo2) {
  // Equirectangular approximation: good to well under 1 % at these distances, and
  // free of trigonometric library calls whose last bits may vary.
  const double rad = 3.14159265358979324 / 180;
  const double lm = (la1 + la2) / 2 * rad;
  // Cosine of the mean latitude by its Taylor series to the sixth power: at 45 degrees (0.785 rad)
  // it gives 0.7071, so a degree of longitude counts about 71 % of one of latitude.
  const double c = 1 - lm * lm / 2 + lm * lm * lm * lm / 24 - lm * lm * lm * lm * lm * lm / 720;
  const double dx = (lo2 - lo1) * rad * c, dy = (la2 - la1) * rad;
  return 6371.0 * std::sqrt(dx * dx + dy * dy);
}

double gg_da_medie(const std::array<double, 13>& tm, const std::string& zona) {
  // Degree-days implied by monthly means: daily curve, then the legal period of the zone's first
  // letter; an empty zone passes a blank letter.
  return gradi_giorno_legali(curva_giornaliera(tm), zona.empty() ? ' ' : zona[0]);
}

// First " | "-separated part of fonte that begins with inizio, else empty: "x | t_progetto: y"
// with "t_progetto" gives "t_progetto: y"; the step of 3 skips the separator.
std::string segmento(const std::string& fonte, const std::string& inizio) {
  std::size_t a = 0;
  while (a < fonte.size()) {
    std::size_t b = fonte.find(" | ", a);
    if (b == std::string::npos) b = fonte.size();
    const std::string s = fonte.substr(a, b - a);
    if (s.rfind(inizio, 0) == 0) return s;
    a = b + 3;
  }
  return {};
}

std::string f1(double v, int dec) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", dec, v);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "uso: quintaro-deriva-clima <province_110.csv> <stazioni_forma.csv> <uscita.csv>\n";
    return 2;
  }
  std::vector<std::string> righe;
  if (!leggi_righe_file(argv[1], righe)) {
    std::cerr << argv[1] << ": impossibile leggere il file\n";
    return 2;
  }
  std::vector<Fatto> fatti;
  // Row 0 is the header and blank rows are skipped; the reported line is i + 1, counted from 1.
  for (std::size_t i = 1; i < righe.size(); ++i) {
    if (righe[i].empty()) continue;
    const auto c = dividi(righe[i], ';');
    const std::string dove = std::string(argv[1]) + ":" + std::to_string(i + 1) + ": ";
    if (c.size() != 35) {
      std::cerr << dove << "attesi 35 campi, trovati " << c.size() << "\n";
      return 2;
    }
    Fatto f;
    double v = 0;
    // Whole numbers in range before they become ints.
    auto intero = [](double x) { return x == std::trunc(x) && x >= 0 && x <= 100000; };
    // The ok chain short-circuits, so nothing is read after the first bad field and one message
    // ends the run.
    bool ok = leggi_numero(c[0], v) && intero(v);
    f.s.n = ok ? static_cast<int>(v) : 0;
    f.s.sigla = c[1];
    f.s.nome = c[2];
    // Columns: 4 altitude, 5 degree-days, 6 zone, 7 design temperature, 8-9 latitude and
    // longitude, 10-21 monthly means, 22-33 ranges; column 3 is not read.
    ok = ok && leggi_numero(c[4], f.s.altitudine) && leggi_numero(c[5], v) && intero(v);
    f.s.gradi_giorno = ok ? static_cast<int>(v) : 0;
    f.s.zona = c[6];
    ok = ok && leggi_numero(c[7], f.s.t_progetto) && leggi_numero(c[8], f.s.lat) &&
         leggi_numero(c[9], f.s.lon);
    f.normali = !c[10].empty();
    if (f.normali)
      for (int m = 1; m <= 12; ++m)
        ok = ok && leggi_numero(c[9 + m], f.s.tm[m]) && leggi_numero(c[21 + m], f.s.esc[m]);
    if (!ok) {
      std::cerr << dove << "campo numerico non valido\n";
      return 2;
    }
    f.fonte = c[34];
    fatti.push_back(f);
  }
  if (!leggi_righe_file(argv[2], righe)) {
    std::cerr << argv[2] << ": impossibile leggere il file\n";
    return 2;
  }
  std::vector<Stazione> stazioni;
  for (std::size_t i = 1; i < righe.size(); ++i) {
    if (righe[i].empty()) continue;
    const auto c = dividi(righe[i], ';');
    Stazione s;
    bool ok = c.size() == 24;
    if (ok) {
      s.citta = c[0];
      s.nome = c[1];
      ok = leggi_numero(c[2], s.lat) && leggi_numero(c[3], s.lon) && leggi_numero(c[4], s.quota) &&
           leggi_numero(c[18], s.r1);
      for (int k = 1; k <= 4; ++k) ok = ok && leggi_numero(c[18 + k], s.sd[k]);
    }
    if (!ok) {
      std::cerr << argv[2] << ":" << i + 1 << ": riga non valida\n";
      return 2;
    }
    stazioni.push_back(s);
  }

  std::vector<StatProvincia> out;
  for (const Fatto& f : fatti) {
    StatProvincia p = f.s;
    std::string fonte = "GG/zona/quota: DPR 412/93 All. A";
    const std::string tp = segmento(f.fonte, "t_progetto");
    fonte += " | " + (tp.empty() ? std::string("t_progetto: UNI 5364") : tp);
    if (f.normali) {
      fonte += " | " + segmento(f.fonte, "tm/escursione");
      const std::string inc = segmento(f.fonte, "incerto");
      if (!inc.empty()) fonte += " (" + inc + ")";
    } else {
      // Three nearest provinces with normals, weighted by inverse square distance.
      std::vector<std::pair<double, const Fatto*>> vicini;
      // Only provinces with their own normals are candidates, so an estimate is never built from
      // another estimate.
      for (const Fatto& g : fatti)
        if (g.normali) vicini.push_back({distanza_km(p.lat, p.lon, g.s.lat, g.s.lon), &g});
      std::sort(vicini.begin(), vicini.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      vicini.resize(3);
      double sw = 0, rapporto = 0;
      std::array<double, 13> tm{}, esc{};
      std::string elenco;
      for (const auto& [d, g] : vicini) {
        // Inverse square distance, with distances under 1 km counted as 1 so coincident points do
        // not divide by zero; at 20 and 40 km the weights stand 4 to 1.
        const double w = 1 / std::max(d * d, 1.0);
        sw += w;
        const double dz = p.altitudine - g->s.altitudine;
        for (int m = 1; m <= 12; ++m) {
          // Lapse of 0.65 C per 100 m: for a target 300 m above a neighbour, that neighbour's
          // means enter 1.95 C lower; ranges are averaged unchanged.
          tm[m] += w * (g->s.tm[m] - 0.0065 * dz);
          esc[m] += w * g->s.esc[m];
        }
        // Each neighbour's ratio of the degree-days its own means give to its official ones,
        // averaged with the same weights.
        rapporto += w * gg_da_medie(g->s.tm, g->s.zona) / g->s.gradi_giorno;
        if (!elenco.empty()) elenco += ", ";
        elenco += g->s.sigla;
        elenco += ' ';
        elenco += f1(d, 0);
        elenco += " km dz ";
        elenco += dz >= 0 ? "+" : "";
        elenco += f1(dz, 0) + " m";
      }
      for (int m = 1; m <= 12; ++m) {
        tm[m] /= sw;
        esc[m] /= sw;
      }
      rapporto /= sw;
      // Uniform shift that gives the neighbours' degree-day ratio, by bisection.
      const double obiettivo = rapporto * p.gradi_giorno;
      double lo = -4, hi = 4;
      for (int it = 0; it < 60; ++it) {
        const double mid = (lo + hi) / 2;
        auto t2 = tm;
        for (int m = 1; m <= 12; ++m) t2[m] += mid;
        if (gg_da_medie(t2, p.zona) > obiettivo)
          lo = mid;
        else
          hi = mid;
      }
      // A target outside the bracket drives the bisection to an end of it; the clamp then limits
      // the shift to 3 C either way.
      const double delta = std::clamp((lo + hi) / 2, -3.0, 3.0);
      for (int m = 1; m <= 12; ++m) {
        p.tm[m] = std::round((tm[m] + delta) * 10) / 10;
        p.esc[m] = std::round(esc[m] * 10) / 10;
      }
      fonte += " | tm/escursione stimate: media pesata 1/d2 di " + elenco +
               ", tm riportate alla quota (-0.65 C/100 m), poi spostate di " +
               (delta >= 0 ? "+" : "") + f1(delta, 2) + " C per dare GG calcolati/ufficiali = " +
               f1(rapporto, 3) + " come i vicini";
    }
    // Shape station: distance, with 100 m of altitude counted as 10 km.
    const Stazione* st = nullptr;
    // Every province, with or without normals, takes its nearest station: 30 km away and 400 m
    // apart count as sqrt(30^2 + 40^2) = 50 km.
    double migliore = 1e300, dkm = 0;
    for (const Stazione& s : stazioni) {
      const double d = distanza_km(p.lat, p.lon, s.lat, s.lon);
      const double dz = (p.altitudine - s.quota) / 10;
      const double e = std::sqrt(d * d + dz * dz);
      if (e < migliore) {
        migliore = e;
        st = &s;
        dkm = d;
      }
    }
    p.stazione = st->citta;
    p.r1 = st->r1;
    p.sd = st->sd;
    fonte += " | variabilita' e forma diurna: TMYx " + st->nome + " (" + f1(dkm, 0) +
             " km, dz " + (p.altitudine - st->quota >= 0 ? "+" : "") +
             f1(p.altitudine - st->quota, 0) + " m)";
    // The table is ';'-separated: keep separators out of the source text.
    for (char& ch : fonte)
      if (ch == ';') ch = ',';
    p.fonte = fonte;
    out.push_back(p);
  }
  std::string errore;
  // The output is written only once every province has been derived; any earlier error returns 2
  // before it is touched.
  if (!scrivi_file_atomico(argv[3], testo_statistiche(out), errore)) {
    std::cerr << argv[3] << ": " << errore << "\n";
    return 2;
  }
  return 0;
}
