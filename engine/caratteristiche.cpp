/*
 * Computes a wall's periodic thermal characteristics by the transfer-matrix method and checks how
 * closely the calculation's node network reproduces them. strati_periodici turns an archived wall
 * into layers, outdoor side first, and rejects walls that cannot be computed.
 * caratteristiche_strati multiplies one 2x2 complex matrix per layer between the surface
 * resistances, then derives U, Yie, Yii, their shifts and the areal capacities from the product.
 * fedelta_modello and fedelta_rete compare the network's Yie with the matrix's under the same
 * surface coefficients. righe_caratteristiche gathers everything into labelled lines, which
 * testo_caratteristiche lays out as dotted text.
 */
#include "engine/caratteristiche.h"

#include <array>
#include <cmath>
#include <complex>
#include <memory>

#include "data/archivio.h"
#include "engine/trasmittanza.h"
#include "common/formato.h"
#include "common/testo.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/risposta.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

using Complesso = std::complex<double>;

// 2x2 matrix carrying (temperature, heat flux towards the room) from the outdoor face of
// an element to its room face, for one harmonic of the period.
struct Matrice {
  // Starts as the identity, so an element with no layers passes temperature and flux unchanged.
  Complesso a11{1}, a12{0}, a21{0}, a22{1};
};

// Matrix product x·y, with y applied first, so per(layer, z) places the layer on the room side of
// everything already in z.
Matrice per(const Matrice& x, const Matrice& y) {
  return {x.a11 * y.a11 + x.a12 * y.a21, x.a11 * y.a12 + x.a12 * y.a22,
          x.a21 * y.a11 + x.a22 * y.a21, x.a21 * y.a12 + x.a22 * y.a22};
}

// A pure resistance lowers the temperature by r times the flux and leaves the flux unchanged; its
// determinant is 1.
Matrice resistenza(double r) { return {1, -r, 0, 1}; }

// A homogeneous slab: theta(x) = A cosh(kx) + B sinh(kx) with k = (1 + i) / delta, where
// delta = sqrt(lambda T / (pi rho c)) is the periodic penetration depth.
Matrice lastra(const StratoPeriodico& s, double periodo) {
  // For concrete with lambda 2, rho 2400 and c 1000 over 86400 s, delta = sqrt(172800 / (π·2.4e6))
  // ≈ 0.15 m.
  const double delta = std::sqrt(s.lambda * periodo / (M_PI * s.massa_vol * s.calore_spec));
  const Complesso k = Complesso(1, 1) / delta;
  const Complesso ch = std::cosh(k * s.spessore);
  const Complesso sh = std::sinh(k * s.spessore);
  const Complesso lk = s.lambda * k;
  // The determinant is cosh² - sinh² = 1, as for the resistance, so every product built from these
  // matrices also has determinant 1.
  return {ch, -sh / lk, -lk * sh, ch};
}

// Both capacity and thickness are required; a slab of zero thickness would give the identity and
// lose its resistance, so such layers go through the resistance branch instead.
bool ha_capacita(const StratoPeriodico& s) {
  return s.massa_vol * s.calore_spec > 0 && s.spessore > 0;
}

// Converts a phase angle in radians to hours of the period: with 86400 s, π/2 gives 6 h.
double ore(double fase, double periodo) { return fase * periodo / (2 * M_PI) / 3600; }

// Case-insensitive through maiuscolo, and leading spaces are ignored.
bool inizia_con(const std::string& testo, const char* prefisso) {
  const std::string m = maiuscolo(testo);
  std::size_t i = 0;
  while (i < m.size() && m[i] == ' ') ++i;
  return m.compare(i, std::string(prefisso).size(), prefisso) == 0;
}

}  // namespace

// A response that lags its driver has a negative argument, so the lag is -arg. A negative result
// comes from a positive argument and is wrapped by one period: arg +π/2 gives -6 h, reported as 18
// h.
double ritardo_ore(std::complex<double> y, double periodo) {
  const double h = ore(-std::arg(y), periodo);
  return h < 0 ? h + periodo / 3600 : h;
}

bool e_intonaco(const std::string& nome) {
  return inizia_con(nome, "INTONACO") || inizia_con(nome, "RASANTE");
}

