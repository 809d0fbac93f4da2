/*
 * Checks a wall's U and its summer mass requirement against the limits of a climatic zone and
 * turns the result into panel lines. The Tparete and PareteFissata overloads first compute the
 * periodic characteristics. in_provincia then validates the province, derives the zone from its
 * degree-days and calls the zone-level verifiche_legge. righe_verifiche_legge formats any of these
 * results, and righe_caratteristiche_e_verifiche appends them to the characteristics lines. Every
 * failure leaves ok false with the reason in errore.
 */
#include "engine/verifiche_legge.h"

#include "data/archivio.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/parete.h"

namespace quintaro {

bool limiti_zona(const std::string& zona, LimitiZona& out) {
  // {reference building 2019/2021, renovation 2021}
  struct Riga {
    char zona;
    LimitiZona limiti;
  };
  static constexpr Riga tabella[] = {{'A', {0.43, 0.40}}, {'B', {0.43, 0.40}},
                                     {'C', {0.34, 0.36}}, {'D', {0.29, 0.32}},
                                     {'E', {0.26, 0.28}}, {'F', {0.24, 0.26}}};
  // Only a single character matching a table letter exactly is accepted: "e", "E " or "" return
  // false and leave out untouched.
  if (zona.size() != 1) return false;
  for (const Riga& r : tabella)
    if (r.zona == zona[0]) {
      out = r.limiti;
      return true;
    }
  return false;
}

VerificheLegge verifiche_legge(const CaratteristichePeriodiche& k, const std::string& zona) {
  VerificheLegge v;
  v.zona = zona;
  if (!limiti_zona(zona, v.limiti)) {
    v.errore = "zona climatica \"" + zona + "\" sconosciuta";
    return v;
  }
  v.u = k.trasmittanza;
  v.yie = k.yie;
  v.massa_superficiale = k.massa_superficiale;
  // The limits are maxima: a U equal to the limit meets it.
  v.u_riferimento_ok = v.u <= v.limiti.u_riferimento;
  v.u_riqualificazione_ok = v.u <= v.limiti.u_riqualificazione;
  // Both summer tests are strict and either one suffices: Ms 230 with |Yie| 0.10 fails, while Ms
  // 231 or |Yie| 0.099 passes.
  v.massa_per_ms = v.massa_superficiale > massa_superficiale_estiva;
  v.massa_per_yie = v.yie < yie_estiva;
  v.massa_ok = v.massa_per_ms || v.massa_per_yie;
  // ok is set only past the zone check.
  v.ok = true;
  return v;
}

namespace {

// The checks once the characteristics are known (or their error): the province gives the zone.
VerificheLegge in_provincia(bool ok, const CaratteristichePeriodiche& k, const std::string& e,
                            const Dati& d, std::uint16_t provincia) {
  VerificheLegge v;
  // The province is checked before the outcome of the characteristics, so an out-of-range province
  // is the error reported even when the wall could not be computed; provinces count from 1.
  if (provincia < 1 || provincia > d.n_province) {
    v.errore = "provincia " + std::to_string(provincia) + " inesistente";
    return v;
  }
  if (!ok) {
    v.errore = e;
    return v;
  }
  const Tprovincia& pr = d.province[provincia];
  // Assigning the zone result replaces v entirely, so the degree-days and the name are filled in
  // after it, even when errore reports an unknown zone.
  v = verifiche_legge(k, zona_climatica(pr.gradi_giorno));
  v.gradi_giorno = pr.gradi_giorno;
  v.provincia = senza_spazi_finali(pr.nome);
  return v;
}

}  // namespace

VerificheLegge verifiche_legge(const Tparete& p, const Dati& d, std::uint16_t provincia) {
  CaratteristichePeriodiche k;
  std::string e;
  const bool ok = caratteristiche_periodiche(p, d, k, e);
  return in_provincia(ok, k, e, d, provincia);
}

VerificheLegge verifiche_legge(const PareteFissata& p, const Dati& d, std::uint16_t provincia) {
  CaratteristichePeriodiche k;
  std::string e;
  const bool ok = caratteristiche_periodiche(p, k, e);
  return in_provincia(ok, k, e, d, provincia);
}

std::vector<RigaCaratteristica> righe_verifiche_legge(const VerificheLegge& v, bool virgola) {
  // n applies the same decimal-comma or point choice to every figure in the lines.
  const auto n = [virgola](double x, int dec) { return virgola ? fr_virgola(x, dec) : fr(x, 0, dec); };
  const auto esito = [](bool ok) { return ok ? std::string("rispettata") : std::string("NON rispettata"); };
  std::vector<RigaCaratteristica> r;
  // A result without ok gives a single line with its reason and no checks.
  if (!v.ok) {
    r.push_back({"Verifiche di legge non eseguibili: " + v.errore, ""});
    return r;
  }
  std::string titolo = "Verifiche di legge (DM 26/6/2015), zona climatica " + v.zona;
  // The province and degree-days appear only when a province name was filled in, as in_provincia
  // does.
  if (!v.provincia.empty())
    titolo += " (" + v.provincia + ", " + std::to_string(v.gradi_giorno) + " gradi giorno)";
  r.push_back({titolo, ""});
  const std::string u = n(v.u, 3);
  // The third field is true for a failed check, marking its line as a warning.
  r.push_back({"U (UNI EN ISO 6946) ≤ " + n(v.limiti.u_riferimento, 2) +
                   " W/m²K, edificio di riferimento dal 2019/2021 (App. A)",
               "U " + u + ": " + esito(v.u_riferimento_ok), !v.u_riferimento_ok});
  r.push_back({"U ≤ " + n(v.limiti.u_riqualificazione, 2) +
                   " W/m²K, riqualificazione dal 2021 (App. B)",
               "U " + u + ": " + esito(v.u_riqualificazione_ok), !v.u_riqualificazione_ok});
  r.push_back({"Requisito estivo: Ms > " + n(massa_superficiale_estiva, 0) + " kg/m² o |Yie| < " +
                   n(yie_estiva, 2) + " W/m²K",
               "Ms " + n(v.massa_superficiale, 0) + ", |Yie| " + n(v.yie, 3) + ": " +
                   esito(v.massa_ok),
               !v.massa_ok});
  r.push_back({"Il requisito estivo vale dove l'irradianza del mese più soleggiato raggiunge " +
                   n(irradianza_estiva, 0) +
                   " W/m² e per le pareti non esposte a nord: i dati climatici non hanno "
                   "l'irradianza, il progettista ne conferma l'applicabilità.",
               ""});
  return r;
}

std::vector<RigaCaratteristica> righe_caratteristiche_e_verifiche(
    const Tparete& p, const Dati& d, double alfa_interno, double alfa_esterno,
    std::uint16_t modello_nodi, std::uint16_t w, std::uint16_t provincia) {
  auto righe = righe_caratteristiche(p, d, alfa_interno, alfa_esterno, modello_nodi, w);
  // The legal checks are moved in after the characteristics lines.
  for (RigaCaratteristica& x : righe_verifiche_legge(verifiche_legge(p, d, provincia)))
    righe.push_back(std::move(x));
  return righe;
}

}  // namespace quintaro
