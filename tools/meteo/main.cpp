#include <iostream>

#include "meteo/meteo.h"

int main(int argc, char** argv) {
  return quintaro::meteo::esegui(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
