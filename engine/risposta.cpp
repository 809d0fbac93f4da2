#include "engine/risposta.h"

#include <cmath>
#include <vector>

#include "engine/stagione.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

// Flux at the room face over the last period, as the ratio of its fundamental to the
// driving temperature's; the outdoor or the room air swings by sin(omega t).
std::complex<double> risposta(Calcolo& c, double periodo, int periodi, bool esterna) {
  const double omega = 2 * M_PI / periodo;
  const auto passi = static_cast<std::int64_t>(std::llround(periodo / c.dt));
  for (int i = 1; i <= c.n_nodi; ++i) c.t_nodo[i] = 0;
  std::complex<double> flusso = 0, temperatura = 0;
  const bool salva_nodi = c.out_nodi;
  c.out_nodi = false;
  for (std::int64_t k = 0; k < passi * periodi; ++k) {
    const double t = static_cast<double>(k % passi) * c.dt;
    const double s = std::sin(omega * t);
    c.te = esterna ? s : 0;
    c.ta = esterna ? 0 : s;
    aggiorna_nodi(c, static_cast<std::int32_t>(k + 1));
    for (int i = 1; i <= c.n_nodi; ++i) c.t_nodo[i] = c.t_nodo_nuova[i];
    if (k >= passi * (periodi - 1)) {
      const std::complex<double> e = std::polar(1.0, -omega * t);
      flusso += (esterna ? c.q_usc_m2 : -c.q_usc_m2) / c.dt * e;
      temperatura += s * e;
    }
  }
  c.out_nodi = salva_nodi;
  return flusso / temperatura;
}

}  // namespace

std::complex<double> yie_rete(const Calcolo& c, double periodo) {
  using Complesso = std::complex<double>;
  const int n = c.n_nodi;
  if (n < 1) return 0;
  const double omega = 2 * M_PI / periodo;
  // i omega mcs T_k = csx (T_k-1 - T_k) - cdx (T_k - T_k+1), T_0 the outdoor air (1), T_n+1
  // the room air (0): a tridiagonal system, solved forward and back.
  std::vector<Complesso> diag(n + 1), rhs(n + 1);
  for (int k = 1; k <= n; ++k) {
    diag[k] = Complesso(c.csx[k] + c.cdx[k], omega * c.mcs[k]);
    rhs[k] = k == 1 ? Complesso(c.csx[1]) : Complesso(0);
    if (k > 1) {
      const Complesso f = -c.csx[k] / diag[k - 1];
      diag[k] -= f * -c.cdx[k - 1];
      rhs[k] -= f * rhs[k - 1];
    }
  }
  // Only the last node's temperature is needed: the flux leaves through cdx[n].
  return c.cdx[n] * (rhs[n] / diag[n]);
}

RispostaNodi risposta_periodica(Calcolo& c, double periodo, int periodi) {
  return {risposta(c, periodo, periodi, true), risposta(c, periodo, periodi, false)};
}

}  // namespace quintaro
