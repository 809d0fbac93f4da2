// The report line buffer: every report line leaves the engine through scrivi_riga.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quintaro {

constexpr std::size_t max_caratteri_riga = 160;
constexpr std::uint16_t max_righe = 20000;

struct Righe {
  Righe();
  // Slots 1..n_righe are the report (slot 0 unused). Slots are added as the report first
  // grows and then reused by later runs, up to 20 000.
  std::vector<std::string> righe;
  std::uint16_t n_righe = 0;
  // Lines that overwrote the last slot once the buffer was full.
  std::uint32_t righe_sovrascritte = 0;
  // Seasons of a study keep only their numbers: no line is written while set.
  bool muto = false;
};

// Appends one line, cut to 160 characters; a full buffer keeps overwriting its last line.
void scrivi_riga(Righe& r, std::string_view s);
// A line of n dashes (at most 160).
void linea_trattini(Righe& r, std::uint16_t n);
void svuota(Righe& r);

}  // namespace quintaro
