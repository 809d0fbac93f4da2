#include "engine/analisi.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/formato.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/regolatore.h"
#include "engine/stato.h"

namespace quintaro {

void fine_ora(Calcolo& c, Tstagione& s) {
  ++c.n_ore;
  c.somma_te += c.te;
  c.serie_ore_te[c.n_ore] = c.te;
  const double qent = c.q_ent_ora / 1000;
  const double qusc = c.q_usc_ora / 1000;
  const double qven = s.q_ven_ora / 1000;
  const double qdis = (c.q_usc_ora + s.q_ven_ora) / 1000;
  const double Wdis = qdis / 3.6;
  const double qris = c.q_ris_ora / 1000;
  const double Wris = qris / 3.6;
  const double qbil = qdis + qris;
  c.serie_ore_w[c.n_ore] = Wris;
  const double h_trasmissione = c.calcolo_zona ? c.conduttanza_zona : c.kappa * c.superficie;
  const double Wcli = (h_trasmissione + s.h_ven) * (c.ta - c.te);
  const double WPDC = c.potenza_ora;
  c.energia_termica += Wris / 1000;
  // Without available output there is no part load to speak of.
  double parz = WPDC > 0 ? 100 * Wris / WPDC : 0.0;
  if (parz > 100) parz = 100;
  const double cop = c.cop_ora * correzione_cop(parz);
  if (cop > 0) c.energia_elettrica += Wris / cop;
  double prop_h = 0;
  if (c.ta < c.t_min_reg)
    prop_h = 100;
  else if (c.ta > c.t_max_reg)
    prop_h = 0;
  else
    prop_h = 100 * (c.t_max_reg - c.ta) / (c.t_max_reg - c.t_min_reg);
  const double int_h = parz - prop_h;

  const bool critica = c.ta < c.t_min_reg;
  const bool riga_oraria = c.out_orario && c.giorno_scelto;
  if (riga_oraria || (c.out_critici && critica)) {
    std::string d = c.data_testo.substr(0, 6);
    d.resize(6, ' ');
    const std::string riga = d + fi(s.ora, 3) + fr(c.ta, 6, 1) + fr(c.te, 6, 1) +
                             fr(qent, 6, 0) + fr(qusc, 6, 0) + fr(qven, 6, 0) + fr(qdis, 6, 0) +
                             fr(Wdis, 6, 0) + fr(qris, 6, 0) + fr(Wris, 6, 0) + fr(qbil, 6, 0) +
                             fr(Wcli, 6, 0) + (parz <= 99 ? fr(parz, 6, 1) : fr(parz, 6, 0)) +
                             fr(prop_h, 6, 1) + fr(int_h, 6, 1) + fr(WPDC, 6, 0);
    if (riga_oraria) {
      if (c.n_punti < max_punti) ++c.n_punti;
      const std::uint16_t k = c.n_punti;
      c.serie_tempo[k] = k;
      c.serie_qent[k] = qent;
      c.serie_qusc[k] = qusc;
      c.serie_te[k] = c.te;
      c.serie_ta[k] = c.ta;
      c.serie_prop[k] = c.reg_ambiente.azione_proporzionale;
      c.serie_int[k] = c.reg_ambiente.azione_integrale;
      c.serie_tot[k] = prop_h + int_h > 100 ? 100 : prop_h + int_h;
      scrivi_riga_tabella(c.righe, riga);
    }
    if (c.out_critici && critica) scrivi_riga_tabella(c.righe, riga);
  }
  if (critica) ++c.ore_critiche;
  if (c.ta < c.t_ambiente_minima) c.t_ambiente_minima = c.ta;
  // Full output: the hour's mean heating power reached the available one (to rounding).
  if (WPDC > 0 && Wris >= 0.999 * WPDC) ++c.ore_piena_potenza;
  // Below the band at the close with the regulator asking all the heat pump has: a bigger
  // one would have helped. Below it with less asked, the integral action is still winding
  // back from a spell above the band, whatever the size.
  if (critica && WPDC > 0 && c.reg_ambiente.azione_totale >= 100) ++c.ore_critiche_piena_potenza;
  if (c.giorno_scelto && c.flusso_giorno.size() < 24)
    c.flusso_giorno.push_back(-c.q_usc_ora / 3600 / c.superficie);
  // The single wall's steady loss is counted on 100 m² whatever its area (the reference
  // reports hold it so); a zone's on its own conductance.
  if (c.calcolo_zona)
    c.energia_stazionaria += c.conduttanza_zona * (c.ta - c.te) * 3600;
  else
    c.energia_stazionaria += c.kappa * 100 * (c.ta - c.te) * 3600;
  c.q_ent_ora = c.q_usc_ora = c.q_ris_ora = 0;
  s.q_ven_ora = 0;
  s.passi_in_ora = 0;
}

void scrivi_legenda(Calcolo& c) {
  Righe& r = c.righe;
  if (c.out_orario || c.out_critici) {
    for (const char* t :
         {"LEGENDA", "ta   =temperatura ambiente", "te   =temperatura esterna",
          "qusc =energia termica entrante nell ambiente",
          "qent =energia termica entrante dallesterno",
          "qven =energia termica per il ricambio aria", "qdis =somma di qven e di qusc",
          "Wdis =potenza termica totale dispersa dalla parete",
          "qris = energia termica apportata dal generatore di calore",
          "Wris =potenza termica per il riscaldamento", "qbil =somma di qdis e di qris",
          "Wcli=potenza termica in base alla temperatura esterna =K(ta-tes); ",
          "parz=rapporto % fra la potenza termica di riscaldamento e la potenza termica "
          "fornibile dalla PDC",
          "prop=azione proporzionale in %", "WPDC=potenza termica fornibile dalla PDC"})
      scrivi_riga(r, t);
    linea_trattini(r, 54);
  }
  if (c.out_bilanci) {
    for (const char* t :
         {"LEGENDA", "ta   =temperatura ambiente", "te   =temperatura esterna",
          "Ap=azione proporzionale in %",
          "AREA= area considerta nella azione integrale in [°C x secondi",
          "ai=azione integrale     in %", "DELTA=scostamento dal setpoint X intervallo di tempo",
          "TOT=ap+ai", "qent =energia termica entrante dall esterno",
          "qent =energia termica entrante dallesterno",
          "qusc =energia termica entrante nell ambiente",
          "qacc=energia termica accumulata nella parete"})
      scrivi_riga(r, t);
  }
}

void analisi_termica(Calcolo& c) {
  Righe& r = c.righe;
  const std::uint16_t n = c.n_ore;
  linea_trattini(r, 80);
  scrivi_riga(r, "@Analisi termica");
  scrivi_riga(r, "numero ore periodo riscaldamento:" + fi(n, 3));
  // One pass over the hours for the extremes, the sums and the outdoor temperature classes:
  // class c holds c - 11 < te <= c - 10, that is ceil(te) = c - 10.
  double somma_d = 0, somma_w = 0, max_d = 0, min_d = 0, max_w = 0, min_w = 0;
  std::array<std::uint32_t, 31> conta_t{};
  for (std::uint16_t k = 1; k <= n; ++k) {
    const double d = 20 - c.serie_ore_te[k];
    const double W = c.serie_ore_w[k];
    somma_d += d;
    somma_w += W;
    if (k == 1) {
      max_d = min_d = d;
      max_w = min_w = W;
    } else {
      if (d > max_d) max_d = d;
      if (d < min_d) min_d = d;
      if (W > max_w) max_w = W;
      if (W < min_w) min_w = W;
    }
    const double classe = std::ceil(c.serie_ore_te[k]) + 10;
    if (classe >= 1 && classe <= 30) ++conta_t[static_cast<std::size_t>(classe)];
  }
  // With no closed hour the means are shown as 0 (fr writes a division by zero as 0).
  scrivi_riga(r, "massima differenza temperatura interno-esterno[°C]:" + fr(max_d, 5, 1));
  scrivi_riga(r, "minima  differenza temperatura interno-esterno[°C]:" + fr(min_d, 5, 1));
  scrivi_riga(r, "massima potenza riscaldamento[watt]:" + fr(max_w, 5, 0));
  scrivi_riga(r, "minima  potenza riscaldamento[watt]:" + fr(min_w, 5, 0));
  scrivi_riga(r, "media differenza temperature                [°C]  :" + fr(somma_d / n, 6, 1));
  scrivi_riga(r, "media potenza riscaldamento                 [watt]:" + fr(somma_w / n, 6, 0));

  scrivi_riga(r, "analisi distribuzione temperature esterne");
  scrivi_riga(r, "@intervallo");
  scrivi_riga(r, "@temperature");
  scrivi_riga(r, "@      T1......T2.....ORE....ORE%");
  for (int cl = 1; cl <= 30; ++cl) {
    const double T1 = cl - 11, T2 = cl - 10;
    const std::uint32_t conta = conta_t[static_cast<std::size_t>(cl)];
    scrivi_riga(r, fr(T1, 8, 1) + fr(T2, 8, 1) + fi(conta, 8) + fr(100.0 * conta / n, 8, 1));
  }

  // Power classes: class c is (limite[c - 1], limite[c]]; the limits are the very values a
  // class computes as its bounds, so each hour is found by a search instead of 49 scans.
  scrivi_riga(r, "analisi distribuzione potenze di riscaldamento");
  scrivi_riga(r, "@fra[watt].......e.......ORE....ORE %");
  const double s = (max_w - min_w) / 49;
  std::array<double, 50> limite{};
  for (int k = 0; k <= 49; ++k) limite[static_cast<std::size_t>(k)] = k * s + min_w;
  std::array<std::uint32_t, 50> conta_w{};
  for (std::uint16_t k = 1; k <= n; ++k) {
    const double W = c.serie_ore_w[k];
    const auto it = std::lower_bound(limite.begin(), limite.end(), W);
    if (it == limite.begin() || it == limite.end()) continue;
    if (*(it - 1) < W && W <= *it) ++conta_w[static_cast<std::size_t>(it - limite.begin())];
  }
  for (int cl = 1; cl <= 49; ++cl) {
    const double inf = limite[static_cast<std::size_t>(cl - 1)];
    const double sup = limite[static_cast<std::size_t>(cl)];
    const std::uint32_t conta = conta_w[static_cast<std::size_t>(cl)];
    const double perc = n > 0 ? 100.0 * conta / n : 0.0;
    scrivi_riga(r, fr(inf, 8, 1) + "  " + fr(sup, 8, 1) + "  " + fi(conta, 8) + " " +
                       fr(perc, 8, 1));
    c.serie_classi[cl] = (inf + sup) / 2;
    c.serie_perc[cl] = perc;
  }
  c.n_classi = 49;
  // Not while all examples run: two charts an example are enough to look through. The
  // global balances alone have no time history, but the season's distribution is theirs too.
  const bool solo_globali = !c.out_orario && !c.out_bilanci && !c.out_nodi && !c.out_critici;
  if ((c.out_orario || c.out_bilanci || solo_globali) && !c.tutti_esempi) apri_grafico(c, 3);
}

void bilancio_stagione(Calcolo& c) {
  Righe& r = c.righe;
  constexpr double J_kWh = 3600000;
  linea_trattini(r, 80);
  scrivi_riga(r, "@bilancio energetico");
  scrivi_riga(r, "Q entrante[kwh] =" + fr(-c.q_ent_tot / J_kWh, 7, 0));
  scrivi_riga(r, "Q accumulato    =" + fr(-c.q_acc_tot / J_kWh, 7, 0));
  scrivi_riga(r, "Q uscente       =" + fr(-c.q_usc_tot / J_kWh, 7, 0));
  scrivi_riga(r, "verifica:[ entrante-accumulato=uscente]=" +
                     fr((c.q_ent_tot - c.q_usc_tot - c.q_acc_tot) / J_kWh, 6, 0));
  // With the sign of the two lines above, which show the losses as positive numbers; the
  // percentage is the same ratio whichever sign both terms take.
  scrivi_riga(r, "[ entrante-uscente]=" + fr((c.q_usc_tot - c.q_ent_tot) / J_kWh, 6, 1) +
                     "  in percentuale=" +
                     fr(100 * (c.q_ent_tot - c.q_usc_tot) / c.q_ent_tot, 6, 1));
  scrivi_riga(r, "Q ventilazione stagione    :" + fr(-c.q_ven_tot / J_kWh, 8, 0));
  scrivi_riga(r, "Q disperso totale stagione :" + fr(-c.q_usc_tot / J_kWh, 8, 0));
  scrivi_riga(r, "Q riscaldamento stagione   :" + fr(c.q_ris_tot / J_kWh, 8, 0));
  scrivi_riga(r, "cop medio                  :" +
                     fr(cop_medio(c.q_ris_tot / J_kWh, c.energia_elettrica / 1000), 8, 3));
  scrivi_riga(r, "energia elettrica assorbita pdc[kwh]  :" + fr(c.energia_elettrica / 1000, 5, 0));
  scrivi_riga(r, "energia termica fornita pdc[kwh]      :" + fr(c.energia_termica, 5, 0));
  scrivi_riga(r, "Energia dispersa in regime stazionario[kwh]     :" +
                     fr(c.energia_stazionaria / J_kWh, 6, 1));
  scrivi_riga(r, "ore del periodo di riscaldamento      :" + fi(c.n_ore, 6));
  scrivi_riga(r, "temperatura bilancio pdc              :" + fr(c.t_bilancio_pdc, 4, 1));
  scrivi_riga(r, "alla temperatura bilancio la potenza termica della pdc è uguale a quella dispersa");
  scrivi_riga(r, "potenza termica dispersa alla temperatura di equilibrio:" +
                     fr(c.potenza_bilancio, 7, 1));
  scrivi_riga(r, "ore con temperatura ambiente<" + fr(c.t_min_reg, 3, 1) + " :" +
                     fi(c.ore_critiche, 5) + " in %:" +
                     fr(100.0 * c.ore_critiche / c.n_ore, 3, 1));
  if (c.n_ore > 0) c.somma_te = c.somma_te / c.n_ore;
  scrivi_riga(r, "temperatura media stagionale       :" + fr(c.somma_te, 5, 1));
  scrivi_riga(r, "capacità ambiente       :" + fr(c.capacita_ambiente / 1000, 7, 1));
  scrivi_riga(r, "Cicli di calcolo:" + fi(c.cicli_stagione, 5));
  linea_trattini(r, 62);
}

}  // namespace quintaro
