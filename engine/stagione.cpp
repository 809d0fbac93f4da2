#include "engine/stagione.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/formato.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/nodi.h"
#include "engine/pompa_calore.h"
#include "engine/regolatore.h"
#include "engine/stato.h"
#include "engine/analisi.h"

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
  if (!c.calcolo_interrotto.empty()) return;  // nothing to sum: the run is refused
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
  c.ore_critiche_piena_potenza = 0;
  c.cicli_stagione = static_cast<std::int32_t>((8760 - s.ora_inizio + 1) * 3600 / c.dt) +
                     static_cast<std::int32_t>(s.ora_fine * 3600 / c.dt);
  c.calcolo_interrotto.clear();
  simula_periodo(c, s, s.ora_inizio, 8760);
  if (s.ora_fine >= 1 && c.calcolo_interrotto.empty()) simula_periodo(c, s, 1, s.ora_fine);
  if (!c.calcolo_interrotto.empty()) return;
  scrivi_legenda(c);
  analisi_termica(c);
}

namespace {

// A chosen day "gg/mm" as the number gg * 100 + mm, -1 for none: the hour's day and month
// are then tested as numbers. Only a text the dates of the climate year can equal gets a
// number.
int codice_data(const std::string& d) {
  if (d.size() != 5 || d[2] != '/') return -1;
  auto cifre = [&](int k, int& v) {
    const char a = d[static_cast<std::size_t>(k)], b = d[static_cast<std::size_t>(k) + 1];
    if ((a != ' ' && (a < '0' || a > '9')) || b < '0' || b > '9') return false;
    v = (a == ' ' ? 0 : a - '0') * 10 + (b - '0');
    return true;
  };
  int g = 0, m = 0;
  if (!cifre(0, g) || !cifre(3, m)) return -1;
  return fi(g, 2) + "/" + fi(m, 2) == d ? g * 100 + m : -1;
}

struct GiorniScelti {
  explicit GiorniScelti(const Calcolo& c)
      : codici{codice_data(c.data_1), codice_data(c.data_2), codice_data(c.data_3)} {}
  bool contiene(int giorno, int mese) const {
    const int k = giorno * 100 + mese;
    return k == codici[0] || k == codici[1] || k == codici[2];
  }
  int codici[3];
};

void testi_ora(Calcolo& c, std::uint16_t giorno, std::uint16_t mese, std::uint16_t ora) {
  c.data_testo = fi(giorno, 2) + "/" + fi(mese, 2);
  c.ora_testo = "   " + fi(ora, 2);
}

// The node temperature line of a step: date, hour, te, the new node temperatures, ta.
void riga_nodi(Calcolo& c, const double* nuove) {
  std::string r = c.data_testo.substr(0, 5) + c.ora_testo + fr(c.te, 5, 1);
  for (int i = 1; i <= c.n_nodi; ++i) r += fr(nuove[i], 5, 1);
  r += fr(c.ta, 5, 1);
  scrivi_riga_tabella(c.righe, r);
}

// Only a day and month of one or two digits can be written as the five characters that
// are compared with the chosen days.
bool numeri_semplici(std::uint16_t giorno, std::uint16_t mese) {
  return giorno <= 99 && mese <= 99;
}

bool e_scelto(const Calcolo& c) {
  const std::string d = c.data_testo.substr(0, 5);
  for (const std::string* s : {&c.data_1, &c.data_2, &c.data_3})
    if (!s->empty() && d == *s) return true;
  return false;
}

// The run stops at the first temperature that is not a finite number: nothing after it
// could be trusted, and a report of zeros must never stand for a result.
void interrompi(Calcolo& c, const Tstagione& s, std::int32_t passo, const double* vecchie) {
  c.calcolo_interrotto =
      "calcolo interrotto: al passo " + std::to_string(passo) + " (ora " +
      std::to_string(c.ora_anno) + " dell'anno, " + std::to_string(s.giorno) + "/" +
      std::to_string(s.mese) + " ore " + std::to_string(s.ora) +
      ") la temperatura ambiente non è più un numero finito: lo schema esplicito diverge "
      "con questi dati (dt " + fr(c.dt, 0, 0) + " s, capacità termica ambiente " +
      fr(c.capacita_ambiente, 0, 0) + " J/°C). Ridurre dt o aumentare la capacità termica "
      "ambiente.";
  // The state keeps the last finite step.
  if (vecchie != c.t_nodo.data())
    std::copy(vecchie + 1, vecchie + 1 + c.n_nodi, c.t_nodo.begin() + 1);
}

}  // namespace

