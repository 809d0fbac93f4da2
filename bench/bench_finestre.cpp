// The desktop program's two waits a user notices: start-up to the main window shown, and
// the report window filled with a full report (20 000 lines) from the command to the window
// shown. Runs on the offscreen platform unless another is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <memory>
#include <string>

#include "app/programma.h"
#include "engine/stato.h"
#include "report/stampa_unit.h"

using namespace quintaro;

namespace {

const std::string cartella = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";

struct DialoghiMuti : Dialoghi {
  std::optional<QString> file_da_salvare(QWidget*, const QString&, const QString&) override {
    return std::nullopt;
  }
  bool stampante(QWidget*, QPrinter&) override { return false; }
  bool pagina(QWidget*, QPrinter&) override { return false; }
  bool domanda(QWidget*, const std::string&) override { return false; }
  void apri_esterno(const QUrl&) override {}
};

}  // namespace

static void BM_AvvioFinestraPrincipale(benchmark::State& state) {
  MessaggiRaccolti m;
  DialoghiMuti d;
  for (auto _ : state) {
    Programma p(cartella, m, d);
    p.principale.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(p.principale.isVisible());
  }
}
BENCHMARK(BM_AvvioFinestraPrincipale)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_Tabulato20000Righe(benchmark::State& state) {
  MessaggiRaccolti m;
  DialoghiMuti d;
  auto dati = std::make_unique<Dati>();
  carica_dati(*dati, cartella, m);
  Calcolo c(*dati, m);
  TForm_stampa t(c, d, m);
  for (auto _ : state) {
    state.PauseTiming();
    t.hide();
    svuota(c.righe);
    // A report as a season writes it: titles, tables and long numeric lines.
    for (int i = 0; c.righe.n_righe < 19990; ++i) {
      if (i % 500 == 0) scrivi_riga(c.righe, "@dati orari");
      if (i % 500 == 1) scrivi_riga(c.righe, "&");
      scrivi_riga(c.righe, "22/12  " + std::to_string(i % 24) +
                               "  19.97   3.21  -512  -498  -310   812  2255     0     0   -51"
                               "    14  5631   41.3  38.2  12.7  2612");
      if (i % 500 == 499) scrivi_riga(c.righe, "#");
    }
    state.ResumeTiming();
    t.svuota();
    t.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(t.RichEdit1->document()->blockCount());
  }
}
BENCHMARK(BM_Tabulato20000Righe)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
