// Periodic thermal characteristics of a wall (EN ISO 13786, transfer-matrix method):
// the figures a designer must show for opaque walls, with a 24-hour period.
#pragma once
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace quintaro {

struct Dati;
struct Tparete;

// Surface resistances of the standard for a wall between heated room and outdoors.
constexpr double rsi_norma = 0.13;  // m2K/W
constexpr double rse_norma = 0.04;  // m2K/W
constexpr double periodo_giorno = 86400;  // s

// One layer as the transfer matrix sees it. A layer with heat capacity (rho*c > 0) and
// a thickness is a conducting, storing slab; any other layer is the pure resistance
// `resistenza` (air gaps, and layers without capacity).
struct StratoPeriodico {
  double spessore = 0;     // m
  double lambda = 0;       // W/(m K)
  double massa_vol = 0;    // kg/m3
  double calore_spec = 0;  // J/(kg K)
  double resistenza = 0;   // m2K/W, for a layer without capacity
  bool intonaco = false;   // plaster or skim coat: left out of the surface mass
};

struct CaratteristichePeriodiche {
  double periodo = periodo_giorno;  // s
  double rsi = rsi_norma, rse = rse_norma;  // m2K/W
  double trasmittanza = 0;        // U, W/(m2K)
  double yie = 0;                 // |Yie|, periodic thermal transmittance, W/(m2K)
  double sfasamento_yie = 0;      // h, lag of the room-side flux behind the outdoor temperature, 0..24
  double attenuazione = 0;        // f = |Yie| / U
  double kappa_interna = 0;       // k1, internal areal heat capacity, kJ/(m2K)
  double kappa_esterna = 0;       // k2, external areal heat capacity, kJ/(m2K)
  double yii = 0;                 // |Yii|, internal thermal admittance, W/(m2K)
  double sfasamento_yii = 0;      // h, lead of the flux into the wall over the room temperature, -12..12
  double massa_superficiale = 0;  // kg/m2, plasters excluded
  double massa_totale = 0;        // kg/m2, every layer
};

// Characteristics of the layers (outdoor side first) between the surface resistances rse
// (outdoor) and rsi (room). No layer may be empty of resistance and capacity at once;
// the caller checks the data (see caratteristiche_periodiche).
CaratteristichePeriodiche caratteristiche_strati(const std::vector<StratoPeriodico>& strati,
                                                 double rsi = rsi_norma,
                                                 double rse = rse_norma,
                                                 double periodo = periodo_giorno);

// The layers of an archived wall with the density and specific heat of their materials,
// read as the calculation reads them: up to the first layer without material number;
// a material with density and specific heat both 0 is an air gap of conductance lambda.
// False, with an Italian message, for a wall that cannot be computed.
bool strati_periodici(const Tparete& p, const Dati& d, std::vector<StratoPeriodico>& strati,
                      std::string& errore);

// The characteristics of an archived wall with the standard's surface resistances.
bool caratteristiche_periodiche(const Tparete& p, const Dati& d, CaratteristichePeriodiche& out,
                                std::string& errore);

// How well the node network of a node model renders the wall's 24-hour response: its
// exact periodic |Yie| and shift beside the transfer matrix's, both with the calculation's
// surface coefficients. The model misrepresents the wall's dynamics, though its season
// energy may still come out right, when the error of the daily flux swing is felt in the
// room: more than 10 % of the steady flux U (the season's hourly error is about 0.25-0.4
// times that figure, by climate). Thick masonry, whose swing is a tenth of U, may miss
// |Yie| by 12 % and the room never notices; a light coat whose |Yie| is close to U may miss
// it by less than 10 % and still by a quarter of U.
struct FedeltaModello {
  std::uint16_t modello_nodi = 0;
  double yie_norma = 0, sfasamento_norma = 0;  // W/(m2K), h
  double yie_rete = 0, sfasamento_rete = 0;    // W/(m2K), h
  double scarto_yie = 0;         // %, network against the matrix
  double scarto_sfasamento = 0;  // h, network minus matrix, in -12..12
  double trasmittanza = 0;       // U, W/(m2K)
  // |Yie network - Yie matrix| / U, %: the error of the daily flux swing against the steady
  // flux, what the room actually feels.
  double scarto_periodico = 0;
  bool inadatta = false;
};
constexpr double scarto_periodico_ammesso = 10;  // % of U

// Wall p (named as wall w in messages) under node model `modello_nodi`. False, with the
// reason, for a wall that cannot be computed.
bool fedelta_modello(const Tparete& p, std::uint16_t w, const Dati& d, std::uint16_t modello_nodi,
                     double alfa_interno, double alfa_esterno, FedeltaModello& out,
                     std::string& errore);
// The same for the node network already set up in c (prepara_parete), with c's node model
// and surface coefficients; p is the wall c was set up from.
struct Calcolo;
bool fedelta_rete(const Calcolo& c, const Tparete& p, const Dati& d, FedeltaModello& out,
                  std::string& errore);
// The warning for a misrepresented wall, one line.
std::string avviso_modello(const FedeltaModello& f);

// One line of the wall editor panel and of the batch print: a heading when `valore` is empty;
// `avviso` for a line the designer must not miss (shown in red).
struct RigaCaratteristica {
  std::string etichetta;
  std::string valore;
  bool avviso = false;
};

// The lines that show wall p's characteristics: with the standard's Rsi 0.13 and Rse 0.04
// and, when 1/alfa_interno or 1/alfa_esterno differ from them, also with the calculation's
// surface coefficients; then the node network of model `modello_nodi` against the matrix,
// with the warning when it misrepresents the wall. A wall that cannot be computed gives one
// line with the reason.
std::vector<RigaCaratteristica> righe_caratteristiche(const Tparete& p, const Dati& d,
                                                      double alfa_interno, double alfa_esterno,
                                                      std::uint16_t modello_nodi,
                                                      std::uint16_t w = 0);
// The same lines as text: label padded with dots, then the value; headings alone.
std::vector<std::string> testo_caratteristiche(const std::vector<RigaCaratteristica>& righe);

// Time lag, h in 0..periodo, of a periodic response y behind its driving temperature.
double ritardo_ore(std::complex<double> y, double periodo = periodo_giorno);

// A material that is plaster or skim coat, by its name (left out of the surface mass).
bool e_intonaco(const std::string& nome_materiale);

}  // namespace quintaro
