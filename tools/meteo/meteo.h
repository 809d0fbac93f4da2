// quintaro-meteo: imports the hourly dry-bulb temperatures of an EnergyPlus weather
// file (EPW) into one province of "totalew.txt", and exports a province's year as CSV.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace quintaro::meteo {

// Runs the command with its arguments (without the program name). Returns the exit
// status: 0 done, 2 refused (the reason on `err`, with file and line when it has one).
int esegui(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);

// Fields of an EPW hourly row.
constexpr std::size_t campi_epw = 35;
// The 8760 hourly dry-bulb temperatures of an EPW text (`nome` names it in messages,
// which give the line). 29 February is dropped. False, with the reason, for any row
// that is incomplete, out of order or out of range.
bool leggi_testo_epw(const std::string& testo, const std::string& nome, std::vector<double>& t,
                     std::string& errore);

}  // namespace quintaro::meteo
