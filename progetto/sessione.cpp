/*
 * Tells unsaved changes by comparing the project built from the current calculation state with the
 * reference kept when the project was opened or last saved. segna_salvato must follow every save
 * or opening so that the reference matches the file, and forzato keeps the session marked as
 * changed until then. The recent-projects list is a text file of paths; reading it keeps only
 * distinct absolute paths, at most max_recenti of them.
 */
#include "progetto/sessione.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/percorsi.h"
#include "common/testo.h"
#include "engine/stato.h"
#ifdef _WIN32
#include "common/sistema_win.h"
#endif

namespace quintaro {

Progetto SessioneProgetto::attuale(const Calcolo& c) const {
  return progetto_da(c, uscita, studi, intestazione);
}

bool SessioneProgetto::modificato(const Calcolo& c) const {
  if (!aperto) return false;
  // forzato marks the project as changed even when its content equals the reference.
  return forzato || !stesso_progetto(attuale(c), riferimento);
}

std::string SessioneProgetto::titolo(const Calcolo& c, const std::string& titolo_programma) const {
  if (!aperto) return titolo_programma;
  // When no '/' is found, rfind returns npos and npos + 1 is 0, so the whole path is kept. For
  // "/home/u/casa.quintaro" the title shows "casa.quintaro".
  std::string nome = percorso.empty() ? "senza nome" : percorso.substr(percorso.rfind('/') + 1);
  return nome + (modificato(c) ? "*" : "") + " — " + titolo_programma;
}

void SessioneProgetto::segna_salvato(const Calcolo& c) {
  riferimento = attuale(c);
  forzato = false;
}

namespace {

bool assoluto(const std::string& p) {
#ifdef _WIN32
  return percorso_assoluto(p);
#else
  return !p.empty() && p[0] == '/';
#endif
}

}  // namespace

std::string file_recenti() {
#ifdef _WIN32
  const std::string dati_applicazioni = cartella_dati_applicazioni();
  return dati_applicazioni.empty() ? std::string() : dati_applicazioni + "/Quintaro/progetti_recenti";
#else
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored and HOME is used instead; with neither variable set, the
  // list has no file.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/quintaro/progetti_recenti";
#endif
}

std::vector<std::string> leggi_recenti(const std::string& file) {
  std::vector<std::string> r;
  std::string testo, errore;
  // A missing, unreadable or oversized file (the limit is 64 KiB) gives an empty list rather than
  // an error.
  if (file.empty() || leggi_file_limitato(file, 1 << 16, testo, errore) != Lettura::letto) return r;
  // Relative lines, repeated paths and anything after the eighth kept path are dropped; the first
  // occurrence of a path wins.
  for (const std::string& l : dividi_righe(testo))
    if (assoluto(l) && r.size() < max_recenti &&
        std::find(r.begin(), r.end(), l) == r.end())
      r.push_back(l);
  return r;
}

namespace {

bool scrivi_recenti(const std::string& file, const std::vector<std::string>& r) {
  if (file.empty()) return false;
  std::error_code e;
  // A failure to create the folder is ignored here; the write that follows then fails and returns
  // false.
  std::filesystem::create_directories(percorso_fs(file).parent_path(), e);
  std::string testo;
  for (const std::string& p : r) testo += p + "\n";
  std::string errore;
  return scrivi_file_atomico(file, testo, errore);
}

}  // namespace

bool aggiungi_recente(const std::string& file, const std::string& percorso) {
  std::vector<std::string> r = leggi_recenti(file);
  // Removing the path before inserting it moves an existing entry to the top instead of repeating
  // it.
  r.erase(std::remove(r.begin(), r.end(), percorso), r.end());
  r.insert(r.begin(), percorso);
  if (r.size() > max_recenti) r.resize(max_recenti);
  return scrivi_recenti(file, r);
}

bool togli_recente(const std::string& file, const std::string& percorso) {
  std::vector<std::string> r = leggi_recenti(file);
  r.erase(std::remove(r.begin(), r.end(), percorso), r.end());
  return scrivi_recenti(file, r);
}

}  // namespace quintaro
