// A zone of 8 opaque elements, 4 windows and 4 thermal bridges on the shipped data: its
// season against one wall's, its sizing study and its map of Italy.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/parete_prova.h"
#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "data/mappa_italia.h"
#include "studi/calcolo_mappa.h"
#include "studi/dimensionamento.h"
#include "zona/zona.h"

using namespace quintaro;

namespace {

const Dati& dati() {
  static const std::unique_ptr<Dati> d = test::dati_spediti();
  return *d;
}

std::shared_ptr<const Zona> zona_16() {
  const Dati& d = dati();
  auto z = std::make_shared<Zona>();
  z->nome = "banco";
  z->volume = 300;
  z->superficie_pavimento = 110;
  const auto aggiungi = [&](std::uint16_t w, double q, Confine k = Confine::esterno, double b = 1) {
    ElementoZona e;
    std::string errore;
    if (!elemento_da_archivio(d, w, e, errore)) return;
    e.quantita = q;
    e.confine = k;
    e.b = b;
    z->elementi.push_back(e);
  };
  // Eight opaque elements: six walls, a ceiling under the attic, a floor on the ground.
  for (std::uint16_t w : {1, 2, 3, 4, 7, 8}) aggiungi(w, 15);
  aggiungi(22, 110, Confine::non_riscaldato, 0.8);
  aggiungi(23, 110, Confine::terreno);
  for (std::uint16_t w : {25, 26, 27, 27}) aggiungi(w, 3);
  for (std::uint16_t w : {28, 28, 29, 29}) aggiungi(w, 12);
  return z;
}

void stagione(benchmark::State& state, bool zona) {
  MessaggiRaccolti m;
  Calcolo c(dati(), m);
  c.provincia_corr = 38;
  c.parete_corr = 1;
  if (zona) c.zona = zona_16();
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  for (auto _ : state)
    if (!calcola(c, s, e)) state.SkipWithError(e.c_str());
  if (zona && c.zona) state.counters["elementi"] = static_cast<double>(c.zona->elementi.size());
}

}  // namespace

// One wall of the shipped archive, a season in Frosinone (zone E).
static void BM_StagioneUnaParete(benchmark::State& state) { stagione(state, false); }
BENCHMARK(BM_StagioneUnaParete)->Unit(benchmark::kMillisecond);

// The zone of 16 elements, the same season: the target is at most 8 times the wall's.
static void BM_StagioneZona16(benchmark::State& state) { stagione(state, true); }
BENCHMARK(BM_StagioneZona16)->Unit(benchmark::kMillisecond);

// The sizing study of the zone (about 20 seasons on every processor): target 3 s.
static void BM_DimensionamentoZona16(benchmark::State& state) {
  MessaggiRaccolti m;
  Calcolo c(dati(), m);
  c.provincia_corr = 38;
  c.zona = zona_16();
  for (auto _ : state) {
    const Dimensionamento s = dimensiona(dati(), c, 0);
    if (!s.ok) state.SkipWithError(s.errore.c_str());
    state.counters["stagioni"] = static_cast<double>(s.taglie.size());
  }
}
BENCHMARK(BM_DimensionamentoZona16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The zone's map of Italy: one season per province (110) on every processor, at the zone's
// largest stable dt: target 20 s. The wall's map beside it for scale.
static void mappa(benchmark::State& state, bool zona, GrandezzaMappa g) {
  MessaggiRaccolti m;
  Calcolo c(dati(), m);
  c.parete_corr = 1;
  if (zona) c.zona = zona_16();
  const DatiMappa dm;
  for (auto _ : state) {
    const StudioMappa s = calcola_mappa(dati(), dm, c, g);
    if (!s.ok) state.SkipWithError(s.errore.c_str());
    state.counters["stagioni"] = static_cast<double>(s.stagioni.size());
    if (!s.stagioni.empty()) state.counters["dt_Frosinone"] = s.stagioni[37].dt;
  }
}
static void BM_MappaUnaParete(benchmark::State& state) {
  mappa(state, false, GrandezzaMappa::energia_riscaldamento);
}
BENCHMARK(BM_MappaUnaParete)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
static void BM_MappaZona16(benchmark::State& state) {
  mappa(state, true, GrandezzaMappa::energia_riscaldamento);
}
BENCHMARK(BM_MappaZona16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// The size in every province: about 10 seasons a province.
static void BM_MappaTagliaZona16(benchmark::State& state) {
  mappa(state, true, GrandezzaMappa::taglia_pdc);
}
BENCHMARK(BM_MappaTagliaZona16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_MAIN();
