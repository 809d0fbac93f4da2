// Room heating control: PI regulator and the heat pump's available output.
#pragma once

namespace quintaro {

struct Calcolo;

// One regulator step on the room temperature t; writes the cycle line and the chart point
// on a chosen day; returns the output in % (0..100).
double regolatore_pi(Calcolo& c, double t);
// Heat output the heat pump can deliver now, W (table output at the supply temperature
// and the outdoor temperature, scaled to the room).
double potenza_pdc(const Calcolo& c);

}  // namespace quintaro