void simula_periodo(Calcolo& c, Tstagione& s, std::int32_t h1, std::int32_t h2) {
  c.ora_anno = h1 - 1;
  const auto n = static_cast<std::int32_t>((h2 - h1 + 1) * 3600 / c.dt);
  s.h_ven = 1.22 * c.ricambi_orari * c.volume * 1004 / 3600;
  c.q_ent_ora = c.q_usc_ora = c.q_ris_ora = 0;
  s.q_ven_ora = 0;
  s.passi_in_ora = 0;
  const int nodi = c.n_nodi;
  for (int i = 1; i <= nodi; ++i) c.t_nodo_nuova[i] = c.ta;

  // Constants of the run.
  const auto passi_ora = static_cast<std::int32_t>(3600 / c.dt);
  const double dt = c.dt;
  const double k_int = guadagno_integrale(c);
  const double h_ven = s.h_ven, superficie = c.superficie, capacita = c.capacita_ambiente;
  double ta = c.ta;
  std::array<double, max_nodi + 1> a_sx{}, a_dx{};
  for (int i = 1; i <= nodi; ++i) {
    a_sx[i] = c.csx[i] * dt;
    a_dx[i] = c.cdx[i] * dt;
  }
  const GiorniScelti scelti(c);
  // The hour's texts are written only when a line of the hour can be printed.
  const bool righe_dettaglio = c.out_orario || c.out_bilanci || c.out_nodi;
  const ClimaAnno& anno = *c.clima_anno;
  const TabellePdc& pdc = c.dati->pdc;

  // The nodes go back and forth between the two arrays instead of being copied each step.
  double* vecchie = c.t_nodo.data();
  double* nuove = c.t_nodo_nuova.data();
  for (std::int32_t k = 1; k <= n; ++k) {
    c.passo_corr = k;
    if (s.passi_in_ora == 0) {
      const std::int32_t h = ++c.ora_anno;
      if (h < 1 || h > 8760) {
        s.giorno = s.mese = s.ora = 0;
        c.te = 0;
      } else {
        s.giorno = anno.giorno[static_cast<std::size_t>(h)];
        s.mese = anno.mese[static_cast<std::size_t>(h)];
        s.ora = anno.ora[static_cast<std::size_t>(h)];
        c.te = anno.temperatura[static_cast<std::size_t>(h)];
        if (numeri_semplici(s.giorno, s.mese)) {
          c.giorno_scelto = scelti.contiene(s.giorno, s.mese);
          if (c.out_critici || (righe_dettaglio && c.giorno_scelto))
            testi_ora(c, s.giorno, s.mese, s.ora);
        } else {
          testi_ora(c, s.giorno, s.mese, s.ora);
          c.giorno_scelto = e_scelto(c);
        }
      }
      double p = 0;
      figure_pdc(pdc, c.t_mandata_pdc, c.te, p, c.cop_ora);
      c.potenza_ora = p * 1000 * c.rapporto_pdc;
    }
    // The room temperature stays in a register from step to step: the next step waits for
    // it. The state keeps every value the hour close and the reports read.
    const FlussiNodi f = passo_nodi(vecchie, nuove, nodi, c.te, ta, a_sx.data(), a_dx.data(),
                                    c.mcs.data());
    const double q_ent = f.ent * superficie;
    const double q_usc = f.usc * superficie;
    const double q_acc = f.acc * superficie;
    c.q_ent_m2 = f.ent;
    c.q_usc_m2 = f.usc;
    c.q_acc_m2 = f.acc;
    c.q_ent = q_ent;
    c.q_usc = q_usc;
    c.q_acc = q_acc;
    c.q_ent_tot += q_ent;
    c.q_usc_tot += q_usc;
    c.q_acc_tot += q_acc;
    if (c.out_nodi && c.giorno_scelto) riga_nodi(c, nuove);
    c.q_ent_ora += q_ent;
    c.q_usc_ora += q_usc;
    const double delta = azioni_regolatore(c.reg_ambiente, ta, k_int, dt);
    if (c.giorno_scelto) regolatore_giorno_scelto(c, delta);
    const double w_ris = c.potenza_ora * c.reg_ambiente.azione_totale / 100;
    s.w_ris = w_ris;
    const double q_ris = w_ris * dt;
    c.q_ris_ora += q_ris;
    const double q_ven = -h_ven * (ta - c.te) * dt;
    c.q_ven = q_ven;
    c.q_ven_tot += q_ven;
    s.q_ven_ora += q_ven;
    c.q_ris_tot += q_ris;
    const double ta_nuova = ta + (q_ven + q_usc + q_ris) / capacita;
    c.ta_nuova = ta_nuova;
    // A wall node that runs away reaches the room within a few steps through q_usc, so
    // the room temperature alone tells that the scheme has diverged.
    if (!std::isfinite(ta_nuova)) [[unlikely]] {
      interrompi(c, s, k, vecchie);
      return;
    }
    std::swap(vecchie, nuove);
    ++s.passi_in_ora;
    if (s.passi_in_ora == passi_ora && c.n_ore < max_ore) fine_ora(c, s);
    c.ta = ta = ta_nuova;
  }
  // Both arrays end holding the last step's temperatures, as after a copy.
  if (vecchie != c.t_nodo.data())
    std::copy(vecchie + 1, vecchie + 1 + nodi, c.t_nodo.begin() + 1);
  else
    std::copy(vecchie + 1, vecchie + 1 + nodi, c.t_nodo_nuova.begin() + 1);
}

