/*
 * Parses the heat pump catalogue text line by line into models, each line split on ';' into a name
 * and up to three outputs, and collects a reason for every refused line instead of stopping at it.
 * leggi_catalogo_pdc reads the file within a size bound, converts it from Windows-1252 and hands
 * it to catalogo_da_testo; a missing file gives a catalogue that is not presente.
 */
#include "studi/catalogo_pdc.h"

#include "common/scrittura.h"
#include "common/testo.h"

namespace quintaro {

namespace {

// Trims spaces, tabs and carriage returns at both ends, so Windows line ends and padding around
// ';' never reach the fields.
std::string senza_spazi(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// A positive output in kW, with decimal comma or point.
bool potenza(const std::string& campo, double& v) {
  // Every comma becomes a point before parsing, so "12,5" is read as "12.5"; zero and negative
  // outputs are refused.
  std::string t = campo;
  for (char& ch : t)
    if (ch == ',') ch = '.';
  return leggi_numero(t, v) && v > 0;
}

}  // namespace

CatalogoPdc catalogo_da_testo(const std::string& testo) {
  CatalogoPdc c;
  c.presente = true;
  // n counts every line, blank and '#' ones too, so the numbers in messages and in
  // ModelloPdc::riga match the file's lines.
  std::uint32_t n = 0;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    const std::string riga = senza_spazi(testo.substr(inizio, fine - inizio));
    // A last line without '\n' ends at the text's end; a final '\n' adds no empty line, since
    // inizio then reaches size().
    inizio = fine + 1;
    ++n;
    if (riga.empty() || riga[0] == '#') continue;
    std::vector<std::string> campi(1);
    for (char ch : riga) {
      if (ch == ';')
        campi.emplace_back();
      else
        campi.back() += ch;
    }
    for (auto& f : campi) f = senza_spazi(f);
    while (campi.size() > 2 && campi.back().empty()) campi.pop_back();
    const std::string dove = std::string(nome_catalogo_pdc) + ", riga " + std::to_string(n) + ": ";
    if (campi.size() < 2 || campi[0].empty() || campi[1].empty()) {
      c.scartate.push_back(dove + "servono almeno il nome e la potenza A7/W35 in kW "
                                  "(nome; kW A7/W35; kW A2/W35; kW A-7/W35)");
      continue;
    }
    if (campi.size() > 4) {
      c.scartate.push_back(dove + std::to_string(campi.size()) +
                           " campi, al più 4 (nome; kW A7/W35; kW A2/W35; kW A-7/W35)");
      continue;
    }
    ModelloPdc m;
    m.nome = campi[0];
    m.riga = n;
    const char* nomi[] = {"", "A7/W35", "A2/W35", "A-7/W35"};
    double* valori[] = {nullptr, &m.a7w35, &m.a2w35, &m.am7w35};
    bool ok = true;
    for (std::size_t k = 1; k < campi.size() && ok; ++k) {
      // Only the A2/W35 and A-7/W35 outputs may be empty, keeping their default of -1; k starts at
      // 1, so the name is never parsed.
      if (k > 1 && campi[k].empty()) continue;  // an output the maker does not give
      if (!potenza(campi[k], *valori[k])) {
        c.scartate.push_back(dove + "la potenza " + nomi[k] + " \"" + campi[k] +
                             "\" non è un numero di kW maggiore di 0");
        ok = false;
      }
    }
    // A line with a bad output is left out whole, with one message for its first bad field.
    if (ok) c.modelli.push_back(m);
  }
  return c;
}

CatalogoPdc leggi_catalogo_pdc(const std::string& percorso) {
  std::string testo, errore;
  // A few hundred models at most: the bound of the small data files.
  switch (leggi_file_limitato(percorso, max_byte_pdc, testo, errore)) {
    case Lettura::manca: return {};
    case Lettura::errore: {
      CatalogoPdc c;
      c.presente = true;
      c.errore = errore;
      return c;
    }
    case Lettura::letto: break;
  }
  return catalogo_da_testo(da_cp1252(testo));
}

}  // namespace quintaro
