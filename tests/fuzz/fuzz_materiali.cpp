// "materiali.csv": a usable material holds numbers inside their ranges; names keep every
// byte but control characters.
#include "common/messaggi.h"
#include "data/dati.h"
#include "fuzz_comune.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  // Static, so the large Dati is built once and each input is read into it again.
  static Dati d;
  ProblemiFile prob("materiali.csv");
  leggi_testo_materiali(d, std::string(reinterpret_cast<const char*>(dati), n), prob);
  fuzz::verifica(d.n_materiali <= max_materiali, "numero di materiali");
  bool sano = false;
  for (std::uint16_t k = 1; k <= d.n_materiali; ++k) {
    const Tmateriale& mat = d.materiali[k];
    // The name of every material, usable or not, must contain no byte below 0x20 and no 0x7F.
    for (char ch : mat.nome) fuzz::verifica(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F, "nome pulito");
    // Range checks apply only to materials without a defect.
    if (!mat.difetto.empty()) continue;
    sano = true;
    fuzz::nel_limite(mat.lambda, "lambda");
    fuzz::nel_limite(mat.calore_spec, "calore_spec");
    fuzz::nel_limite(mat.massa_vol, "massa_vol");
  }
  fuzz::accettato(sano, "materiali, un materiale utilizzabile");
  return 0;
}
