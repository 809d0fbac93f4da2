// quintaro-batch: the wall section drawing and the comparison of walls.
#pragma once
#include <cstdint>
#include <string>

namespace quintaro {

struct Calcolo;

// --sezione: the section of wall `parete` at the design temperature of `provincia`, with
// the surface resistances of the calculation `c`, as SVG and PNG in `cartella`. Returns the
// exit status (0, 1 wall refused, 2 files not written) after saying what went wrong.
int batch_sezione(const Calcolo& c, std::uint16_t parete, std::uint16_t provincia,
                  const std::string& cartella);

}  // namespace quintaro
