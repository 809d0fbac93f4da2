// The figures of one season as the studies and the run's summary read them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quintaro {

struct Calcolo;
struct PareteFissata;

// The numbers of one season ("solo bilanci globali"); energies in kWh.
struct EsitoStagione {
  bool ok = false;
  std::string errore;  // why the run was refused, as the run says it
  std::uint16_t parete = 0, provincia = 0;
  // The wall's fixed copy (an open project's) when the season computed it instead of the
  // archive's wall of that number; none otherwise.
  std::shared_ptr<const PareteFissata> copia;
  double dt = 0;
  std::uint16_t nodi = 0;
  double kappa = 0;             // W/m²K
  double t_bilancio_pdc = 0;    // °C
  double potenza_bilancio = 0;  // W
  double rapporto_pdc = 0;
  double q_entrante_kWh = 0, q_accumulato_kWh = 0, q_uscente_kWh = 0;
  double q_ventilazione_kWh = 0, q_riscaldamento_kWh = 0;
  double energia_elettrica_kWh = 0, energia_termica_kWh = 0;
  double cop_medio = 0;  // heating energy / electric energy (0 without electric energy)
  std::uint32_t ore = 0, ore_critiche = 0, ore_piena_potenza = 0;
  // Of ore_critiche, those at full output (a bigger heat pump changes them) and the others
  // (the regulator's: the heat pump could give more and does not).
  std::uint32_t ore_critiche_piena_potenza = 0, ore_critiche_regolazione = 0;
  double t_esterna_media = 0;
  double t_ambiente_minima = 0;  // lowest room temperature at an hour close, °C
  double potenza_massima_W = 0;  // largest hourly heating power
  // Heat flux from the room into the wall over the hours of the first chosen day, W/m².
  std::vector<double> flusso_giorno;
  // A zone of more than one element: its design load, W, which stands for the single wall's
  // loss at the design temperature; 0 for a wall.
  double carico_progetto_W = 0;
  // A zone's season: its name and number of elements (0: a wall's), and the heat lost through
  // each element, kWh, in the zone's order. The wall columns of a CSV stay empty for it.
  std::string nome_zona;
  std::size_t elementi_zona = 0;
  std::vector<double> energie_elementi_kWh;
  // The run's node network against the transfer matrix (24 h): |Yie| error in %, shift
  // error in h, and whether the node model misrepresents the wall (fedelta_ok: computed).
  bool fedelta_ok = false;
  double scarto_yie_rete = 0, scarto_sfasamento_rete = 0;
  double scarto_rete_pct_U = 0;  // error of the daily swing, % of U: what decides
  bool modello_inadatto = false;
  std::string avviso_modello;  // the warning when it does, else empty
};

// The numbers of the season just run in `c` (after its balance), ok and fidelity aside.
void leggi_esito(const Calcolo& c, EsitoStagione& e);

}  // namespace quintaro
