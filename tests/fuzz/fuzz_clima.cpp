// "totalew.txt": any bytes load in one pass; a province is complete only when its 8760
// hours were read and the file is a whole number of provinces. The input is in the compact
// form of fuzz::espandi ("*8760 000400" is a year at 0.0 C), so whole provinces are
// reachable within a short input; up to three provinces.
#include "common/messaggi.h"
#include "data/dati.h"
#include "fuzz_comune.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::string file = fuzz::espandi(dati, n, 3 * ore_anno + 1);
  fuzz::scrivi("totalew.txt", reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  static Dati d;
  d.cartella_dati = fuzz::cartella();
  d.n_province = 1;  // the province table of the fixture: one province
  MessaggiRaccolti m;
  leggi_temperature(d, "totalew.txt", m);
  // Blank lines after the last value are no hours: the lines counted end at the last one
  // that holds anything, as the reader counts them.
  std::size_t fine = file.size();
  while (fine > 0 && (file[fine - 1] == '\n' || file[fine - 1] == '\r' || file[fine - 1] == ' ' ||
                      file[fine - 1] == '\t'))
    --fine;
  std::size_t righe = 0;
  for (std::size_t i = 0; i < fine; ++i) righe += file[i] == '\n';
  if (fine > 0) ++righe;
  const bool intero = righe % ore_anno == 0;
  // A file that is not a whole number of provinces is never used.
  if (!intero) fuzz::verifica(!d.difetto_clima.empty(), "conteggio delle righe");
  bool completa = false;
  for (std::uint16_t p = 1; p <= max_province; ++p) {
    fuzz::verifica(d.ore_caricate[p] <= ore_anno, "ore di una provincia");
    if (!clima_completo(d, p)) continue;
    completa = true;
    fuzz::verifica(intero && righe >= std::size_t{p} * ore_anno, "provincia completa");
    static ClimaAnno anno;
    carica_clima_anno(d, p, anno);
    for (std::uint32_t h = 1; h <= ore_anno; ++h)
      fuzz::verifica(anno.temperatura[h] >= -40 && anno.temperatura[h] <= 60, "temperatura");
  }
  fuzz::accettato(completa, "clima, provincia completa");
  // Every bad line is reported.
  fuzz::verifica(m.testi.empty() || !m.testi[0].empty(), "messaggio");
  return 0;
}
