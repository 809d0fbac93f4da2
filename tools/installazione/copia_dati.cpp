// quintaro-copia-dati SPEDITA DESTINAZIONE: the build's copy of the shipped data folder beside
// the programs, by the same per-file rule as the user's copy, so that walls and materials
// saved from the program in the build folder survive the next build.
#include <cstdio>
#include <string>

#include "common/versione.h"
#include "data/dati.h"

int main(int argc, char** argv) {
  const std::string a1 = argc > 1 ? argv[1] : "";
  if (a1 == "--help" || a1 == "--version" || argc != 3) {
    std::printf(
        "quintaro-copia-dati %s\n"
        "Uso: quintaro-copia-dati CARTELLA_SPEDITA CARTELLA_DATI\n"
        "Aggiorna CARTELLA_DATI file per file: copia i file mancanti, sostituisce quelli mai\n"
        "modificati, lascia quelli modificati mettendo accanto la nuova versione.\n",
        quintaro::versione_quintaro);
    return argc == 2 && (a1 == "--help" || a1 == "--version") ? 0 : 2;
  }
  quintaro::EsitoAggiornamento e;
  const bool ok = quintaro::aggiorna_cartella_dati(argv[1], argv[2], true, e);
  for (const auto& f : e.affiancati)
    std::printf("quintaro-copia-dati: %s modificato dopo la copia: lasciato com'è, nuova versione in %s\n",
                f.c_str(), quintaro::nome_distribuito(f, quintaro::versione_quintaro).c_str());
  if (!ok) std::fprintf(stderr, "quintaro-copia-dati: %s\n", e.errore.c_str());
  return ok ? 0 : 1;
}
