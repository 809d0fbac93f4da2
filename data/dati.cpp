#include "data/dati.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "common/messaggi.h"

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
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("./x");
  return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

std::string cartella_utente() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.local/share";
  }
  return con_barra(base) + "quintaro/archivi_pareti/";
}

bool completa_copia_utente(const std::string& spedita, const std::string& utente,
                           std::vector<std::string>& copiati, std::string& errore) {
  std::error_code ec;
  fs::create_directories(utente, ec);
  if (!fs::is_directory(utente, ec)) {
    errore = "impossibile creare la cartella dei dati " + utente;
    return false;
  }
  for (const auto& e : fs::directory_iterator(spedita, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const fs::path dest = fs::path(utente) / e.path().filename();
    if (fs::exists(dest, ec)) continue;  // the user's file stays as it is
    // Copied under a temporary name first, so a half-written file never looks complete.
    const fs::path tmp = dest.string() + ".tmp-copia";
    fs::copy_file(e.path(), tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(tmp, dest, ec);
    if (ec) {
      fs::remove(tmp, ec);
      errore = "impossibile copiare " + e.path().string() + " in " + utente;
      return false;
    }
    copiati.push_back(e.path().filename().string());
  }
  if (ec) {
    errore = "impossibile leggere la cartella " + spedita + ": " + ec.message();
    return false;
  }
  return true;
}

CartellaDati trova_cartella_dati(const std::string& eseguibile) {
  CartellaDati r;
  const std::string accanto = con_barra(eseguibile) + "archivi_pareti/";
  std::error_code ec;
  if (fs::is_directory(accanto, ec)) {
    r.spedita = accanto;
    if (::access(accanto.c_str(), W_OK) == 0) {
      r.cartella = accanto;
      return r;
    }
  } else {
    const fs::path installata =
        fs::path(eseguibile).parent_path().parent_path() / "share/quintaro/archivi_pareti";
    if (fs::is_directory(installata, ec)) r.spedita = con_barra(installata.string());
  }
  r.copia_utente = true;
  r.cartella = cartella_utente();
  if (r.spedita.empty()) {
    r.errore = "cartella dei dati distribuita non trovata accanto al programma (" + accanto + ")";
    return r;
  }
  completa_copia_utente(r.spedita, r.cartella, r.copiati, r.errore);
  return r;
}

CartellaDati trova_cartella_dati() { return trova_cartella_dati(cartella_eseguibile()); }

std::string cartella_predefinita() { return trova_cartella_dati().cartella; }

void carica_dati(Dati& d, const std::string& cartella, Messaggi& m) {
  d.cartella_dati = cartella;
  if (!d.cartella_dati.empty() && d.cartella_dati.back() != '/') d.cartella_dati += '/';
  // Copies a killed writer left half-written are never data: removed at every start.
  togli_temporanei_orfani(d.cartella_dati);
  leggi_materiali(d, "materiali.csv", m);
  leggi_pareti(d, "pareti_nuove.csv", m);
  leggi_compressore(d.pdc, d.cartella_dati + "ilmiocompressore.csv", m);
  leggi_temperature(d, "totalew.txt", m);
  leggi_province(d, "province.csv", m);
  verifica_blocchi_clima(d, "totalew.txt", m);
}

}  // namespace quintaro
