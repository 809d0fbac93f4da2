// The time-step rule against the season itself: for every room capacity and every wall, the
// season at the largest dt the program accepts (dt_ammissibile) and at a quarter of it. The
// results agree when heating and electric energy differ by at most 0.5 % and the critical
// hours by at most 2; the lowest room temperature is shown beside them.
//
// Uso: quintaro-convergenza-dt [--dati CARTELLA] [--province 38,53] [--capacita 50000,...]
//                              [--pareti 1,2,...] [--auto] [--thread N]
//   --auto   the dt of "--dt auto" (the accepted one, at most 240 s) instead of the largest
// Exit status 0 when every row agrees, 1 otherwise, 2 for wrong options or data.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/stato.h"
#include "studi/corse.h"

using namespace quintaro;

namespace {

// Reads a comma-separated list of numbers with strtod, skipping one comma after each: "38,53"
// gives {38, 53} and an empty string gives an empty list. Any text strtod cannot start at stops
// the program with status 2, so "38x" fails on the "x" after 38 is taken.
std::vector<double> numeri(const char* s) {
  std::vector<double> v;
  while (*s) {
    char* fine = nullptr;
    const double x = std::strtod(s, &fine);
    if (fine == s) {
      std::fprintf(stderr, "quintaro-convergenza-dt: lista non valida: %s\n", s);
      std::exit(2);
    }
    v.push_back(x);
    s = *fine == ',' ? fine + 1 : fine;
  }
  return v;
}

// Percentage deviation of x from the reference rif: x 1010 against rif 1000 gives +1.0. With a
// zero reference the result is 0 if x is also zero, otherwise 100, which is far outside the 0.5 %
// tolerance.
double scarto_pct(double x, double rif) { return rif != 0 ? (x / rif - 1) * 100 : (x == 0 ? 0 : 100); }

}  // namespace

