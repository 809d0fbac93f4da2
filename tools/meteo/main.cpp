#include <cstdio>
#include <iostream>

#include "common/messaggi.h"
#include "meteo/meteo.h"

int main(int argc, char** argv) {
  int esito =
      quintaro::meteo::esegui(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  // The exported year or the import's summary must not be lost without a word.
  std::cout.flush();
  std::string errore;
  const bool flusso = static_cast<bool>(std::cout);
  if (!quintaro::chiudi_uscita_standard(errore) || !flusso) {
    if (errore.empty()) errore = "scrittura sull'uscita standard non riuscita: l'uscita è incompleta";
    std::cerr << "quintaro-meteo: " << errore << "\n";
    esito = 2;
  }
  return esito;
}
