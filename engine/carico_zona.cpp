// The zone's design heat load: transmission through every element, with its temperature
// factor, and ventilation, at the province's design outdoor temperature.
#include <cmath>
#include <memory>

#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/stato.h"
#include "zona/zona.h"

namespace quintaro {

namespace {

// The ground's simplified factors: fg1 for the year's swing of the outdoor temperature
// around its mean, Gw without groundwater within 1 m of the floor.
constexpr double f_g1 = 1.45;
constexpr double g_w = 1.0;

}  // namespace

// Fills the design conditions for the current province: a fixed 20 °C room, the province's design
// outdoor temperature, and the ground temperature as the mean of the hourly climate. Returns false
// with the reason when the index is outside 1..n_province, the province is flagged, or its climate
// is incomplete.
bool condizioni_zona(const Calcolo& c, CondizioniZona& k, std::string& errore) {
  const Dati& d = *c.dati;
  const std::uint16_t p = c.provincia_corr;
  if (p < 1 || p > d.n_province || !d.province[p].difetto.empty()) {
    errore = "La provincia " + std::to_string(p) + " non è utilizzabile per il carico termico.";
    return false;
  }
  if (!clima_completo(d, p)) {
    errore = "Mancano i dati climatici orari della provincia " + std::to_string(p) + " (" +
             nome_provincia(d.province[p]) + "): la temperatura del terreno è la loro media annua.";
    return false;
  }
  k.t_interna = 20;
  k.t_esterna_progetto = d.province[p].temperatura_progetto;
  // Each province holds ore_anno hourly values and h starts at 1, so province 2 reads entries
  // ore_anno+1 through 2·ore_anno.
  const std::size_t base = static_cast<std::size_t>(p - 1) * ore_anno;
  double somma = 0;
  for (std::size_t h = 1; h <= ore_anno; ++h) somma += d.clima_province[base + h];
  k.t_terreno = somma / ore_anno;
  return true;
}

// Gives the same result as the other overload, with the conditions computed here first.
bool carico_progetto(const Calcolo& c, const Zona& z, CaricoProgetto& carico,
                     std::string& errore) {
  CondizioniZona k;
  if (!condizioni_zona(c, k, errore)) return false;
  return carico_progetto(c, z, k, carico, errore);
}

bool carico_progetto(const Calcolo& c, const Zona& z, const CondizioniZona& k,
                     CaricoProgetto& carico, std::string& errore) {
  if (!verifica_zona(z, errore)) return false;
  const double salto = k.t_interna - k.t_esterna_progetto;
  // The drop must be positive because it divides the adjacent and ground factors below; the
  // negated comparison also rejects NaN.
  if (!(salto > 0)) {
    errore = "La temperatura esterna di progetto (" + fr(k.t_esterna_progetto, 0, 1) +
             " °C) non è inferiore a quella interna (" + fr(k.t_interna, 0, 1) +
             " °C): nessun carico termico.";
    return false;
  }
  // The layers of each opaque element are read as the season reads them, on a state of
  // their own with c's surface coefficients and node model.
  MessaggiRaccolti msg;
  // Created once and reused for every opaque element of the zone.
  auto prova = std::make_unique<Calcolo>(*c.dati, msg);
  prova->alfa_interno = c.alfa_interno;
  prova->alfa_esterno = c.alfa_esterno;
  prova->modello_nodi = c.modello_nodi;
  CaricoProgetto r;
  r.condizioni = k;
  r.superficie_pavimento = z.superficie_pavimento;
  for (std::size_t i = 0; i < z.elementi.size(); ++i) {
    const ElementoZona& e = z.elementi[i];
    CaricoElemento x;
    // Uses the label, or the element's origin when there is no label.
    x.nome = e.etichetta.empty() ? origine_elemento(e) : e.etichetta;
    x.tipo = tipo_elemento(e);
    x.confine = e.confine;
    x.quantita = e.quantita;
    switch (x.tipo) {
      case TipoElemento::opaco: {
        std::string perche;
        if (!leggi_strati_parete(*prova, e.parete, e.numero, perche, &e.materiali)) {
          errore = "La zona, " + nome_elemento(e, i + 1) + ": " + perche;
          return false;
        }
        x.u = kappa_strati(*prova);
        break;
      }
      case TipoElemento::trasparente: x.u = e.parete.trasmittanza; break;
      case TipoElemento::ponte_termico: x.u = psi_elemento(e); break;
    }
    // b scales each element's H by the share of the full drop it sees. With 20 °C inside and -5 °C
    // design, an adjacent room at 15 °C gives 5/25 = 0.2, and ground with a 13 °C mean gives 1.45
    // · 7/25 ≈ 0.41.
    switch (e.confine) {
      case Confine::esterno: x.b = 1; break;
      case Confine::non_riscaldato: x.b = e.b; break;
      case Confine::adiacente: x.b = (k.t_interna - e.t_adiacente) / salto; break;
      case Confine::terreno: x.b = f_g1 * ((k.t_interna - k.t_terreno) / salto) * g_w; break;
    }
    // H, in W/K, is U (or psi) times area (or length) times b.
    x.h = x.u * x.quantita * x.b;
    r.h_trasmissione += x.h;
    r.elementi.push_back(std::move(x));
  }
  // ρ·c of air as the season takes it: 1.22 kg/m³ · 1004 J/(kg·K).
  r.h_ventilazione = c.ricambi_orari * z.volume * 1.22 * 1004 / 3600;
  // With 0.5 changes per hour and 300 m³, H_V ≈ 51 W/K, which gives about 1276 W across a 25 K
  // drop.
  r.phi = (r.h_ventilazione + r.h_trasmissione) * salto;
  r.phi_ventilazione = r.h_ventilazione * salto;
  // A second pass is needed because each share depends on the total phi. The transmission load is
  // summed here, and every share is 0 when phi is 0.
  for (CaricoElemento& x : r.elementi) {
    x.phi = x.h * salto;
    r.phi_trasmissione += x.phi;
    x.quota = r.phi != 0 ? 100 * x.phi / r.phi : 0.0;
  }
  r.phi_m2 = z.superficie_pavimento > 0 ? r.phi / z.superficie_pavimento : 0.0;
  // carico is written only here, so on any false return it keeps whatever the caller held.
  carico = std::move(r);
  return true;
}

namespace {

// Pads with spaces to n characters or cuts with taglia, counting characters with n_caratteri.
std::string colonna(const std::string& s, std::size_t n) {
  const std::size_t k = n_caratteri(s);
  return k >= n ? taglia(s, n) : s + std::string(n - k, ' ');
}

}  // namespace

std::string csv_zona(const CaricoProgetto& c, const std::vector<EnergiaElemento>& energie) {
  // Quoted only when the text holds a semicolon or a quote; inner quotes are doubled, so a"b
  // becomes "a""b".
  const auto testo = [](std::string s) {
    if (s.find_first_of(";\"") == std::string::npos) return s;
    std::string q = "\"";
    for (char ch : s) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
  };
  // The season columns are filled only when there is one energy per element. Otherwise both are
  // left empty, which keeps twelve fields on every row.
  const bool stagione = energie.size() == c.elementi.size();
  std::string t = "n;elemento;tipo;confine;U_o_psi;quantita_m2_o_m;b;H_W_K;Phi_W;quota_carico_pct;"
                  "Q_stagione_kWh;quota_stagione_pct\n";
  for (std::size_t i = 0; i < c.elementi.size(); ++i) {
    const CaricoElemento& x = c.elementi[i];
    t += std::to_string(i + 1) + ";" + testo(x.nome) + ";" + descrizione_tipo(x.tipo) + ";" +
         parola_confine(x.confine) + ";" + fr_virgola(x.u, 4) + ";" + fr_virgola(x.quantita, 3) +
         ";" + fr_virgola(x.b, 4) + ";" + fr_virgola(x.h, 3) + ";" + fr_virgola(x.phi, 1) + ";" +
         fr_virgola(x.quota, 2) + ";" +
         (stagione ? fr_virgola(energie[i].energia_kWh, 1) + ";" + fr_virgola(energie[i].quota, 2)
                   : std::string(";")) +
         "\n";
  }
  // The ventilation and total rows leave the number and element-only fields empty. The total's H
  // adds both parts, and its share is written as 100.
  t += ";ventilazione;;;;;;" + fr_virgola(c.h_ventilazione, 3) + ";" +
       fr_virgola(c.phi_ventilazione, 1) + ";" +
       fr_virgola(c.phi != 0 ? 100 * c.phi_ventilazione / c.phi : 0.0, 2) + ";;\n";
  t += ";totale;;;;;;" + fr_virgola(c.h_trasmissione + c.h_ventilazione, 3) + ";" +
       fr_virgola(c.phi, 1) + ";100,00;;\n";
  return t;
}

// Fixed-width lines for the printed report; the long padding strings line the totals up under the
// H, Phi and share columns.
std::vector<std::string> righe_carico(const CaricoProgetto& c) {
  std::vector<std::string> r;
  const CondizioniZona& k = c.condizioni;
  r.push_back("@Carico termico di progetto (UNI EN 12831-1, metodo semplificato)");
  r.push_back("temperatura interna di progetto[°C]:" + fr(k.t_interna, 6, 1) +
              "   esterna di progetto[°C]:" + fr(k.t_esterna_progetto, 6, 1) +
              "   terreno (media annua)[°C]:" + fr(k.t_terreno, 6, 2));
  r.push_back("n. elemento                      tipo          confine                       "
              "U/psi   A/l[m²/m]     b     H[W/K]    Phi[W] quota%");
  for (std::size_t i = 0; i < c.elementi.size(); ++i) {
    const CaricoElemento& x = c.elementi[i];
    r.push_back(fi(static_cast<long long>(i + 1), 2) + " " + colonna(x.nome, 30) + " " +
                colonna(descrizione_tipo(x.tipo), 13) + " " +
                colonna(descrizione_confine(x.confine), 27) + fr(x.u, 8, 3) +
                fr(x.quantita, 12, 2) + fr(x.b, 7, 3) + fr(x.h, 10, 2) + fr(x.phi, 10, 0) +
                fr(x.quota, 7, 1));
  }
  r.push_back("trasmissione                                                                 "
              "                            " + fr(c.h_trasmissione, 10, 2) +
              fr(c.phi_trasmissione, 10, 0) +
              fr(c.phi != 0 ? 100 * c.phi_trasmissione / c.phi : 0.0, 7, 1));
  r.push_back("ventilazione (H_V = rho c n V)                                               "
              "                            " + fr(c.h_ventilazione, 10, 2) +
              fr(c.phi_ventilazione, 10, 0) +
              fr(c.phi != 0 ? 100 * c.phi_ventilazione / c.phi : 0.0, 7, 1));
  std::string totale = "carico termico di progetto[W]:" + fr(c.phi, 9, 0);
  // The per-m² figure is printed only for a positive floor area; otherwise phi_m2 is 0.
  if (c.superficie_pavimento > 0)
    totale += "   per m² di pavimento (" + fr(c.superficie_pavimento, 0, 1) + " m²)[W/m²]:" +
              fr(c.phi_m2, 7, 1);
  r.push_back(totale);
  return r;
}

}  // namespace quintaro
