// Transmittance K of an archived wall, as the wall editor computes it.
#pragma once
#include <cstdint>
#include <string>

namespace quintaro {

struct Tparete;

// Resistance of one layer, m2.C/W: thickness / conductivity; 1 / conductance when the
// thickness is 0 (an air gap); the typed resistance when both are 0; 0 for a thickness
// with no conductivity.
double resistenza_strato(double lambda_cond, double spessore_mm, double resistenza_digitata);
// Surface resistance added for an opaque wall (tipo_parete 1) by position 1..3:
// 0.193 vertical, 0.10 horizontal downward, 0.11 upward; 0 otherwise.
double resistenza_liminare(std::uint16_t posizione, std::uint16_t tipo_parete);
// Computes each layer's resistance (up to the first empty layer text) into `resistenza`
// and stores K = 1 / (sum + surface resistance) in `trasmittanza`, 0 when the layers add
// no resistance. Returns K.
double calcola_trasmittanza(Tparete& p);
// A computed value as the wall file holds it: three decimals (the file's (6, 3)).
double come_nel_file(double v);

// A transmittance as every window shows it: rounded (never cut) to three decimals, the
// wall file's own precision, right-aligned in `larghezza` characters.
std::string testo_trasmittanza(double u, int larghezza = 0);
// A surface resistance with the decimals it needs, up to four: 0.13, 0.04, 0.193, 0.1429
// (1/7 m2K/W): 0.1429 + 0.05 is not 0.193, and the fourth decimal shows why two U differ.
std::string testo_resistenza(double r);
// "U = 1.388 W/m²K (Rsi 0.1429, Rse 0.05 m²K/W)": a U always says its surface resistances.
std::string testo_u(double u, double rsi, double rse);
// The K of the archive says its total surface resistance (Rsi + Rse in one figure, by
// position): "K = 1.387 W/m²K (Rsi + Rse 0.193 m²K/W)"; none for a wall not opaque.
std::string testo_k_archivio(double k, double rs);

}  // namespace quintaro

#include <string>
#include <vector>

namespace quintaro {

struct Righe;
struct Dati;

// The surface resistance text of the archive listing for an opaque wall: "0.13", "0.10",
// "0.11" by position (it differs from the 0.193 K uses for vertical walls); "" otherwise.
std::string testo_resistenza_liminare(std::uint16_t posizione);
// The listing of one wall (nothing for a wall with no name). With the archive `d`, a layer
// whose conductivity differs from its material's is marked with the material's value.
void stampa_parete(Righe& r, const Tparete& p, const Dati* d = nullptr);
// The listing of the whole archive: "Archivio pareti", every wall, 56 dashes.
void stampa_archivio(Righe& r, const Dati& d);
// The same for walls held apart from the program (the wall editor's copy); the materials
// are the program's.
struct ElencoPareti;
void stampa_archivio(Righe& r, const Dati& d, const ElencoPareti& pareti);

// A wall layer whose stored conductivity is not its material's: the material was edited
// after the wall was composed, and the calculation would take the wall's conductivity with
// the material's density and specific heat.
struct StratoDaAggiornare {
  std::uint16_t parete = 0;
  int strato = 0;
  double lambda_parete = 0, lambda_materiale = 0;
};
std::vector<StratoDaAggiornare> strati_da_aggiornare(const Dati& d);
std::vector<StratoDaAggiornare> strati_da_aggiornare(const Dati& d, const ElencoPareti& pareti);
// Gives those layers their material's conductivity and recomputes their R and the K of
// their walls, as the wall file holds them (three decimals); other layers keep their R.
void aggiorna_strati(Dati& d, const std::vector<StratoDaAggiornare>& strati);
// "parete 3 "NOME", strato 2 (TESTO): lambda 0.900 -> 0.800", one line a layer.
std::string elenco_strati_da_aggiornare(const Dati& d, const std::vector<StratoDaAggiornare>& s);

// Why a wall name or a layer text cannot go into the wall file ("" when it can): a ";" or
// a line break, a name or layer text beginning with "#", more characters than the file holds,
// characters Windows-1252 cannot write.
constexpr std::size_t max_nome_parete = 159;  // the "#" line holds 160 characters
constexpr std::size_t max_nome_strato = 50;
std::string difetto_nome_parete(const std::string& nome);
std::string difetto_nome_strato(const std::string& testo);

}  // namespace quintaro
