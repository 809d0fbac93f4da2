#include "data/dati.h"

#ifdef _WIN32
#include "common/sistema_win.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "common/messaggi.h"
#include "common/percorsi.h"
#include "common/scrittura.h"
#include "common/testo.h"
#include "common/versione.h"

namespace quintaro {

Dati::Dati()
    : materiali(max_materiali + 1),
      pareti(max_pareti + 1),
      province(max_province + 1),
      clima_province(max_temperature + 1, 0.0),
      ore_caricate(max_province + 1, 0) {}

namespace {

namespace fs = std::filesystem;

std::string con_barra(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::string cartella_eseguibile() {
#ifdef _WIN32
  return cartella_programma();
#else
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("./x");
  return exe.substr(0, exe.rfind('/') + 1);
#endif
}

const char* const nome_manifesto = ".quintaro-copiati";
const char* const segno_distribuito = ".distribuito-";

// FNV-1a, 64 bit: tells whether a file is still the one copied, nothing more.
std::string impronta(const std::string& t) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : t) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// name -> content hash of the version last copied (or offered beside the user's file).
std::map<std::string, std::string> leggi_manifesto(const std::string& cartella) {
  std::map<std::string, std::string> m;
  std::string t;
  if (!leggi_file(cartella + nome_manifesto, t)) return m;
  for (const std::string& r : dividi_righe(t)) {
    const auto tab = r.find('\t');
    if (tab == 16 && r.size() > 17) m[r.substr(17)] = r.substr(0, 16);
  }
  return m;
}

// The regular files of the shipped folder, relative names, sorted; hidden files and the
// versions offered beside a user's file are not shipped data.
bool file_spediti(const std::string& spedita, std::vector<std::string>& nomi, std::string& errore) {
  std::error_code ec;
  fs::recursive_directory_iterator it(percorso_fs(spedita), ec), fine;
  for (; !ec && it != fine; it.increment(ec)) {
    const std::string nome = testo_fs(it->path().filename());
    if (nome.empty() || nome[0] == '.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec) || nome.find(segno_distribuito) != std::string::npos) continue;
    nomi.push_back(testo_generico_fs(it->path().lexically_relative(percorso_fs(spedita))));
  }
  if (ec) {
    errore = "impossibile leggere la cartella " + spedita + ": " + motivo_errore(ec.value());
    return false;
  }
  std::sort(nomi.begin(), nomi.end());
  return true;
}

}  // namespace

std::string cartella_utente() {
#ifdef _WIN32
  // %APPDATA%: the user's roaming folder, where Windows programs keep what the user saves.
  const std::string base = cartella_dati_applicazioni();
  return base.empty() ? std::string() : base + "/Quintaro/archivi_pareti/";
#else
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base;
  if (xdg && *xdg == '/') base = xdg;
  else if (home && *home == '/') base = std::string(home) + "/.local/share";
  else return {};
  return con_barra(base) + "quintaro/archivi_pareti/";
#endif
}

bool file_di_sola_lettura(const std::string& nome) {
  std::string est = fs::path(nome).extension().string();
  for (char& c : est) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return est == ".htm" || est == ".html" || est == ".ico" || est == ".png" || est == ".svg" ||
         est == ".pdf";
}

std::string nome_distribuito(const std::string& nome, const std::string& versione) {
  const fs::path p(nome);
  return (p.parent_path() / (p.stem().string() + segno_distribuito + versione +
                             p.extension().string()))
      .generic_string();
}

std::vector<std::string> versioni_da_unire(const std::string& cartella, std::string& errore) {
  std::vector<std::string> r;
  const std::string dest = con_barra(cartella);
  std::error_code ec;
  const fs::path dest_fs = percorso_fs(dest);
  fs::recursive_directory_iterator it(dest_fs, ec), fine;
  for (; !ec && it != fine; it.increment(ec)) {
    const std::string f = testo_fs(it->path().filename());
    const auto k = f.find(segno_distribuito);
    if (k == std::string::npos || !it->is_regular_file(ec)) continue;
    const std::string rel = testo_generico_fs(it->path().lexically_relative(dest_fs));
    const std::string base = testo_generico_fs(
        (it->path().parent_path().lexically_relative(dest_fs) /
         percorso_fs(f.substr(0, k) + testo_fs(it->path().extension())))
            .lexically_normal());
    r.push_back(base + " -> " + rel);
  }
  if (ec) errore = "impossibile leggere la cartella " + dest + ": " + motivo_errore(ec.value());
  std::sort(r.begin(), r.end());
  return r;
}

bool aggiorna_cartella_dati(const std::string& spedita_data, const std::string& destinazione_data,
                            bool anche_sola_lettura, EsitoAggiornamento& esito) {
  const std::string spedita = con_barra(spedita_data), dest = con_barra(destinazione_data);
  std::error_code ec;
  fs::create_directories(percorso_fs(dest), ec);
  if (!fs::is_directory(percorso_fs(dest), ec)) {
    esito.errore = "impossibile creare la cartella dei dati " + dest +
                   (ec ? ": " + motivo_errore(ec.value()) : std::string());
    return false;
  }
  std::vector<std::string> nomi;
  if (!file_spediti(spedita, nomi, esito.errore)) return false;
  const std::map<std::string, std::string> prima = leggi_manifesto(dest);
  std::map<std::string, std::string> manifesto = prima;
  auto fallito = [&](const std::string& testo) {
    if (esito.errore.empty()) esito.errore = testo;
  };
  for (const std::string& nome : nomi) {
    std::string nuovo;
    if (!leggi_file(spedita + nome, nuovo)) {
      fallito("impossibile leggere " + spedita + nome);
      continue;
    }
    const bool sola_lettura = file_di_sola_lettura(nome);
    if (sola_lettura && !anche_sola_lettura) continue;
    const std::string h_nuovo = impronta(nuovo);
    const fs::path percorso = percorso_fs(dest + nome);
    fs::create_directories(percorso.parent_path(), ec);
    std::string errore;
    const bool presente = fs::exists(fs::symlink_status(percorso, ec));
    if (!presente) {
      if (!scrivi_file_atomico(testo_fs(percorso), nuovo, errore)) {
        fallito(errore);
        continue;
      }
      manifesto[nome] = h_nuovo;
      esito.copiati.push_back(nome);
      continue;
    }
    std::string attuale;
    if (!leggi_file(testo_fs(percorso), attuale)) {
      fallito("impossibile leggere " + testo_fs(percorso));
      continue;
    }
    const std::string h_attuale = impronta(attuale);
    if (h_attuale == h_nuovo) {
      manifesto[nome] = h_nuovo;
      continue;
    }
    const auto voce = prima.find(nome);
    const bool cambiato = voce == prima.end() || voce->second != h_attuale;
    if (voce != prima.end() && voce->second == h_nuovo) continue;  // nothing new was shipped
    if (!cambiato || sola_lettura) {
      if (!scrivi_file_atomico(testo_fs(percorso), nuovo, errore)) {
        fallito(errore);
        continue;
      }
      esito.aggiornati.push_back(nome);
    } else {
      // The user's file stays; the new version waits beside it until merged by hand.
      if (!scrivi_file_atomico(dest + nome_distribuito(nome, versione_quintaro), nuovo, errore)) {
        fallito(errore);
        continue;
      }
      esito.affiancati.push_back(nome);
    }
    manifesto[nome] = h_nuovo;
  }
  if (manifesto != prima) {
    std::string testo;
    for (const auto& [nome, h] : manifesto) testo += h + "\t" + nome + "\n";
    std::string errore;
    if (!scrivi_file_atomico(dest + nome_manifesto, testo, errore)) fallito(errore);
  }
  // Every new version still waiting beside a user's file, from this start or an earlier one.
  {
    std::string errore;
    esito.da_unire = versioni_da_unire(dest, errore);
    if (!errore.empty()) fallito(errore);
  }
  return esito.errore.empty();
}

#ifdef _WIN32
const char* const aiuto_cartella_dati =
    "Cartella dei dati: \"archivi_pareti\" accanto al programma, se si può scrivere\n"
    "(copia portatile, estratta dallo zip). Per una copia installata (in \"Programmi\",\n"
    "di sola lettura) ogni utente usa la sua copia personale,\n"
    "%APPDATA%\\Quintaro\\archivi_pareti: creata al primo avvio e aggiornata a ogni\n"
    "avvio file per file. Un file mai modificato prende la nuova versione distribuita;\n"
    "un file modificato (pareti, materiali, clima importato) resta com'è e la nuova\n"
    "versione gli viene messa accanto (es. materiali.distribuito-X.Y.Z.csv), da unire\n"
    "a mano. Il manuale e l'icona si leggono sempre dalla cartella distribuita. La\n"
    "disinstallazione non tocca la copia personale.\n";
#else
const char* const aiuto_cartella_dati =
    "Cartella dei dati: \"archivi_pareti\" accanto al programma, se esiste e si può\n"
    "scrivere (cartella di compilazione, copia portatile). Per una copia installata\n"
    "(programma in <prefisso>/bin, dati distribuiti in <prefisso>/share/quintaro/\n"
    "archivi_pareti, di sola lettura) ogni utente usa la sua copia personale,\n"
    "$XDG_DATA_HOME/quintaro/archivi_pareti o, senza XDG_DATA_HOME,\n"
    "$HOME/.local/share/quintaro/archivi_pareti: creata al primo avvio e aggiornata a\n"
    "ogni avvio file per file. Un file mai modificato prende la nuova versione\n"
    "distribuita; un file modificato (pareti, materiali, clima importato) resta com'è e\n"
    "la nuova versione gli viene messa accanto (es. materiali.distribuito-X.Y.Z.csv),\n"
    "da unire a mano. Il manuale e l'icona si leggono sempre dalla cartella\n"
    "distribuita. Senza HOME né XDG_DATA_HOME la copia personale non si fa.\n";
#endif

std::string avviso_da_unire(const std::vector<std::string>& da_unire) {
  if (da_unire.empty()) return {};
  std::string t = "nuova versione distribuita accanto a un file modificato, da unire a mano "
                  "e poi cancellare (manuale, sezione 5):";
  for (const std::string& v : da_unire) t.append("\n  ").append(v);
  return t;
}

const std::string& cartella_manuale(const Dati& d) {
  return d.cartella_spedita.empty() ? d.cartella_dati : d.cartella_spedita;
}

CartellaDati trova_cartella_dati(const std::string& eseguibile) {
  CartellaDati r;
  const std::string accanto = con_barra(eseguibile) + "archivi_pareti/";
  std::error_code ec;
  if (fs::is_directory(percorso_fs(accanto), ec)) {
    r.spedita = accanto;
#ifdef _WIN32
    // Under "Programmi" the folder is there but only an administrator may write in it.
    if (cartella_scrivibile(accanto)) {
#else
    // The effective identity decides, as for the writes that follow.
    if (::faccessat(AT_FDCWD, accanto.c_str(), W_OK, AT_EACCESS) == 0) {
#endif
      r.cartella = accanto;
      // The build updates this folder by the same rule: a new version may wait here too.
      std::string errore;
      r.da_unire = versioni_da_unire(accanto, errore);
      return r;
    }
  } else {
    const fs::path installata =
        percorso_fs(eseguibile).parent_path().parent_path() / "share/quintaro/archivi_pareti";
    if (fs::is_directory(installata, ec)) r.spedita = con_barra(testo_fs(installata));
  }
  r.copia_utente = true;
  r.cartella = cartella_utente();
  if (r.cartella.empty()) {
#ifdef _WIN32
    r.errore = "la cartella dei dati personale non può essere stabilita: APPDATA non è un "
               "percorso assoluto e Windows non indica la cartella dei dati applicazioni";
    return r;
#endif
    // A shared fallback such as /tmp would let one user read the walls another planted there.
    auto stato = [](const char* nome) -> std::string {
      const char* v = std::getenv(nome);
      if (!v) return std::string(nome) + " non è impostata";
      if (!*v) return std::string(nome) + " è vuota";
      return std::string(nome) + " vale \"" + v + "\", che non è un percorso assoluto";
    };
    r.errore = stato("XDG_DATA_HOME") + " e " + stato("HOME") +
               ": la cartella dei dati personale non può essere stabilita (impostare HOME a "
               "un percorso assoluto, ad esempio /home/utente)";
    return r;
  }
  if (r.spedita.empty()) {
    r.errore = "cartella dei dati distribuita non trovata accanto al programma (" + accanto + ")";
    return r;
  }
  EsitoAggiornamento e;
  aggiorna_cartella_dati(r.spedita, r.cartella, false, e);
  r.copiati = std::move(e.copiati);
  r.aggiornati = std::move(e.aggiornati);
  r.da_unire = std::move(e.da_unire);
  r.errore = std::move(e.errore);
  return r;
}

int file_cambiato(const std::string& cartella, const std::string& nome) {
  const auto m = leggi_manifesto(cartella);
  const auto voce = m.find(nome);
  std::string t;
  if (voce == m.end() || !leggi_file(cartella + nome, t)) return -1;
  return impronta(t) == voce->second ? 0 : 1;
}

CartellaDati trova_cartella_dati() { return trova_cartella_dati(cartella_eseguibile()); }

std::string cartella_predefinita() { return trova_cartella_dati().cartella; }

void togli_temporanei_cartella_dati(const std::string& cartella) {
  // The files the programs write in a data folder: the shipped ones (copied and updated),
  // the archives the windows and quintaro-meteo save with their ".bak", the manifest.
  static const char* const scritti[] = {
      "materiali.csv",         "pareti_nuove.csv",   "totalew.txt",        "ilmiocompressore.csv",
      "province.csv",          "province_coordinate.csv", "italia_contorno.csv",
      "quintaro_novembre.htm", "manuale_mappa.png",  "quintaro_icon1.ico"};
  auto nostro = [](const std::string& bersaglio) {
    if (bersaglio == nome_manifesto) return true;
    for (const char* n : scritti) {
      const std::string nome = n;
      if (bersaglio == nome || bersaglio == nome + ".bak") return true;
      // "materiali.distribuito-<version>.csv"
      const std::string prima = nome_distribuito(nome, "");
      const auto punto = prima.size() - fs::path(nome).extension().string().size();
      if (bersaglio.size() > prima.size() && bersaglio.compare(0, punto, prima, 0, punto) == 0 &&
          bersaglio.compare(bersaglio.size() - (prima.size() - punto), std::string::npos, prima,
                            punto) == 0)
        return true;
    }
    return false;
  };
  togli_temporanei_orfani(cartella, nostro);
}

void carica_dati(Dati& d, const std::string& cartella, Messaggi& m) {
  d.cartella_dati = cartella;
  if (!d.cartella_dati.empty() && d.cartella_dati.back() != '/') d.cartella_dati += '/';
  // Copies a killed writer left half-written are never data: removed at every start.
  togli_temporanei_cartella_dati(d.cartella_dati);
  leggi_materiali(d, "materiali.csv", m);
  leggi_pareti(d, "pareti_nuove.csv", m);
  leggi_compressore(d.pdc, d.cartella_dati + "ilmiocompressore.csv", m);
  leggi_temperature(d, "totalew.txt", m);
  leggi_province(d, "province.csv", m);
  verifica_blocchi_clima(d, "totalew.txt", m);
}

}  // namespace quintaro
