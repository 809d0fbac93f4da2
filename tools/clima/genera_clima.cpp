// Writes "totalew.txt": the synthetic hourly year of every province of the statistics
// table, province after province, each hour one encoded line (CRLF).
//
// quintaro-genera-clima <statistiche_clima.csv> <stazioni_profilo_orario.csv> [<totalew.txt>]
//                       [--verifica]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "clima/clima_strumenti.h"
#include "common/testo.h"
#include "data/clima.h"

using namespace quintaro;

int main(int argc, char** argv) {
  std::vector<std::string> pos;
  bool verifica = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verifica") == 0)
      verifica = true;
    else
      pos.push_back(argv[i]);
  }
  // Two positionals are accepted only with --verifica; the years are then built and checked but no
  // file is written, since writing needs the third path.
  if (pos.size() < 2 || pos.size() > 3 || (pos.size() == 2 && !verifica)) {
    std::cerr << "uso: quintaro-genera-clima <statistiche_clima.csv> "
                 "<stazioni_profilo_orario.csv> [<totalew.txt>] [--verifica]\n";
    return 2;
  }
  std::vector<clima::StatProvincia> stat;
  std::map<std::string, clima::Profilo> profili;
  std::string errore;
  if (!clima::leggi_statistiche(pos[0], stat, errore) || !clima::leggi_profili(pos[1], profili, errore)) {
    std::cerr << errore << "\n";
    return 2;
  }
  std::string testo;
  testo.reserve(stat.size() * clima::ore_anno * 8);
  double peggior_media = 0, peggior_esc = 0;
  // Extremes across provinces start at sentinels that any real value replaces; spell_min_giorni
  // likewise starts at 99.
  double r1_min = 1e9, r1_max = -1e9, sd_min = 1e9, sd_max = -1e9, sc_min = 1e9, sc_max = -1e9;
  int spell_min_giorni = 99;
  std::vector<double> rapporti_gg;
  // Running hour number over the whole file, not restarted per province, passed with each encoded
  // line.
  std::uint32_t n = 0;
  char b[512];
  if (verifica)
    std::printf("prov stazione          max|dTm| max|dEsc|  r1 staz/gen     sd DGF,MAM,GLA,SON "
                "gen/staz      ondata(giorno,durata,min/Tp)   GG gen/uff\n");
  for (const auto& p : stat) {
    // A province whose shape station has no hourly profile ends the run before anything is
    // written.
    const auto f = profili.find(p.stazione);
    if (f == profili.end()) {
      std::cerr << pos[0] << ": provincia " << p.sigla << ": stazione \"" << p.stazione
                << "\" assente da " << pos[1] << "\n";
      return 2;
    }
    const clima::Generato g = clima::genera_provincia(p, f->second);
    for (int h = 0; h < clima::ore_anno; ++h) {
      std::string riga;
      ++n;
      // Hours are stored in tenths of C; a value the encoding cannot hold stops the run, naming
      // the province and the hour counted from 1.
      if (!codifica_temperatura(g.decimi[h] / 10.0, n, riga)) {
        std::cerr << "provincia " << p.sigla << ", ora " << h + 1 << ": temperatura "
                  << g.decimi[h] / 10.0 << " fuori dall'intervallo codificabile\n";
        return 2;
      }
      testo += riga;
      testo += "\r\n";
    }
    // Below, only with --verifica: what the generated year achieved is compared with the row it
    // was built from.
    if (!verifica) continue;
    double dm = 0, de = 0;
    for (int m = 1; m <= 12; ++m) {
      dm = std::max(dm, std::fabs(g.stat.media[m] - p.tm[m]));
      de = std::max(de, std::fabs(g.stat.escursione[m] - p.esc[m]));
    }
    peggior_media = std::max(peggior_media, dm);
    peggior_esc = std::max(peggior_esc, de);
    // Ratios near 1 mean the generated day-to-day correlation and seasonal spread match the
    // station's; the summary prints 0.85..1.15 as tolerance.
    const double qr = g.stat.r1 / p.r1;
    r1_min = std::min(r1_min, qr);
    r1_max = std::max(r1_max, qr);
    double q[5];
    for (int s = 1; s <= 4; ++s) {
      q[s] = g.stat.sd[s] / p.sd[s];
      sd_min = std::min(sd_min, q[s]);
      sd_max = std::max(sd_max, q[s]);
    }
    // Positive when the lowest hour of the cold spell lies above the design temperature.
    const double scarto = g.ondata.minimo - p.t_progetto;
    sc_min = std::min(sc_min, scarto);
    sc_max = std::max(sc_max, scarto);
    spell_min_giorni = std::min(spell_min_giorni, g.ondata.giorni);
    const double rg = g.gg_anno / p.gradi_giorno;
    rapporti_gg.push_back(rg);
    std::snprintf(b, sizeof b,
                  "%-4s %-16s %6.3f %8.3f   %5.3f/%5.3f   %4.2f %4.2f %4.2f %4.2f   "
                  "%2d/%02d %2dg %6.1f/%6.1f   %5.0f/%5d %5.2f\n",
                  p.sigla.c_str(), p.stazione.c_str(), dm, de, p.r1, g.stat.r1, q[1], q[2], q[3],
                  q[4], g.ondata.primo < 0 ? 0 : g.ondata.primo - clima::primo_giorno_mese(clima::mese_del_giorno(g.ondata.primo)) + 1,
                  g.ondata.primo < 0 ? 0 : clima::mese_del_giorno(g.ondata.primo), g.ondata.giorni,
                  g.ondata.minimo, p.t_progetto, g.gg_anno, p.gradi_giorno, rg);
    std::fputs(b, stdout);
  }
  if (verifica) {
    // Sorted so front, middle and back give min, median and max; with an even count, index size/2
    // picks the upper of the two middle values.
    std::sort(rapporti_gg.begin(), rapporti_gg.end());
    std::printf("\nriepilogo su %zu province:\n", stat.size());
    std::printf("  scarto massimo medie mensili:        %.3f C (tolleranza 0.2)\n", peggior_media);
    std::printf("  scarto massimo escursioni mensili:   %.3f C (tolleranza 0.5)\n", peggior_esc);
    std::printf("  r1 giornaliero generato/stazione:    %.3f .. %.3f (tolleranza 0.85..1.15)\n", r1_min, r1_max);
    std::printf("  sd anomalie generata/stazione:       %.3f .. %.3f (tolleranza 0.85..1.15)\n", sd_min, sd_max);
    std::printf("  ondata di progetto: almeno %d giorni, minimo - t_progetto da %+.2f a %+.2f C\n",
                spell_min_giorni, sc_min, sc_max);
    if (!rapporti_gg.empty())
      std::printf("  GG anno generato/ufficiali (solo informativo): min %.3f, mediana %.3f, max %.3f\n",
                  rapporti_gg.front(), rapporti_gg[rapporti_gg.size() / 2], rapporti_gg.back());
  }
  // The whole text is written once at the end, so an error in any province means this run writes
  // no file at all.
  if (pos.size() == 3 && !scrivi_file_atomico(pos[2], testo, errore)) {
    std::cerr << pos[2] << ": " << errore << "\n";
    return 2;
  }
  return 0;
}
