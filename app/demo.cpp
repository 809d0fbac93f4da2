// Small demonstration: loads a data folder, sets a wall up and prints its node and layer
// tables and the heat pump section.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"

using namespace quintaro;

int main(int argc, char** argv) {
  std::string cartella = cartella_predefinita();
  int parete = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--dati" && i + 1 < argc) cartella = argv[++i];
    else if (a == "--parete" && i + 1 < argc) parete = std::atoi(argv[++i]);
  }
  MessaggiStderr msg;
  auto dati = std::make_unique<Dati>();
  carica_dati(*dati, cartella, msg);
  Calcolo c(*dati, msg);
  c.t_mandata_pdc = 35.0;
  std::string errore;
  if (!prepara_parete(c, static_cast<std::uint16_t>(parete), errore)) {
    std::fprintf(stderr, "%s\n", errore.c_str());
    return 1;
  }
  stampa_dati_pdc(c);
  for (std::uint16_t i = 1; i <= c.righe.n_righe; ++i) std::printf("%s\n", c.righe.righe[i].c_str());
  return 0;
}
