// The map's study: one season per province for one wall, through the runner of seasons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "studi/corse.h"
#include "studi/mappa.h"

namespace quintaro {

struct Calcolo;
struct Dati;

struct StudioMappa {
  bool ok = false;         // at least one province has a value
  bool annullato = false;  // cancelled: no values at all
  std::string errore;      // why no province has a value
  std::uint16_t parete = 0;
  CasoStudio caso;         // the wall as computed and the data (every province)
  double superficie = 0;   // m², the room's wall area the per-m² quantities divide by
  // The map of a zone (the state's zone): its name and number of elements; the per-m²
  // quantities are then per m² of its net floor area (superficie), and have no value
  // without one.
  bool zona = false;
  std::string nome_zona;
  std::size_t elementi_zona = 0;
  Mappa mappa;
  // The season of each province, in province order (empty for the degree-days); for the
  // size, the season of the size chosen (or of the largest tried when none is enough).
  std::vector<EsitoStagione> stagioni;
  // For the size: each province's sizing, in province order (empty for other quantities).
  struct Taglia {
    bool trovata = false;    // some size keeps the limit
    double t_bilancio = 0;   // the chosen balance temperature, °C
    double potenza_A7W35_kW = 0;
  };
  std::vector<Taglia> taglie;
};

// The sizing study's choice in every province at once (each wall at its largest stable dt,
// 0 hours below the band at full output allowed, over the study's range): since fewer such
// hours go with bigger heat pumps, found by halving the whole degrees, then the tenths,
// every province's run of a round in parallel (about 10 seasons a province instead of 22).
// Cancelled: empty.
std::vector<StudioMappa::Taglia> taglie_province(const Dati& d, const Calcolo& base,
                                                 std::vector<EsitoStagione>& stagioni,
                                                 const Avanzamento& avanzamento = {});

// The runs of the map: every province of the table, base's wall (parete_corr, 1 when 0)
// at its largest stable dt, base's parameters; base's zone instead of the wall when one is
// open (at the zone's largest stable dt).
std::vector<Corsa> corse_mappa(const Dati& d, const Calcolo& base);

// The value of one quantity from a season; false, with the reason, when it has none (a
// refused season, a COP without electric energy, a per-m² quantity without an area).
bool valore_stagione(GrandezzaMappa g, const EsitoStagione& e, double superficie, double& valore,
                     std::string& motivo);

// What the map and its table call a quantity: of a wall, or of a zone (per m² of floor; the
// heat through every element of the envelope).
std::string titolo_grandezza(GrandezzaMappa g, bool zona);

// The whole study: seasons in parallel (none for the degree-days), values, the title.
StudioMappa calcola_mappa(const Dati& d, const DatiMappa& dm, const Calcolo& base,
                          GrandezzaMappa g, const Avanzamento& avanzamento = {});
// The same quantity of another choice from the seasons already run (no new season).
void cambia_grandezza(const Dati& d, const DatiMappa& dm, StudioMappa& s, GrandezzaMappa g);

// The CSV: the sweep's columns, then lat, lon and valore, one row per province in province
// order; ends of lines included.
std::string csv_mappa(const Dati& d, const StudioMappa& s);

}  // namespace quintaro
