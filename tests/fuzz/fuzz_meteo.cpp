// EPW weather files for quintaro-meteo: accepted only as 8760 ordered hours inside the
// range totalew.txt can hold, with every field checked before any conversion.
#include <vector>

#include "fuzz_comune.h"
#include "meteo/meteo.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  std::vector<double> t;
  std::string errore;
  const bool ok = meteo::leggi_testo_epw(std::string(reinterpret_cast<const char*>(dati), n),
                                         "prova.epw", t, errore);
  fuzz::verifica(ok == errore.empty(), "esito e messaggio");
  if (ok) {
    fuzz::verifica(t.size() == 8760, "ore");
    for (double v : t) fuzz::verifica(v >= -40 && v <= 50, "temperatura");
  }
  return 0;
}
