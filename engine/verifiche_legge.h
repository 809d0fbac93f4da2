// The legal checks of an opaque vertical wall towards the outdoors (DM 26/6/2015, "requisiti
// minimi"): its U against the limits of the province's climatic zone, and the summer mass
// requirement. Pass or fail, always with the figures compared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/caratteristiche.h"

namespace quintaro {

struct Dati;
struct Tparete;

// U limits of a climatic zone (A..F), W/m²K. Reference building from 2019 (public
// buildings) / 2021 (all), thermal bridges included: Appendix A, table 1 of the decree's
// Annex 1. Renovation of an existing wall from 2021: Appendix B, table 1.
struct LimitiZona {
  double u_riferimento = 0;
  double u_riqualificazione = 0;
};
// False for a zone that is not A..F.
bool limiti_zona(const std::string& zona, LimitiZona& out);

// The summer mass requirement for vertical opaque walls, where the month of greatest
// irradiance on the horizontal reaches 290 W/m²: surface mass above 230 kg/m² or
// |Yie| below 0.10 W/m²K.
inline constexpr double massa_superficiale_estiva = 230;  // kg/m², plasters excluded
inline constexpr double yie_estiva = 0.10;                // W/m²K
inline constexpr double irradianza_estiva = 290;          // W/m²

struct VerificheLegge {
  bool ok = false;
  std::string errore;  // why the wall cannot be checked
  std::string zona;    // "E"
  std::uint16_t gradi_giorno = 0;
  std::string provincia;  // its name, trailing blanks dropped; empty when checked by zone only
  LimitiZona limiti;
  // U (UNI EN ISO 6946, Rsi 0.13 and Rse 0.04), |Yie| (UNI EN ISO 13786, 24 h), surface mass.
  double u = 0, yie = 0, massa_superficiale = 0;
  bool u_riferimento_ok = false, u_riqualificazione_ok = false;
  bool massa_ok = false, massa_per_ms = false, massa_per_yie = false;
};

// The checks of a wall with characteristics k in climatic zone `zona`.
VerificheLegge verifiche_legge(const CaratteristichePeriodiche& k, const std::string& zona);
// The checks of wall p in province `provincia` (its degree-days give the zone).
VerificheLegge verifiche_legge(const Tparete& p, const Dati& d, std::uint16_t provincia);
// The same for the wall as computed (a project's copy, each layer with its own material).
VerificheLegge verifiche_legge(const PareteFissata& p, const Dati& d, std::uint16_t provincia);

// The checks as lines of the characteristics panel and print: a heading, one line per check
// with its figures and "rispettata" / "NON rispettata" (a failed check is an avviso), the note
// that the designer confirms where the summer requirement applies. With `virgola` the
// numbers take a decimal comma (the document), else a point (the windows and the print).
std::vector<RigaCaratteristica> righe_verifiche_legge(const VerificheLegge& v, bool virgola = false);

// The lines of the wall editor's panel and of --caratteristiche: the periodic characteristics
// of wall p (righe_caratteristiche), then its legal checks in province `provincia`.
std::vector<RigaCaratteristica> righe_caratteristiche_e_verifiche(
    const Tparete& p, const Dati& d, double alfa_interno, double alfa_esterno,
    std::uint16_t modello_nodi, std::uint16_t w, std::uint16_t provincia);

}  // namespace quintaro
