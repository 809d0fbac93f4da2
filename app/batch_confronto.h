// quintaro-batch: the wall section drawing and the comparison of walls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quintaro {

struct Calcolo;

// --sezione: the section of wall `parete` at the design temperature of `provincia`, with
// the surface resistances of the calculation `c`, as SVG and PNG in `cartella`. Returns the
// exit status (0, 1 wall refused, 2 files not written) after saying what went wrong.
int batch_sezione(const Calcolo& c, std::uint16_t parete, std::uint16_t provincia,
                  const std::string& cartella);

// What --confronta writes: the table to standard output unless reports are given (.txt,
// .rtf, .html, "-"), the charts and the sections into `grafici`, the CSV into `riepilogo`
// ("-": standard output).
struct UsciteConfronto {
  std::vector<std::string> report;
  std::string grafici;
  std::string riepilogo;
  unsigned thread = 0;
};

// --confronta: the walls compared on `provincia` with the parameters of `base`. Exit status:
// 0, 1 when a wall was refused (its reason on standard error, the others computed), 2 for a
// bad list or files not written.
int batch_confronto(const Calcolo& base, const std::vector<std::uint16_t>& pareti,
                    std::uint16_t provincia, const UsciteConfronto& uscite);

}  // namespace quintaro
