// The runner of seasons every study shares (and the sweep of quintaro-batch): runs in
// parallel, one calculation state per worker, each season's numbers kept in a record.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/parete.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct Righe;

// One season to run: a wall, a province and the parameters that differ from the base state
// (by the names of imposta_parametro). With dt_auto the wall runs at its largest stable dt
// dividing 3600, at most 240 s.
struct Corsa {
  std::uint16_t parete = 1, provincia = 38;
  std::vector<std::pair<std::string, double>> parametri;
  bool dt_auto = false;
  // First day of the hourly flux series (EsitoStagione::flusso_giorno).
  std::uint16_t giorno = 22, mese = 12;
};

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
  // The run's node network against the transfer matrix (24 h): |Yie| error in %, shift
  // error in h, and whether the node model misrepresents the wall (fedelta_ok: computed).
  bool fedelta_ok = false;
  double scarto_yie_rete = 0, scarto_sfasamento_rete = 0;
  double scarto_rete_pct_U = 0;  // error of the daily swing, % of U: what decides
  bool modello_inadatto = false;
  std::string avviso_modello;  // the warning when it does, else empty
};

// The case a study computed: its wall as computed (an open project's copy, or the archive's
// then, each layer with its material), its province and the calculation data by name (in the
// order of the calculation data window). The document tells by it a study of the run's own
// case from the others.
struct CasoStudio {
  PareteFissata parete;          // numero 0: no single wall (a comparison's are its columns)
  bool copia_progetto = false;   // the wall is an open project's copy
  std::uint16_t provincia = 0;   // 0: every province (the map)
  std::vector<std::pair<std::string, double>> parametri;
};
// The case of a study of base's data on wall `parete` (0: none) and province `provincia`.
CasoStudio caso_studio(const Calcolo& base, std::uint16_t parete, std::uint16_t provincia);

// The numbers of the season just run in `c` (after its balance), ok and fidelity aside.
void leggi_esito(const Calcolo& c, EsitoStagione& e);

// Progress and cancellation. `progresso` is called from the workers (done, total) after
// every season; `annulla`, when set, is checked between seasons.
struct Avanzamento {
  std::function<void(std::size_t fatte, std::size_t totale)> progresso;
  const std::atomic<bool>* annulla = nullptr;
  unsigned thread = 0;  // 0: every processor
};

// The base state's parameters and its fixed wall (an open project's copy; not its wall
// number, province or results) into `c`, with the room starting at t_riposo.
void copia_parametri(Calcolo& c, const Calcolo& base);

// The time step of a run with dt_auto: wall `parete` at its largest stable dt dividing 3600,
// at most 240 s, into c.dt (c holds the parameters of the run). False with the reason when
// the wall has none.
bool imposta_dt_automatico(Calcolo& c, std::uint16_t parete, std::string& errore);

// Runs every season, longest first, and returns their records in the order of `corse`.
// A refused season has ok false and its reason. Cancelled: an empty vector (nothing half
// done is returned).
std::vector<EsitoStagione> esegui_corse(const Dati& d, const Calcolo& base,
                                        const std::vector<Corsa>& corse,
                                        const Avanzamento& avanzamento = {});

// The node-model warnings of a study's seasons: "parete N: ..." once per wall, in the order
// met; empty when the model in use renders every wall.
std::vector<std::string> avvisi_modello(const std::vector<EsitoStagione>& esiti);
// The same as report lines, "ATTENZIONE: " first, broken between words to fit a line.
void scrivi_avvisi_modello(Righe& r, const std::vector<std::string>& avvisi);

// The sweep's CSV (';', decimal comma): its header line and the row of one season, both
// without the end of line. Studies reuse them and append their own columns.
std::string intestazione_csv_serie();
std::string riga_csv_serie(const Dati& d, const EsitoStagione& e);
// A text field of such a CSV: trailing blanks dropped, quoted when it holds ';' or '"'.
std::string csv_testo(std::string s);

}  // namespace quintaro