int main(int argc, char** argv) {
  std::string cartella = cartella_predefinita();
  std::vector<double> province{38};
  std::vector<double> capacita{50000, 100000, 250000, 500000, 1000000, 2500000, 5000000, 10000000, 50000000};
  std::vector<double> pareti;
  bool al_piu_240 = false;
  unsigned thread = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value is recognised only when another argument follows it; a trailing
    // "--dati" falls to the error branch and exits with 2. A non-numeric "--thread" becomes 0
    // through atoi, the same as the default.
    const bool valore = i + 1 < argc;
    if (a == "--dati" && valore) cartella = std::string(argv[++i]) + "/";
    else if (a == "--province" && valore) province = numeri(argv[++i]);
    else if (a == "--capacita" && valore) capacita = numeri(argv[++i]);
    else if (a == "--pareti" && valore) pareti = numeri(argv[++i]);
    else if (a == "--thread" && valore) thread = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--auto") al_piu_240 = true;
    else {
      std::fprintf(stderr, "quintaro-convergenza-dt: opzione non valida: %s\n", a.c_str());
      return 2;
    }
  }
  auto d = std::make_unique<Dati>();
  // Messages from loading the data are collected in m and never printed; only the
  // missing-walls-or-provinces check below decides whether the data is usable.
  MessaggiRaccolti m;
  carica_dati(*d, cartella, m);
  if (d->n_pareti == 0 || d->n_province == 0) {
    std::fprintf(stderr, "quintaro-convergenza-dt: nessuna parete o provincia in %s\n", cartella.c_str());
    return 2;
  }
  // Without --pareti every wall of the data is tested, numbered 1 to n_pareti.
  if (pareti.empty())
    for (std::uint16_t w = 1; w <= d->n_pareti; ++w) pareti.push_back(w);

  std::printf("dt %s contro dt/4: energie entro 0,5 %%, ore critiche entro 2\n",
              al_piu_240 ? "di --dt auto" : "massimo ammesso");
  std::printf("prov  capacita_J/C par     dt      a      b   critiche   dQris%%   dEel%%   tmin_C   tmin/4_C  esito\n");
  int righe = 0, discordi = 0;
  for (double p : province) {
    for (double cap : capacita) {
      // A fresh Calcolo for each province and capacity, so a parameter set for one capacity cannot
      // carry over to the next.
      MessaggiRaccolti mc;
      auto base = std::make_unique<Calcolo>(*d, mc);
      imposta_avvio(*base);
      std::string e;
      if (!imposta_parametro(*base, "capacita_ambiente", cap, e)) {
        std::fprintf(stderr, "quintaro-convergenza-dt: %s\n", e.c_str());
        return 2;
      }
      // Provinces arrive as doubles from numeri and are truncated to their number: 38.0 becomes
      // 38.
      base->provincia_corr = static_cast<std::uint16_t>(p);
      std::vector<Corsa> corse;
      std::vector<double> dts, as, bs;
      std::vector<std::uint16_t> ws;
      for (double wd : pareti) {
        const auto w = static_cast<std::uint16_t>(wd);
        // A wall with no positive stable dt, or for which prova_parete returns null, is printed as
        // refused and gets no runs; it is not counted in righe or discordi.
        const Calcolo* prova = prova_parete(*base, w, e);
        if (!prova || prova->dt_massimo_stabile <= 0) {
          std::printf("%4.0f %13.0f %3u  rifiutata: %s\n", p, cap, w,
                      prova ? motivo_nessun_dt(*prova, w).c_str() : e.c_str());
          continue;
        }
        // With --auto the step is capped at 240 s: a stable limit of 600 s gives 240, one of 180 s
        // stays 180.
        const double dt = al_piu_240 ? std::min(240.0, prova->dt_massimo_stabile)
                                     : prova->dt_massimo_stabile;
        const RegolazioneAmbiente r = regolazione_ambiente(*prova);
        // Each wall adds exactly two runs, the chosen dt first and then its quarter. The results
        // are read as es[2k] and es[2k+1], and ws, dts, as and bs keep one entry per pair in the
        // same order.
        for (double x : {dt, dt / 4}) {
          Corsa k;
          k.parete = w;
          k.provincia = static_cast<std::uint16_t>(p);
          k.parametri = {{"dt", x}};
          corse.push_back(k);
        }
        ws.push_back(w);
        dts.push_back(dt);
        // The a and b columns are computed at the chosen dt, not at dt/4.
        as.push_back(rapporto_regolazione(r, cap, dt));
        bs.push_back(rapporto_integrale(r, cap, dt));
      }
      Avanzamento av;
      av.thread = thread;
      // All runs of this province and capacity are executed in one call; the pairing below takes
      // the results in the order of corse.
      const std::vector<EsitoStagione> es = esegui_corse(*d, *base, corse, av);
      for (std::size_t k = 0; k < ws.size(); ++k) {
        const EsitoStagione& x = es[2 * k];
        const EsitoStagione& q = es[2 * k + 1];
        ++righe;
        // A run that fails counts as a disagreement and is not compared.
        if (!x.ok || !q.ok) {
          ++discordi;
          std::printf("%4.0f %13.0f %3u %6.0f  rifiutata: %s\n", p, cap, ws[k], dts[k],
                      (!x.ok ? x.errore : q.errore).c_str());
          continue;
        }
        // The quarter-step season is the reference: heating of 1010 kWh against 1000 kWh is +1.0 %
        // and the row is DISCORDE.
        const double dq = scarto_pct(x.q_riscaldamento_kWh, q.q_riscaldamento_kWh);
        const double de = scarto_pct(x.energia_elettrica_kWh, q.energia_elettrica_kWh);
        // The critical hours are converted to long before subtracting, so 5 against 8 gives -3
        // rather than an unsigned wrap; |-3| > 2 fails the check.
        const long dc = static_cast<long>(x.ore_critiche) - static_cast<long>(q.ore_critiche);
        const bool ok = std::fabs(dq) <= 0.5 && std::fabs(de) <= 0.5 && std::labs(dc) <= 2;
        if (!ok) ++discordi;
        std::printf("%4.0f %13.0f %3u %6.0f %6.3f %6.3f %5u/%-5u %7.3f %7.3f %8.3f %9.3f  %s\n", p,
                    cap, ws[k], dts[k], as[k], bs[k], x.ore_critiche, q.ore_critiche, dq, de,
                    x.t_ambiente_minima, q.t_ambiente_minima, ok ? "OK" : "DISCORDE");
      }
      // Each block of rows is flushed as soon as it is computed, so progress shows during long
      // runs.
      std::fflush(stdout);
    }
  }
  std::printf("%d righe, %d discordi\n", righe, discordi);
  return discordi == 0 ? 0 : 1;
}
