// The chart of the heat pump sizing: heat output at A7/W35 across, hours below the band (at
// full output, which decide, and the regulator's) and seasonal COP on two axes, the chosen
// size marked.
#pragma once
#include "graphs/grafico.h"
#include "studi/dimensionamento.h"

namespace quintaro {

// The key under the plot: black, green, blue, red, magenta, then the x axis.
inline constexpr const char* legenda_dimensionamento[6] = {
    "ore sotto la banda a piena potenza", "ore sotto la banda per la regolazione",
    "COP stagionale", "taglia scelta", "copertura 100 % alla temperatura di progetto",
    "ascissa: potenza a A7/W35"};
// In place of "rosso = taglia scelta" when no size keeps the limit.
inline constexpr const char* legenda_nessuna_taglia = "nessuna taglia basta";

std::vector<VoceChiave> voci_chiave_dimensionamento(const Dimensionamento& s);
void grafico_dimensionamento(Grafico& g, const Dimensionamento& s);
// Keeps its own copy of the study, so it can be drawn at any time.
ProceduraDisegno procedura_dimensionamento(const Dimensionamento& s);

}  // namespace quintaro