CaratteristichePeriodiche caratteristiche_strati(const std::vector<StratoPeriodico>& strati,
                                                 double rsi, double rse, double periodo) {
  CaratteristichePeriodiche r;
  r.periodo = periodo;
  r.rsi = rsi;
  r.rse = rse;
  // The product is built from outdoor to room: the outdoor surface resistance first, each layer
  // multiplied on its room side, the room resistance last.
  Matrice z = resistenza(rse);
  // The steady resistance for U is kept as a plain sum of the same values the matrices use.
  double R = rse + rsi;
  for (const auto& s : strati) {
    if (ha_capacita(s)) {
      z = per(lastra(s, periodo), z);
      R += s.spessore / s.lambda;
    } else {
      z = per(resistenza(s.resistenza), z);
      R += s.resistenza;
    }
    const double massa = s.massa_vol * s.spessore;
    r.massa_totale += massa;
    // Total mass counts every layer; plaster is left out only of the surface mass. Resistance-only
    // layers arrive with zero density or thickness, so they add no mass.
    if (!s.intonaco) r.massa_superficiale += massa;
  }
  z = per(resistenza(rsi), z);
  const double omega = 2 * M_PI / periodo;
  // Room held still: the flux into the room per kelvin outdoors. Outdoor held still: the
  // flux into the wall per kelvin of the room. The stored part of either, over omega, is
  // the areal heat capacity of that side.
  const Complesso yie = -1.0 / z.a12;
  // Both formulas rely on the unit determinant. With the room at 0, a11·a22 - a12·a21 = 1 reduces
  // the room flux to -θe/a12. With the outdoor face at 0, the flux into the wall is -a22/a12 per
  // kelvin of the room.
  const Complesso yii = -z.a22 / z.a12;
  r.trasmittanza = 1 / R;
  r.yie = std::abs(yie);
  r.sfasamento_yie = ritardo_ore(yie, periodo);
  r.attenuazione = r.yie / r.trasmittanza;
  r.yii = std::abs(yii);
  // Not wrapped, because the argument lies in -π..π; the shift therefore stays in -12..12 h for a
  // day and is a lead when positive.
  r.sfasamento_yii = ore(std::arg(yii), periodo);
  // k = |(a - 1)/a12| / ω, in J/(m²K), divided by 1000 to give kJ; the room side uses a22 and the
  // outdoor side a11.
  r.kappa_interna = std::abs((z.a22 - 1.0) / z.a12) / omega / 1000;
  r.kappa_esterna = std::abs((z.a11 - 1.0) / z.a12) / omega / 1000;
  return r;
}

