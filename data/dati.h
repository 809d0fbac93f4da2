// The data loaded at start-up from the data folder; read-only while calculations run,
// so several calculations can share one instance.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archivio.h"
#include "common/scrittura.h"
#include "data/clima.h"
#include "engine/pompa_calore.h"

namespace quintaro {

class Messaggi;

struct Dati {
  Dati();
  std::string cartella_dati;  // data folder, ending with '/'
  bool cartella_utente = false;  // the user's own copy of the shipped folder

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
// - otherwise the user's own copy is used: "<XDG_DATA_HOME or ~/.local/share>/quintaro/
//   archivi_pareti", made on first start and completed at every start with the shipped
//   files it lacks; a file already in it (the user's walls and materials) is never replaced.
struct CartellaDati {
  std::string cartella;      // ending with '/'
  bool copia_utente = false;  // the user's copy is in use
  std::string spedita;       // the shipped folder ('/' at the end; empty when none found)
  std::vector<std::string> copiati;  // files copied into the user's copy at this start
  std::string errore;        // why the user's copy could not be made or completed
};
CartellaDati trova_cartella_dati(const std::string& cartella_eseguibile);
// The same for this program's own executable.
CartellaDati trova_cartella_dati();
// The user's copy: under $XDG_DATA_HOME, else $HOME/.local/share.
std::string cartella_utente();
// Makes `utente` (created when missing) hold every file of `spedita` it lacks; returns the
// names copied. False, with the reason, when the folder or a file could not be written.
bool completa_copia_utente(const std::string& spedita, const std::string& utente,
                           std::vector<std::string>& copiati, std::string& errore);

// The data folder the programs use (trova_cartella_dati().cartella).
std::string cartella_predefinita();
// Loads every data file of the folder in the start-up order: materials, walls,
// heat pump, hourly climate, provinces.
void carica_dati(Dati& d, const std::string& cartella, Messaggi& m);

}  // namespace quintaro
