// Wall discretisation into nodes for the explicit scheme, and the set-up reports.
#pragma once
#include <cstdint>
#include <string>

namespace quintaro {

struct Calcolo;

// Sets wall w up: layers, nodes, node and layer tables, K, design heat loss and heat pump
// ratio. Returns false with an Italian message in `errore` (and sets nothing up) for a wall
// that cannot be computed.
bool prepara_parete(Calcolo& c, std::uint16_t w, std::string& errore);
bool leggi_strati(Calcolo& c, std::uint16_t w, std::string& errore);
void stampa_nodi(Calcolo& c);
void stampa_strati(Calcolo& c);
double calcola_dispersione(const Calcolo& c);

// The largest time step dividing 3600 s for which every node satisfies
// (csx + cdx) * dt / mcs <= 1; 0 when none does.
double dt_stabile(const Calcolo& c);

}  // namespace quintaro
