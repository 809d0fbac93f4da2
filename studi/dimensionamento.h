// Sizing the heat pump over the whole season: the smallest heat pump that keeps the room in
// its band (hours closed below t_min_reg at most a limit), found by running full seasons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "studi/corse.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct Righe;

// One size tried: its balance temperature and its season.
struct TagliaPdc {
  double t_bilancio_pdc = 0;
  EsitoStagione stagione;
  // The table's heat output scaled to this size at A7/W35, A2/W35, A-7/W35 (kW).
  double potenza_A7W35_kW = 0, potenza_A2W35_kW = 0, potenza_Am7W35_kW = 0;
  bool scelta = false, attuale = false;
};

struct Dimensionamento {
  bool ok = false;
  bool annullato = false;
  std::string errore;  // why the study was refused, as a run with these data says it
  double dt_proposto = 0;  // the dt that would be accepted, when refused for its dt
  std::uint16_t parete = 0, provincia = 0;
  double dt = 0;
  std::uint32_t ore_limite = 0;
  double t_progetto = 0;               // the province's design temperature, °C
  double dispersione_progetto_kW = 0;  // the room's heat loss there
  double t_bilancio_attuale = 0;       // today's size
  std::vector<TagliaPdc> taglie;       // by balance temperature, largest heat pump first
  // The chosen size (index into taglie), -1 when even the largest heat pump fails.
  int scelta = -1;
  // The smallest heat pump of the range still keeps the limit: the choice is that end.
  bool scelta_al_limite = false;
};

// The range scanned around the design temperature, in whole degrees, and the final step.
inline constexpr double scarto_minimo_C = -5, scarto_massimo_C = 12, passo_fine_C = 0.1;

// The study for base's wall (parete_corr, 1 when 0), province, parameters and dt. A
// cancelled study has annullato set and no sizes.
Dimensionamento dimensiona(const Dati& d, const Calcolo& base, std::uint32_t ore_limite,
                           const Avanzamento& avanzamento = {});

// The study's report lines (titles, the table of sizes, the conclusion).
void righe_dimensionamento(Righe& r, const Dati& d, const Dimensionamento& s);

// The CSV: the sweep's columns, then the study's own, one row per size, end of lines included.
std::string csv_dimensionamento(const Dati& d, const Dimensionamento& s);

}  // namespace quintaro
