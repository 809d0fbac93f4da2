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
#include "zona/zona.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct Righe;

constexpr std::size_t min_pareti_confronto = 2, max_pareti_confronto = 6;

struct ColonnaConfronto {
  std::uint16_t parete = 0;
  PareteFissata parete_usata;             // as computed: an open project's copy, or the archive's
  bool copia_progetto = false;
  std::string nome;
  double k_editor = 0;                    // the wall editor's K, W/m²K
  bool caratteristiche_ok = false;
  CaratteristichePeriodiche caratteristiche;  // Rsi 0.13, Rse 0.04
  EsitoStagione stagione;                 // stagione.ok false: refused, stagione.errore says why
  std::optional<Sezione> sezione;         // at the province's design temperature
  // A zone's comparison: the heat lost through the element whose wall this one replaces.
  std::optional<double> energia_elemento_kWh;
};

struct Confronto {
  std::uint16_t provincia = 0;
  CasoStudio caso;  // the province and the data (the walls are the columns')
  std::string nome_provincia;
  std::uint16_t giorno = 22, mese = 12;  // the day of the flux chart
  std::vector<ColonnaConfronto> colonne;  // in the order given
  // A zone's comparison (base's zone): each column is the zone with the wall of one element
  // replaced by the column's, the element's area, boundary and label kept. elemento: its
  // row in the zone's table, 1-based (0: walls alone, no zone).
  std::string nome_zona;
  std::size_t elementi_zona = 0;
  std::size_t elemento = 0;
  std::string nome_elemento;  // "elemento 2 «parete sud»"
  std::string etichetta_elemento;  // "parete sud" (what it is made of, without a label)
  double area_elemento = 0;   // m²
  Confine confine_elemento = Confine::esterno;
};

// The row (1-based) of the element whose wall a zone's comparison replaces by default: the
// first opaque element to outdoor air; 0 when the zone has none.
std::size_t elemento_confronto_predefinito(const Zona& z);
// "" when row n (1-based) of z is an opaque element whose wall can be replaced; else why not.
std::string difetto_elemento_confronto(const Zona& z, std::size_t n);
// "elemento 2 «parete sud»": how the table and the window name the replaced element.
std::string nome_elemento_confronto(const Zona& z, std::size_t n);

// Checks the list: 2 to 6 walls, each in the archive, none twice; "" when it is good.
std::string difetto_lista_confronto(const Dati& d, const std::vector<std::uint16_t>& pareti);

// Runs the comparison with the base state's room and calculation data. False, with the
// reason, for a bad list or province, or when cancelled (then `out` is untouched). A wall
// the run refuses keeps its column with the reason; the others are computed.
// With a zone in base (base.zona): each wall of the list replaces the wall of the zone's
// element `elemento` (row, 1-based; 0: elemento_confronto_predefinito), and each column is
// that zone's season at its own largest stable dt. Refused, with why, for an element that is
// not opaque or not in the zone and for a wall of the list that is not opaque.
bool confronta_pareti(const Dati& d, const Calcolo& base, const std::vector<std::uint16_t>& pareti,
                      std::uint16_t provincia, const Avanzamento& avanzamento, Confronto& out,
                      std::string& errore, std::size_t elemento = 0);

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
// The figures of a comparison: a zone's say the heat through the replaced element and through
// the whole envelope in place of the wall's.
const std::vector<VoceConfronto>& voci_confronto(const Confronto& c);

// (value − first) / first × 100; nullopt when either is missing or the first is 0.
std::optional<double> differenza_percento(std::optional<double> valore, std::optional<double> primo);

// The difference of a figure from the first wall's, as the table shows it ("+12.5 %",
// "+3 h", "-0.25 K"; decimal point); nullopt when either value is missing.
std::optional<std::string> testo_differenza(const VoceConfronto& v, std::optional<double> valore,
                                            std::optional<double> primo);

// The sentence that says how the heat pump of each wall is sized.
inline constexpr const char* pompa_per_parete =
    "Ogni parete ha la propria pompa di calore, proporzionata alla propria dispersione.";
inline constexpr const char* pompa_per_zona =
    "Ogni colonna ha la propria pompa di calore, proporzionata alla dispersione della zona con "
    "quella parete.";
// The sentence of a comparison (a zone's or walls alone).
const char* testo_pompa_confronto(const Confronto& c);

// The report of the comparison through scrivi_riga: the walls, the table with one column
// per wall and each figure's difference from the first wall.
void scrivi_confronto(Righe& r, const Confronto& c);

// The CSV: the sweep's columns, one row per wall in the order given, plus
// t_ambiente_minima_C and potenza_massima_W. A refused wall's row holds its reason.
std::string csv_confronto(const Dati& d, const Confronto& c);

}  // namespace quintaro
