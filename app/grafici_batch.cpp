#include "app/grafici_batch.h"

#include <QGuiApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"

namespace quintaro {

GraficiBatch::GraficiBatch(std::string cartella, int larghezza, int altezza)
    : cartella_(std::move(cartella)), larghezza_(larghezza), altezza_(altezza) {
  if (cartella_.empty() || QCoreApplication::instance()) return;
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Qt's offscreen platform wants a private runtime folder; give it one quietly.
    const std::string run = "/tmp/runtime-" + std::to_string(::getuid());
    ::mkdir(run.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 0);
  }
  static int argc = 3;
  static char nome[] = "quintaro-batch", opzione[] = "-platform", piattaforma[] = "offscreen";
  static char* argv[] = {nome, opzione, piattaforma, nullptr};
  app_ = std::make_unique<QGuiApplication>(argc, argv);
}

GraficiBatch::~GraficiBatch() = default;

std::function<void(const Calcolo&, int)> GraficiBatch::funzione() {
  return [this](const Calcolo& c, int quale) { scrivi(c, quale); };
}

void GraficiBatch::scrivi(const Calcolo& c, int quale) {
  if (cartella_.empty()) return;
  const EsitoGrafici e = scrivi_grafico(c, quale, cartella_, "", larghezza_, altezza_);
  scritti_.insert(scritti_.end(), e.file.begin(), e.file.end());
  if (!e.ok) errori_.push_back(e.errore);
}

}  // namespace quintaro
