// The chart of the heat pump sizing: heat output at A7/W35 across, hours below the band and
// seasonal COP on two axes, the chosen size marked.
#pragma once
#include "graphs/grafico.h"
#include "studi/dimensionamento.h"

namespace quintaro {

inline constexpr const char* legenda_dimensionamento[4] = {
    "nero = ore sotto la banda", "blu = COP stagionale", "rosso = taglia scelta",
    "ascissa: potenza A7/W35"};

void grafico_dimensionamento(Grafico& g, const Dimensionamento& s);
// Keeps its own copy of the study, so it can be drawn at any time.
ProceduraDisegno procedura_dimensionamento(const Dimensionamento& s);

}  // namespace quintaro
