// Hour close, legend, season thermal analysis and season energy balance.
#pragma once

namespace quintaro {

struct Calcolo;
struct Tstagione;

void fine_ora(Calcolo& c, Tstagione& s);
void scrivi_legenda(Calcolo& c);
void analisi_termica(Calcolo& c);
void bilancio_stagione(Calcolo& c);

}  // namespace quintaro
