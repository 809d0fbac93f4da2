// The chart of a zone's losses by element: a bar per element (and the ventilation) of its
// design load, W, with its share; beside it, once a season is run, the heat lost through each
// element over the season, kWh, with its share.
#pragma once
#include <vector>

#include "graphs/grafico.h"
#include "zona/zona.h"

namespace quintaro {

struct Tela;

void disegna_perdite_elementi(Tela& t, int larghezza, int altezza, const CaricoProgetto& carico,
                              const std::vector<EnergiaElemento>& energie);
ProceduraDisegno procedura_perdite_elementi(const CaricoProgetto& carico,
                                            const std::vector<EnergiaElemento>& energie);

}  // namespace quintaro
