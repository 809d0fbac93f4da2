// The heated zone: the walls, windows, roofs, floors and thermal bridges that bound one
// heated space, what lies beyond each of them, the zone's design heat load (UNI EN 12831-1
// as a designer uses it) and its season. The single wall of area `superficie` is the zone
// of one opaque element to outdoor air.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/archivio.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct SceltaCalcolo;

constexpr std::size_t max_elementi_zona = 30;
// Characters of an element's label and of a zone's name.
constexpr std::size_t max_etichetta_elemento = 60;
constexpr std::size_t max_nome_zona = 80;

// The archive's wall types (Tparete::tipo_parete) and positions (Tparete::posizione).
constexpr std::uint16_t tipo_opaca = 1, tipo_trasparente = 2, tipo_ponte_termico = 3;
constexpr std::uint16_t posizione_verticale = 1, posizione_orizz_basso = 2,
                        posizione_orizz_alto = 3;

// What lies beyond an element.
enum class Confine : std::uint8_t {
  esterno,         // outdoor air
  non_riscaldato,  // an unheated space: θu = θi − b (θi − θe)
  terreno,         // the ground, at the climate year's annual mean outdoor temperature
  adiacente,       // a heated space at its own temperature
};
// The word of the zone table ("esterno", "non_riscaldato", "terreno", "adiacente") and back.
const char* parola_confine(Confine c);
bool confine_da_parola(std::string_view parola, Confine& c);
// As a designer reads it: "aria esterna", "locale non riscaldato", "terreno",
// "locale riscaldato adiacente".
const char* descrizione_confine(Confine c);

// How an element exchanges heat: an opaque one through its own node network, a window and a
// thermal bridge as a conductance without mass.
enum class TipoElemento : std::uint8_t { opaco, trasparente, ponte_termico };
const char* descrizione_tipo(TipoElemento t);  // "opaca", "trasparente", "ponte termico"

struct ElementoZona {
  // The archive wall it was taken from; 0 for a thermal bridge typed in place (psi).
  std::uint16_t numero = 0;
  // A copy of the archive wall, with each layer's material as used (as a project keeps its
  // wall): later changes of the archives do not change the zone.
  Tparete parete;
  std::array<Tmateriale, max_strati_parete + 1> materiali{};  // [1..8], by layer
  std::string etichetta;  // "parete nord", "finestra soggiorno"
  // m² for an opaque or transparent element, m for a thermal bridge.
  double quantita = 0;
  Confine confine = Confine::esterno;
  double b = 1;              // non_riscaldato: the designer's factor, 0..1
  double t_adiacente = 20;   // adiacente: the space's temperature, °C
  // A thermal bridge typed in place (numero 0): its ψ, W/(m·K).
  double psi = 0;
};

// Opaque, transparent or thermal bridge: a typed ψ is a bridge, otherwise the archive type.
TipoElemento tipo_elemento(const ElementoZona& e);
// ψ of a thermal bridge, W/(m·K): typed in place, or the K of an archive element of type
// "ponte termico" read as ψ.
double psi_elemento(const ElementoZona& e);
// "parete 3 \"MATTONE ...\"", "ψ 0.080 W/mK digitato": what an element is made of.
std::string origine_elemento(const ElementoZona& e);
// The label, or when empty the origin: how messages and tables name an element.
std::string nome_elemento(const ElementoZona& e, std::size_t indice);
// A table row's name without the "elemento N" its row number already says: the label, or
// what the element is made of (`indice` 0-based, as the row's position).
std::string nome_senza_numero(const std::string& nome, std::size_t indice);

inline bool operator==(const ElementoZona& a, const ElementoZona& b) {
  return a.numero == b.numero && a.parete == b.parete && a.materiali == b.materiali &&
         a.etichetta == b.etichetta && a.quantita == b.quantita && a.confine == b.confine &&
         a.b == b.b && a.t_adiacente == b.t_adiacente && a.psi == b.psi;
}

struct Zona {
  std::string nome;
  double superficie_pavimento = 0;  // net floor area, m²; 0: not given (no W/m²)
  double volume = 300;              // heated volume, m³ (the ventilation's)
  std::vector<ElementoZona> elementi;
  bool operator==(const Zona&) const = default;
};

// An element from archive wall w of `d` (copy and materials), or false with why.
bool elemento_da_archivio(const Dati& d, std::uint16_t w, ElementoZona& e, std::string& errore);
// A thermal bridge typed in place.
ElementoZona elemento_psi(double psi, double lunghezza, const std::string& etichetta);
// The zone of one wall: archive wall w, area `superficie`, to outdoor air; the volume given.
bool zona_di_parete(const Dati& d, std::uint16_t w, double superficie, double volume, Zona& z,
                    std::string& errore);
// True for the zone of one opaque element to outdoor air: computed as the single wall.
bool zona_una_parete(const Zona& z);

// Every element checked: at least one opaque element (the room's mass is in its walls), at
// most max_elementi_zona, quantities > 0, b in 0..1, temperatures finite, ψ ≥ 0, the
// archive copy computable. False with the element named and why.
bool verifica_zona(const Zona& z, std::string& errore);

