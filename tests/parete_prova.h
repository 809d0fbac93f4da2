// Data sets for wall tests: one wall of given layers, and the shipped data folder.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/messaggi.h"
#include "data/dati.h"

namespace quintaro::test {

struct StratoProva {
  const char* nome;
  double lambda, cp, rho, spessore;
};

// One wall made of the given layers (material k = layer k) and a flat heat pump of 10 kW,
// COP 3.
inline std::unique_ptr<Dati> parete_di_strati(const std::vector<StratoProva>& strati) {
  auto d = std::make_unique<Dati>();
  d->n_materiali = static_cast<std::uint16_t>(strati.size());
  d->n_pareti = 1;
  d->pareti[1].nome = "PROVA";
  for (std::size_t k = 0; k < strati.size(); ++k) {
    const auto j = k + 1;
    Tmateriale& m = d->materiali[j];
    m.nome = strati[k].nome;
    m.lambda = strati[k].lambda;
    m.calore_spec = strati[k].cp;
    m.massa_vol = strati[k].rho;
    d->pareti[1].materiale[j] = strati[k].nome;
    d->pareti[1].lambda_cond[j] = strati[k].lambda;
    d->pareti[1].spessore[j] = strati[k].spessore;
    d->pareti[1].codice[j] = static_cast<std::int32_t>(j);
  }
  for (int r = 1; r <= 6; ++r)
    for (int col = 1; col <= 3; ++col) {
      d->pdc.tab_potenza[r][col] = 10;
      d->pdc.tab_cop[r][col] = 3;
    }
  d->pdc.caricata = true;
  return d;
}

#ifdef QUINTARO_SORGENTI
// The data folder shipped with the program, as the source tree holds it.
inline std::unique_ptr<Dati> dati_spediti() {
  auto d = std::make_unique<Dati>();
  MessaggiRaccolti m;
  carica_dati(*d, std::string(QUINTARO_SORGENTI) + "/archivi_pareti/", m);
  return d;
}
#endif

}  // namespace quintaro::test
