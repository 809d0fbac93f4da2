// "province.csv": any bytes give provinces that are either marked unusable or hold
// values inside their ranges; never a crash or an undefined conversion.
#include "common/messaggi.h"
#include "data/dati.h"
#include "fuzz_comune.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  fuzz::scrivi("province.csv", dati, n);
  static Dati d;
  d.cartella_dati = fuzz::cartella();
  d.n_province = 0;
  MessaggiRaccolti m;
  leggi_province(d, "province.csv", m);
  fuzz::verifica(d.n_province <= max_province, "numero di province");
  bool sana = false;
  for (std::uint16_t p = 1; p <= d.n_province; ++p) {
    const Tprovincia& pr = d.province[p];
    for (char ch : pr.nome) fuzz::verifica(static_cast<unsigned char>(ch) >= 0x20, "nome pulito");
    if (!pr.difetto.empty()) continue;
    sana = true;
    fuzz::nel_limite(pr.altitudine, "altitudine");
    fuzz::nel_limite(pr.temperatura_progetto, "temperatura_progetto");
    fuzz::nel_limite(pr.gradi_giorno, "gradi_giorno");
    fuzz::verifica(!periodo_riscaldamento(zona_climatica(pr.gradi_giorno)).empty(), "periodo");
  }
  fuzz::accettato(sana, "province, una provincia utilizzabile");
  return 0;
}
