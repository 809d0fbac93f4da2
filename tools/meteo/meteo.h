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

}  // namespace quintaro::meteo
