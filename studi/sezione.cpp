/*
 * Builds a wall's drawable section: it checks the archived wall's layers, classifies each one, and
 * computes the steady temperature profile through resistances in series. sezione_archivio checks
 * the wall and province numbers and the surface coefficients. It then calls sezione_parete with
 * the province's design temperature outdoors and 20 °C indoors. Any failure returns false with an
 * Italian message in errore and leaves out as it was.
 */
#include "studi/sezione.h"

#include <cctype>
#include <cmath>

#include "data/archivio.h"
#include "engine/trasmittanza.h"
#include "data/dati.h"

namespace quintaro {

namespace {

// Each byte is cast to unsigned char before std::tolower, because a negative char argument is
// undefined behaviour.
std::string minuscolo(const std::string& s) {
  std::string m;
  for (unsigned char ch : s) m += static_cast<char>(std::tolower(ch));
  return m;
}

// This is a plain substring search that stops at the first hit, so "eps" also matches inside
// longer words and the order of tests in genere_strato settles overlaps.
bool contiene(const std::string& testo, std::initializer_list<const char*> parole) {
  for (const char* p : parole)
    if (testo.find(p) != std::string::npos) return true;
  return false;
}

// Only trailing spaces are removed; tabs and leading spaces stay.
std::string senza_spazi_finali(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

const char* nome_genere(GenereStrato g) {
  switch (g) {
    case GenereStrato::muratura: return "muratura";
    case GenereStrato::calcestruzzo: return "calcestruzzo";
    case GenereStrato::isolante: return "isolante";
    case GenereStrato::intonaco: return "intonaco";
    case GenereStrato::legno: return "legno";
    case GenereStrato::intercapedine: return "intercapedine d'aria";
    case GenereStrato::resistenza: return "resistenza digitata";
    case GenereStrato::altro: return "altro";
  }
  // Reached only for a value outside the listed enumerators.
  return "altro";
}

GenereStrato genere_strato(const std::string& nome, double lambda, double spessore_mm,
                           bool materiale_senza_capacita) {
  // Thickness 0 with lambda 0 gives resistenza. Thickness 0 with lambda 6 gives intercapedine
  // whatever the name.
  if (spessore_mm == 0 && lambda == 0) return GenereStrato::resistenza;
  const std::string n = minuscolo(nome);
  if (materiale_senza_capacita || spessore_mm == 0 || contiene(n, {"intercapedine", "camera d'aria"}))
    return GenereStrato::intercapedine;
  if (contiene(n, {"intonaco", "rasante", "rasatura", "malta", "gesso", "stucco"}))
    return GenereStrato::intonaco;
  // Wood products first: a wood-fibre board is an insulation only when it insulates.
  if (contiene(n, {"abete", "larice", "rovere", "lamellare", "x-lam", "compensato", "osb",
                   "truciolare", "mdf"}))
    return GenereStrato::legno;
  // A "pannello in legno" with lambda 0.05 stops here as isolante; with lambda 0.13 it falls
  // through to the "legno" test below.
  if (lambda > 0 && lambda < 0.1) return GenereStrato::isolante;
  if (contiene(n, {"isolant", "polistirene", "eps", "xps", "poliuretano", "lana di", "sughero",
                   "canapa", "perlite", "vetro cellulare", "fibra di legno"}))
    return GenereStrato::isolante;
  if (contiene(n, {"legno"})) return GenereStrato::legno;
  if (contiene(n, {"mattone", "mattoni", "blocco", "forato", "muratura", "laterizio", "pietra",
                   "tufo", "granito", "marmo", "basalto", "arenaria", "ardesia"}))
    return GenereStrato::muratura;
  if (contiene(n, {"calcestruzzo", "cls", "cemento", "massetto", "sottofondo"}))
    return GenereStrato::calcestruzzo;
  return GenereStrato::altro;
}

bool sezione_parete(const Tparete& p, const Dati& d, double t_esterna, double t_interna,
                    double rse, double rsi, Sezione& out, std::string& errore) {
  Sezione s;
  s.nome_parete = p.nome;
  s.t_esterna = t_esterna;
  s.t_interna = t_interna;
  s.rse = rse;
  s.rsi = rsi;
  if (!p.difetto.empty()) {
    errore = "La parete \"" + p.nome + "\" non è utilizzabile: " + p.difetto + ".";
    return false;
  }
  // The tests are written as !(x >= 0) so that NaN, which fails every comparison, is rejected
  // along with negatives.
  if (!(rse >= 0) || !(rsi >= 0) || !std::isfinite(rse) || !std::isfinite(rsi)) {
    errore = "Resistenze superficiali non valide per la sezione della parete \"" + p.nome + "\".";
    return false;
  }
  if (!std::isfinite(t_esterna) || !std::isfinite(t_interna)) {
    errore = "Temperature non valide per la sezione della parete \"" + p.nome + "\".";
    return false;
  }
  double somma = 0;
  // Layers are 1-based and end at the first empty material text, so an empty slot hides every
  // later layer.
  for (int j = 1; j <= max_strati_parete && !p.materiale[j].empty(); ++j) {
    const std::string quale = "La parete \"" + p.nome + "\", strato " + std::to_string(j) +
                              " (" + p.materiale[j] + "),";
    StratoSezione st;
    st.nome = p.materiale[j];
    st.spessore_mm = p.spessore[j];
    st.lambda = p.lambda_cond[j];
    if (!(st.spessore_mm >= 0) || !(st.lambda >= 0) || !(p.resistenza[j] >= 0) ||
        !std::isfinite(st.spessore_mm) || !std::isfinite(st.lambda)) {
      errore = quale + " ha spessore, conduttività o resistenza negativi o non validi.";
      return false;
    }
    st.resistenza = resistenza_strato(st.lambda, st.spessore_mm, p.resistenza[j]);
    // Every layer must be positive, which keeps resistenza_totale above zero for the divisions
    // below.
    if (!(st.resistenza > 0) || !std::isfinite(st.resistenza)) {
      errore = quale + " non ha resistenza termica: manca la conduttività (o la resistenza).";
      return false;
    }
    bool senza_capacita = false;
    // Only a code in 1..n_materiali is looked up. A material without a defect whose density and
    // specific heat are both 0 makes the layer an air gap.
    if (p.codice[j] >= 1 && p.codice[j] <= d.n_materiali) {
      const Tmateriale& m = d.materiali[static_cast<std::size_t>(p.codice[j])];
      senza_capacita = m.difetto.empty() && m.massa_vol == 0 && m.calore_spec == 0;
    }
    st.genere = genere_strato(st.nome, st.lambda, st.spessore_mm, senza_capacita);
    somma += st.resistenza;
    s.strati.push_back(st);
  }
  if (s.strati.empty()) {
    errore = "La parete \"" + p.nome + "\" non ha strati: nulla da disegnare.";
    return false;
  }
  // Steady state: one flux through every resistance in series, outdoors to room.
  s.resistenza_totale = rse + somma + rsi;
  // For example, rse 0.04, a brick layer of 0.25 m / 0.72 = 0.347 and rsi 0.13 give R = 0.517 and
  // U ≈ 1.93. With θe −5 and θi 20, the flux is 25 / 0.517 ≈ 48.4 W/m2.
  s.trasmittanza = 1 / s.resistenza_totale;
  s.flusso = (t_interna - t_esterna) / s.resistenza_totale;
  // Adds flux × R from outside inward: in the example −5 + 48.4 × 0.04 ≈ −3.07 °C, then + 48.4 ×
  // 0.347 ≈ 13.7 °C.
  double t = t_esterna + s.flusso * rse;
  s.t_superficie_esterna = t;
  for (StratoSezione& st : s.strati) {
    st.t_esterna = t;
    t += s.flusso * st.resistenza;
    st.t_interna = t;
  }
  // Computed from the room side, it matches the last layer's t_interna up to rounding: 20 − 48.4 ×
  // 0.13 ≈ 13.7.
  s.t_superficie_interna = t_interna - s.flusso * rsi;
  // When the temperatures are equal the flux is zero and the ratio would be 0/0, so the equivalent
  // 1 − rsi/R is used instead. The example gives about 0.75 either way.
  s.f_rsi = t_interna != t_esterna
                ? (s.t_superficie_interna - t_esterna) / (t_interna - t_esterna)
                : 1 - rsi / s.resistenza_totale;
  out = std::move(s);
  return true;
}

bool sezione_archivio(const Dati& d, std::uint16_t w, std::uint16_t provincia, double alfa_interno,
                      double alfa_esterno, Sezione& out, std::string& errore) {
  // Wall and province numbers are 1-based indices into the archive tables.
  if (w < 1 || w > d.n_pareti) {
    errore = "La parete " + std::to_string(w) + " non esiste nell'archivio (" +
             std::to_string(d.n_pareti) + " pareti).";
    return false;
  }
  if (provincia < 1 || provincia > d.n_province) {
    errore = "La provincia " + std::to_string(provincia) + " non esiste (" +
             std::to_string(d.n_province) + " province).";
    return false;
  }
  const Tprovincia& pr = d.province[provincia];
  if (!pr.difetto.empty()) {
    errore = "La provincia " + std::to_string(provincia) + " non è utilizzabile: " + pr.difetto + ".";
    return false;
  }
  // This also rejects NaN. The coefficients become rse and rsi by inversion, so alfa esterno 25
  // gives 0.04.
  if (!(alfa_interno > 0) || !(alfa_esterno > 0)) {
    errore = "Coefficienti liminari non validi: alfa interno e alfa esterno devono essere positivi.";
    return false;
  }
  if (!sezione_parete(d.pareti[w], d, pr.temperatura_progetto, 20.0, 1 / alfa_esterno,
                      1 / alfa_interno, out, errore))
    return false;
  // Set only on success, because sezione_parete replaces the whole of out.
  out.parete = w;
  out.luogo = senza_spazi_finali(pr.nome);
  return true;
}

}  // namespace quintaro
