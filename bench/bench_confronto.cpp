// The comparison of six shipped walls stable at 240 s (1-4 and 7-8: brick, cavity, hollow
// block, coat, concrete with lining) on province 38 (zone E), two workers like the machine's
// two cores; target: at most 0.5 s. Also the section drawing of the same walls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/parete_prova.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/tela.h"
#include "studi/confronto.h"
#include "graphs/disegno_sezione.h"

using namespace quintaro;

namespace {

const Dati& archivio() {
  static const auto d = test::dati_spediti();
  return *d;
}

const std::vector<std::uint16_t> sei_pareti = {1, 2, 3, 4, 7, 8};

}  // namespace

// Arg: workers.
static void BM_ConfrontoSeiPareti(benchmark::State& state) {
  const Dati& d = archivio();
  MessaggiRaccolti m;
  Calcolo base(d, m);
  imposta_avvio(base);
  Avanzamento a;
  a.thread = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    Confronto c;
    std::string e;
    if (!confronta_pareti(d, base, sei_pareti, 38, a, c, e)) {
      state.SkipWithError(e.c_str());
      return;
    }
    for (const auto& col : c.colonne)
      if (!col.stagione.ok || col.stagione.dt != 240) {
        state.SkipWithError("una parete non è stata calcolata a 240 s");
        return;
      }
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ConfrontoSeiPareti)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_DisegnoSezioni(benchmark::State& state) {
  const Dati& d = archivio();
  std::vector<Sezione> sezioni;
  for (auto w : sei_pareti) {
    Sezione s;
    std::string e;
    if (!sezione_archivio(d, w, 38, 7, 20, s, e)) {
      state.SkipWithError(e.c_str());
      return;
    }
    sezioni.push_back(s);
  }
  for (auto _ : state)
    for (const auto& s : sezioni) {
      TelaRegistro t;
      disegna_sezione(t, 1600, 900, s);
      benchmark::DoNotOptimize(t.chiamate.size());
    }
}
BENCHMARK(BM_DisegnoSezioni)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
