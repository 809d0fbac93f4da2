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
  return 100 / (r.banda * r.tempo_integrale * 60);
}

namespace {

// The cycle line and the chart point of a step on a chosen day.
void scrivi_ciclo(Calcolo& c, double delta) {
  const Tregolatore& r = c.reg_ambiente;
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
  scrivi_riga(c.righe, fi(c.passo_corr - c.primo_passo_stampa + 1, 5) + " " +
                           c.data_testo.substr(0, 5) + c.ora_testo + fr(r.t_misura, 6, 2) +
                           fr(c.te, 6, 2) + fr(r.azione_proporzionale, 8, 1) + fr(r.area, 9, 1) +
                           fr(r.azione_integrale, 9, 1) + fr(delta, 9, 3) +
                           fr(r.azione_totale, 9, 1) + fr(c.q_ent / 1000, 7, 0) +
                           fr(c.q_usc / 1000, 7, 0) + fr(c.q_acc / 1000, 7, 0));
}

}  // namespace

double regolatore_pi(Calcolo& c, double t) { return passo_regolatore(c, t, guadagno_integrale(c)); }

double passo_regolatore(Calcolo& c, double t, double k) {
  Tregolatore& r = c.reg_ambiente;
  double x = t;
  if (x < r.t_inf) x = r.t_inf;
  if (x > r.t_sup) x = r.t_sup;
  r.t_misura = x;
  r.azione_proporzionale = 100 * (r.t_sup - x) / r.banda;
  // The integral acts on the deviation from the fixed 20 C reference.
  const double delta = (20 - x) * c.dt;
  r.area = r.area + delta;
  r.azione_integrale = k * r.area;
  if (r.azione_integrale > 100) r.azione_integrale = 100;
  if (x >= r.t_sup) {
    r.azione_integrale = 0;
    r.area = 0;
  }
  r.azione_totale = r.azione_integrale + r.azione_proporzionale;
  if (r.azione_totale < 0) r.azione_totale = 0;
  if (r.azione_totale > 100) r.azione_totale = 100;

  if (c.giorno_scelto) {
    if (c.primo_passo_stampa == 0) c.primo_passo_stampa = c.passo_corr;
    if (c.out_bilanci) scrivi_ciclo(c, delta);
  }
  return r.azione_totale;
}

}  // namespace quintaro
