// Numbers in report lines: (width, decimals) fixed notation, rounded, right-aligned,
// widened when needed, never cut; integers as (width).
#pragma once
#include <cstdint>
#include <string>

namespace quintaro {

// A value that is not finite (a division by zero) is written as 0 so the line keeps its layout.
std::string fr(double valore, int larghezza, int decimali);
std::string fi(long long valore, int larghezza);
// Fixed notation without padding and with a decimal comma, for Italian spreadsheets.
std::string fr_virgola(double valore, int decimali);
// Text right-aligned (by characters) in a field of `larghezza`.
std::string allinea_destra(const std::string& testo, int larghezza);

}  // namespace quintaro

namespace quintaro {

// As fr(), with more decimals when `decimali` would change the value: a number shown in a
// cell and read back is the same number.
std::string fr_esatto(double valore, int larghezza, int decimali);

}  // namespace quintaro
