// The heating season of one wall, in explicit time steps of dt seconds.
#pragma once
#include <cstdint>
#include <string>

namespace quintaro {

struct Calcolo;
struct Tstagione;

// First and last hour of the heating season of a zone; false for an unknown zone.
// Zone "F" heats all year: hours 1..8760 and no second period (ora_fine = 0).
bool ore_stagione(const std::string& zona, std::uint16_t& ora_inizio, std::uint16_t& ora_fine);

void esegui_calcolo(Calcolo& c);
void simula_stagione(Calcolo& c);
void simula_periodo(Calcolo& c, Tstagione& s, std::int32_t h1, std::int32_t h2);
void aggiorna_nodi(Calcolo& c, std::int32_t passo);
// Day, month, hour of the day and outdoor temperature of hour h; sets data_testo, ora_testo.
void dati_ora(Calcolo& c, std::int32_t h, std::uint16_t& giorno, std::uint16_t& mese,
              std::uint16_t& ora, double& temperatura);

}  // namespace quintaro
