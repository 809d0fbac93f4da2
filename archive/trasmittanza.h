// Transmittance K of an archived wall, as the wall editor computes it.
#pragma once
#include <cstdint>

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

}  // namespace quintaro

#include <string>

namespace quintaro {

struct Righe;
struct Dati;

// The surface resistance text of the archive listing for an opaque wall: "0.13", "0.10",
// "0.11" by position (it differs from the 0.193 K uses for vertical walls); "" otherwise.
std::string testo_resistenza_liminare(std::uint16_t posizione);
// The listing of one wall (nothing for a wall with no name).
void stampa_parete(Righe& r, const Tparete& p);
// The listing of the whole archive: "Archivio pareti", every wall, 56 dashes.
void stampa_archivio(Righe& r, const Dati& d);

// Why a wall name or a layer text cannot go into the wall file ("" when it can): a ";" or
// a line break, a wall name beginning with "#", more characters than the file holds,
// characters Windows-1252 cannot write.
constexpr std::size_t max_nome_parete = 159;  // the "#" line holds 160 characters
constexpr std::size_t max_nome_strato = 50;
std::string difetto_nome_parete(const std::string& nome);
std::string difetto_nome_strato(const std::string& testo);

}  // namespace quintaro
