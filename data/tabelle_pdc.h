// Heat pump tables: output and COP at the test points of "ilmiocompressore.csv".
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace quintaro {

class Messaggi;

// The axes of the tables are constants: supply 35, 45, 55 C; outdoor -10..16 C.
constexpr double asse_mandata[] = {0, 35, 45, 55};
constexpr double asse_esterna[] = {0, -10, -7, 2, 7, 12, 16};

struct TabellePdc {
  std::array<double, 18> t_mandata_tab{};
  std::uint16_t n_mandata = 0;
  std::array<double, 18> t_esterna_tab{};
  std::uint16_t n_esterna = 0;
  std::array<std::array<double, 4>, 18> tab_potenza{};  // kW, [outdoor row][supply column]
  std::array<std::array<double, 4>, 18> tab_cop{};
  bool caricata = false;  // the file was read and its 24 values were all valid
};

// Rows 1 (-10 C) and 6 (16 C) of both tables from rows 2..5: the slopes of the nearest
// measured intervals, carried 3 K below -7 C and 4 K above 12 C.
void estrapola_righe(TabellePdc& t);
// Reads "ilmiocompressore.csv" (full path) and completes rows 1 and 6 by extrapolation.
void leggi_compressore(TabellePdc& t, const std::string& percorso, Messaggi& m);

}  // namespace quintaro

