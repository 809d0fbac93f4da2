// Start-up loading of the data folder against reading the same bytes into memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/messaggi.h"
#include "data/dati.h"

using namespace quintaro;

namespace {
const std::string cartella = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";
const char* file_dati[] = {"materiali.csv", "pareti_nuove.csv", "ilmiocompressore.csv",
                           "totalew.txt", "province.csv"};
}  // namespace

static void BM_LetturaByte(benchmark::State& state) {
  std::size_t byte = 0;
  for (auto _ : state) {
    byte = 0;
    for (const char* f : file_dati) {
      std::ifstream in(cartella + f, std::ios::binary | std::ios::ate);
      std::string s(static_cast<std::size_t>(in.tellg()), '\0');
      in.seekg(0);
      in.read(s.data(), static_cast<std::streamsize>(s.size()));
      byte += s.size();
      benchmark::DoNotOptimize(s.data());
    }
  }
  state.counters["byte"] = static_cast<double>(byte);
}
BENCHMARK(BM_LetturaByte)->Unit(benchmark::kMillisecond);

static void BM_CaricaDati(benchmark::State& state) {
  auto d = std::make_unique<Dati>();
  for (auto _ : state) {
    MessaggiRaccolti m;
    carica_dati(*d, cartella, m);
    benchmark::DoNotOptimize(d->clima_province.data());
    if (!m.testi.empty()) state.SkipWithError(m.testi[0].c_str());
  }
}
BENCHMARK(BM_CaricaDati)->Unit(benchmark::kMillisecond);

// A climate file that is one line of N MB without a break: the time must grow with N,
// not with its square (the line is reported at once and skipped unread).
static void BM_RigaClimaLunghissima(benchmark::State& state) {
  const std::string dir = "/tmp/quintaro_bench_riga_" + std::to_string(state.range(0));
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir + "/totalew.txt", std::ios::binary);
    const std::string mb(1 << 20, '7');
    for (int k = 0; k < state.range(0); ++k) f << mb;
  }
  auto d = std::make_unique<Dati>();
  d->cartella_dati = dir + "/";
  for (auto _ : state) {
    MessaggiRaccolti m;
    leggi_temperature(*d, "totalew.txt", m);
    if (m.testi.empty()) state.SkipWithError("riga lunga non segnalata");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * (std::int64_t{1} << 20));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RigaClimaLunghissima)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
