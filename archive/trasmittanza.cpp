/*
 * Computes K of an archived wall: each layer's resistance from conductivity, thickness or typed
 * value, summed with the opaque wall's surface resistance.
 */
#include "archive/trasmittanza.h"

#include "archive/archivio.h"

namespace quintaro {

double resistenza_strato(double a, double b, double r) {
  if (a != 0 && b == 0) return 1 / a;
  // For example, 0.72 and 120 mm give 0.12 / 0.72 ≈ 0.167.
  if (a != 0) return b * 0.001 / a;
  if (b == 0) return r;
  return 0;
}

double resistenza_liminare(std::uint16_t posizione, std::uint16_t tipo_parete) {
  if (tipo_parete != 1) return 0;
  switch (posizione) {
    case 1: return 0.193;
    case 2: return 0.10;
    case 3: return 0.11;
    default: return 0;
  }
}

double calcola_trasmittanza(Tparete& p) {
  double S = 0;
  // The loop stops at the first empty layer text, so layers after a gap count nothing.
  for (int j = 1; j <= max_strati_parete && !p.materiale[j].empty(); ++j) {
    p.resistenza[j] = resistenza_strato(p.lambda_cond[j], p.spessore[j], p.resistenza[j]);
    S += p.resistenza[j];
  }
  // With S at 0, K is 0 rather than coming from the surface resistance alone.
  p.trasmittanza = S != 0 ? 1 / (S + resistenza_liminare(p.posizione, p.tipo_parete)) : 0;
  return p.trasmittanza;
}

}  // namespace quintaro
