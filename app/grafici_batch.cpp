#include "app/grafici_batch.h"

#include "engine/stato.h"

namespace quintaro {

GraficiBatch::GraficiBatch(std::string cartella, int larghezza, int altezza)
    : cartella_(std::move(cartella)), larghezza_(larghezza), altezza_(altezza) {}

std::function<void(const Calcolo&, int)> GraficiBatch::funzione() {
  return [this](const Calcolo& c, int quale) { scrivi(c, quale); };
}

void GraficiBatch::scrivi(const Calcolo&, int) {
  if (cartella_.empty()) return;
  if (errori_.empty()) errori_.push_back("grafici non ancora disponibili in questa versione");
}

}  // namespace quintaro
