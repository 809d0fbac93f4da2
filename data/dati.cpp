#include "data/dati.h"

#include <unistd.h>

#include <climits>

#include "common/messaggi.h"

namespace quintaro {

Dati::Dati()
    : materiali(max_materiali + 1),
      pareti(max_pareti + 1),
      province(max_province + 1),
      clima_province(max_temperature + 1, 0.0),
      ore_caricate(max_province + 1, 0) {}

std::string cartella_predefinita() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("./x");
  const auto barra = exe.rfind('/');
  return exe.substr(0, barra + 1) + "archivi_pareti/";
}

void carica_dati(Dati& d, const std::string& cartella, Messaggi& m) {
  d.cartella_dati = cartella;
  if (!d.cartella_dati.empty() && d.cartella_dati.back() != '/') d.cartella_dati += '/';
  leggi_materiali(d, "materiali.csv", m);
  leggi_pareti(d, "pareti_nuove.csv", m);
  leggi_compressore(d.pdc, d.cartella_dati + "ilmiocompressore.csv", m);
  leggi_temperature(d, "totalew.txt", m);
  leggi_province(d, "province.csv", m);
}

}  // namespace quintaro
