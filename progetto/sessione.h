// The project open in the desktop program: its file, what it held when opened or last saved
// (to tell unsaved changes), and the list of the projects opened last.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/scrittura.h"
#include "progetto/progetto.h"

namespace quintaro {

struct Calcolo;

struct SessioneProgetto {
  bool aperto = false;      // a project is open (opened, new, or saved as)
  std::string percorso;     // its file; empty for a new project never saved
  Impronta letta;           // the file as read or last written
  Progetto riferimento;     // what the file holds (or a new project started as)
  bool forzato = false;     // the state differs from the file from the start (choices on opening)
  Intestazione intestazione;
  SceltaCalcolo uscita;
  ImpostazioniStudi studi;

  // The project the state now is.
  Progetto attuale(const Calcolo& c) const;
  // Changes not saved yet (never when no project is open).
  bool modificato(const Calcolo& c) const;
  // The window title: "casa.quintaro* — <title>" ("senza nome" before the first save).
  std::string titolo(const Calcolo& c, const std::string& titolo_programma) const;
  // After a save or an opening: the file's content is the state.
  void segna_salvato(const Calcolo& c);
};

// The last projects opened, newest first, at most 8, one path a line in a UTF-8 file of the
// user's configuration folder.
inline constexpr std::size_t max_recenti = 8;
// "<XDG_CONFIG_HOME or $HOME/.config>/quintaro/progetti_recenti"; empty without either.
// On Windows "%APPDATA%/Quintaro/progetti_recenti".
std::string file_recenti();
std::vector<std::string> leggi_recenti(const std::string& file);
// Puts `percorso` first (once) and keeps 8; written at once (errors are not the user's
// concern: the list is a convenience), false when it could not be written.
bool aggiungi_recente(const std::string& file, const std::string& percorso);
bool togli_recente(const std::string& file, const std::string& percorso);

}  // namespace quintaro
