// The explicit node update alone, a whole season, the eleven examples and a sweep.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/dati_prova.h"
#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/nodi.h"
#include "engine/parete.h"
#include "engine/stagione.h"
#include "engine/stato.h"

using namespace quintaro;

namespace {

constexpr std::int32_t passi_zona_e = 60480;

// Wall 4 of the test set: brick 120 mm + brick 80 mm, 9 nodes after the merge.
std::unique_ptr<Dati> dati_9_nodi() {
  auto d = test::dati_prova();
  d->n_pareti = 4;
  Tparete& p = d->pareti[4];
  p.nome = "DUE MATTONI";
  p.materiale[1] = p.materiale[2] = "MATTONE PIENO";
  p.lambda_cond[1] = p.lambda_cond[2] = 0.72;
  p.spessore[1] = 120;
  p.spessore[2] = 80;
  p.codice[1] = p.codice[2] = 2;
  return d;
}

// Seconds per node-step (printed with its SI prefix, e.g. 2.8n).
void per_nodo_passo(benchmark::State& state, int nodi) {
  state.counters["s_nodo_passo"] = benchmark::Counter(
      static_cast<double>(passi_zona_e) * nodi,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// (a) The node update loop alone: ns per node-step.
static void BM_AggiornaNodi(benchmark::State& state) {
  auto d = dati_9_nodi();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  std::string e;
  if (!prepara_parete(c, 4, e)) state.SkipWithError(e.c_str());
  c.te = 0;
  c.ta = 20;
  for (auto _ : state) {
    for (int i = 1; i <= c.n_nodi; ++i) c.t_nodo[i] = 20;
    for (std::int32_t s = 1; s <= passi_zona_e; ++s) {
      aggiorna_nodi(c, s);
      for (int i = 1; i <= c.n_nodi; ++i) c.t_nodo[i] = c.t_nodo_nuova[i];
    }
    benchmark::DoNotOptimize(c.t_nodo.data());
  }
  per_nodo_passo(state, c.n_nodi);
}
BENCHMARK(BM_AggiornaNodi)->Unit(benchmark::kMillisecond);

namespace {

void stagione_9_nodi(benchmark::State& state, Uscita uscita) {
  auto d = dati_9_nodi();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.parete_corr = 4;
  SceltaCalcolo s;
  s.uscita = uscita;
  std::string e;
  for (auto _ : state)
    if (!calcola(c, s, e)) state.SkipWithError(e.c_str());
  per_nodo_passo(state, 9);
}

}  // namespace

// (b) A whole zone-E season of the 9-node wall at dt 240 with hourly output.
static void BM_StagioneZonaE(benchmark::State& state) { stagione_9_nodi(state, Uscita::orario); }
BENCHMARK(BM_StagioneZonaE)->Unit(benchmark::kMillisecond);

// (b') The same season with "solo bilanci globali", against the node kernel of the same
// wall for the same steps (next): the rest of the step is what the season adds to it.
static void BM_StagioneGlobali(benchmark::State& state) {
  stagione_9_nodi(state, Uscita::bilanci_globali);
}
BENCHMARK(BM_StagioneGlobali)->Unit(benchmark::kMillisecond);

// The node kernel of that wall alone, stepped as the season steps it.
static void BM_NucleoParete9(benchmark::State& state) {
  auto d = dati_9_nodi();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  std::string e;
  if (!prepara_parete(c, 4, e)) state.SkipWithError(e.c_str());
  std::array<double, max_nodi + 1> a_sx{}, a_dx{};
  for (int i = 1; i <= c.n_nodi; ++i) {
    a_sx[i] = c.csx[i] * c.dt;
    a_dx[i] = c.cdx[i] * c.dt;
  }
  FlussiNodi f;
  for (auto _ : state) {
    for (int i = 1; i <= c.n_nodi; ++i) c.t_nodo[i] = 20;
    double* vecchie = c.t_nodo.data();
    double* nuove = c.t_nodo_nuova.data();
    for (std::int32_t s = 1; s <= passi_zona_e; ++s) {
      f = passo_nodi(vecchie, nuove, c.n_nodi, 0, 20, a_sx.data(), a_dx.data(), c.mcs.data());
      std::swap(vecchie, nuove);
    }
    benchmark::DoNotOptimize(f);
    benchmark::ClobberMemory();
  }
  per_nodo_passo(state, c.n_nodi);
}
BENCHMARK(BM_NucleoParete9)->Unit(benchmark::kMillisecond);

namespace {
const std::string cartella = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";
const Dati& dati_spediti() {
  static std::unique_ptr<Dati> d = [] {
    auto p = std::make_unique<Dati>();
    MessaggiRaccolti m;
    carica_dati(*p, cartella, m);
    return p;
  }();
  return *d;
}
}  // namespace

// (c) All eleven examples on the shipped data folder, into one report.
static void BM_TuttiGliEsempi(benchmark::State& state) {
  const Dati& d = dati_spediti();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  std::string e;
  for (auto _ : state)
    if (!esegui_esempi(c, 12, e)) state.SkipWithError(e.c_str());
}
BENCHMARK(BM_TuttiGliEsempi)->Unit(benchmark::kMillisecond);

// (d) A sweep of 100 runs (10 walls x 10 provinces, "solo bilanci globali") on N threads.
static void BM_Serie100(benchmark::State& state) {
  const Dati& d = dati_spediti();
  const unsigned n_thread = static_cast<unsigned>(state.range(0));
  std::atomic<int> riusciti{0};
  for (auto _ : state) {
    std::atomic<int> prossimo{0};
    std::vector<std::thread> gruppo;
    for (unsigned t = 0; t < n_thread; ++t)
      gruppo.emplace_back([&] {
        MessaggiRaccolti m;
        auto c = std::make_unique<Calcolo>(d, m);
        for (int k; (k = prossimo.fetch_add(1)) < 100;) {
          imposta_avvio(*c);
          c->parete_corr = static_cast<std::uint16_t>(k % 10 + 1);
          c->provincia_corr = static_cast<std::uint16_t>(k / 10 * 11 + 1);
          c->dt = 100;
          SceltaCalcolo s;
          s.uscita = Uscita::bilanci_globali;
          std::string e;
          if (calcola(*c, s, e)) ++riusciti;
        }
      });
    for (auto& t : gruppo) t.join();
  }
  state.counters["riusciti"] = static_cast<double>(riusciti.load()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Serie100)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
