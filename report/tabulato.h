// The report as the report window shows it: marks turned into font changes, plus the
// closing block; and the writers that put it in a file (text, rich text, web page).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/righe.h"

namespace quintaro {

constexpr int punti_normale = 12;  // dim_carattere
constexpr int punti_tabella = 10;  // lines between "&" and "#"

struct RigaTabulato {
  std::string testo;  // UTF-8, without its mark
  int punti = punti_normale;
  bool titolo = false;  // bold italic
};

struct Tabulato {
  std::vector<RigaTabulato> righe;
};

// Lines 1..n_righe as shown: a first character "&" or "#" consumes the line and switches
// to 10 or 12 points; "@" is a title at 12 points without its "@"; any other line as is.
// `punti_finali`, when given, receives the size in force after the last line.
std::vector<RigaTabulato> righe_mostrate(const Righe& r, int* punti_finali = nullptr);

// The five closing lines (39 dashes, date and time, calculation time, line count, 39
// dashes), in the regular style at `punti`; no time line when `tempo_calcolo` is negative
// (a listing); with `righe_perse` > 0 a warning line
// before the last dashes says how many lines the full buffer dropped.
std::vector<RigaTabulato> blocco_chiusura(std::uint16_t n_righe, std::uint32_t righe_perse,
                                          double tempo_calcolo, const std::string& data_ora,
                                          int punti = punti_normale);

// What the window does on opening: shows the buffer, writes the 80-dash line into the
// buffer (after the count was taken) and appends the closing block.
Tabulato componi_tabulato(Righe& r, double tempo_calcolo, const std::string& data_ora);

// Local date and time as "16/12/2026 08:15:03".
std::string data_ora_corrente();

// Shown lines, "\n" after each, UTF-8.
std::string testo_tabulato(const Tabulato& t);
// Rich text: Courier New (Liberation Mono as fallback), \fs20/\fs24, titles bold italic,
// every non-ASCII character as \uN with a Windows-1252 fallback.
std::string rtf_tabulato(const Tabulato& t);
// A standalone UTF-8 page, monospaced, no scripts and nothing external.
std::string html_tabulato(const Tabulato& t);
// Buffered lines 1..n_righe exactly as written, marks included, "\n" after each.
std::string righe_grezze(const Righe& r);

enum class FormatoTabulato { testo, rtf, html };

// Atomic writes (temporary file in the same folder, then rename); on failure `errore`
// holds an Italian message and any old file is left as it was.
bool salva_tabulato(const std::string& percorso, const Tabulato& t, FormatoTabulato formato,
                    std::string& errore);
bool salva_righe_grezze(const std::string& percorso, const Righe& r, std::string& errore);

}  // namespace quintaro
