#include "engine/stagione.h"

#include "common/formato.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/regolatore.h"
#include "engine/stato.h"
#include "report/analisi.h"

namespace quintaro {

bool ore_stagione(const std::string& zona, std::uint16_t& ora_inizio, std::uint16_t& ora_fine) {
  struct Riga {
    const char* zona;
    std::uint16_t inizio, fine;
  };
  static constexpr Riga tabella[] = {{"E", 7057, 2328}, {"D", 7465, 2328}, {"C", 7801, 1968},
                                     {"B", 8185, 1968}, {"A", 8185, 1584}, {"F", 1, 0}};
  for (const auto& r : tabella)
    if (zona == r.zona) {
      ora_inizio = r.inizio;
      ora_fine = r.fine;
      return true;
    }
  return false;
}

void esegui_calcolo(Calcolo& c) {
  simula_stagione(c);
  bilancio_stagione(c);
  stampa_dati_pdc(c);
}

void simula_stagione(Calcolo& c) {
  Tstagione s;
  for (int i = 1; i <= max_nodi; ++i) c.t_nodo[i] = 20.0;
  const auto& p = c.dati->province[c.provincia_corr];
  s.zona = zona_climatica(p.gradi_giorno).substr(0, 5);
  ore_stagione(s.zona, s.ora_inizio, s.ora_fine);  // every zone has a row
  c.ore_critiche = 0;
  c.cicli_stagione = static_cast<std::int32_t>((8760 - s.ora_inizio + 1) * 3600 / c.dt) +
                     static_cast<std::int32_t>(s.ora_fine * 3600 / c.dt);
  simula_periodo(c, s, s.ora_inizio, 8760);
  if (s.ora_fine >= 1) simula_periodo(c, s, 1, s.ora_fine);
  scrivi_legenda(c);
  analisi_termica(c);
}

void simula_periodo(Calcolo& c, Tstagione& s, std::int32_t h1, std::int32_t h2) {
  c.ora_anno = h1 - 1;
  const auto n = static_cast<std::int32_t>((h2 - h1 + 1) * 3600 / c.dt);
  s.h_ven = 1.22 * c.ricambi_orari * c.volume * 1004 / 3600;
  c.q_ent_ora = c.q_usc_ora = c.q_ris_ora = 0;
  s.q_ven_ora = 0;
  s.passi_in_ora = 0;
  for (std::uint16_t i = 1; i <= c.n_nodi; ++i) c.t_nodo_nuova[i] = c.ta;
  const auto passi_ora = static_cast<std::int32_t>(3600 / c.dt);
  for (std::int32_t k = 1; k <= n; ++k) {
    c.passo_corr = k;
    if (s.passi_in_ora == 0) {
      ++c.ora_anno;
      dati_ora(c, c.ora_anno, s.giorno, s.mese, s.ora, c.te);
      c.potenza_ora = potenza_pdc(c);
    }
    aggiorna_nodi(c, k);
    c.q_ent_ora += c.q_ent;
    c.q_usc_ora += c.q_usc;
    const double p = regolatore_pi(c, c.ta);
    s.w_ris = c.potenza_ora * p / 100;
    const double q_ris = s.w_ris * c.dt;
    c.q_ris_ora += q_ris;
    c.q_ven = -s.h_ven * (c.ta - c.te) * c.dt;
    c.q_ven_tot += c.q_ven;
    s.q_ven_ora += c.q_ven;
    c.q_ris_tot += q_ris;
    c.ta_nuova = c.ta + (c.q_ven + c.q_usc + q_ris) / c.capacita_ambiente;
    for (std::uint16_t i = 1; i <= c.n_nodi; ++i) c.t_nodo[i] = c.t_nodo_nuova[i];
    ++s.passi_in_ora;
    if (s.passi_in_ora == passi_ora && c.n_ore < max_ore) fine_ora(c, s);
    c.ta = c.ta_nuova;
  }
}

void aggiorna_nodi(Calcolo& c, std::int32_t /*passo*/) {
  const std::uint16_t n = c.n_nodi;
  const double dt = c.dt;
  double q_acc_m2 = 0, q_ent_m2 = 0, q_usc_m2 = 0;
  const double* t = c.t_nodo.data();
  for (std::uint16_t i = 1; i <= n; ++i) {
    const double T = t[i];
    const double t_sx = i == 1 ? c.te : t[i - 1];
    const double t_dx = i == n ? c.ta : t[i + 1];
    const double q_in = c.csx[i] * dt * (t_sx - T);
    const double q_out = c.cdx[i] * dt * (T - t_dx);
    const double dq = q_in - q_out;
    c.t_nodo_nuova[i] = T + dq / c.mcs[i];
    q_acc_m2 += dq;
    if (i == 1) q_ent_m2 = q_in;
    if (i == n) q_usc_m2 = q_out;
  }
  c.q_ent_m2 = q_ent_m2;
  c.q_usc_m2 = q_usc_m2;
  c.q_acc_m2 = q_acc_m2;
  c.q_ent = c.q_ent_m2 * c.superficie;
  c.q_usc = c.q_usc_m2 * c.superficie;
  c.q_acc = c.q_acc_m2 * c.superficie;
  c.q_ent_tot += c.q_ent;
  c.q_usc_tot += c.q_usc;
  c.q_acc_tot += c.q_acc;
  if (c.out_nodi && c.giorno_scelto) {
    std::string r = c.data_testo.substr(0, 5) + c.ora_testo + fr(c.te, 5, 1);
    for (std::uint16_t i = 1; i <= n; ++i) r += fr(c.t_nodo_nuova[i], 5, 1);
    r += fr(c.ta, 5, 1);
    scrivi_riga(c.righe, r);
  }
}

namespace {
bool e_scelto(const Calcolo& c) {
  const std::string d = c.data_testo.substr(0, 5);
  for (const std::string* s : {&c.data_1, &c.data_2, &c.data_3})
    if (!s->empty() && d == *s) return true;
  return false;
}
}  // namespace

void dati_ora(Calcolo& c, std::int32_t h, std::uint16_t& giorno, std::uint16_t& mese,
              std::uint16_t& ora, double& temperatura) {
  if (h < 1 || h > 8760) {
    giorno = mese = ora = 0;
    temperatura = 0;
    return;
  }
  const ClimaAnno& a = *c.clima_anno;
  giorno = a.giorno[h];
  mese = a.mese[h];
  ora = a.ora[h];
  temperatura = a.temperatura[h];
  c.data_testo = fi(giorno, 2) + "/" + fi(mese, 2);
  c.ora_testo = "   " + fi(ora, 2);
  c.giorno_scelto = e_scelto(c);
}

}  // namespace quintaro
