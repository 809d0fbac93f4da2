// The node model's own periodic response: what the explicit scheme gives for a wall driven
// by a sinusoidal temperature, to set beside the transfer-matrix figures.
#pragma once
#include <complex>

namespace quintaro {

struct Calcolo;

// Heat flux per kelvin of swing, W/(m2K), as complex amplitudes against the driving
// temperature: `yie` into the room with the outdoor air swinging and the room air still,
// `yii` from the room into the wall with the room air swinging and the outdoor air still.
struct RispostaNodi {
  std::complex<double> yie, yii;
};

// Runs the wall set up in c (prepara_parete) at c.dt for `periodi` periods of `periodo`
// seconds from a uniform state, and measures the fundamental of the flux over the last
// period. c is used as scratch (node temperatures, te, ta, accumulators): give it a state
// that runs nothing else. periodo must be a whole number of steps.
RispostaNodi risposta_periodica(Calcolo& c, double periodo = 86400, int periodi = 20);

// The exact periodic solution of the node network set up in c, with no time step: every
// node a capacity mcs, csx and cdx its conductances towards the outdoor and the room side.
// Flux into the room per kelvin of outdoor swing, room air still, W/(m2K).
std::complex<double> yie_rete(const Calcolo& c, double periodo = 86400);

}  // namespace quintaro
