// The figures of a run at a glance (see sintesi/sintesi.h): kept by the calculation state,
// which holds the last run's and the previous one's.
#pragma once
#include <cstdint>
#include <string>

namespace quintaro {

struct Sintesi {
  bool valida = false;
  std::uint16_t parete = 0, provincia = 0;
  std::uint16_t esempio = 0;  // 1..11 when an example produced it
  std::string nome_parete, nome_provincia;
  double energia_riscaldamento_kWh = 0;  // "Q riscaldamento stagione"
  double energia_elettrica_kWh = 0;      // "energia elettrica assorbita pdc"
  double cop_stagionale = 0;             // "cop medio"; 0 without electric energy
  std::uint32_t ore = 0, ore_sotto_banda = 0;
  double t_min_reg = 0;
  double t_ambiente_minima = 0;  // lowest room temperature at an hour close, °C
  double t_progetto = 0;         // the province's design outdoor temperature, °C
  // Room loss (wall and ventilation, room at 20 °C) and heat pump output, both at t_progetto.
  double dispersione_progetto_W = 0;
  double potenza_pdc_progetto_W = 0;
  // The inputs that produced it, to tell when they have changed since.
  std::string chiave;
};

}  // namespace quintaro
