// The node kernel of the season against a minimal loop of the same formula, for walls of
// 5, 9, 20 and 50 nodes: the ratio of their times per node-step is the kernel's overhead.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/nodi.h"
#include "engine/stato.h"

using namespace quintaro;

namespace {

constexpr std::int32_t passi = 60480;  // a zone-E season at dt 240
constexpr double dt = 240;

// A stable wall of n nodes: coefficients that vary from node to node, products with dt
// taken once as the season takes them.
struct Parete {
  explicit Parete(int n) : n(n) {
    for (int i = 1; i <= n; ++i) {
      const double csx = 90 + 3 * i, cdx = 95 + 2 * i;
      a_sx[i] = csx * dt;
      a_dx[i] = cdx * dt;
      mcs[i] = 80000 + 1500 * i;
    }
  }
  int n;
  std::array<double, max_nodi + 2> a_sx{}, a_dx{}, mcs{};
};

double temperatura_esterna(std::int32_t s) { return -5 + (s % 15) * 0.5; }

// The minimal loop: the outdoor and room temperatures stand in the array's ends, so every
// node reads its neighbours the same way; the energy stored is summed node by node.
struct Minimo {
  explicit Minimo(const Parete& p) : p(p) {
    a.fill(20);
    b.fill(20);
  }
  void passo(double te, double ta) {
    double* t = vecchie;
    double* tn = nuove;
    const int n = p.n;
    t[0] = te;
    t[n + 1] = ta;
    double acc = 0;
    for (int i = 1; i <= n; ++i) {
      const double T = t[i];
      const double q_in = p.a_sx[i] * (t[i - 1] - T);
      const double q_out = p.a_dx[i] * (T - t[i + 1]);
      const double dq = q_in - q_out;
      tn[i] = T + dq / p.mcs[i];
      acc += dq;
    }
    ent = p.a_sx[1] * (te - t[1]);
    usc = p.a_dx[n] * (t[n] - ta);
    this->acc = acc;
    std::swap(vecchie, nuove);
  }
  const Parete& p;
  std::array<double, max_nodi + 2> a{}, b{};
  double* vecchie = a.data();
  double* nuove = b.data();
  double ent = 0, usc = 0, acc = 0;
};

// The season's kernel, stepped as the season steps it.
struct Nucleo {
  explicit Nucleo(const Parete& p) : p(p) {
    a.fill(20);
    b.fill(20);
  }
  void passo(double te, double ta) {
    f = passo_nodi(vecchie, nuove, p.n, te, ta, p.a_sx.data(), p.a_dx.data(), p.mcs.data());
    std::swap(vecchie, nuove);
  }
  const Parete& p;
  std::array<double, max_nodi + 2> a{}, b{};
  double* vecchie = a.data();
  double* nuove = b.data();
  FlussiNodi f;
};

template <class K>
void stagione(benchmark::State& state) {
  const Parete p(static_cast<int>(state.range(0)));
  K k(p);
  for (auto _ : state) {
    for (std::int32_t s = 1; s <= passi; ++s) k.passo(temperatura_esterna(s), 20);
    benchmark::DoNotOptimize(k.vecchie);
    benchmark::ClobberMemory();
  }
  state.counters["s_nodo_passo"] =
      benchmark::Counter(static_cast<double>(passi) * p.n,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both loops give the same temperatures to the bit; a benchmark of a wrong loop is no use.
bool stessi_bit(int n) {
  const Parete p(n);
  Minimo m(p);
  Nucleo k(p);
  for (std::int32_t s = 1; s <= 2000; ++s) {
    m.passo(temperatura_esterna(s), 20);
    k.passo(temperatura_esterna(s), 20);
    if (std::memcmp(&m.acc, &k.f.acc, sizeof(double)) != 0 ||
        std::memcmp(&m.ent, &k.f.ent, sizeof(double)) != 0 ||
        std::memcmp(&m.usc, &k.f.usc, sizeof(double)) != 0)
      return false;
  }
  return std::memcmp(m.vecchie + 1, k.vecchie + 1, sizeof(double) * static_cast<std::size_t>(n)) == 0;
}

}  // namespace

static void BM_NucleoMinimo(benchmark::State& state) { stagione<Minimo>(state); }
static void BM_NucleoNodi(benchmark::State& state) {
  if (!stessi_bit(static_cast<int>(state.range(0))))
    state.SkipWithError("il nucleo non da' gli stessi bit del ciclo minimo");
  stagione<Nucleo>(state);
}
// In pairs, so that a change of the machine's load falls on both of a pair.
BENCHMARK(BM_NucleoMinimo)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NucleoNodi)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NucleoMinimo)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NucleoNodi)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NucleoMinimo)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NucleoNodi)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NucleoMinimo)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NucleoNodi)->Arg(50)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
