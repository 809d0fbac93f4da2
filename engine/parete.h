// Wall discretisation into nodes for the explicit scheme, and the set-up reports.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "archive/archivio.h"

namespace quintaro {

struct Calcolo;
struct Tstrato;

// A wall computed from its own copy instead of the archive (the wall a project was saved
// with): its layers as saved and, layer by layer, the material as it was used then (name,
// density, specific heat), so that later changes of either archive do not change it.
struct PareteFissata {
  std::uint16_t numero = 0;  // the wall number it stands for
  Tparete parete;
  std::array<Tmateriale, max_strati_parete + 1> materiali{};  // [1..8], by layer
};

// The wall the calculation uses for number w: the fixed copy when it stands for w, else the
// archive's wall; nullptr when neither exists.
const Tparete* parete_in_uso(const Calcolo& c, std::uint16_t w);

// Sets wall w up: layers, nodes, node and layer tables, K, design heat loss and heat pump
// ratio. Returns false with an Italian message in `errore` (and sets nothing up) for a wall
// that cannot be computed.
bool prepara_parete(Calcolo& c, std::uint16_t w, std::string& errore);
bool leggi_strati(Calcolo& c, std::uint16_t w, std::string& errore);
// The layers of wall p (named as wall w in messages), which need not be in the archive.
// With `propri` each layer's material is taken from it (by layer) and not from the archive.
bool leggi_strati_parete(Calcolo& c, const Tparete& p, std::uint16_t w, std::string& errore,
                         const std::array<Tmateriale, max_strati_parete + 1>* propri = nullptr);
// Nodes, conductances and capacities of the layers read by leggi_strati; no report lines.
void costruisci_nodi(Calcolo& c);
void stampa_nodi(Calcolo& c);
void stampa_strati(Calcolo& c);
double calcola_dispersione(const Calcolo& c);

// Layer kind and node count under c.modello_nodi. The refined rule (modello_nodi 1) makes
// every layer with rho*c > 0 massive and gives it nodi_strato_raffinato nodes.
std::uint8_t tipo_strato(const Calcolo& c, const Tstrato& s);
std::uint32_t nodi_di_strato(const Calcolo& c, const Tstrato& s);
// Equally spaced nodes, face to face, so that the spacing is at most a third of the layer's
// 24-hour penetration depth sqrt(lambda 86400 / (pi rho c)); at least 3.
std::uint32_t nodi_strato_raffinato(const Tstrato& s);

// The largest time step dividing 3600 s for which every node satisfies
// (csx + cdx) * dt / mcs <= 1, and the room air node likewise
// conduttanza_ambiente * dt / capacita_ambiente <= 1; 0 when none does.
double dt_stabile(const Calcolo& c);
// Ventilation conductance of the room, W/°C.
double conduttanza_ventilazione(const Calcolo& c);
// Everything the room air exchanges with in one step, W/°C: the wall's room side (the last
// node's conductance, film and any room-side insulation, times the area) and ventilation.
double conduttanza_ambiente(const Calcolo& c);
// Why no time step makes wall w (already set up in c) and its room stable, as a whole
// sentence: the node or the room that needs less than one second, with its capacity and
// conductance.
std::string motivo_nessun_dt(const Calcolo& c, std::uint16_t w);

}  // namespace quintaro
