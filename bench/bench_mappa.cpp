// The whole map of Italy: 110 seasons of one shipped wall at its largest stable dt, in
// parallel on every processor. Targets: a wall stable at 240 s within 2 s, the slowest
// shipped wall within 8 s (two cores). The map of the heat pump size (a sizing in every
// province) for the wall stable at 240 s: within 15 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "studi/calcolo_mappa.h"

using namespace quintaro;

namespace {

struct Archivio {
  Archivio() {
    carica_dati(d, std::string(QUINTARO_SORGENTI) + "/archivi_pareti/", m);
    dm = leggi_dati_mappa(d.cartella_dati, m);
    base = std::make_unique<Calcolo>(d, m);
    // The first wall stable at 240 s, and the wall whose season costs most: nodes per
    // second of simulated time at its largest stable dt.
    double costo_max = 0;
    for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
      std::string e;
      const Calcolo* p = prova_parete(*base, w, e);
      if (!p || p->dt_massimo_stabile <= 0) continue;
      const double dt = std::min(240.0, p->dt_massimo_stabile);
      if (dt >= 240 && parete_240 == 0) parete_240 = w;
      const double costo = p->n_nodi / dt;
      if (costo > costo_max) {
        costo_max = costo;
        parete_lenta = w;
      }
    }
  }
  MessaggiRaccolti m;
  Dati d;
  DatiMappa dm;
  std::unique_ptr<Calcolo> base;
  std::uint16_t parete_240 = 0, parete_lenta = 0;
};

Archivio& archivio() {
  static Archivio a;
  return a;
}

void mappa_intera(benchmark::State& state, bool lenta,
                  GrandezzaMappa g = GrandezzaMappa::energia_riscaldamento) {
  Archivio& a = archivio();
  const std::uint16_t w = lenta ? a.parete_lenta : a.parete_240;
  if (w == 0) {
    state.SkipWithError("nessuna parete adatta nell'archivio");
    return;
  }
  a.base->parete_corr = w;
  std::size_t con_valore = 0;
  for (auto _ : state) {
    const StudioMappa s =
        calcola_mappa(a.d, a.dm, *a.base, g);
    con_valore = 0;
    for (const auto& v : s.mappa.valori) con_valore += v.ha_valore;
    benchmark::DoNotOptimize(con_valore);
  }
  state.SetLabel("parete " + std::to_string(w) + ", " + std::to_string(con_valore) +
                 " province con valore");
}

}  // namespace

static void BM_MappaParete240(benchmark::State& s) { mappa_intera(s, false); }
static void BM_MappaPareteLenta(benchmark::State& s) { mappa_intera(s, true); }
BENCHMARK(BM_MappaParete240)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MappaPareteLenta)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
static void BM_MappaTagliaParete240(benchmark::State& s) {
  mappa_intera(s, false, GrandezzaMappa::taglia_pdc);
}
BENCHMARK(BM_MappaTagliaParete240)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
