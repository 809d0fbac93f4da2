/*
 * Decides which zone the next computation uses and turns a zone into short status text.
 * zona_in_uso prefers the calculation's own zone; otherwise it builds a one-wall zone and patches
 * in the open project's copy of that wall. calcola_una_zona and testo_zona_breve feed
 * testo_stato_zona, which splices the zone into the general status line.
 */
#include "report/riepilogo_zona.h"

#include "report/esecuzione.h"
#include "common/formato.h"
#include "engine/parete.h"
#include "engine/stato.h"

namespace quintaro {

bool zona_in_uso(const Calcolo& c, Zona& z, std::string& errore) {
  if (c.zona) {
    z = *c.zona;
    return true;
  }
  // Wall number 0 means none is chosen, so wall 1 is used.
  const std::uint16_t w = c.parete_corr == 0 ? 1 : c.parete_corr;
  if (!zona_di_parete(*c.dati, w, c.superficie, c.volume, z, errore)) return false;
  // An open project's own copy of the wall is the one computed.
  if (const Tparete* p = parete_in_uso(c, w); p && c.parete_fissata && c.parete_fissata->numero == w) {
    z.elementi[0].parete = *p;
    z.elementi[0].materiali = c.parete_fissata->materiali;
  }
  return true;
}

bool calcola_una_zona(const Calcolo& c) { return c.zona && !zona_una_parete(*c.zona); }

std::string testo_zona_breve(const Zona& z, const CaricoProgetto* carico) {
  std::size_t n[3] = {0, 0, 0};
  // Tallies the elements by kind: tipo_elemento's value indexes n directly, in the order of the
  // three labels below.
  for (const ElementoZona& e : z.elementi) ++n[static_cast<int>(tipo_elemento(e))];
  std::string t = "Zona";
  if (!z.nome.empty()) t += " \"" + z.nome + "\"";
  t += ": " + std::to_string(z.elementi.size()) + (z.elementi.size() == 1 ? " elemento" : " elementi");
  std::string parti;
  const auto parte = [&](std::size_t k, const char* uno, const char* piu) {
    if (k == 0) return;
    parti += (parti.empty() ? "" : ", ") + std::to_string(k) + " " + (k == 1 ? uno : piu);
  };
  parte(n[0], "opaco", "opachi");
  parte(n[1], "trasparente", "trasparenti");
  parte(n[2], "ponte termico", "ponti termici");
  if (!parti.empty()) t += " (" + parti + ")";
  if (carico) t += ", carico termico di progetto " + fr_virgola(carico->phi, 0) + " W";
  return t;
}

std::string testo_stato_zona(const Calcolo& c) {
  std::string s = testo_stato(c);
  if (!calcola_una_zona(c)) return s;
  // The wall's item is the second; the zone takes its place.
  const std::string sep = "   |   ";
  const std::size_t a = s.find(sep);
  // Example: "A   |   B   |   C" gives "A   |   zona   |   C". With one separator everything after
  // it is replaced; with none, the zone is appended.
  const std::size_t b = a == std::string::npos ? a : s.find(sep, a + sep.size());
  CaricoProgetto carico;
  std::string errore;
  // A failed load calculation only drops the load from the text, and its error is not shown.
  const bool ok = carico_progetto(c, *c.zona, carico, errore);
  const std::string zona = testo_zona_breve(*c.zona, ok ? &carico : nullptr);
  if (a == std::string::npos) return s + sep + zona;
  return s.substr(0, a + sep.size()) + zona + (b == std::string::npos ? "" : s.substr(b));
}

std::string testo_carico(const CaricoProgetto& k) {
  std::string t = "Φ = " + fr_virgola(k.phi, 0) + " W";
  if (k.superficie_pavimento > 0) t += " (" + fr_virgola(k.phi_m2, 1) + " W/m² di pavimento)";
  t += " con θe " + fr_virgola(k.condizioni.t_esterna_progetto, 1) + " °C e θi " +
       fr_virgola(k.condizioni.t_interna, 1) + " °C";
  return t;
}

}  // namespace quintaro
