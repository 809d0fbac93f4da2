// Climate data: province table, hourly climate of every province, climate year, zones.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace quintaro {

class Messaggi;
struct Dati;

constexpr std::uint16_t max_province = 110;
constexpr std::uint32_t ore_anno = 8760;
constexpr std::uint32_t max_temperature = std::uint32_t{max_province} * ore_anno;  // 963 600

constexpr std::array<std::uint8_t, 13> giorni_mese = {0, 31, 28, 31, 30, 31, 30,
                                                      31, 31, 30, 31, 30, 31};

struct Tprovincia {
  std::string sigla;  // the two-letter code of positions 1-2 ("RM"), blanks trimmed
  std::string nome;  // the 18 characters of the file, trailing blanks kept
  double altitudine = 0;
  std::uint16_t gradi_giorno = 0;
  double temperatura_progetto = 0;
  std::uint16_t gradi_giorno_lista = 0;
  // Why the province cannot be computed (an unreadable or absurd field), with file and
  // line; empty when it can.
  std::string difetto;
};

// The climate year of one province: hours 1..8760 (entries up to 8770 exist, unused).
struct ClimaAnno {
  std::array<double, 8771> temperatura{};
  std::array<std::uint8_t, 8771> mese{};
  std::array<std::uint8_t, 8771> giorno{};
  std::array<std::uint8_t, 8771> ora{};
};

// Encoding of "totalew.txt": digits at positions 5, 2 and 4 form N; t = (N - 400) / 10.
constexpr int bias_temperatura = 400;
// Decodes one line; false when the line is too short or not digits where the code lies.
bool decodifica_temperatura(const std::string& riga, double& temperatura);
// Encodes a temperature (-40.0..59.9 C) into a six-character line; `n` (the line number)
// only chooses the filler digits. False when the value is out of range.
bool codifica_temperatura(double temperatura, std::uint32_t n, std::string& riga);

void leggi_province(Dati& d, const std::string& nome_file, Messaggi& m);
void leggi_temperature(Dati& d, const std::string& nome_file, Messaggi& m);
// A line of "totalew.txt" longer than this is damage (a valid one has 6 characters and
// its line end): it is reported at once and not buffered.
constexpr std::size_t max_riga_clima = 255;
// After both files are read: "totalew.txt" must hold exactly one 8760-line block per
// province of the province table. Any other count sets difetto_clima (every province is
// refused: a block missing or added shifts all that follow) and is reported on `m`.
void verifica_blocchi_clima(Dati& d, const std::string& nome_file, Messaggi& m);
// The same rule as a message for `percorso` holding `righe` lines against `province`
// provinces; empty when they agree.
std::string difetto_blocchi_clima(const std::string& percorso, std::uint64_t righe,
                                  std::uint32_t province);
// True when all 8760 hours of province p were loaded and the file's line count is a
// whole number of provinces (otherwise every block may be shifted: see difetto_clima).
bool clima_completo(const Dati& d, std::uint16_t p);
void carica_clima_anno(const Dati& d, std::uint16_t p, ClimaAnno& anno);

// The province's name without the blanks that pad it to 18 characters (for messages).
std::string nome_provincia(const Tprovincia& p);

std::string zona_climatica(std::uint16_t gradi_giorno);
std::string periodo_riscaldamento(const std::string& zona);

}  // namespace quintaro
