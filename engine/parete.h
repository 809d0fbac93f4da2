// Wall discretisation into nodes for the explicit scheme, and the set-up reports.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/archivio.h"

namespace quintaro {

struct Calcolo;
struct Dati;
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

// The archive's wall w with, layer by layer, the material of the materials archive (density
// and specific heat; the layer's own conductivity is the one used). A layer whose material
// the archive lacks gets a material with that defect. False when the archive has no wall w.
bool parete_archivio(const Dati& d, std::uint16_t w, PareteFissata& out);
// Wall w as a run of c computes it: the fixed copy when it stands for w, else the archive's
// (parete_archivio). What the document, the studies and the checks of a run describe.
bool parete_calcolata(const Calcolo& c, std::uint16_t w, PareteFissata& out);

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
// K of the layers read by leggi_strati with c's surface coefficients, W/m²K: the value
// stampa_strati sets, by the same sums in the same order.
double kappa_strati(const Calcolo& c);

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
// The room under its regulator, sampled at dt. Inside the band the PI regulator adds to the
// room's own conductance a proportional one, Kp = P_max / banda (the heat pump's largest
// output over its table, scaled to the room), and an integral one, Ki = Kp / (60 Ti). The
// explicit room step e' = e - dt/C ((G + Kp) e + Ki dt sum e) has the characteristic
// z^2 + (a + b - 2) z + 1 - a = 0 with a = dt (G + Kp) / C and b = dt^2 Ki / C: stable for
// 2a + b < 4. The rule keeps a within three quarters of the proportional limit a < 2
// (a <= 1.5) and the step within the PI loop's natural time sqrt(C / Ki) (b <= 1); past
// a = 2 the seasons of the shipped walls lose their critical hours.
struct RegolazioneAmbiente {
  double conduttanza = 0;         // G, W/°C (conduttanza_ambiente)
  double potenza_massima = 0;     // P_max, W
  double banda = 0;               // °C
  double guadagno_p = 0;          // Kp, W/°C
  double guadagno_i = 0;          // Ki, W/(°C·s)
};
// The gains of wall c's room (set up by prepara_parete: K, rapporto_pdc) with c's band,
// integral time and supply temperature.
RegolazioneAmbiente regolazione_ambiente(const Calcolo& c);
// The same for a room whose conductance and heat pump scale are given (a zone's).
RegolazioneAmbiente regolazione_ambiente(const Calcolo& c, double conduttanza, double rapporto_pdc);
// a and b above for time step dt; the regulated room converges when a is at most
// limite_regolazione and b at most 1.
constexpr double limite_regolazione = 1.5;
double rapporto_regolazione(const RegolazioneAmbiente& r, double capacita, double dt);
double rapporto_integrale(const RegolazioneAmbiente& r, double capacita, double dt);
// The smallest room capacity, J/°C, at which the regulated room converges with step dt.
double capacita_per_dt(const RegolazioneAmbiente& r, double dt);
// The largest time step dividing 3600 s at which the regulated room converges; 0 when none.
double dt_regolazione(const Calcolo& c);
// The one rule of every caller: the largest dt dividing 3600 at which the wall and the room
// are stable and the regulated room converges (min of dt_stabile and dt_regolazione); 0
// when none. prepara_parete stores it in dt_massimo_stabile.
double dt_ammissibile(const Calcolo& c);
// Ventilation conductance of the room, W/°C.
double conduttanza_ventilazione(const Calcolo& c);
// Everything the room air exchanges with in one step, W/°C: the wall's room side (the last
// node's conductance, film and any room-side insulation, times the area) and ventilation.
double conduttanza_ambiente(const Calcolo& c);
// Why no time step makes wall w (already set up in c) and its room stable, as a whole
// sentence: the node, the room or the regulated room that needs less than one second, with
// its capacity and conductance.
std::string motivo_nessun_dt(const Calcolo& c, std::uint16_t w);

}  // namespace quintaro
