// The state of one calculation: parameters, wall layers and nodes, room and step state,
// regulator, climate year, accumulators, result series, output choice and report lines.
// One instance per calculation; nothing here is process-wide.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/clima.h"
#include "engine/righe.h"
#include "engine/cifre_sintesi.h"

namespace quintaro {

class Messaggi;
struct Dati;
struct PareteFissata;

constexpr std::uint16_t max_strati = 10;
constexpr std::uint16_t max_nodi = 50;
constexpr std::uint16_t max_nodi_tab = 30;
constexpr std::uint16_t max_punti = 1100;
// Hourly records of a season: a zone-F season is the whole year.
constexpr std::uint16_t max_ore = 8760;

struct Tstrato {
  // 0 isolante, 1 strato massivo, 2 intercapedine (conductance), 3 resistenza digitata
  std::uint8_t tipo = 0;
  std::string nome;       // at most 50 characters
  double lambda = 0;
  double calore_spec = 0;
  double massa_vol = 0;
  double spessore = 0;  // mm
  std::uint16_t codice = 0;
  double resistenza = 0;  // m2.C/W, of a layer given by its resistance (tipo 3)
};

struct Tregolatore {
  double t_inf = 0;
  double t_sup = 0;
  double banda = 0;
  double t_misura = 0;
  double tempo_integrale = 0;
  double azione_integrale = 0;
  double area = 0;
  double azione_proporzionale = 0;
  double azione_totale = 0;
};

struct Tstagione {
  std::string zona;
  std::uint16_t ora_inizio = 0;
  std::uint16_t ora_fine = 0;
  std::uint16_t giorno = 0, mese = 0, ora = 0;
  std::uint16_t passi_in_ora = 0;
  double h_ven = 0;
  double q_ven_ora = 0;
  double w_ris = 0;
};

using Serie = std::array<double, max_punti + 1>;  // [0..1100]

struct Calcolo {
  Calcolo(const Dati& dati, Messaggi& messaggi);

  const Dati* dati;
  Messaggi* messaggi;

  // 1. Parameters
  std::int32_t numero_iterazioni = 0;
  double t_riposo = 20.0;
  double dt = 240.0;
  double alfa_interno = 7.0;
  double alfa_esterno = 20.0;
  double capacita_ambiente = 5000000.0;
  double t_min_reg = 19.7;
  double t_max_reg = 20.3;
  double superficie = 100.0;
  double volume = 300.0;
  double ricambi_orari = 0.25;
  double t_bilancio_pdc = 1.0;
  double t_mandata_pdc = 35.0;
  // Wall nodes: 0 the original rule (insulation without capacity, 3/5/8 nodes a layer),
  // 1 refined (every layer with capacity stores heat, spacing from the penetration depth).
  std::uint16_t modello_nodi = 0;

  // 2. Derived
  double kappa = 0;
  double potenza_bilancio = 0;
  double rapporto_pdc = 0;

  // 3. Layers
  std::array<Tstrato, max_strati + 1> strati{};
  std::uint16_t n_strati = 0;

  // 4. Nodes
  std::uint16_t n_nodi = 0;
  std::array<double, max_nodi + 1> t_nodo{};
  std::array<double, max_nodi + 1> t_nodo_nuova{};
  std::array<double, max_nodi + 1> csx{};
  std::array<double, max_nodi + 1> cdx{};
  std::array<double, max_nodi + 1> mcs{};
  std::array<std::uint16_t, max_nodi_tab + 1> primo_nodo{};
  std::array<std::uint16_t, max_nodi_tab + 1> ultimo_nodo{};
  std::array<std::uint16_t, max_nodi_tab + 1> nodi_strato{};
  double parametro_convergenza = 0;
  // The room air as a node of the same scheme: its conductances times dt over its
  // capacity (stable when at most 1), set with the node table.
  double rapporto_ambiente = 0;
  // The largest dt dividing 3600 at which wall and room are stable and the regulated room
  // converges (dt_ammissibile); 0: none. The set-up report prints the scheme's part.
  double dt_massimo_stabile = 0;

  // 5. Room and step
  double te = 0, ta = 0, ta_nuova = 0;
  double q_ent = 0, q_usc = 0, q_acc = 0, q_ven = 0;
  double q_ent_m2 = 0, q_usc_m2 = 0, q_acc_m2 = 0;
  std::int32_t ora_anno = 0;

  // 5a. Season and hour
  double q_ent_ora = 0, q_usc_ora = 0, q_ris_ora = 0;
  double q_ris_tot = 0;
  std::int32_t passo_corr = 0;
  std::int32_t cicli_stagione = 0;
  // Date and hour texts of the current hour; the season writes them only for the hours
  // whose lines can be printed.
  std::string data_testo;
  std::string ora_testo;
  // Derived once per hour (they do not change within it): the hour falls on a chosen day,
  // the heat pump's available output (W) and its table COP at the hour's outdoor temperature.
  bool giorno_scelto = false;
  double potenza_ora = 0;
  double cop_ora = 0;