void aggiorna_nodi(Calcolo& c, std::int32_t /*passo*/) {
  const int n = c.n_nodi;
  // The season makes these products once; a single step makes them for itself.
  std::array<double, max_nodi + 1> a_sx, a_dx;
  for (int i = 1; i <= n; ++i) {
    a_sx[i] = c.csx[i] * c.dt;
    a_dx[i] = c.cdx[i] * c.dt;
  }
  const FlussiNodi f = passo_nodi(c.t_nodo.data(), c.t_nodo_nuova.data(), n, c.te, c.ta,
                                  a_sx.data(), a_dx.data(), c.mcs.data());
  c.q_ent_m2 = f.ent;
  c.q_usc_m2 = f.usc;
  c.q_acc_m2 = f.acc;
  c.q_ent = c.q_ent_m2 * c.superficie;
  c.q_usc = c.q_usc_m2 * c.superficie;
  c.q_acc = c.q_acc_m2 * c.superficie;
  c.q_ent_tot += c.q_ent;
  c.q_usc_tot += c.q_usc;
  c.q_acc_tot += c.q_acc;
  if (c.out_nodi && c.giorno_scelto) riga_nodi(c, c.t_nodo_nuova.data());
}

void dati_ora(Calcolo& c, std::int32_t h, std::uint16_t& giorno, std::uint16_t& mese,
              std::uint16_t& ora, double& temperatura) {
  if (h < 1 || h > 8760) {
    giorno = mese = ora = 0;
    temperatura = 0;
    return;
  }
  const ClimaAnno& a = *c.clima_anno;
  giorno = a.giorno[static_cast<std::size_t>(h)];
  mese = a.mese[static_cast<std::size_t>(h)];
  ora = a.ora[static_cast<std::size_t>(h)];
  temperatura = a.temperatura[static_cast<std::size_t>(h)];
  testi_ora(c, giorno, mese, ora);
  c.giorno_scelto = e_scelto(c);
}

}  // namespace quintaro
