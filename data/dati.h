// The data loaded at start-up from the data folder; read-only while calculations run,
// so several calculations can share one instance.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archivio.h"
#include "data/clima.h"
#include "engine/pompa_calore.h"

namespace quintaro {

class Messaggi;

struct Dati {
  Dati();
  std::string cartella_dati;  // data folder, ending with '/'

  std::vector<Tmateriale> materiali;  // [1..200]
  std::uint16_t n_materiali = 0;
  std::vector<Tparete> pareti;  // [1..100]
  std::uint16_t n_pareti = 0;

  std::vector<Tprovincia> province;  // [1..110]
  std::uint16_t n_province = 0;
  std::vector<double> clima_province;  // [1..963600], (p - 1) * 8760 + h
  std::vector<std::uint16_t> ore_caricate;  // [1..110]: hours of each province read validly
  // Set when "totalew.txt" is not a whole number of provinces: a line too many or too few
  // shifts every later hour, and where it lies cannot be told, so no province is used.
  std::string difetto_clima;

  TabellePdc pdc;
};

// The data folder beside the executable: "<folder of the executable>/archivi_pareti/".
std::string cartella_predefinita();
// Loads every data file of the folder in the start-up order: materials, walls,
// heat pump, hourly climate, provinces.
void carica_dati(Dati& d, const std::string& cartella, Messaggi& m);

}  // namespace quintaro
