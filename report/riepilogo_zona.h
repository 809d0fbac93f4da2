// The zone as the windows name it: the zone the next "Calcola" computes, the status line
// with the zone in place of the single wall, and its design load in one line.
#pragma once
#include <string>

#include "zona/zona.h"

namespace quintaro {

struct Calcolo;

// The zone of the next "Calcola": c.zona when set, otherwise the zone of the single wall
// parete_corr (1 when 0) of area `superficie` and c's volume. False with why (a wall missing).
bool zona_in_uso(const Calcolo& c, Zona& z, std::string& errore);
// True when c computes a zone of more than the single wall.
bool calcola_una_zona(const Calcolo& c);

// "Zona "casa Rossi": 9 elementi (4 opachi, 2 trasparenti, 2 ponti termici), carico di
// progetto 4 567 W": the zone in words, for the status lines.
std::string testo_zona_breve(const Zona& z, const CaricoProgetto* carico);
// The main window's status line (testo_stato) with the zone in place of the wall when c
// computes a zone of several elements; testo_stato otherwise.
std::string testo_stato_zona(const Calcolo& c);

// "Φ = 4 567 W (45,7 W/m² di pavimento) con θe −2,0 °C e θi 20,0 °C".
std::string testo_carico(const CaricoProgetto& carico);

}  // namespace quintaro
