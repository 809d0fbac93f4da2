// Heat pump performance: output and COP tables, bilinear lookup, part-load COP correction.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/tabelle_pdc.h"

namespace quintaro {

class Messaggi;
struct Calcolo;
struct Dati;

// grandezza 1: output in kW; 0: COP.
double valore_pdc(const TabellePdc& t, int grandezza, double t_mandata, double t_esterna);
double potenza_tabella(const TabellePdc& t, double t_mandata, double t_esterna);
double cop_tabella(const TabellePdc& t, double t_mandata, double t_esterna);
// The largest output (kW) the lookup gives at supply temperature t_mandata, over every
// outdoor temperature.
double potenza_tabella_massima(const TabellePdc& t, double t_mandata);
// Output (kW) and COP at one point, found in the tables once for both.
void figure_pdc(const TabellePdc& t, double t_mandata, double t_esterna, double& potenza,
                double& cop);
double correzione_cop(double carico);
// The season's mean COP, the same in the report and in every summary: heat over electric
// energy; with no electric energy the heat itself (0 in a season without heating).
double cop_medio(double q_riscaldamento_kWh, double energia_elettrica_kWh);

// The coldest outdoor temperature of the tables (their extrapolated first row, °C): colder
// reads are held at its value.
double t_esterna_minima_pdc();
// Said wherever a design-point figure is shown: empty when `t_progetto` lies within the
// tables, otherwise that the output and COP there are extrapolated and held at the -10 °C
// value ("la temperatura di progetto (-15 °C) è sotto ...").
std::string nota_progetto_fuori_tabella(double t_progetto);

// The room's loss, wall and ventilation, with the room at 20 °C and `t_esterna` outside, W.
double potenza_dispersa(const Calcolo& c, double t_esterna);
// The same for a room given by its figures (air changes 1/h, volume m³, wall K W/m²K, wall
// area m²).
double potenza_dispersa(double ricambi_orari, double volume, double kappa, double superficie,
                        double t_esterna);
// Sets potenza_bilancio and rapporto_pdc. Returns false, with `errore`, when the heat pump
// gives no output at the balance temperature (no data): the ratio would be infinite.
bool dimensiona_pdc(Calcolo& c, std::string& errore);
void stampa_dati_pdc(Calcolo& c);

}  // namespace quintaro