  // 6. Regulator
  Tregolatore reg_ambiente{};
  std::int32_t primo_passo_stampa = 0;

  // 7. Climate
  std::unique_ptr<ClimaAnno> clima_anno;
  std::uint16_t provincia_corr = 38;

  // 9. Accumulators
  double q_ent_tot = 0, q_usc_tot = 0, q_acc_tot = 0, q_ven_tot = 0;
  double energia_elettrica = 0;  // Wh
  double energia_termica = 0;    // kWh
  double energia_stazionaria = 0;
  std::uint16_t n_ore = 0, ore_periodo = 0, ore_critiche = 0;
  double somma_te = 0;
  // Read by the studies at each hour close: the lowest room temperature, the hours the heat
  // pump gave all it could, and the heat flux from the room into the wall (W/m², positive
  // when the room loses heat) over the hours of the first chosen day.
  double t_ambiente_minima = 0;
  std::uint16_t ore_piena_potenza = 0;
  // Hours closed below the band with the regulator asking the heat pump's full output: the
  // ones a bigger heat pump would change (the others are the regulator's, its integral action
  // winding back).
  std::uint16_t ore_critiche_piena_potenza = 0;
  std::vector<double> flusso_giorno;

  // 10. Series
  Serie serie_tempo{}, serie_ta{}, serie_te{}, serie_prop{}, serie_int{}, serie_tot{},
      serie_qent{}, serie_qusc{}, serie_classi{}, serie_perc{};
  std::uint16_t n_punti = 0;
  std::uint16_t n_classi = 0;
  std::vector<double> serie_ore_te;  // [1..5000]
  std::vector<double> serie_ore_w;   // [1..5000]

  // 11. Examples
  std::uint16_t esempio_corr = 0;
  bool tutti_esempi = false;

  // 12. Output selection
  bool out_bilanci = false, out_orario = false, out_nodi = false, out_critici = false;
  std::string data_1 = "22/12", data_2, data_3;

  // 13. Report lines
  Righe righe;

  // The key figures of the last wall computed by a command, and of the command before it.
  Sintesi sintesi, sintesi_precedente;

  // Run control
  std::uint16_t parete_corr = 0;
  // A wall computed from its own copy for its number (an open project's wall); none: every
  // wall comes from the archive. The examples always use the archive.
  std::shared_ptr<const PareteFissata> parete_fissata;
  // The lines that head the report (an open project's header); empty: none.
  std::vector<std::string> righe_intestazione;
  std::uint16_t parete_calcolo = 0;    // wall being computed (for naming charts and files)
  std::uint16_t esempio_in_corso = 0;  // example 1..11 being computed, 0 otherwise
  std::uint16_t giorno_iniziale = 22, mese_iniziale = 12;
  std::int64_t cronometro_inizio = 0;  // ms since midnight
  double cronometro_fermo = 0;         // s spent showing charts since the start
  // Set by the checks before a run when a wall is refused as unstable: its largest stable
  // dt dividing 3600, which the window offers to run with; 0 otherwise.
  double dt_proposto = 0;
  // Set by the season when a temperature stops being a finite number: the run stops there
  // and is refused with this text; empty otherwise.
  std::string calcolo_interrotto;

  // Where the charts go: 1 and 2 the time histories, 3 the power distribution. Called at the
  // moments a window would show them; the windows and the batch program set it.
  std::function<void(const Calcolo&, int)> mostra_grafico;

  // A second state used to try a wall's set-up before a run, kept for the next run.
  std::unique_ptr<Calcolo> prova;
};

// Start-up state: parameter defaults, regulator band from t_min_reg/t_max_reg,
// ta = t_riposo, province 38 with its climate year.
void imposta_avvio(Calcolo& c);

// Time of day in milliseconds since midnight.
std::int64_t ora_del_giorno_ms();
void avvia_cronometro(Calcolo& c);
// Seconds since avvia_cronometro, without the time the charts were on screen.
double ferma_cronometro(const Calcolo& c);
// Shows chart `quale` through mostra_grafico (when set) with the clock stopped meanwhile:
// the time a user looks at a chart is not calculation time.
void apri_grafico(Calcolo& c, int quale);

// The calculation parameter named `nome` (the names of limiti_parametri()): its value,
// and setting it after the range check of verifica_parametro (false, with the message,
// and nothing changed when refused or unknown).
double valore_parametro(const Calcolo& c, std::string_view nome);
bool imposta_parametro(Calcolo& c, std::string_view nome, double valore, std::string& errore);

}  // namespace quintaro
