// A catalogue of commercial heat pump sizes ("taglie_pdc.csv" in the data folder, optional):
// the sizing study names the smallest model that meets its criterion.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quintaro {

inline constexpr const char* nome_catalogo_pdc = "taglie_pdc.csv";

// One model: its output at A7/W35 and, when the maker gives them, at A2/W35 and A-7/W35
// (negative when not given), kW.
struct ModelloPdc {
  std::string nome;
  double a7w35 = 0, a2w35 = -1, am7w35 = -1;
  std::uint32_t riga = 0;  // line of the file
};

struct CatalogoPdc {
  bool presente = false;            // the file exists and was read
  std::string errore;               // why an existing file could not be read at all
  std::vector<ModelloPdc> modelli;  // in the file's order
  // The lines refused, each "taglie_pdc.csv, riga N: why": their models are left out.
  std::vector<std::string> scartate;
};

// Lines "name; kW A7/W35[; kW A2/W35[; kW A-7/W35]]", ';' between fields, decimal comma or
// point; blank lines and lines beginning with '#' are skipped. Text in UTF-8.
CatalogoPdc catalogo_da_testo(const std::string& testo);
// The file at `percorso` (Windows-1252): not presente, and no error, when it does not exist.
CatalogoPdc leggi_catalogo_pdc(const std::string& percorso);

}  // namespace quintaro
