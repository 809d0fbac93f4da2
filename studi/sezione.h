// A wall's section as a designer draws it: its layers outside first, each with its kind,
// thickness and resistance, and the steady temperature profile through it between the
// outdoor design temperature and the room.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quintaro {

struct Dati;
struct PareteFissata;
struct Tparete;

// What a layer is made of, for its fill in the drawing.
enum class GenereStrato { muratura, calcestruzzo, isolante, intonaco, legno, intercapedine,
                          resistenza, altro };

// "muratura", "calcestruzzo", ... as the legend writes them.
const char* nome_genere(GenereStrato g);

struct StratoSezione {
  std::string nome;         // the layer's text in the wall
  GenereStrato genere = GenereStrato::altro;
  double spessore_mm = 0;   // 0 for a gap given by its conductance, or a typed resistance
  double lambda = 0;        // W/(m K), or the conductance W/(m2 K) of a gap without thickness
  double resistenza = 0;    // m2K/W
  double t_esterna = 0;     // °C on the outdoor face of the layer
  double t_interna = 0;     // °C on the room face of the layer
};

struct Sezione {
  std::uint16_t parete = 0;
  std::string nome_parete;
  std::vector<StratoSezione> strati;  // outdoor side first
  double rse = 0, rsi = 0;            // surface resistances, m2K/W
  double resistenza_totale = 0;       // rse + layers + rsi
  double trasmittanza = 0;            // U = 1 / resistenza_totale
  double t_esterna = 0, t_interna = 20;  // air temperatures θe, θi
  std::string luogo;                  // where θe comes from ("Milano", ...); may be empty
  double flusso = 0;                  // W/m2, room to outdoors
  double t_superficie_esterna = 0;    // θse
  double t_superficie_interna = 0;    // θsi
  double f_rsi = 0;                   // (θsi − θe) / (θi − θe)
};

// The kind of a layer from its material (density and specific heat both 0: an air gap),
// its text and numbers: no thickness and no conductivity is a typed resistance, a
// conductance without thickness an air gap; otherwise the name tells, and an unnamed
// conductivity under 0.1 W/(m K) is an insulation.
GenereStrato genere_strato(const std::string& nome, double lambda, double spessore_mm,
                           bool materiale_senza_capacita);

// The section of archived wall p with the steady profile between θe (outdoors, behind rse)
// and θi (room, behind rsi). The layers are those the editor's K counts (up to the first
// empty layer text), with its layer resistances (thickness / conductivity, 1 / conductance,
// or the typed resistance). False, with an Italian message, for a wall that cannot be drawn.
bool sezione_parete(const Tparete& p, const Dati& d, double t_esterna, double t_interna,
                    double rse, double rsi, Sezione& out, std::string& errore);
// The same for a wall as computed (its number, layers and the materials it was computed with).
bool sezione_parete(const PareteFissata& p, double t_esterna, double t_interna, double rse,
                    double rsi, Sezione& out, std::string& errore);

// The same for wall w of the archive, with θe the design temperature of province
// `provincia`, θi 20 °C and the surface resistances 1/alfa of the calculation.
bool sezione_archivio(const Dati& d, std::uint16_t w, std::uint16_t provincia, double alfa_interno,
                      double alfa_esterno, Sezione& out, std::string& errore);

}  // namespace quintaro