bool strati_periodici(const Tparete& p, const Dati& d, std::vector<StratoPeriodico>& strati,
                      std::string& errore) {
  // Cleared first, so the result never carries layers of another wall.
  strati.clear();
  if (!p.difetto.empty()) {
    errore = "La parete \"" + p.nome + "\" non è utilizzabile: " + p.difetto + ".";
    return false;
  }
  // A layer counts as present if it has a material number or just a material name; slots run from
  // 1 to max_strati_parete.
  const auto presente = [&](int j) { return p.codice[j] >= 1 || !p.materiale[j].empty(); };
  // The first absent layer ends the wall. Any present layer after it is a gap in the data and is
  // rejected, not skipped.
  for (int j = 1; j <= max_strati_parete; ++j) {
    if (!presente(j)) {
      for (int k = j + 1; k <= max_strati_parete; ++k)
        if (presente(k)) {
          errore = "La parete \"" + p.nome + "\" ha lo strato " + std::to_string(j) +
                   " vuoto seguito dallo strato " + std::to_string(k) + ".";
          return false;
        }
      break;
    }
    const std::string quale = "La parete \"" + p.nome + "\", strato " + std::to_string(j) +
                              " (" + p.materiale[j] + "),";
    if (p.codice[j] < 1) {
      // No material, so no mass: a resistance, from thickness and conductivity, from the
      // conductance, or typed.
      StratoPeriodico s;
      // Thickness is stored in mm.
      s.spessore = p.spessore[j] / 1000;
      s.lambda = p.lambda_cond[j];
      s.resistenza = resistenza_strato(p.lambda_cond[j], p.spessore[j], p.resistenza[j]);
      // The negated comparison also rejects NaN.
      if (!(s.resistenza > 0) || !std::isfinite(s.resistenza) || s.lambda < 0 ||
          s.spessore < 0) {
        errore = quale + " non ha materiale e la sua resistenza non è definita.";
        return false;
      }
      s.spessore = 0;  // no mass, no slab
      strati.push_back(s);
      continue;
    }
    // Material numbers index materiali directly from 1, so a number up to n_materiali is in range.
    if (p.codice[j] > d.n_materiali) {
      errore = quale + " usa il materiale " + std::to_string(p.codice[j]) +
               ", che non esiste nell'archivio dei materiali (" +
               std::to_string(d.n_materiali) + " materiali).";
      return false;
    }
    const Tmateriale& m = d.materiali[static_cast<std::size_t>(p.codice[j])];
    if (!m.difetto.empty()) {
      errore = quale + " usa il materiale " + std::to_string(p.codice[j]) +
               ", che non è utilizzabile: " + m.difetto + ".";
      return false;
    }
    StratoPeriodico s;
    s.spessore = p.spessore[j] / 1000;
    // Conductivity comes from the wall's own layer; density and specific heat come from the
    // material.
    s.lambda = p.lambda_cond[j];
    s.massa_vol = m.massa_vol;
    s.calore_spec = m.calore_spec;
    s.intonaco = e_intonaco(m.nome);
    // Written as negated comparisons so that NaN fails. Lambda must be strictly positive because
    // it divides the thickness.
    if (!(s.lambda > 0) || !(s.spessore >= 0) || !(s.massa_vol >= 0) || !(s.calore_spec >= 0)) {
      errore = quale + " ha conduttività, spessore, densità o calore specifico nulli o "
                       "negativi: la sua resistenza termica non è definita.";
      return false;
    }
    const bool intercapedine = m.massa_vol == 0 && m.calore_spec == 0;
    // An air gap, and a layer given by its conductance (no thickness), are resistances.
    if (intercapedine || s.spessore == 0) {
      // Here lambda is read as a conductance in W/(m²K), so its reciprocal is the resistance.
      // Zeroing the capacity sends the layer through the resistance branch and keeps it out of the
      // mass.
      s.resistenza = 1 / s.lambda;
      s.massa_vol = s.calore_spec = 0;
    } else {
      s.resistenza = s.spessore / s.lambda;
    }
    strati.push_back(s);
  }
  // Reached when layer 1 is already absent.
  if (strati.empty()) {
    errore = "La parete \"" + p.nome + "\" non ha strati: nulla da calcolare.";
    return false;
  }
  return true;
}

bool caratteristiche_periodiche(const Tparete& p, const Dati& d, CaratteristichePeriodiche& out,
                                std::string& errore) {
  std::vector<StratoPeriodico> strati;
  if (!strati_periodici(p, d, strati, errore)) return false;
  // Uses the defaults: Rsi 0.13, Rse 0.04 and a 24 h period.
  out = caratteristiche_strati(strati);
  return true;
}

bool fedelta_modello(const Tparete& p, std::uint16_t w, const Dati& d, std::uint16_t modello_nodi,
                     double alfa_interno, double alfa_esterno, FedeltaModello& out,
                     std::string& errore) {
  // Checked here because the surface resistances are their reciprocals.
  if (!(alfa_interno > 0 && alfa_esterno > 0)) {
    errore = "coefficienti liminari nulli o negativi";
    return false;
  }
  MessaggiRaccolti m;
  // A fresh state with its own message collection. The model and coefficients are set before the
  // layers are read and the nodes built, so the network is made with them.
  auto c = std::make_unique<Calcolo>(d, m);
  c->modello_nodi = modello_nodi;
  c->alfa_interno = alfa_interno;
  c->alfa_esterno = alfa_esterno;
  if (!leggi_strati_parete(*c, p, w, errore)) return false;
  costruisci_nodi(*c);
  return fedelta_rete(*c, p, d, out, errore);
}

