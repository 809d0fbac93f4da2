// The report line buffer: every report line leaves the engine through scrivi_riga.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quintaro {

constexpr std::size_t max_caratteri_riga = 160;
constexpr std::uint16_t max_righe = 20000;
// Lines kept back from the detailed tables (per step, per hour) for what follows them: the
// set-up reports and season results of the run's walls always find room.
constexpr std::uint16_t riserva_righe = 2000;
constexpr std::uint16_t max_righe_tabella = max_righe - riserva_righe;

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
  // Detailed table lines not written because the table reached max_righe_tabella, and the
  // slot of the line that says so (0: none).
  std::uint32_t righe_tabella_omesse = 0;
  std::uint16_t riga_avviso_taglio = 0;  // closed by the next ordinary line
  std::uint32_t omesse_qui = 0;
  std::string prima_omessa;
  // Seconds the run that wrote these lines computed for; negative when no calculation
  // wrote them (a listing).
  double tempo_calcolo = -1;
};

// Appends one line, cut to 160 characters; a full buffer keeps overwriting its last line.
void scrivi_riga(Righe& r, std::string_view s);
// A line of a detailed table (per step or per hour). Past max_righe_tabella lines the
// table is cut: the line is counted, not written, and one line in its place says from
// where and how many are missing.
void scrivi_riga_tabella(Righe& r, std::string_view s);
// The text of that line.
std::string avviso_taglio(std::uint32_t omesse, std::string_view prima);
// A line of n dashes (at most 160).
void linea_trattini(Righe& r, std::uint16_t n);
void svuota(Righe& r);

}  // namespace quintaro
