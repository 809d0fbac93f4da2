// quintaro-batch: the options as read once, the helpers every mode's runner shares, and the
// runners (one file each: batch_<mode>.cpp). The table of modes and options is in batch.cpp.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/esecuzione.h"
#include "engine/stato.h"
#include "graphs/grafico.h"
#include "progetto/progetto.h"
#include "report/tabulato.h"
#include "relazione/relazione.h"
#include "studi/corse.h"

namespace quintaro {

struct Sintesi;

struct Dati;
class GraficiBatch;

namespace batch {

// Every option of the command line, read once; which mode runs is decided from them.
struct Opzioni {
  std::string dati;
  std::uint16_t parete = 1, provincia = 38;
  SceltaCalcolo scelta;
  bool dt_auto = false;
  bool dt_dato = false;
  double dt = 240;
  std::vector<std::pair<std::string, double>> parametri;
  // --param potenza_pdc: the heat pump's size at A7/W35 in kW, turned into t_bilancio_pdc
  // for the wall of the run; 0 when not given.
  double potenza_pdc_kW = 0;
  int esempio = 0;  // 12 = tutti
  std::vector<std::string> report;
  std::string righe;
  std::string grafici;
  std::string pareti, province;
  unsigned thread = 0;
  std::string riepilogo;
  bool caratteristiche = false;
  bool sezione = false;
  std::string confronta;
  // --elemento-confronto: the zone's row (1-based) whose wall the compared walls replace;
  // 0: the first opaque element to outdoor air.
  std::size_t elemento_confronto = 0;
  std::string mappa;  // the quantity of --mappa
  bool dimensiona = false;
  long ore_critiche = 0;
  std::vector<double> mandate;  // --mandata; empty: the data's supply temperature
  double prezzo_energia = 0.30;  // --prezzo-energia, EUR/kWh
  std::string relazione;  // the calculation document, .pdf or .html
  std::vector<std::string> date;  // the options given, by name
  // --progetto: the project read (its settings, which the other options override one by one);
  // --salva-progetto: the file to write the project of the options to.
  std::shared_ptr<const Progetto> progetto;
  std::string salva_progetto;
  // --zona: the zone's table (read with the data); --pavimento: its net floor area, m².
  std::string zona;
  double pavimento = 0;
  std::string elementi;  // --elementi: the zone's elements as CSV
};

// True when the command gives a dt (--dt, --param dt): otherwise a sweep or a study takes
// each wall's largest stable dt.
bool dt_dato(const Opzioni& o);

// The output of a run: the project's, with --uscita, --giorno, --giorni overriding it.
SceltaCalcolo scelta_effettiva(const Opzioni& o);

// A usage error: the message and the pointer to --help on stderr, exit 2.
[[noreturn]] void errore_uso(const std::string& msg);

// Text to a stream byte for byte: a NUL inside a name must not end the output.
void scrivi_uscita(std::FILE* f, const std::string& testo);

bool data(const Opzioni& o, std::string_view nome);

// "1-10,12" or "tutte" into numbers in 1..massimo (plain digits: '-' marks a range).
std::vector<std::uint16_t> lista(const std::string& s, std::uint16_t massimo, const char* cosa);

// The walls of --pareti, or the one of --parete.
std::vector<std::uint16_t> pareti_scelte(const Dati& d, const Opzioni& o);

// The --param values into the calculation state, each checked against its range.
bool imposta_parametri(Calcolo& c, const Opzioni& o, std::string& errore);

// A new calculation state with the --param values; a refused value is a usage error.
std::unique_ptr<Calcolo> calcolo_con_parametri(const Dati& d, Messaggi& msg, const Opzioni& o);

// --zona (when given) into the state: a zone of several elements into c.zona, with
// --pavimento and the state's volume; the zone of one wall to outdoor air as that wall and
// area. A wrong table: its file, line and column on stderr, exit 2.
void applica_zona(Calcolo& c, const Opzioni& o);

// Parameters, province and time step of one calculation.
bool imposta(Calcolo& c, const Opzioni& o, std::uint16_t parete, std::uint16_t provincia,
             std::string& errore);

// One line on stderr when the run's node model misrepresents wall w's dynamics.
void avvisa_modello(const Calcolo& c, std::uint16_t w);
// Where the batch program sizes the heat pump of a summary's wall and province.
std::string rimando_dimensiona(const Sintesi& s);
// The same for the run of the options (a zone's sizing takes --zona).
std::string rimando_dimensiona_opzioni(const Opzioni& o, const Sintesi& s);
// The node-model warning of the run's wall, or of each opaque element of its zone.
void avvisa_modello_zona(const Calcolo& c);

// A file name's extension in lower case: "R.TXT" is a text report too.
std::string estensione(const std::string& file);

// The report's format from the file's extension in any case ("R.TXT" is text).
FormatoTabulato formato_report(const std::string& file);

// Waits for the run's charts; each one not written is said, and gives exit 2.
int attendi_grafici(GraficiBatch& g);

// A refused calculation: its reason on stderr, exit 1.
int calcolo_non_eseguito(const std::string& errore);

// The state's report lines as --righe and --report ask, or as text on standard output when
// neither is given (and --riepilogo does not take standard output). Returns `esito`, or 2
// when a file was not written.
int scrivi_tabulato(Calcolo& c, const Opzioni& o, int esito);

// The report to each --report file ("-": standard output). False after saying what was not
// written.
bool scrivi_report(const Tabulato& t, const std::vector<std::string>& report);

// The calculation document of --relazione from the run in `corsa` (nullptr for a study alone)
// and the studies in `studi`. Returns `esito`, or 2 after saying why it was not written.
int scrivi_relazione(const Dati& d, const Opzioni& o, const Calcolo* corsa, const StudiRelazione& studi,
                     int esito);
// One drawing as <cartella>/<nome>.svg and .png, 1600 x 900 like the chart files.
bool scrivi_disegno(const ProceduraDisegno& p, const std::string& cartella, const std::string& nome,
                    std::string& errore);

// A file name of wall w's drawing: "parete01_sezione" for cosa "sezione".
// "parete01_sezione"; with a province "parete01_p38_sezione", so a second province does not
// overwrite the first one's drawing.
std::string nome_disegno(std::uint16_t parete, const std::string& cosa, std::uint16_t provincia = 0);
// The same for the state's zone ("zona_<name>_<cosa>"), or its wall when none is open.
std::string nome_disegno_zona(const Calcolo& c, const std::string& cosa);

// A CSV to --riepilogo ("-": standard output). False after saying why it was not written.
bool scrivi_riepilogo(const std::string& riepilogo, const std::string& csv);

// Progress of a long run on standard error, once it lasts more than a second, at most five
// times a second; the line is closed when the run ends.
class ProgressoStderr {
 public:
  ProgressoStderr(const char* cosa, unsigned thread);
  // Ends the line, with the final count when one is given.
  void fine(std::size_t totale = 0);
  // A line left open by an early return is closed all the same.
  ~ProgressoStderr() { fine(); }
  Avanzamento avanzamento;

 private:
  const char* cosa_;
  const std::chrono::steady_clock::time_point inizio_ = std::chrono::steady_clock::now();
  std::mutex stampa_;
  double ultima_ = 0;
  bool mostrato_ = false;
  // Carriage returns only make sense on a terminal: a log file gets no progress at all.
  const bool a_terminale_ = isatty(fileno(stderr)) != 0;
};

// The runners, one per mode; each returns the exit status.
int modo_calcolo(const Dati& d, const Opzioni& o);
int modo_esempi(const Dati& d, const Opzioni& o);
int modo_serie(const Dati& d, const Opzioni& o);
int modo_caratteristiche(const Dati& d, const Opzioni& o);
int modo_sezione(const Dati& d, const Opzioni& o);
int modo_confronto(const Dati& d, const Opzioni& o);
int modo_dimensionamento(const Dati& d, const Opzioni& o);
int modo_mappa(const Dati& d, const Opzioni& o);
int modo_salva_progetto(const Dati& d, const Opzioni& o);

}  // namespace batch
}  // namespace quintaro
