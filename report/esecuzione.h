// The calculation run: "Calcola" over one wall, "Esempi" over the fixed examples, and the
// run driver they share.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quintaro {

struct Calcolo;

enum class Uscita { bilanci_globali, critici, orario, nodi, bilanci };

struct SceltaCalcolo {
  Uscita uscita = Uscita::orario;
  std::uint16_t giorno = 22, mese = 12;
  std::uint16_t n_giorni = 1;  // 1..3
};

using ListaPareti = std::array<std::uint16_t, 6>;

// "gg/mm" with each number right-aligned in two characters.
std::string testo_data(std::uint16_t giorno, std::uint16_t mese);
// Sets out_* and data_1..data_3 (consecutive calendar days; 31/12 is followed by 1/1).
// False, with a message, for an impossible date or day count.
bool imposta_scelta(Calcolo& c, const SceltaCalcolo& s, std::string& errore);

// Lines the detailed table of one wall can reach with choice `s` and time step `dt`: a
// line per step of the chosen days for the cycle outputs, a line per hour for "orario".
std::uint32_t righe_tabella_previste(const SceltaCalcolo& s, double dt);
// The options window's warning when that table cannot be shown whole; empty otherwise.
std::string avviso_tabella_lunga(const SceltaCalcolo& s, double dt);

// One line under each choice of the options window: what output `u` writes for `n_giorni`
// days at time step `dt` (about how many lines) and which charts the run offers.
std::string descrizione_uscita(Uscita u, std::uint16_t n_giorni, double dt);
// The lines of the season's results every output writes, about (the examples' 200 to 220).
constexpr std::uint32_t righe_risultati_stagione = 200;

// The main window's status line: the current province (number, name, zone, degree-days),
// the wall of the next "Calcola" (number, name, K) and dt.
std::string testo_stato(const Calcolo& c);
// The warning for the status line when the node model in use misrepresents the current
// wall; empty otherwise.
std::string avviso_modello_stato(const Calcolo& c);

void azzera_calcolo(Calcolo& c);
void azzera_parete(Calcolo& c);
void stampa_dati(Calcolo& c);

// Everything a run needs, checked before anything is computed: the time step, the
// regulation band, the province's climate, each wall's set-up and its stability.
// Wall w set up, with c's parameters, on a second state kept in `c` (node tables, K,
// parametro_convergenza, dt_massimo_stabile); nullptr, with the reason, when refused.
const Calcolo* prova_parete(Calcolo& c, std::uint16_t w, std::string& errore);

// The wall set-ups are tried on a second state kept in `c`; `c` itself is not changed but
// for dt_proposto, set when a wall is refused as unstable.
bool verifica_esecuzione(Calcolo& c, const ListaPareti& pareti, std::string& errore);

// Runs the walls of the list (0 = empty slot). With `svuota_tabulato` false the report
// keeps the lines already written (the examples accumulate into one report).
bool esegui_pareti(Calcolo& c, const ListaPareti& pareti, std::string& errore,
                   bool svuota_tabulato = true);

// "Calcola": the wall parete_corr (1 when 0) with the chosen output and days.
bool calcola(Calcolo& c, const SceltaCalcolo& s, std::string& errore);
// "Esempi": example 1..11, or 12 for all of them into one report.
// The examples compute walls 1..pareti_degli_esempi of the archive, named by number.
constexpr std::uint16_t pareti_degli_esempi = 10;
bool esegui_esempi(Calcolo& c, std::uint16_t esempio, std::string& errore);
// Time step of an example.
double dt_esempio(std::uint16_t esempio);
// The archived wall example 1..11 computes.
std::uint16_t parete_esempio(std::uint16_t esempio);

}  // namespace quintaro
