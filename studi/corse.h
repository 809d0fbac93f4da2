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
#include "sintesi/esito_stagione.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct Righe;
struct Zona;

// One season to run: a wall, a province and the parameters that differ from the base state
// (by the names of imposta_parametro). With dt_auto the wall runs at its largest stable dt
// dividing 3600, at most 240 s.
struct Corsa {
  std::uint16_t parete = 1, provincia = 38;
  std::vector<std::pair<std::string, double>> parametri;
  bool dt_auto = false;
  // A zone in place of the wall (the wall number then only names the run).
  std::shared_ptr<const Zona> zona;
  // First day of the hourly flux series (EsitoStagione::flusso_giorno).
  std::uint16_t giorno = 22, mese = 12;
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
  // A zone of several elements computed in place of the wall (its copies as computed).
  std::shared_ptr<const Zona> zona;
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
