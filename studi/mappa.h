// "Mappa d'Italia": one wall, with the current room and data, in every province at once.
// One season per province at the wall's largest stable dt; the value drawn for each
// province is one quantity of its season (or of the province table).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/mappa_italia.h"

namespace quintaro {

enum class GrandezzaMappa {
  energia_riscaldamento,  // heating energy per m² of wall, kWh/m²
  energia_elettrica,      // heat pump electric energy, kWh
  cop_stagionale,         // heating energy / electric energy
  ore_sotto_banda,        // hours closed with the room below t_min_reg
  energia_parete,         // energy through the wall per m², kWh/m²
  taglia_pdc,             // the sizing study's chosen size, A7/W35 kW (a sizing per province)
  gradi_giorno,           // degree-days of the province table (no season)
};

struct DescrizioneGrandezza {
  GrandezzaMappa grandezza;
  const char* nome;    // the name on the command line
  const char* titolo;  // what the map and the table call it
  const char* unita;   // "" when none
  int decimali;
  bool serve_stagione;
};

// Every quantity, in the order the tab offers them.
const std::vector<DescrizioneGrandezza>& grandezze_mappa();
const DescrizioneGrandezza& descrizione(GrandezzaMappa g);
// nullptr when no quantity has that command-line name.
const DescrizioneGrandezza* trova_grandezza(std::string_view nome);

// One province of the map.
struct ValoreMappa {
  std::uint16_t provincia = 0;  // number in province.csv
  std::string sigla;
  std::string nome;             // the province table's name, blanks trimmed
  bool ha_posizione = false;    // its capital is in province_coordinate.csv
  PuntoGeo punto;
  bool ha_valore = false;
  double valore = 0;
  std::string motivo;           // why there is no value (the run's refusal)
};

struct Mappa {
  GrandezzaMappa grandezza = GrandezzaMappa::gradi_giorno;
  std::string titolo;  // first line of the drawing: wall and quantity
  // The quantity as the legend names it (a zone's per m² of floor); empty: its description's.
  std::string titolo_grandezza;
  std::vector<ValoreMappa> valori;  // one per province, in province order
};

struct Dati;

// The provinces of the table with their names and capitals, in province order, each
// without a value; for the degree-days (no season) the values too, but for a province the
// table could not read (its defect as the reason).
Mappa prepara_mappa(const Dati& d, const DatiMappa& dm, GrandezzaMappa g);

// The lowest and highest values (first province in order on ties); ok false when no
// province has a value.
struct EstremiMappa {
  bool ok = false;
  double minimo = 0, massimo = 0;
  std::size_t i_minimo = 0, i_massimo = 0;  // indices into Mappa::valori
};
EstremiMappa estremi(const Mappa& m);

// Whether a value is drawn in the neutral grey: 0 hours below the band, so the provinces
// with a problem stand out.
bool valore_neutro(const Mappa& m, const ValoreMappa& v);

}  // namespace quintaro
