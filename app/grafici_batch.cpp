/*
 * Writes the charts of a batch run to a folder instead of showing them. scrivi draws each chart
 * through scrivi_grafico and hands every PNG image to accoda, which starts one worker per hardware
 * thread on first use and queues the image. Workers encode and write the files while the run goes
 * on. attendi sets chiudi_, lets the workers empty the queue and joins them; the destructor calls
 * it. Errors from both sides go to errori_ under mutex_, each distinct text once.
 */
#include "app/grafici_batch.h"

#include <QGuiApplication>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"

namespace quintaro {

GraficiBatch::GraficiBatch(std::string cartella, int larghezza, int altezza)
    : cartella_(std::move(cartella)), larghezza_(larghezza), altezza_(altezza) {
  // Nothing to set up without a folder, or when an application already exists.
  if (cartella_.empty() || QCoreApplication::instance()) return;
#ifndef _WIN32
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Qt's offscreen platform wants a private runtime folder; give it one quietly.
    const std::string run = "/tmp/runtime-" + std::to_string(::getuid());
    ::mkdir(run.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 0);
  }
#endif
  // Static because QGuiApplication keeps references to argc and argv for its whole life; the
  // arguments select the offscreen platform.
  static int argc = 3;
  static char nome[] = "quintaro-batch", opzione[] = "-platform", piattaforma[] = "offscreen";
  static char* argv[] = {nome, opzione, piattaforma, nullptr};
  app_ = std::make_unique<QGuiApplication>(argc, argv);
}

GraficiBatch::~GraficiBatch() { attendi(); }

void GraficiBatch::accoda(QImage img, std::string percorso) {
  {
    std::lock_guard<std::mutex> l(mutex_);
    if (lavoratori_.empty()) {
      // hardware_concurrency may report 0, hence at least one worker.
      const unsigned n = std::max(1u, std::thread::hardware_concurrency());
      for (unsigned k = 0; k < n; ++k) lavoratori_.emplace_back([this] { lavora(); });
    }
    coda_.push_back({std::move(img), std::move(percorso)});
  }
  cv_.notify_one();
}

void GraficiBatch::lavora() {
  for (;;) {
    Png p;
    {
      std::unique_lock<std::mutex> l(mutex_);
      cv_.wait(l, [this] { return chiudi_ || !coda_.empty(); });
      // A worker returns only once the queue is empty, so after chiudi_ every queued image is
      // still written.
      if (coda_.empty()) return;
      p = std::move(coda_.front());
      coda_.pop_front();
    }
    std::string errore;
    const bool ok = scrivi_png(p.img, p.percorso, errore);
    p.img = QImage();
    if (!ok) {
      std::lock_guard<std::mutex> l(mutex_);
      aggiungi_errore(std::move(errore));
    }
  }
}

void GraficiBatch::attendi() {
  {
    std::lock_guard<std::mutex> l(mutex_);
    chiudi_ = true;
  }
  cv_.notify_all();
  for (auto& t : lavoratori_) t.join();
  lavoratori_.clear();
  // Reset so that a later accoda starts a new set of workers.
  chiudi_ = false;
}

std::function<void(const Calcolo&, int)> GraficiBatch::funzione() {
  return [this](const Calcolo& c, int quale) { scrivi(c, quale); };
}

void GraficiBatch::scrivi(const Calcolo& c, int quale) {
  if (cartella_.empty()) return;
  const EsitoGrafici e =
      scrivi_grafico(c, quale, cartella_, "", larghezza_, altezza_, formato_svg | formato_png,
                     [this](QImage img, std::string percorso) {
                       accoda(std::move(img), std::move(percorso));
                     });
  scritti_.insert(scritti_.end(), e.file.begin(), e.file.end());
  if (!e.ok) {
    std::lock_guard<std::mutex> l(mutex_);
    aggiungi_errore(e.errore);
  }
}

void GraficiBatch::aggiungi_errore(std::string errore) {
  // Every chart of a run meets the same folder: its fault is told once, not per chart.
  if (std::find(errori_.begin(), errori_.end(), errore) == errori_.end())
    errori_.push_back(std::move(errore));
}

}  // namespace quintaro
