// Result charts of a calculation: the two time histories (regulation, wall energy flows)
// and the distribution of the heating powers.
#pragma once
#include <cstdint>
#include <string>

#include "engine/stato.h"
#include "graphs/grafico.h"

namespace quintaro {

// Series numbers for charting: 1 serie_prop, 2 serie_int, 3 serie_tot, 4 serie_ta,
// 5 serie_te, 6 serie_qusc, 7 serie_qent (against serie_tempo), 8 serie_perc (against
// serie_classi). Counts are n_punti for 1..7 and n_classi for 8, each cut to 1100.
int conteggio_serie(const Calcolo& c, int s);
double minimo_serie(const Calcolo& c, int s);
double massimo_serie(const Calcolo& c, int s);
void traccia_serie(Grafico& g, const Calcolo& c, int s, int indice_colore);

// Largest / smallest of elements 1..n (n = 0 gives element 1).
double massimo(const Serie& serie, int n);
double minimo(const Serie& serie, int n);

inline constexpr const char* legenda_andamento_1 =
    "rosso=t amb,nero=az prop,blu=az integrale, verde=testerna";
inline constexpr const char* legenda_andamento_2 =
    "rosso=t amb,nero=Qentr,blu=Qusc,verde=temp esterna";
// In the document the total action has a colour of its own (magenta), apart from the
// proportional one.
inline constexpr int colore_azione_totale_documento = 5;
// The curves of the two time-history charts as the document's key names them: colour index
// and words, in drawing order.
struct VoceLegenda {
  int colore;
  const char* testo;
};
inline constexpr VoceLegenda legenda_regolazione[] = {
    {0, "azione proporzionale (%)"},
    {1, "azione integrale (%)"},
    {colore_azione_totale_documento, "azione totale (%)"},
    {4, "temperatura ambiente (°C)"},
    {2, "temperatura esterna (°C)"}};
inline constexpr VoceLegenda legenda_flussi[] = {
    {0, "energia entrante nella parete dall'esterno (kJ)"},
    {1, "energia uscente dalla parete (kJ)"},
    {4, "temperatura ambiente (°C)"},
    {2, "temperatura esterna (°C)"}};
// The same curves for a zone: sums over its elements.
inline constexpr VoceLegenda legenda_flussi_zona[] = {
    {0, "energia entrante negli elementi dall'esterno (kJ)"},
    {1, "energia uscente dagli elementi (kJ)"},
    {4, "temperatura ambiente (°C)"},
    {2, "temperatura esterna (°C)"}};
// Least span of a temperature axis, °C.
inline constexpr double ampiezza_minima_temperature = 0.5;
inline constexpr const char* titolo_distribuzione = "distribuzione % potenze di riscaldamento";

// Time-history chart 1 (regulator actions) or 2 (wall energies). The hourly output
// (`out_orario`) has hours on the x axis, the cycle output minutes.
void grafico_andamento(Grafico& g, const Calcolo& c, int grafico_corr);
void grafico_distribuzione(Grafico& g, const Calcolo& c);

// Drawing procedures for a graph window or a file; they read `c` each time they run,
// so `c` must outlive them.
ProceduraDisegno procedura_andamento(const Calcolo& c, int grafico_corr);
ProceduraDisegno procedura_distribuzione(const Calcolo& c);

}  // namespace quintaro
