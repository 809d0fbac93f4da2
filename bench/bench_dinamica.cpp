// A season of the slowest shipped wall (16, timber frame with wood fibre: thin skim coat,
// many refined nodes) with the original and the refined node model, each at its own
// automatic time step, and the periodic characteristics of the whole shipped archive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../tests/parete_prova.h"
#include "report/esecuzione.h"
#include "engine/caratteristiche.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"

using namespace quintaro;

namespace {

const Dati& archivio() {
  static const auto d = test::dati_spediti();
  return *d;
}

}  // namespace

// Arg: modello_nodi. Province 38 (zone E), season totals only.
static void BM_StagioneParete16(benchmark::State& state) {
  const Dati& d = archivio();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  c.modello_nodi = static_cast<std::uint16_t>(state.range(0));
  c.parete_corr = 16;
  std::string e;
  const Calcolo* prova = prova_parete(c, 16, e);
  if (!prova) {
    state.SkipWithError(e.c_str());
    return;
  }
  c.dt = std::min(240.0, prova->dt_massimo_stabile);
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  for (auto _ : state) {
    c.ta = c.t_riposo;
    if (!calcola(c, s, e)) state.SkipWithError(e.c_str());
  }
  state.counters["nodi"] = c.n_nodi;
  state.counters["dt_s"] = c.dt;
  state.counters["s_nodo_passo"] = benchmark::Counter(
      static_cast<double>(c.cicli_stagione) * c.n_nodi,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StagioneParete16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_CaratteristicheArchivio(benchmark::State& state) {
  const Dati& d = archivio();
  for (auto _ : state)
    for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
      CaratteristichePeriodiche k;
      std::string e;
      benchmark::DoNotOptimize(caratteristiche_periodiche(d.pareti[w], d, k, e));
    }
}
BENCHMARK(BM_CaratteristicheArchivio)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
