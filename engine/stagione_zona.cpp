/*
 * Runs the heating season of a zone in explicit steps of c.dt seconds. Before the step loop,
 * simula_periodo_zona sorts the elements into opaque ones, which carry node arrays and
 * conductances premultiplied by dt, and massless ones. Each step advances every element from the
 * room temperature at the step start, adds up their fluxes, runs the regulator and the heat pump,
 * and moves the room node. simula_stagione_zona runs the period from ora_inizio to hour 8760, then
 * hours 1..ora_fine, with one Tstagione and the element temperatures carried across. A non-finite
 * room temperature sets calcolo_interrotto, which every later stage checks before going on.
 */
#include "engine/stagione_zona.h"

#include <algorithm>
#include <cmath>

#include "common/formato.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/nodi.h"
#include "engine/parete.h"
#include "engine/pompa_calore.h"
#include "engine/regolatore.h"
#include "engine/stagione.h"
#include "engine/analisi.h"

namespace quintaro {

double conduttanza_ambiente_zona(const Calcolo& c, const StatoZona& z) {
  double g = 0;
  for (const ElementoStagione& e : z.elementi) {
    if (e.tipo == TipoElemento::opaco) {
      // The last node's cdx is its link to the room; an opaque element with no nodes adds nothing.
      if (e.n_nodi > 0) g += e.cdx[e.n_nodi] * e.area;
    } else {
      g += e.confine == Confine::non_riscaldato ? e.conduttanza * e.b : e.conduttanza;
    }
  }
  return g + conduttanza_ventilazione(c);
}

double dt_stabile_zona(const Calcolo& c, const StatoZona& z) {
  const double g_ambiente = conduttanza_ambiente_zona(c, z);
  // Divisors of 3600 are tried from the largest down, and the first that passes is returned. For
  // example, a node with csx+cdx = 10 and mcs = 1300 allows d ≤ 130, and the largest divisor of
  // 3600 at or below that is 120.
  for (int d = 3600; d >= 1; --d) {
    if (3600 % d != 0) continue;
    bool ok = !(g_ambiente * d / c.capacita_ambiente > 1);
    for (const ElementoStagione& e : z.elementi)
      for (std::uint16_t k = 1; k <= e.n_nodi && ok; ++k)
        if (e.mcs[k] > 0 && (e.csx[k] + e.cdx[k]) * d / e.mcs[k] > 1) ok = false;
    if (ok) return d;
  }
  return 0;
}

namespace {

// The hour's bookkeeping as the wall's season keeps it (engine/stagione.cpp).
int codice_data(const std::string& d) {
  // Only the five-character form "dd/mm" is accepted.
  if (d.size() != 5 || d[2] != '/') return -1;
  auto cifre = [&](int k, int& v) {
    const char a = d[static_cast<std::size_t>(k)], b = d[static_cast<std::size_t>(k) + 1];
    // The tens digit may be a space, as in " 5/12"; the units digit must be a digit.
    if ((a != ' ' && (a < '0' || a > '9')) || b < '0' || b > '9') return false;
    v = (a == ' ' ? 0 : a - '0') * 10 + (b - '0');
    return true;
  };
  int g = 0, m = 0;
  if (!cifre(0, g) || !cifre(3, m)) return -1;
  // The code is kept only when fi's two-wide rendering of the parsed numbers gives back the same
  // text. "22/12" becomes 2212. Otherwise it is -1, which no day/month code matches.
  return fi(g, 2) + "/" + fi(m, 2) == d ? g * 100 + m : -1;
}

// Parses the three chosen dates once, so the hour loop compares integers rather than strings.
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

// With both values at most 99, giorno*100+mese maps each pair to its own code.
bool numeri_semplici(std::uint16_t giorno, std::uint16_t mese) {
  return giorno <= 99 && mese <= 99;
}

// Used for days or months beyond two digits, where it compares the date text itself with each
// non-empty chosen date.
bool e_scelto(const Calcolo& c) {
  const std::string d = c.data_testo.substr(0, 5);
  for (const std::string* s : {&c.data_1, &c.data_2, &c.data_3})
    if (!s->empty() && d == *s) return true;
  return false;
}

void interrompi(Calcolo& c, const Tstagione& s, std::int32_t passo) {
  // A non-empty message is the signal the season's callers check to stop.
  c.calcolo_interrotto =
      "calcolo interrotto: al passo " + std::to_string(passo) + " (ora " +
      std::to_string(c.ora_anno) + " dell'anno, " + std::to_string(s.giorno) + "/" +
      std::to_string(s.mese) + " ore " + std::to_string(s.ora) +
      ") la temperatura ambiente non è più un numero finito: lo schema esplicito diverge "
      "con questi dati (dt " + fr(c.dt, 0, 0) + " s, capacità termica ambiente " +
      fr(c.capacita_ambiente, 0, 0) + " J/°C). Ridurre dt o aumentare la capacità termica "
      "ambiente.";
}

// The opaque elements' node arrays as the step sees them: the two temperature arrays that
// go back and forth, and the conductances already multiplied by dt.
struct NodiPasso {
  ElementoStagione* e = nullptr;
  // Whichever of e.t and e.t_nuova holds the step-start temperatures; swapped with nuove after
  // each step.
  double* vecchie = nullptr;
  double* nuove = nullptr;
  std::array<double, max_nodi + 1> a_sx{}, a_dx{};
};

void simula_periodo_zona(Calcolo& c, Tstagione& s, StatoZona& z, std::int32_t h1,
                         std::int32_t h2) {
  // One below h1, because the first step's pre-increment lands on h1.
  c.ora_anno = h1 - 1;
  // Steps in the period. For example, hours 2929..8760 at dt 240 give 5832*3600/240 = 87480.
  const auto n = static_cast<std::int32_t>((h2 - h1 + 1) * 3600 / c.dt);
  // Air density times air changes times volume times specific heat, per second, in W/K. The
  // defaults give 1.22*0.25*300*1004/3600 ≈ 25.5.
  s.h_ven = 1.22 * c.ricambi_orari * c.volume * 1004 / 3600;
  c.q_ent_ora = c.q_usc_ora = c.q_ris_ora = 0;
  s.q_ven_ora = 0;
  s.passi_in_ora = 0;

  // 3600/240 = 15 steps per hour at the default dt.
  const auto passi_ora = static_cast<std::int32_t>(3600 / c.dt);
  const double dt = c.dt;
  const double k_int = guadagno_integrale(c);
  const double h_ven = s.h_ven, capacita = c.capacita_ambiente;
  double ta = c.ta;
  std::vector<NodiPasso> opachi;
  std::vector<ElementoStagione*> senza_massa;
  for (ElementoStagione& e : z.elementi) {
    if (e.tipo != TipoElemento::opaco) {
      senza_massa.push_back(&e);
      continue;
    }
    for (int i = 1; i <= e.n_nodi; ++i) e.t_nuova[i] = c.ta;
    NodiPasso p;
    p.e = &e;
    p.vecchie = e.t.data();
    p.nuove = e.t_nuova.data();
    for (int i = 1; i <= e.n_nodi; ++i) {
      // Premultiplied by dt, so the step's fluxes come out in J per m².
      p.a_sx[i] = e.csx[i] * dt;
      p.a_dx[i] = e.cdx[i] * dt;
    }
    opachi.push_back(p);
  }
  const GiorniScelti scelti(c);
  const bool righe_dettaglio = c.out_orario || c.out_bilanci || c.out_nodi;
  const ClimaAnno& anno = *c.clima_anno;
  const TabellePdc& pdc = c.dati->pdc;

  for (std::int32_t k = 1; k <= n; ++k) {
    c.passo_corr = k;
    // Only the first step of an hour loads its date, outdoor temperature and heat pump figures.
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
        // The date texts are written only when a line may print them; the other branch needs them
        // for the text comparison.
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
      // Turns the table figure into W and scales it by rapporto_pdc.
      c.potenza_ora = p * 1000 * c.rapporto_pdc;
    }
    // Every element from the temperatures of the step start; the room sums what enters it,
    // element by element in the zone's order.
    double q_ent = 0, q_usc = 0, q_acc = 0;
    for (NodiPasso& p : opachi) {
      ElementoStagione& e = *p.e;
      const double oltre = temperatura_confine(e, ta, c.te);
      const FlussiNodi f = passo_nodi(p.vecchie, p.nuove, e.n_nodi, oltre, ta, p.a_sx.data(),
                                      p.a_dx.data(), e.mcs.data());
      const double qe_ent = f.ent * e.area;
      const double qe_usc = f.usc * e.area;
      const double qe_acc = f.acc * e.area;
      e.q_ent_tot += qe_ent;
      e.q_usc_tot += qe_usc;
      e.q_acc_tot += qe_acc;
      q_ent += qe_ent;
      q_usc += qe_usc;
      q_acc += qe_acc;
    }
    for (ElementoStagione* e : senza_massa) {
      const double oltre = temperatura_confine(*e, ta, c.te);
      // Nothing is stored, so the same joules count as entering and leaving. With 10 W/K, te 0, ta
      // 20 and dt 240, q = -48000 J.
      const double q = e->conduttanza * (oltre - ta) * dt;
      e->q_ent_tot += q;
      e->q_usc_tot += q;
      q_ent += q;
      q_usc += q;
    }
    // Per-m² figures are 0 when superficie is 0.
    c.q_ent_m2 = c.superficie > 0 ? q_ent / c.superficie : 0.0;
    c.q_usc_m2 = c.superficie > 0 ? q_usc / c.superficie : 0.0;
    c.q_acc_m2 = c.superficie > 0 ? q_acc / c.superficie : 0.0;
    c.q_ent = q_ent;
    c.q_usc = q_usc;
    c.q_acc = q_acc;
    c.q_ent_tot += q_ent;
    c.q_usc_tot += q_usc;
    c.q_acc_tot += q_acc;
    c.q_ent_ora += q_ent;
    c.q_usc_ora += q_usc;
    const double delta = azioni_regolatore(c.reg_ambiente, ta, k_int, dt);
    if (c.giorno_scelto) regolatore_giorno_scelto(c, delta);
    // azione_totale is a percentage of the available output: 8000 W at 50 gives 4000 W.
    const double w_ris = c.potenza_ora * c.reg_ambiente.azione_totale / 100;
    s.w_ris = w_ris;
    const double q_ris = w_ris * dt;
    c.q_ris_ora += q_ris;
    // Negative while the room is warmer than outside: about 25.5*(20-0)*240 ≈ -122500 J.
    const double q_ven = -h_ven * (ta - c.te) * dt;
    c.q_ven = q_ven;
    c.q_ven_tot += q_ven;
    s.q_ven_ora += q_ven;
    c.q_ris_tot += q_ris;
    // Only the room-side fluxes move the room, since q_ent is the elements' outer face. A net
    // -100000 J over 5e6 J/°C lowers ta by 0.02 °C.
    const double ta_nuova = ta + (q_ven + q_usc + q_ris) / capacita;
    c.ta_nuova = ta_nuova;
    // This returns before the swap and before the final copy.
    if (!std::isfinite(ta_nuova)) [[unlikely]] {
      interrompi(c, s, k);
      return;
    }
    for (NodiPasso& p : opachi) std::swap(p.vecchie, p.nuove);
    ++s.passi_in_ora;
    // fine_ora runs after the hour's last step and before c.ta is updated, so it sees the
    // step-start ta in c.ta and the new one in c.ta_nuova. It is skipped once n_ore reaches
    // max_ore.
    if (s.passi_in_ora == passi_ora && c.n_ore < max_ore) fine_ora(c, s);
    c.ta = ta = ta_nuova;
  }
  // Every element's arrays end holding the last step's temperatures.
  for (NodiPasso& p : opachi) {
    ElementoStagione& e = *p.e;
    // Which array holds the last temperatures depends on the parity of the swaps; the other array
    // receives a copy.
    if (p.vecchie != e.t.data())
      std::copy(p.vecchie + 1, p.vecchie + 1 + e.n_nodi, e.t.begin() + 1);
    else
      std::copy(p.vecchie + 1, p.vecchie + 1 + e.n_nodi, e.t_nuova.begin() + 1);
  }
}

}  // namespace

