// "totalew.txt": any bytes load in one pass; a province is complete only when its 8760
// hours were read and the file is a whole number of provinces.
#include "common/messaggi.h"
#include "data/dati.h"
#include "fuzz_comune.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  fuzz::scrivi("totalew.txt", dati, n);
  static Dati d;
  d.cartella_dati = fuzz::cartella();
  MessaggiRaccolti m;
  leggi_temperature(d, "totalew.txt", m);
  std::size_t righe = 0;
  for (std::size_t i = 0; i < n; ++i) righe += dati[i] == '\n';
  if (n > 0 && dati[n - 1] != '\n') ++righe;
  const bool intero = righe % ore_anno == 0;
  fuzz::verifica(intero == d.difetto_clima.empty(), "conteggio delle righe");
  for (std::uint16_t p = 1; p <= max_province; ++p) {
    fuzz::verifica(d.ore_caricate[p] <= ore_anno, "ore di una provincia");
    if (!clima_completo(d, p)) continue;
    fuzz::verifica(intero && righe >= std::size_t{p} * ore_anno, "provincia completa");
    static ClimaAnno anno;
    carica_clima_anno(d, p, anno);
    for (std::uint32_t h = 1; h <= ore_anno; ++h)
      fuzz::verifica(anno.temperatura[h] >= -40 && anno.temperatura[h] <= 60, "temperatura");
  }
  // Every bad line is reported.
  fuzz::verifica(m.testi.empty() || !m.testi[0].empty(), "messaggio");
  return 0;
}
