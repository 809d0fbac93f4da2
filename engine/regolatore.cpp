/*
 * Drives the room PI regulator each step and gives the heat pump's scaled output at the current
 * outdoor temperature. regolatore_pi recomputes the integral gain and calls passo_regolatore,
 * which updates the regulator state through azioni_regolatore; on a chosen day
 * regolatore_giorno_scelto marks the first printed step and, with out_bilanci set, writes the
 * cycle line and chart point.
 */
#include "engine/regolatore.h"

#include "common/formato.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"

namespace quintaro {

double potenza_pdc(const Calcolo& c) {
  return potenza_tabella(c.dati->pdc, c.t_mandata_pdc, c.te) * 1000 * c.rapporto_pdc;
}

double guadagno_integrale(const Calcolo& c) {
  const Tregolatore& r = c.reg_ambiente;
  // Example: banda 2, tempo_integrale 30 gives 100 / 3600 ≈ 0.0278.
  return 100 / (r.banda * r.tempo_integrale * 60);
}

namespace {

// The cycle line and the chart point of a step on a chosen day.
void scrivi_ciclo(Calcolo& c, double delta) {
  const Tregolatore& r = c.reg_ambiente;
  // n_punti stops at max_punti, so once the series are full every later call overwrites the last
  // point.
  if (c.n_punti < max_punti) ++c.n_punti;
  const std::uint16_t k1 = c.n_punti;
  c.serie_tempo[k1] = k1 * c.dt / 60;
  c.serie_ta[k1] = r.t_misura;
  c.serie_te[k1] = c.te;
  c.serie_prop[k1] = r.azione_proporzionale;
  c.serie_int[k1] = r.azione_integrale;
  c.serie_tot[k1] = r.azione_totale;
  c.serie_qent[k1] = c.q_ent / 1000;
  c.serie_qusc[k1] = c.q_usc / 1000;
  // Step number counted from the first printed step, starting at 1; through scrivi_riga_tabella,
  // so past the table limit the line is only counted.
  scrivi_riga_tabella(c.righe, fi(c.passo_corr - c.primo_passo_stampa + 1, 5) + " " +
                           c.data_testo.substr(0, 5) + c.ora_testo + fr(r.t_misura, 6, 2) +
                           fr(c.te, 6, 2) + fr(r.azione_proporzionale, 8, 1) + fr(r.area, 9, 1) +
                           fr(r.azione_integrale, 9, 1) + fr(delta, 9, 3) +
                           fr(r.azione_totale, 9, 1) + fr(c.q_ent / 1000, 7, 0) +
                           fr(c.q_usc / 1000, 7, 0) + fr(c.q_acc / 1000, 7, 0));
}

}  // namespace

double regolatore_pi(Calcolo& c, double t) { return passo_regolatore(c, t, guadagno_integrale(c)); }

double passo_regolatore(Calcolo& c, double t, double k) {
  const double delta = azioni_regolatore(c.reg_ambiente, t, k, c.dt);
  if (c.giorno_scelto) regolatore_giorno_scelto(c, delta);
  return c.reg_ambiente.azione_totale;
}

void regolatore_giorno_scelto(Calcolo& c, double delta) {
  // 0 marks no printed step yet; simula_periodo numbers steps from 1.
  if (c.primo_passo_stampa == 0) c.primo_passo_stampa = c.passo_corr;
  if (c.out_bilanci) scrivi_ciclo(c, delta);
}

}  // namespace quintaro