// The zone table a script writes, UTF-8, ';'-separated, decimal point or comma:
//   elemento;quantita;confine;valore;etichetta
//   1;50;esterno;;parete sud
//   psi:0,08;12;esterno;;spigolo solaio
//   22;30;non_riscaldato;0,8;solaio verso sottotetto
// `elemento` an archive wall number of `d` or "psi:" and ψ in W/(m·K); `quantita` m² (m for
// a thermal bridge); `confine` a parola_confine; `valore` b (non_riscaldato) or the
// temperature in °C (adiacente), empty otherwise. Elements only: the zone's name, floor area
// and volume are the caller's. A wrong line is refused, nothing read, with
// "<file>: riga N, colonna M (<colonna>): why".
bool leggi_testo_zona(const std::string& testo, const std::string& nome_file, const Dati& d,
                      Zona& z, std::string& errore);
bool leggi_file_zona(const std::string& percorso, const Dati& d, Zona& z, std::string& errore);
// The same table written from a zone (archive numbers as kept in the elements).
std::string testo_zona(const Zona& z);

// The temperatures and factors the design load and the season take for the boundaries.
struct CondizioniZona {
  double t_interna = 20;          // θint, °C
  double t_esterna_progetto = 0;  // θe, the province's design temperature, °C
  double t_terreno = 0;           // the climate year's annual mean outdoor temperature, °C
};

// One element's row of the design load.
struct CaricoElemento {
  std::string nome;        // the label, or what the element is made of
  TipoElemento tipo = TipoElemento::opaco;
  Confine confine = Confine::esterno;
  double u = 0;            // W/(m²K) (opaque: from the layers with c's surface coefficients;
                           // transparent: the archive K); ψ W/(mK) for a thermal bridge
  double quantita = 0;     // m² or m
  double b = 1;            // the temperature factor the element's H takes
  double h = 0;            // W/K
  double phi = 0;          // W at the design temperature
  double quota = 0;        // % of the transmission and ventilation total
};

// The zone's design heat load (UNI EN 12831-1, simplified): per element H = U·A·b or
// ψ·l·b; b = 1 to outdoor air, the designer's b to an unheated space,
// (θint − θadj)/(θint − θe) to a heated space, and for the ground the standard's simplified
// factors fg1 = 1.45 (the annual swing), fg2 = (θint − θm,e)/(θint − θe) and Gw = 1 (no
// groundwater close), with U for U_equiv; H_V = ρ·c·n·V with the program's
// ρ·c = 1.22 · 1004 J/(m³K); Φ = (ΣH_T + H_V)(θint − θe).
struct CaricoProgetto {
  std::vector<CaricoElemento> elementi;
  CondizioniZona condizioni;
  double h_trasmissione = 0;    // ΣH_T, W/K
  double h_ventilazione = 0;    // H_V, W/K
  double phi_trasmissione = 0;  // W
  double phi_ventilazione = 0;  // W
  double phi = 0;               // W
  double superficie_pavimento = 0;
  double phi_m2 = 0;            // W/m² of floor; 0 without a floor area
};

// The conditions of c's province (design temperature, annual mean of its climate year).
// False with why when the province or its climate cannot be used.
bool condizioni_zona(const Calcolo& c, CondizioniZona& k, std::string& errore);
// The design load of zone z with c's parameters (air changes, surface coefficients) and
// province; false with why (an element that cannot be computed, no climate).
bool carico_progetto(const Calcolo& c, const Zona& z, CaricoProgetto& carico,
                     std::string& errore);
// The same with the conditions given (tests, a study on other provinces).
bool carico_progetto(const Calcolo& c, const Zona& z, const CondizioniZona& k,
                     CaricoProgetto& carico, std::string& errore);
// The table as report lines ("@Carico termico di progetto" ...).
std::vector<std::string> righe_carico(const CaricoProgetto& carico);

// One element's share of the season.
struct EnergiaElemento {
  std::string nome;
  TipoElemento tipo = TipoElemento::opaco;
  Confine confine = Confine::esterno;
  double energia_kWh = 0;  // heat lost by the room through it over the season
  double quota = 0;        // % of the elements' total
};

// The season of zone z with c's parameters, province and output choice `s` ("Calcola" for a
// zone): the report in c.righe, the summary in c.sintesi (with the zone's design load and
// each element's energy in c.sintesi.elementi). The zone of one opaque
// element to outdoor air is the single wall: the same report, byte for byte. One dt for the
// whole zone; a dt some element cannot take is refused naming it. The run layer implements it.
bool calcola_zona(Calcolo& c, const Zona& z, const SceltaCalcolo& s, std::string& errore);
// The zone's elements as CSV (';', decimal comma, a header line): one row per element with its
// design load and, when `energie` holds the season's, its energy and share; then the
// ventilation and the total.
std::string csv_zona(const CaricoProgetto& carico, const std::vector<EnergiaElemento>& energie);
// The largest dt dividing 3600 at which every element of z and the regulated room are
// stable with c's parameters (the rule of "--dt auto", for a zone); 0, with why, when none
// or when the zone cannot be computed.
double dt_ammissibile_zona(Calcolo& c, const Zona& z, std::string& errore);
// Everything a run of zone z needs, checked before anything is computed (verifica_esecuzione
// for a zone): c itself is not changed but for dt_proposto, set when c's dt is refused.
bool verifica_esecuzione_zona(Calcolo& c, const Zona& z, std::string& errore);

}  // namespace quintaro