bool fedelta_rete(const Calcolo& c, const Tparete& p, const Dati& d, FedeltaModello& out,
                  std::string& errore) {
  std::vector<StratoPeriodico> strati;
  if (!strati_periodici(p, d, strati, errore)) return false;
  // The matrix uses the network's own surface resistances, 1/alfa, so only the discretisation
  // differs between the two.
  const CaratteristichePeriodiche norma =
      caratteristiche_strati(strati, 1 / c.alfa_interno, 1 / c.alfa_esterno);
  const std::complex<double> rete = yie_rete(c);
  FedeltaModello f;
  f.modello_nodi = c.modello_nodi;
  f.yie_norma = norma.yie;
  f.sfasamento_norma = norma.sfasamento_yie;
  f.yie_rete = std::abs(rete);
  f.sfasamento_rete = ritardo_ore(rete);
  // Relative to the matrix: a network value of 0.11 against a matrix value of 0.10 gives +10 %.
  f.scarto_yie = (f.yie_rete - f.yie_norma) / f.yie_norma * 100;
  // Shifts are on a 24-hour circle: 23.5 h and 0.5 h are one hour apart.
  double ds = f.sfasamento_rete - f.sfasamento_norma;
  // For example, 23.5 - 0.5 = 23 folds to -1 h.
  if (ds > 12) ds -= 24;
  if (ds < -12) ds += 24;
  f.scarto_sfasamento = ds;
  f.trasmittanza = norma.trasmittanza;
  // Rebuilds the matrix's complex Yie from its magnitude and lag: a 6 h lag is an angle of -π/2,
  // the sign ritardo_ore inverts.
  const std::complex<double> y_norma = std::polar(norma.yie, -norma.sfasamento_yie * 2 * M_PI / 24);
  // The complex difference counts magnitude and shift errors together and is measured against U:
  // with U at 0.30, a difference of 0.03 W/m²K is 10 %.
  f.scarto_periodico = std::abs(rete - y_norma) / norma.trasmittanza * 100;
  // Only the error the room feels decides: a wall whose |Yie| is close to U may be off by
  // few percent of |Yie| and still by a quarter of U.
  f.inadatta = f.scarto_periodico > scarto_periodico_ammesso;
  out = f;
  return true;
}

std::string avviso_modello(const FedeltaModello& f) {
  std::string s = "Il modello nodi " + std::to_string(f.modello_nodi) +
                  " rappresenta male questa parete: |Yie| " + fr(f.yie_rete, 0, 3) + " contro " +
                  fr(f.yie_norma, 0, 3) + " W/m²K (" + (f.scarto_yie >= 0 ? "+" : "") +
                  fr(f.scarto_yie, 0, 0) + " %), sfasamento " + fr(f.sfasamento_rete, 0, 1) +
                  " contro " + fr(f.sfasamento_norma, 0, 1) + " h, scarto " +
                  fr(f.scarto_periodico, 0, 0) + " % di U";
  // Only model 0 gets the advice to switch; for any other model the line ends at the figures.
  if (f.modello_nodi == 0) s += ": usare il modello nodi raffinato: DATI calcolo, modello nodi = 1";
  return s;
}

