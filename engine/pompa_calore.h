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

// Where the output of the heat pump scaled by `rapporto` meets the loss h × (20 − te), h in
// W/K: the bivalence temperature, °C (-60 when it covers the loss everywhere above).
double t_bivalenza(const TabellePdc& t, double t_mandata, double rapporto, double h);

// The heat pump's size as a catalogue gives it: its output at A7/W35 (outdoor 7 °C, supply
// 35 °C) in kW, once the table is scaled so that at `t_bilancio` and c's supply temperature
// it equals the room's loss (c.kappa set). The same figure the sizing study shows.
double potenza_A7W35_kW(const Calcolo& c, double t_bilancio);
// The other way: the balance temperature whose size gives `potenza_kW` at A7/W35, within the
// parameter's range. A larger heat pump meets the loss at a lower temperature, so the size
// falls as the balance temperature rises and one temperature answers. False, with the sizes
// at the two ends of the range, when the output asked for lies outside them.
bool t_bilancio_per_potenza(const Calcolo& c, double potenza_kW, double& t_bilancio,
                            std::string& errore);
void stampa_dati_pdc(Calcolo& c);

}  // namespace quintaro
