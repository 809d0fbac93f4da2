// A whole heat pump sizing study on the shipped data: for a wall stable at 240 s and for
// the slowest shipped wall at its own largest stable dt (province 38, every processor); and
// the wall stable at 240 s at the three supply temperatures (target 2 s).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "studi/dimensionamento.h"

using namespace quintaro;

namespace {

const Dati& dati_spediti() {
  static std::unique_ptr<Dati> d = [] {
    auto p = std::make_unique<Dati>();
    MessaggiRaccolti m;
    carica_dati(*p, std::string(QUINTARO_SORGENTI) + "/archivi_pareti/", m);
    return p;
  }();
  return *d;
}

// The shipped wall to study: the first stable at 240 s, or the one whose season costs most
// at its largest stable dt (steps times nodes); its dt goes into `dt`.
std::uint16_t parete_da_studiare(bool la_piu_lenta, double& dt) {
  const Dati& d = dati_spediti();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  std::uint16_t scelta = 0;
  double costo_max = -1;
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
    std::string e;
    const Calcolo* p = prova_parete(c, w, e);
    if (!p || p->dt_massimo_stabile <= 0) continue;
    const double stabile = std::min(240.0, p->dt_massimo_stabile);
    if (!la_piu_lenta) {
      if (stabile == 240) {
        dt = 240;
        return w;
      }
      continue;
    }
    const double costo = 3600 / stabile * (p->n_nodi + 4);
    if (costo > costo_max) {
      costo_max = costo;
      scelta = w;
      dt = stabile;
    }
  }
  return scelta;
}

void studio(benchmark::State& state, bool la_piu_lenta, bool tre_mandate = false) {
  const Dati& d = dati_spediti();
  double dt = 240;
  const std::uint16_t w = parete_da_studiare(la_piu_lenta, dt);
  if (w == 0) {
    state.SkipWithError("nessuna parete adatta");
    return;
  }
  MessaggiRaccolti m;
  Calcolo base(d, m);
  base.parete_corr = w;
  base.dt = dt;
  std::size_t taglie = 0;
  for (auto _ : state) {
    if (tre_mandate) {
      const DimensionamentoMandate m = dimensiona_mandate(d, base, {35, 45, 55}, {});
      if (!m.ok) {
        state.SkipWithError(m.errore.c_str());
        return;
      }
      taglie = 0;
      for (const Dimensionamento& s : m.studi) taglie += s.taglie.size();
      continue;
    }
    const Dimensionamento s = dimensiona(d, base, 0);
    if (!s.ok) {
      state.SkipWithError(s.errore.c_str());
      return;
    }
    taglie = s.taglie.size();
  }
  state.SetLabel("parete " + std::to_string(w) + ", dt " + std::to_string(static_cast<int>(dt)) +
                 " s, " + std::to_string(taglie) + " stagioni");
}

}  // namespace

static void BM_DimensionamentoParete240(benchmark::State& state) { studio(state, false); }
BENCHMARK(BM_DimensionamentoParete240)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

static void BM_DimensionamentoPareteLenta(benchmark::State& state) { studio(state, true); }
BENCHMARK(BM_DimensionamentoPareteLenta)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

static void BM_DimensionamentoTreMandate240(benchmark::State& state) { studio(state, false, true); }
BENCHMARK(BM_DimensionamentoTreMandate240)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

BENCHMARK_MAIN();
