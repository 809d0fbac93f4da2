// A project file: any bytes give a project whose every field is inside its range, or a
// refusal that names the file; a project read is written and read back the same.
#include "fuzz_comune.h"
#include "progetto/progetto.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::string testo(reinterpret_cast<const char*>(dati), n);
  Progetto p;
  std::string errore;
  const bool ok = leggi_progetto(testo, "fuzz.quintaro", p, errore);
  fuzz::accettato(ok, "progetto letto");
  if (!ok) {
    fuzz::verifica(errore.rfind("fuzz.quintaro", 0) == 0, "rifiuto che non nomina il file");
    return 0;
  }
  for (const auto& [nome, v] : p.parametri) fuzz::nel_limite(v, std::string(nome).c_str());
  fuzz::verifica(p.provincia >= 1 && p.provincia <= 110, "provincia nei limiti");
  fuzz::verifica(p.uscita.n_giorni >= 1 && p.uscita.n_giorni <= 3, "giorni nei limiti");
  Progetto q;
  fuzz::verifica(leggi_progetto(testo_progetto(p), "fuzz.quintaro", q, errore), "riletto");
  fuzz::verifica(stesso_progetto(p, q), "riletto uguale");
  return 0;
}
