// The comparison's charts through the plotting layer: heating and electric energy per wall
// (bars), and the room-side heat flux of every wall over the first chosen day.
#pragma once
#include "graphs/grafico.h"
#include "studi/confronto.h"

namespace quintaro {

ProceduraDisegno procedura_energie_confronto(const Confronto& c);
ProceduraDisegno procedura_flussi_confronto(const Confronto& c);

}  // namespace quintaro
