// The chart of the heat pump sizing: heat output at A7/W35 across, hours below the band (at
// full output, which decide, and the regulator's) and seasonal COP on two axes, the chosen
// size marked.
#pragma once
#include "graphs/grafico.h"
#include "studi/dimensionamento.h"

namespace quintaro {

inline constexpr const char* legenda_dimensionamento[6] = {
    "nero = ore sotto banda a piena potenza", "verde = ore sotto banda per la regolazione",
    "blu = COP stagionale", "rosso = taglia scelta",
    "viola = copertura 100 % a t progetto", "ascissa: potenza A7/W35"};
// In place of "rosso = taglia scelta" when no size keeps the limit.
inline constexpr const char* legenda_nessuna_taglia = "nessuna taglia basta";

void grafico_dimensionamento(Grafico& g, const Dimensionamento& s);
// Keeps its own copy of the study, so it can be drawn at any time.
ProceduraDisegno procedura_dimensionamento(const Dimensionamento& s);

}  // namespace quintaro
