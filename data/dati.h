// The data loaded at start-up from the data folder; read-only while calculations run,
// so several calculations can share one instance.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/archivio.h"
#include "common/scrittura.h"
#include "data/clima.h"
#include "data/tabelle_pdc.h"

namespace quintaro {

class Messaggi;

struct Dati {
  Dati();
  std::string cartella_dati;  // data folder, ending with '/'
  bool cartella_utente = false;  // the user's own copy of the shipped folder
  // The shipped folder when it is not the data folder: the manual is read from there.
  std::string cartella_spedita;
  // Files the user changed for which a newer shipped version waits beside them.
  std::vector<std::string> da_unire;

  std::vector<Tmateriale> materiali;  // [1..200]
  std::uint16_t n_materiali = 0;
  std::vector<Tparete> pareti;  // [1..100]
  std::uint16_t n_pareti = 0;
  // The two archive files as they were read (or last written by this program): a save
  // replaces a file only while it is still the same (see common/scrittura.h).
  Impronta impronta_pareti, impronta_materiali;
  // Walls the wall file holds beyond the archive's capacity: not read, so a save would
  // drop them unless the caller confirms.
  std::size_t pareti_non_lette = 0;

  std::vector<Tprovincia> province;  // [1..110]
  std::uint16_t n_province = 0;
  std::vector<double> clima_province;  // [1..963600], (p - 1) * 8760 + h
  std::vector<std::uint16_t> ore_caricate;  // [1..110]: hours of each province read validly
  // Set when "totalew.txt" is not a whole number of provinces: a line too many or too few
  // shifts every later hour, and where it lies cannot be told, so no province is used.
  std::string difetto_clima;
  std::uint32_t righe_clima = 0;  // lines of "totalew.txt" as read (0: not read)

  TabellePdc pdc;
};

// Where the data folder is, by one rule for every program:
// - the shipped folder is "archivi_pareti" beside the executable (build folder, portable
//   copy) or, for an installed copy, "<prefix>/share/quintaro/archivi_pareti" when the
//   executable is in "<prefix>/bin";
// - the shipped folder beside the executable is used as it is when it is writable;
// - otherwise the user's own copy is used: "<XDG_DATA_HOME or $HOME/.local/share>/quintaro/
//   archivi_pareti", made on first start and brought up to date at every start by
//   aggiorna_cartella_dati. With neither variable set there is no such folder: refused.
struct CartellaDati {
  std::string cartella;      // ending with '/'; empty when there is none to use
  bool copia_utente = false;  // the user's copy is in use
  std::string spedita;       // the shipped folder ('/' at the end; empty when none found)
  std::vector<std::string> copiati;    // files new in the user's copy at this start
  std::vector<std::string> aggiornati;  // unchanged by the user, replaced by the new version
  std::vector<std::string> da_unire;   // "file -> new shipped version beside it", still there
  std::string errore;        // why the user's copy could not be made or brought up to date
};
CartellaDati trova_cartella_dati(const std::string& cartella_eseguibile);
// The same for this program's own executable.
CartellaDati trova_cartella_dati();
// The user's copy: under $XDG_DATA_HOME, else $HOME/.local/share (absolute paths only);
// empty when neither is set.
std::string cartella_utente();

// Files the user reads but never edits (the manual, the icon): always taken from the shipped
// folder, never copied into the user's.
bool file_di_sola_lettura(const std::string& nome);
// The name of the new shipped version of `nome` placed beside the user's changed file:
// "materiali.csv" -> "materiali.distribuito-1.1.0.csv".
std::string nome_distribuito(const std::string& nome, const std::string& versione);

// What one update of a data folder from the shipped folder did.
struct EsitoAggiornamento {
  std::vector<std::string> copiati, aggiornati, affiancati;
  std::vector<std::string> da_unire;  // every "file -> beside file" now in the folder
  std::string errore;                 // the first failure, naming the file or folder
};
// Brings `destinazione` (made when missing) up to date with `spedita`, file by file, with the
// manifest ".quintaro-copiati" of what was copied (name and content hash):
// - a file it lacks is copied;
// - a file equal to the version copied last time (the user never changed it) is replaced by
//   the new shipped version;
// - a file the user changed (a saved wall, a climate imported with quintaro-meteo) is kept,
//   and a newer shipped version is placed beside it (nome_distribuito) to merge by hand;
//   a file without a manifest entry that differs from the shipped one counts as changed.
// Files of sola lettura are copied only when `anche_sola_lettura` (the build's own folder,
// which is the shipped folder of the program built there). False when anything failed.
bool aggiorna_cartella_dati(const std::string& spedita, const std::string& destinazione,
                            bool anche_sola_lettura, EsitoAggiornamento& esito);
// The new shipped versions waiting in `cartella` beside a user's changed file, as
// "file -> new version beside it", sorted.
std::vector<std::string> versioni_da_unire(const std::string& cartella, std::string& errore);
// The same, said once on standard error by a program without windows.
std::string avviso_da_unire(const std::vector<std::string>& da_unire);
// The data folder rule as the programs' --help tell it (Italian, lines of at most 80 chars).
extern const char* const aiuto_cartella_dati;
// The folder the manual is read from.
const std::string& cartella_manuale(const Dati& d);

// Whether file `nome` of data folder `cartella` (ending with '/') is still the copy its
// manifest records: 1 changed since (a climate imported with quintaro-meteo, a saved wall),
// 0 as copied, -1 unknown (no manifest entry, or the file cannot be read).
int file_cambiato(const std::string& cartella, const std::string& nome);
// Removes the temporaries a killed writer of these programs left in the data folder: only
// "<file>.tmp<pid>-<16 hex>" of a file the programs write there (archives, their ".bak",
// shipped files, new versions beside them, the manifest) whose process is gone. Called at
// start-up, by every program that uses the folder.
void togli_temporanei_cartella_dati(const std::string& cartella);

// The data folder the programs use (trova_cartella_dati().cartella).
std::string cartella_predefinita();
// Loads every data file of the folder in the start-up order: materials, walls,
// heat pump, hourly climate, provinces.
void carica_dati(Dati& d, const std::string& cartella, Messaggi& m);

}  // namespace quintaro
