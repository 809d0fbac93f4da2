// The calculation document of one run: wall 1 in Frosinone, hourly output, its three charts,
// built from the run's record and written as PDF and as web page. Target: at most 1 s for the
// PDF (the season itself is not counted: the document is made after the run).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/parete_prova.h"
#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "relazione/html.h"
#include "relazione/qt/pdf.h"
#include "relazione/relazione.h"

using namespace quintaro;

namespace {

struct CorsaFatta {
  std::unique_ptr<Dati> d = test::dati_spediti();
  MessaggiRaccolti m;
  std::unique_ptr<Calcolo> c = std::make_unique<Calcolo>(*d, m);
  bool ok = false;
  CorsaFatta() {
    imposta_avvio(*c);
    c->parete_corr = 1;
    c->provincia_corr = 38;
    std::string errore;
    ok = calcola(*c, SceltaCalcolo{}, errore);
  }
};

CorsaFatta& corsa() {
  static CorsaFatta k;
  return k;
}

}  // namespace

static void BM_RelazionePdf(benchmark::State& state) {
  CorsaFatta& k = corsa();
  if (!k.ok) {
    state.SkipWithError("calcolo non eseguito");
    return;
  }
  for (auto _ : state) {
    const CorsaRelazione r = registra_corsa(*k.c);
    IngressoRelazione in;
    in.corsa = &r;
    const Documento doc = relazione(*k.d, in, SceltaSezioni{});
    std::string pdf, errore;
    if (!pdf_relazione(doc, pdf, errore)) {
      state.SkipWithError(errore.c_str());
      return;
    }
    benchmark::DoNotOptimize(pdf);
  }
}
BENCHMARK(BM_RelazionePdf)->Unit(benchmark::kMillisecond);

static void BM_RelazioneHtml(benchmark::State& state) {
  CorsaFatta& k = corsa();
  for (auto _ : state) {
    const CorsaRelazione r = registra_corsa(*k.c);
    IngressoRelazione in;
    in.corsa = &r;
    benchmark::DoNotOptimize(html_relazione(relazione(*k.d, in, SceltaSezioni{})));
  }
}
BENCHMARK(BM_RelazioneHtml)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
