// The answer of a run at a glance: the season's key figures of the last wall computed,
// the heat pump against the room's loss at the province's design temperature, and the
// change from the previous run. Shown by the main window and above the report.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/cifre_sintesi.h"

namespace quintaro {

struct Calcolo;
struct EsitoStagione;

// The summary of the wall just computed in `c` (after its season and balance); a zone's
// gives its design load (W), which coverage and bivalence are then measured against.
Sintesi sintesi_calcolo(const Calcolo& c, double carico_progetto_W = 0);
// The summary of a study's season run with `base`'s room and heat pump (no key: a study's
// result is not compared with later inputs); not valid for a refused season.
Sintesi sintesi_stagione(const EsitoStagione& e, const Calcolo& base);

// The inputs a run of wall `parete` in `c` would use: province, parameters, the wall as
// archived now. Equal keys, equal results.
std::string chiave_dati(const Calcolo& c, std::uint16_t parete);
// The same for zone z: the parameters, the province and every element as the zone keeps it.
std::string chiave_zona(const Calcolo& c, const Zona& z);

// One rule with the sizing study: a heat pump is too small when the room stayed below the
// band for at least one hour while the heat pump gave its full output (the study's default
// of 0 hours allowed). Hours below the band with the heat pump modulating are the
// regulator's (its integral action winding back) and no size changes them.
constexpr std::uint32_t ore_ammesse_piena_potenza = 0;
bool sottodimensionata(const Sintesi& s);
// "pompa di calore sottodimensionata: ..." with the figures that show it, then `rimando`
// (where to size it); empty when the heat pump covers the room.
inline constexpr const char* rimando_finestre = "Per la taglia adatta: Studi, Dimensionamento.";
std::string avviso_sottodimensionata(const Sintesi& s,
                                     const std::string& rimando = rimando_finestre);
// The warnings of a study's seasons, "parete N: pompa di calore sottodimensionata: ...", one
// per season that shows it, in order; `rimando` gives each its pointer to the sizing.
std::vector<std::string> avvisi_sottodimensionata(
    const std::vector<EsitoStagione>& stagioni, const Calcolo& base,
    const std::function<std::string(const Sintesi&)>& rimando);

struct VoceSintesi {
  std::string nome;       // "energia per il riscaldamento"
  std::string valore;     // "  1234 kWh"
  std::string variazione; // "+56 kWh (+4.8 %)" against the previous run; empty without one
};

// The figures in order, with the change from `precedente` when it is valid.
std::vector<VoceSintesi> voci_sintesi(const Sintesi& s, const Sintesi* precedente);
// "parete 3 MATTONE ..., provincia 38 FROSINONE" (and the example when there is one).
std::string titolo_sintesi(const Sintesi& s);
// The summary as plain text lines: title, figures, the warning when there is one.
std::vector<std::string> righe_sintesi(const Sintesi& s, const Sintesi* precedente);

// True when the inputs have changed since `c.sintesi` was computed: the figures shown no
// longer answer what a new run would compute.
bool sintesi_superata(const Calcolo& c);

}  // namespace quintaro
