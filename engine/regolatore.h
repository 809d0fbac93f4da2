// Room heating control: PI regulator and the heat pump's available output.
#pragma once

namespace quintaro {

struct Calcolo;

// One regulator step on the room temperature t; writes the cycle line and the chart point
// on a chosen day; returns the output in % (0..100).
double regolatore_pi(Calcolo& c, double t);
// The same step with the integral gain k = 100 / (banda * tempo_integrale * 60), which the
// season computes once: the band and the integral time do not change during a run.
double passo_regolatore(Calcolo& c, double t, double k);
double guadagno_integrale(const Calcolo& c);
// Heat output the heat pump can deliver now, W (table output at the supply temperature
// and the outdoor temperature, scaled to the room).
double potenza_pdc(const Calcolo& c);

}  // namespace quintaro
