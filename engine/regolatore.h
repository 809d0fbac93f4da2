// Room heating control: PI regulator and the heat pump's available output.
#pragma once

#include "engine/stato.h"

namespace quintaro {

// One regulator step on the room temperature t; writes the cycle line and the chart point
// on a chosen day; returns the output in % (0..100).
double regolatore_pi(Calcolo& c, double t);
// The same step with the integral gain k = 100 / (banda * tempo_integrale * 60), which the
// season computes once: the band and the integral time do not change during a run.
double passo_regolatore(Calcolo& c, double t, double k);
double guadagno_integrale(const Calcolo& c);

// The arithmetic of one regulator step on the room temperature t with the integral gain k
// and the time step dt; returns DELTA, the deviation from 20 C times dt. The season runs it
// inline: the room temperature of the next step waits for its output.
inline double azioni_regolatore(Tregolatore& r, double t, double k, double dt) {
  double x = t;
  if (x < r.t_inf) x = r.t_inf;
  if (x > r.t_sup) x = r.t_sup;
  r.t_misura = x;
  r.azione_proporzionale = 100 * (r.t_sup - x) / r.banda;
  // The integral acts on the deviation from the fixed 20 C reference.
  const double delta = (20 - x) * dt;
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
  return delta;
}

// What a step on a chosen day adds: the first printed step, the cycle line and chart point.
void regolatore_giorno_scelto(Calcolo& c, double delta);
// Heat output the heat pump can deliver now, W (table output at the supply temperature
// and the outdoor temperature, scaled to the room).
double potenza_pdc(const Calcolo& c);

}  // namespace quintaro
