#include "app/grafici_batch.h"

#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"

namespace quintaro {

GraficiBatch::GraficiBatch(std::string cartella, int larghezza, int altezza)
    : cartella_(std::move(cartella)), larghezza_(larghezza), altezza_(altezza) {}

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
