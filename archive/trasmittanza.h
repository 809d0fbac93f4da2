// Transmittance K of an archived wall, as the wall editor computes it.
#pragma once
#include <cstdint>

namespace quintaro {

struct Tparete;

// Resistance of one layer, m2.C/W: thickness / conductivity; 1 / conductance when the
// thickness is 0 (an air gap); the typed resistance when both are 0; 0 for a thickness
// with no conductivity.
double resistenza_strato(double lambda_cond, double spessore_mm, double resistenza_digitata);
// Surface resistance added for an opaque wall (tipo_parete 1) by position 1..3:
// 0.193 vertical, 0.10 horizontal downward, 0.11 upward; 0 otherwise.
double resistenza_liminare(std::uint16_t posizione, std::uint16_t tipo_parete);
// Computes each layer's resistance (up to the first empty layer text) into `resistenza`
// and stores K = 1 / (sum + surface resistance) in `trasmittanza`, 0 when the layers add
// no resistance. Returns K.
double calcola_trasmittanza(Tparete& p);

}  // namespace quintaro