std::vector<RigaCaratteristica> righe_caratteristiche(const Tparete& p, const Dati& d,
                                                      double alfa_interno, double alfa_esterno,
                                                      std::uint16_t modello_nodi,
                                                      std::uint16_t w) {
  std::vector<RigaCaratteristica> righe;
  std::vector<StratoPeriodico> strati;
  std::string errore;
  // A wall that cannot be computed gives a single line with an empty value, so it shows as a
  // heading that carries the reason.
  if (!strati_periodici(p, d, strati, errore)) {
    righe.push_back({"Caratteristiche periodiche non calcolabili: " + errore, ""});
    return righe;
  }
  // Shared by the standard block and the calculation block, so both list the same eight figures in
  // the same order.
  const auto dinamiche = [&](const CaratteristichePeriodiche& c) {
    righe.push_back({"Trasmittanza termica U", testo_trasmittanza(c.trasmittanza) + " W/m²K"});
    righe.push_back({"Trasmittanza termica periodica |Yie|", fr(c.yie, 0, 3) + " W/m²K"});
    righe.push_back({"Sfasamento di Yie", fr(c.sfasamento_yie, 0, 1) + " h"});
    righe.push_back({"Fattore di attenuazione f", fr(c.attenuazione, 0, 3)});
    righe.push_back({"Capacità termica areica interna k1", fr(c.kappa_interna, 0, 1) + " kJ/m²K"});
    righe.push_back({"Capacità termica areica esterna k2", fr(c.kappa_esterna, 0, 1) + " kJ/m²K"});
    righe.push_back({"Ammettenza termica interna |Yii|", fr(c.yii, 0, 3) + " W/m²K"});
    righe.push_back({"Sfasamento di Yii", fr(c.sfasamento_yii, 0, 1) + " h"});
  };
  const CaratteristichePeriodiche norma = caratteristiche_strati(strati);
  righe.push_back({"Caratteristiche periodiche (UNI EN ISO 13786, periodo 24 h)", ""});
  righe.push_back({"Resistenze superficiali Rsi 0.13, Rse 0.04 m²K/W", ""});
  dinamiche(norma);
  righe.push_back({"Massa superficiale (esclusi intonaci)", fr(norma.massa_superficiale, 0, 0) + " kg/m²"});
  righe.push_back({"Massa superficiale (intonaci compresi)", fr(norma.massa_totale, 0, 0) + " kg/m²"});
  // Shown again when the calculation's resistances differ at the precision printed.
  if (alfa_interno > 0 && alfa_esterno > 0 &&
      (std::abs(1 / alfa_interno - rsi_norma) >= 0.0005 ||
       std::abs(1 / alfa_esterno - rse_norma) >= 0.0005)) {
    // The 0.0005 m²K/W threshold is half the last printed digit, so a smaller difference would
    // print the same Rsi or Rse. Non-positive coefficients skip this block.
    righe.push_back({"Con i coefficienti del calcolo: alfa interno " + fr(alfa_interno, 0, 1) +
                         ", alfa esterno " + fr(alfa_esterno, 0, 1) + " W/m²K (Rsi " +
                         fr(1 / alfa_interno, 0, 3) + ", Rse " + fr(1 / alfa_esterno, 0, 3) +
                         " m²K/W)",
                     ""});
    dinamiche(caratteristiche_strati(strati, 1 / alfa_interno, 1 / alfa_esterno));
  }
  FedeltaModello f;
  std::string e;
  // The network is built anew from p and w with the given coefficients. On failure, a line with
  // the reason replaces the network block.
  if (fedelta_modello(p, w, d, modello_nodi, alfa_interno, alfa_esterno, f, e)) {
    righe.push_back({"Rete di nodi del calcolo (modello nodi " + std::to_string(modello_nodi) +
                         ", coefficienti del calcolo)",
                     ""});
    righe.push_back({"|Yie| della rete di nodi", fr(f.yie_rete, 0, 3) + " W/m²K (" +
                                                     (f.scarto_yie >= 0 ? "+" : "") +
                                                     fr(f.scarto_yie, 0, 1) + " %)"});
    righe.push_back({"Sfasamento della rete di nodi", fr(f.sfasamento_rete, 0, 1) + " h (" +
                                                          (f.scarto_sfasamento >= 0 ? "+" : "") +
                                                          fr(f.scarto_sfasamento, 0, 1) + " h)"});
    righe.push_back({"Scarto della risposta periodica", fr(f.scarto_periodico, 0, 1) +
                                                            " % di U (ammesso " +
                                                            fr(scarto_periodico_ammesso, 0, 0) +
                                                            " %)"});
    // First, where the designer sees it before scrolling.
    if (f.inadatta) righe.insert(righe.begin(), {avviso_modello(f), "", true});
  } else {
    righe.push_back({"Rete di nodi del calcolo non costruibile: " + e, ""});
  }
  return righe;
}

std::vector<std::string> testo_caratteristiche(const std::vector<RigaCaratteristica>& righe) {
  // Dots fill from the label's character count up to column 44, so "  U " (4 characters) gets 40
  // dots. A label already that long gets no dots, only a space before the value.
  constexpr std::size_t colonna = 44;
  std::vector<std::string> out;
  for (const auto& r : righe) {
    // Headings go out unchanged, without the two-space indent.
    if (r.valore.empty()) {
      out.push_back(r.etichetta);
      continue;
    }
    std::string s = "  " + r.etichetta + " ";
    for (std::size_t n = n_caratteri(s); n < colonna; ++n) s += '.';
    out.push_back(s + " " + r.valore);
  }
  return out;
}

}  // namespace quintaro
