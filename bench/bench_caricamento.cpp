// Start-up loading of the data folder against reading the same bytes into memory.
#include <benchmark/benchmark.h>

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

BENCHMARK_MAIN();
