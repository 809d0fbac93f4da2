// EPW weather files for quintaro-meteo: accepted only as 8760 ordered hours inside the
// range totalew.txt can hold, with every field checked before any conversion. The input is
// either a file as it is or, when it begins with "@", a compact year: its lines are the 8
// heading lines and then a row template in which "{m}", "{g}", "{h}" and "{t}" become the
// month, day, hour and a temperature for every hour of a 365-day year (366 with "@@");
// lines after the template of the form "=K text" replace row K of the year.
#include <vector>

#include "fuzz_comune.h"
#include "meteo/meteo.h"

using namespace quintaro;

namespace {

void sostituisci(std::string& s, const std::string& da, const std::string& a) {
  for (std::size_t p = s.find(da); p != std::string::npos; p = s.find(da, p + a.size()))
    s.replace(p, da.size(), a);
}

std::string espandi_anno(const std::string& in) {
  const bool bisestile = in.rfind("@@", 0) == 0;
  std::vector<std::string> righe;
  for (std::size_t i = bisestile ? 2 : 1; i <= in.size();) {
    std::size_t f = in.find('\n', i);
    if (f == std::string::npos) f = in.size();
    righe.push_back(in.substr(i, f - i));
    i = f + 1;
  }
  std::string out;
  for (std::size_t k = 0; k < 8 && k < righe.size(); ++k) out += righe[k] + "\n";
  if (righe.size() < 9) return out;
  const std::string& modello = righe[8];
  std::vector<std::string> anno;
  const int giorni[13] = {0, 31, bisestile ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::size_t k = 0;
  for (int m = 1; m <= 12; ++m)
    for (int g = 1; g <= giorni[m]; ++g)
      for (int h = 1; h <= 24; ++h, ++k) {
        std::string r = modello;
        sostituisci(r, "{m}", std::to_string(m));
        sostituisci(r, "{g}", std::to_string(g));
        sostituisci(r, "{h}", std::to_string(h));
        // -40.0..49.9 C, varied with the hour.
        const long t = static_cast<long>((k * 7919) % 900) - 400;
        sostituisci(r, "{t}", std::to_string(t / 10) + "." + std::to_string((t < 0 ? -t : t) % 10));
        anno.push_back(std::move(r));
      }
  for (std::size_t j = 9; j < righe.size(); ++j) {
    const std::string& c = righe[j];
    std::size_t q = 1, riga = 0;
    if (c.empty() || c[0] != '=') continue;
    while (q < c.size() && c[q] >= '0' && c[q] <= '9' && riga < 100000) riga = riga * 10 + static_cast<std::size_t>(c[q++] - '0');
    if (q < c.size() && c[q] == ' ') ++q;
    if (riga >= 1 && riga <= anno.size()) anno[riga - 1] = c.substr(q);
  }
  for (const std::string& r : anno) out += r + "\n";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  std::string testo(reinterpret_cast<const char*>(dati), n);
  if (!testo.empty() && testo[0] == '@') testo = espandi_anno(testo);
  std::vector<double> t;
  std::string errore;
  const bool ok = meteo::leggi_testo_epw(testo, "prova.epw", t, errore);
  fuzz::verifica(ok == errore.empty(), "esito e messaggio");
  if (ok) {
    fuzz::verifica(t.size() == 8760, "ore");
    for (double v : t) fuzz::verifica(v >= -40 && v <= 50, "temperatura");
  }
  fuzz::accettato(ok, "meteo, anno EPW accettato");
  return 0;
}
