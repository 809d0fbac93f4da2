// Comparison of walls ("Confronto pareti"): 2 to 6 walls of the archive on the same room,
// province and season, each at its own largest stable dt, with their periodic
// characteristics and season figures side by side.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/caratteristiche.h"
#include "studi/corse.h"
#include "studi/sezione.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct Righe;

constexpr std::size_t min_pareti_confronto = 2, max_pareti_confronto = 6;

struct ColonnaConfronto {
  std::uint16_t parete = 0;
  std::string nome;
  double k_editor = 0;                    // the wall editor's K, W/m²K
  bool caratteristiche_ok = false;
  CaratteristichePeriodiche caratteristiche;  // Rsi 0.13, Rse 0.04
  EsitoStagione stagione;                 // stagione.ok false: refused, stagione.errore says why
  std::optional<Sezione> sezione;         // at the province's design temperature
};

struct Confronto {
  std::uint16_t provincia = 0;
  std::string nome_provincia;
  std::uint16_t giorno = 22, mese = 12;  // the day of the flux chart
  std::vector<ColonnaConfronto> colonne;  // in the order given
};

// Checks the list: 2 to 6 walls, each in the archive, none twice; "" when it is good.
std::string difetto_lista_confronto(const Dati& d, const std::vector<std::uint16_t>& pareti);

// Runs the comparison with the base state's room and calculation data. False, with the
// reason, for a bad list or province, or when cancelled (then `out` is untouched). A wall
// the run refuses keeps its column with the reason; the others are computed.
bool confronta_pareti(const Dati& d, const Calcolo& base, const std::vector<std::uint16_t>& pareti,
                      std::uint16_t provincia, const Avanzamento& avanzamento, Confronto& out,
                      std::string& errore);

// One figure of the table: its label and its value for a column (nullopt: not available).
struct VoceConfronto {
  const char* etichetta;
  const char* unita;
  int decimali;
  std::optional<double> (*valore)(const ColonnaConfronto&);
  // Hours and temperatures differ by an amount (h, K), the others by a share of the first.
  bool differenza_assoluta = false;
};
const std::vector<VoceConfronto>& voci_confronto();

// (value − first) / first × 100; nullopt when either is missing or the first is 0.
std::optional<double> differenza_percento(std::optional<double> valore, std::optional<double> primo);

// The difference of a figure from the first wall's, as the table shows it ("+12.5 %",
// "+3 h", "-0.25 K"; decimal point); nullopt when either value is missing.
std::optional<std::string> testo_differenza(const VoceConfronto& v, std::optional<double> valore,
                                            std::optional<double> primo);

// The sentence that says how the heat pump of each wall is sized.
inline constexpr const char* pompa_per_parete =
    "Ogni parete ha la propria pompa di calore, proporzionata alla propria dispersione.";

// The report of the comparison through scrivi_riga: the walls, the table with one column
// per wall and each figure's difference from the first wall.
void scrivi_confronto(Righe& r, const Confronto& c);

// The CSV: the sweep's columns, one row per wall in the order given, plus
// t_ambiente_minima_C and potenza_massima_W. A refused wall's row holds its reason.
std::string csv_confronto(const Dati& d, const Confronto& c);

}  // namespace quintaro
