// Physical ranges of every number that enters a calculation, in one table: the calculation
// parameters (edited in the calculation data window, given to the batch program with
// --param, checked again before every run) and the quantities read from the data files.
// A value outside its range, or not finite, is refused with a message; never clamped.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace quintaro {

struct Limite {
  std::string_view nome;       // name in code and in --param ("superficie", "spessore")
  std::string_view etichetta;  // the row caption of the calculation data window, or what it is
  std::string_view unita;      // unit as shown in messages ("m²", "mm"); empty for none
  double minimo;               // inclusive
  double massimo;              // inclusive
  bool intero = false;         // a whole number (converted to an integer after the check)
  bool parametro = false;      // a calculation parameter (window row, --param)
};

// The calculation parameters, in the order of the calculation data window's rows.
std::span<const Limite> limiti_parametri();
// Every entry of the table: the parameters, then the file quantities.
std::span<const Limite> limiti_tutti();
// The entry named `nome`, or nullptr.
const Limite* trova_limite(std::string_view nome);

// True when `valore` is finite, inside the range and whole where it must be. Otherwise
// false, and `errore` says, in Italian, which quantity, the value and the range.
bool verifica_valore(const Limite& l, double valore, std::string& errore);

// Checks one typed value of the calculation parameter `nome` (e.g. "superficie").
// The calculation data window calls it for each edited row before storing the value;
// the batch program for each --param; the run checks for every parameter. False with an
// Italian message naming the parameter (window caption and name) and its range; an
// unknown name is refused too.
bool verifica_parametro(std::string_view nome, double valore, std::string& errore);

// A number for messages: the shortest text that reads back as the same double
// ("0.0045", "1e+308", "nan", "inf").
std::string testo_numero(double v);

}  // namespace quintaro
