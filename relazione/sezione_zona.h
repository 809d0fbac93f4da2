// The document's section on the heated zone: its elements, the design heat load table and
// the chart of the losses by element, before the season's results.
#pragma once
#include <optional>
#include <vector>

#include "relazione/documento.h"
#include "zona/zona.h"

namespace quintaro {

struct Calcolo;

// What the document needs of a zone's run: the zone, its design load and, after a season,
// each element's share of it.
struct ZonaRelazione {
  Zona zona;
  std::optional<CaricoProgetto> carico;  // none when it could not be computed
  std::string errore_carico;
  std::vector<EnergiaElemento> energie;  // empty before a season
};

// The record of the zone c computes; nullopt for the single wall.
std::optional<ZonaRelazione> registra_zona(const Calcolo& c);

// Title, the elements' table, the design load's table with its totals, the losses chart,
// and what the season does not count (no solar nor internal gains).
void sezione_zona(Documento& doc, const ZonaRelazione& z);

// The chart of the losses by element: a bar per element (and the ventilation) of its design
// load, W, with its share; the season's energy beside when known.
Figura figura_perdite_elementi(const ZonaRelazione& z, int larghezza, int altezza);

}  // namespace quintaro