void simula_stagione_zona(Calcolo& c, StatoZona& z) {
  Tstagione s;
  for (ElementoStagione& e : z.elementi) {
    // Every slot up to max_nodi restarts at 20 °C, not only the element's own nodes.
    for (int i = 1; i <= max_nodi; ++i) e.t[i] = 20.0;
    e.q_usc_tot = e.q_ent_tot = e.q_acc_tot = 0;
  }
  const auto& p = c.dati->province[c.provincia_corr];
  s.zona = zona_climatica(p.gradi_giorno).substr(0, 5);
  // Its return value is not checked.
  ore_stagione(s.zona, s.ora_inizio, s.ora_fine);
  c.ore_critiche = 0;
  c.ore_critiche_piena_potenza = 0;
  // Total steps in both periods. With ora_inizio 7297, ora_fine 2520 and dt 240, that is 1464*15 +
  // 2520*15 = 59760.
  c.cicli_stagione = static_cast<std::int32_t>((8760 - s.ora_inizio + 1) * 3600 / c.dt) +
                     static_cast<std::int32_t>(s.ora_fine * 3600 / c.dt);
  c.calcolo_interrotto.clear();
  simula_periodo_zona(c, s, z, s.ora_inizio, 8760);
  // The second period starts from the first period's element temperatures and s.
  if (s.ora_fine >= 1 && c.calcolo_interrotto.empty()) simula_periodo_zona(c, s, z, 1, s.ora_fine);
  if (!c.calcolo_interrotto.empty()) return;
  scrivi_legenda(c);
  analisi_termica(c);
}

void esegui_calcolo_zona(Calcolo& c, StatoZona& z) {
  simula_stagione_zona(c, z);
  if (!c.calcolo_interrotto.empty()) return;
  bilancio_stagione(c);
  stampa_dati_pdc(c);
}

}  // namespace quintaro
