// "ilmiocompressore.csv": the tables are loaded only when all 24 values are finite, inside
// their ranges and within a factor 2 of their neighbours; the lookups then give finite,
// positive values.
#include <cmath>

#include "common/messaggi.h"
#include "engine/pompa_calore.h"
#include "fuzz_comune.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  fuzz::scrivi("ilmiocompressore.csv", dati, n);
  TabellePdc t;
  MessaggiRaccolti m;
  leggi_compressore(t, fuzz::cartella() + "ilmiocompressore.csv", m);
  fuzz::accettato(t.caricata, "pompa di calore, tabelle caricate");
  if (!t.caricata) {
    fuzz::verifica(!m.testi.empty(), "tabelle rifiutate senza messaggio");
    return 0;
  }
  for (int j = 2; j <= 5; ++j)
    for (int i = 1; i <= 3; ++i) {
      fuzz::nel_limite(t.tab_potenza[j][i], "potenza_pdc");
      fuzz::nel_limite(t.tab_cop[j][i], "cop");
    }
  for (const auto* T : {&t.tab_potenza, &t.tab_cop})
    for (int j = 2; j <= 5; ++j)
      for (int i = 1; i <= 3; ++i) {
        const double v = (*T)[j][i];
        if (j < 5) fuzz::verifica(!(v > 2 * (*T)[j + 1][i] || (*T)[j + 1][i] > 2 * v), "salto lungo la temperatura esterna");
        if (i < 3) fuzz::verifica(!(v > 2 * (*T)[j][i + 1] || (*T)[j][i + 1] > 2 * v), "salto lungo la mandata");
      }
  for (double te = -12; te <= 18; te += 1.5)
    for (double tm = 30; tm <= 60; tm += 5)
      fuzz::verifica(std::isfinite(potenza_tabella(t, tm, te)) && std::isfinite(cop_tabella(t, tm, te)),
                     "valori interpolati finiti");
  // Read anywhere, in or beyond the table, a heat pump gives some output at some COP.
  for (double te = -12; te <= 18; te += 1.5)
    for (double tm = 30; tm <= 60; tm += 5)
      fuzz::verifica(potenza_tabella(t, tm, te) > 0 && cop_tabella(t, tm, te) > 0,
                     "potenza e COP interpolati positivi");
  return 0;
}
