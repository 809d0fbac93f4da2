/*
 * Turns a computed season into the summary the windows show, and compares it with the previous
 * summary and with the current inputs. leggi_esito copies a Calcolo's season totals into an
 * EsitoStagione. sintesi_stagione derives from that, plus a base Calcolo, the Sintesi figures:
 * design loss, heat-pump output, coverage and bivalence. sintesi_calcolo chains the two for the
 * last run and stamps it with chiave_dati. The key strings of chiave_dati and chiave_zona are what
 * sintesi_superata compares to find stale figures, while voci_sintesi, righe_sintesi and
 * avviso_sottodimensionata render a Sintesi as figures, text lines and the under-sizing warning.
 */
#include "sintesi/sintesi.h"

#include <algorithm>
#include <cmath>

#include "data/archivio.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "sintesi/esito_stagione.h"

namespace quintaro {

namespace {

// A difference with its sign, "+0" for none.
std::string con_segno(double v, int decimali) {
  // The magnitude is formatted first, so the sign follows the shown digits: a small negative
  // difference whose text holds only zeros and a point gets "±" rather than "−".
  const std::string t = fr(std::fabs(v), 0, decimali);
  // What rounds to zero shows no sign of its own.
  if (t.find_first_not_of("0.") == std::string::npos) return "±" + t;
  // Negative values take the Unicode minus sign, not the ASCII hyphen.
  return (v < 0 ? "−" : "+") + t;
}

std::string variazione(double ora, double prima, int decimali, const std::string& unita,
                       bool percentuale) {
  // Example: ora 1300, prima 1250, unit " kWh" and percentuale set give a signed difference of 50,
  // then 100·50/1250 = 4 in brackets at one decimal. The percentage is taken against |prima|, so a
  // rise from −20 to −10 still reads +50 %; with prima 0 the bracket is left out.
  std::string s = con_segno(ora - prima, decimali) + unita;
  if (percentuale && prima != 0)
    s += " (" + con_segno(100 * (ora - prima) / std::fabs(prima), 1) + " %)";
  return s;
}

}  // namespace

std::string chiave_dati(const Calcolo& c, std::uint16_t parete) {
  const Dati& d = *c.dati;
  // Fields are joined with ';' in a fixed order and sintesi_superata only compares whole strings,
  // so the stored key and a fresh one must be built the same way.
  std::string k = "provincia " + std::to_string(c.provincia_corr) + ";parete " +
                  std::to_string(parete);
  // The wall the run uses: a project's own copy when it stands for this number.
  if (const Tparete* w = parete_in_uso(c, parete)) {
    const Tparete& p = *w;
    k += ";" + p.nome;
    // The loop starts at index 1, so entry 0 of the layer arrays never enters the key; each layer
    // adds name, thickness, conductivity, resistance and code, at 6 or 9 decimals, so that small
    // edits still change the key.
    for (std::size_t j = 1; j < p.materiale.size(); ++j)
      k += ";" + p.materiale[j] + "|" + fr(p.spessore[j], 0, 6) + "|" + fr(p.lambda_cond[j], 0, 9) +
           "|" + fr(p.resistenza[j], 0, 9) + "|" + std::to_string(p.codice[j]);
  }
  // Each parameter listed by limiti_parametri is written as name=value at 9 decimals.
  for (const Limite& l : limiti_parametri()) {
    k += ';';
    k += l.nome;
    k += '=';
    k += fr(valore_parametro(c, l.nome), 0, 9);
  }
  k += ";dt=" + fr(c.dt, 0, 6);
  return k;
}

std::string chiave_zona(const Calcolo& c, const Zona& z) {
  // A zone's key starts from chiave_dati with wall 0, for the province, the parameters and dt,
  // then adds the zone's name, volume, floor area and testo_zona.
  std::string k = chiave_dati(c, 0) + ";zona " + z.nome + ";volume=" + fr(z.volume, 0, 9) +
                  ";pavimento=" + fr(z.superficie_pavimento, 0, 9) + ";" + testo_zona(z);
  // The copies themselves: a changed layer is a changed zone.
  for (const ElementoZona& e : z.elementi) {
    const Tparete& p = e.parete;
    k += ";" + p.nome + "|" + fr(p.trasmittanza, 0, 9);
    // Each element also adds its own density and specific heat from e.materiali at the same index
    // j, so e.materiali needs at least as many entries as the wall has layers.
    for (std::size_t j = 1; j < p.materiale.size(); ++j)
      k += ";" + p.materiale[j] + "|" + fr(p.spessore[j], 0, 6) + "|" + fr(p.lambda_cond[j], 0, 9) +
           "|" + fr(p.resistenza[j], 0, 9) + "|" + std::to_string(p.codice[j]) + "|" +
           fr(e.materiali[j].massa_vol, 0, 6) + "|" + fr(e.materiali[j].calore_spec, 0, 6);
  }
  return k;
}

Sintesi sintesi_stagione(const EsitoStagione& e, const Calcolo& base) {
  const Dati& d = *base.dati;
  Sintesi s;
  // A summary is valid only for an accepted season whose province indexes the 1-based province
  // table; otherwise every other field keeps its default.
  s.valida = e.ok && e.provincia >= 1 && e.provincia <= d.n_province;
  if (!s.valida) return s;
  s.parete = e.parete;
  s.provincia = e.provincia;
  if (const Tparete* w = parete_in_uso(base, s.parete)) s.nome_parete = w->nome;
  const Tprovincia& p = d.province[s.provincia];
  s.nome_provincia = senza_spazi_finali(p.nome);
  s.energia_riscaldamento_kWh = e.q_riscaldamento_kWh;
  s.energia_elettrica_kWh = e.energia_elettrica_kWh;
  // No electric energy: no COP to show ("n.d.").
  s.cop_stagionale = e.energia_elettrica_kWh == 0 ? 0.0 : e.cop_medio;
  s.ore = e.ore;
  s.ore_sotto_banda = e.ore_critiche;
  s.ore_sotto_banda_piena_potenza = e.ore_critiche_piena_potenza;
  s.t_min_reg = base.t_min_reg;
  s.t_ambiente_minima = e.t_ambiente_minima;
  s.t_progetto = p.temperatura_progetto;
  // A positive zone design load replaces the estimate; with 0 (a wall) potenza_dispersa computes
  // the room's loss from air changes, volume, kappa and area at the design temperature.
  s.dispersione_progetto_W =
      e.carico_progetto_W > 0
          ? e.carico_progetto_W
          : potenza_dispersa(base.ricambi_orari, base.volume, e.kappa, base.superficie, s.t_progetto);
  // The table output at the supply temperature and the design outdoor temperature is scaled by
  // rapporto_pdc. The table is read in the unit of potenza_A7W35_kW, so the factor 1000 gives W,
  // comparable with dispersione_progetto_W.
  s.potenza_pdc_progetto_W =
      potenza_tabella(d.pdc, base.t_mandata_pdc, s.t_progetto) * 1000 * e.rapporto_pdc;
  // Read as the sizing study reads its sizes.
  s.potenza_A7W35_kW = potenza_tabella(d.pdc, 35, 7) * e.rapporto_pdc;
  // Both figures are divided by 1000, which leaves the ratio as it is: 4000 W of output against
  // 5000 W of loss gives 80 %. With no loss the coverage is 0 instead of a division by zero.
  s.copertura_pct = s.dispersione_progetto_W > 0
                        ? s.potenza_pdc_progetto_W / 1000 / (s.dispersione_progetto_W / 1000) * 100
                        : 0.0;
  // The conductance the heat pump meets: a zone's (ΣH_T + H_V, from its design load at
  // θint 20 °C), or the wall's and the air changes'.
  const double h = e.carico_progetto_W > 0 && s.t_progetto < 20
                       ? e.carico_progetto_W / (20 - s.t_progetto)
                       : base.ricambi_orari * base.volume * 1.22 * 1004 / 3600 + e.kappa * base.superficie;
  s.t_bivalenza = t_bivalenza(d.pdc, base.t_mandata_pdc, e.rapporto_pdc, h);
  s.t_bilancio_pdc = e.t_bilancio_pdc;
  s.t_mandata_pdc = base.t_mandata_pdc;
  return s;
}

// Reads only the run's totals, so it must follow the season and its balance; parete, provincia,
// copia and the zone fields are left untouched as well, and sintesi_calcolo sets the ones it needs
// after the call.
void leggi_esito(const Calcolo& c, EsitoStagione& e) {
  // Joules per kWh: the q totals divided by 3 600 000 come out in kWh.
  constexpr double J = 3600000;
  e.dt = c.dt;
  e.nodi = c.n_nodi;
  e.kappa = c.kappa;
  e.t_bilancio_pdc = c.t_bilancio_pdc;
  e.potenza_bilancio = c.potenza_bilancio;
  e.rapporto_pdc = c.rapporto_pdc;
  // Entering, stored, leaving and ventilation totals are stored with the opposite sign of the
  // run's totals, heating with the same sign.
  e.q_entrante_kWh = -c.q_ent_tot / J;
  e.q_accumulato_kWh = -c.q_acc_tot / J;
  e.q_uscente_kWh = -c.q_usc_tot / J;
  e.q_ventilazione_kWh = -c.q_ven_tot / J;
  e.q_riscaldamento_kWh = c.q_ris_tot / J;
  // Electric energy is divided by 1000 rather than by J, and energia_termica is copied unchanged,
  // because the run keeps these two in other units than the q totals.
  e.energia_elettrica_kWh = c.energia_elettrica / 1000;
  e.energia_termica_kWh = c.energia_termica;
  // The COP is computed from the kWh figures just set, so it must come after them.
  e.cop_medio = cop_medio(e.q_riscaldamento_kWh, e.energia_elettrica_kWh);
  e.ore = c.n_ore;
  e.ore_critiche = c.ore_critiche;
  e.ore_piena_potenza = c.ore_piena_potenza;
  e.ore_critiche_piena_potenza = c.ore_critiche_piena_potenza;
  e.ore_critiche_regolazione = c.ore_critiche - c.ore_critiche_piena_potenza;
  e.t_esterna_media = c.somma_te;  // the season's close turns the sum into the mean
  // With no hours run there is no minimum yet, so the current room temperature c.ta is reported.
  e.t_ambiente_minima = c.n_ore > 0 ? c.t_ambiente_minima : c.ta;
  // The hourly series is read from index 1 to n_ore. Starting at 0 means that a season with no
  // hours, or with no positive hourly power, reports 0 W.
  double massima = 0;
  for (std::uint16_t h = 1; h <= c.n_ore; ++h) massima = std::max(massima, c.serie_ore_w[h]);
  e.potenza_massima_W = massima;
  e.flusso_giorno = c.flusso_giorno;
}

// Marks the season as accepted, takes the run's own wall and province, and stores the key of its
// inputs so that sintesi_superata can later tell when the inputs have moved on.
Sintesi sintesi_calcolo(const Calcolo& c, double carico_progetto_W) {
  // The season's figures as the studies read them, which are the balance lines' own.
  EsitoStagione e;
  leggi_esito(c, e);
  e.ok = true;
  e.carico_progetto_W = carico_progetto_W;
  e.parete = c.parete_calcolo;
  e.provincia = c.provincia_corr;
  Sintesi s = sintesi_stagione(e, c);
  // esempio drives the title, and in sintesi_superata it frees the summary from the wall selected
  // in the window.
  s.esempio = c.esempio_in_corso;
  s.chiave = chiave_dati(c, s.parete);
  return s;
}

std::vector<std::string> avvisi_sottodimensionata(
    const std::vector<EsitoStagione>& stagioni, const Calcolo& base,
    const std::function<std::string(const Sintesi&)>& rimando) {
  std::vector<std::string> r;
  // Each season is judged against the same base room and heat pump. rimando is called for every
  // season, and seasons without a warning add nothing, so the result can be shorter than stagioni.
  for (const EsitoStagione& e : stagioni) {
    const Sintesi s = sintesi_stagione(e, base);
    if (const std::string a = avviso_sottodimensionata(s, rimando(s)); !a.empty())
      r.push_back("parete " + std::to_string(s.parete) + ": " + a);
  }
  return r;
}

bool sottodimensionata(const Sintesi& s) {
  // With ore_ammesse_piena_potenza at 0, a single hour below the band at full output is enough;
  // hours below the band while modulating never count.
  return s.valida && s.ore_sotto_banda_piena_potenza > ore_ammesse_piena_potenza;
}

std::string avviso_sottodimensionata(const Sintesi& s, const std::string& rimando) {
  if (!sottodimensionata(s)) return {};
  // Singular only for exactly one: 1 gives "1 ora", 3 gives "3 ore".
  const auto ore = [](std::uint32_t n) { return std::to_string(n) + (n == 1 ? " ora" : " ore"); };
  std::string t = "pompa di calore sottodimensionata: ";
  t += ore(s.ore_sotto_banda_piena_potenza) +
       " sotto la banda a piena potenza (la pompa di calore dava tutta la sua potenza e non "
       "bastava; " + ore(s.ore_sotto_banda) + " sotto la banda in tutto su " +
       std::to_string(s.ore) + "), la temperatura ambiente scende a " +
       fr(s.t_ambiente_minima, 0, 2) + " °C (banda di regolazione da " + fr(s.t_min_reg, 0, 2) +
       " °C)";
  // The design-point comparison is added only when the output there is below the loss; a heat pump
  // that covers the design point but still fell short in some hour gets only the hour figures.
  if (s.potenza_pdc_progetto_W < s.dispersione_progetto_W)
    t += "; a " + fr(s.t_progetto, 0, 1) + " °C esterni (temperatura di progetto) fornisce " +
         fr(s.potenza_pdc_progetto_W, 0, 0) + " W contro " + fr(s.dispersione_progetto_W, 0, 0) +
         " W dispersi";
  t += ". " + rimando;
  return t;
}

std::vector<VoceSintesi> voci_sintesi(const Sintesi& s, const Sintesi* precedente) {
  // An invalid previous summary counts as none, so no change text is made.
  const Sintesi* p = precedente && precedente->valida ? precedente : nullptr;
  std::vector<VoceSintesi> v;
  // Each entry gets its change text only when there is a previous summary; without one, the prima
  // argument of 0 is never read.
  const auto voce = [&](std::string nome, std::string valore, double ora, double prima,
                        int decimali, const std::string& unita, bool percentuale) {
    v.push_back({std::move(nome), std::move(valore),
                 p ? variazione(ora, prima, decimali, unita, percentuale) : std::string()});
  };
  voce("energia per il riscaldamento", fr(s.energia_riscaldamento_kWh, 0, 0) + " kWh",
       s.energia_riscaldamento_kWh, p ? p->energia_riscaldamento_kWh : 0, 0, " kWh", true);
  voce("energia elettrica della pompa di calore", fr(s.energia_elettrica_kWh, 0, 0) + " kWh",
       s.energia_elettrica_kWh, p ? p->energia_elettrica_kWh : 0, 0, " kWh", true);
  // A COP of 0 (no electric energy) shows "n.d."; its change is absolute, with no percentage.
  voce("COP stagionale", s.cop_stagionale > 0 ? fr(s.cop_stagionale, 0, 3) : "n.d.",
       s.cop_stagionale, p ? p->cop_stagionale : 0, 3, "", false);
  // Share of hours below the band: 120 of 4000 hours gives 3 %; a season with no hours gives 0
  // instead of a division by zero.
  const double quota = s.ore > 0 ? 100.0 * s.ore_sotto_banda / s.ore : 0.0;
  voce("ore sotto la banda (<" + fr(s.t_min_reg, 0, 1) + " °C)",
       std::to_string(s.ore_sotto_banda) + " su " + std::to_string(s.ore) + " (" +
           fr(quota, 0, 1) + " %)",
       s.ore_sotto_banda, p ? p->ore_sotto_banda : 0, 0, " ore", false);
  voce("temperatura ambiente minima", fr(s.t_ambiente_minima, 0, 2) + " °C", s.t_ambiente_minima,
       p ? p->t_ambiente_minima : 0, 2, " °C", false);
  voce("dispersione a " + fr(s.t_progetto, 0, 1) + " °C (progetto)",
       fr(s.dispersione_progetto_W, 0, 0) + " W", s.dispersione_progetto_W,
       p ? p->dispersione_progetto_W : 0, 0, " W", true);
  voce("taglia della pompa di calore (A7/W35)",
       fr(s.potenza_A7W35_kW, 0, 2) + " kW", s.potenza_A7W35_kW, p ? p->potenza_A7W35_kW : 0, 2,
       " kW", true);
  voce("potenza della pompa di calore a " + fr(s.t_progetto, 0, 1) + " °C",
       fr(s.potenza_pdc_progetto_W, 0, 0) + " W", s.potenza_pdc_progetto_W,
       p ? p->potenza_pdc_progetto_W : 0, 0, " W", true);
  return v;
}

std::string titolo_sintesi(const Sintesi& s) {
  std::string t;
  if (s.esempio > 0) t = "esempio " + std::to_string(s.esempio) + ": ";
  // More than one element titles the summary by zone; a wall, or a zone of one element, titles it
  // by wall number.
  if (s.elementi_zona > 1) {
    t += "zona " + (s.nome_zona.empty() ? std::string() : s.nome_zona + " ") + "(" +
         std::to_string(s.elementi_zona) + " elementi)";
  } else {
    t += "parete " + std::to_string(s.parete);
    if (!s.nome_parete.empty()) t += " " + s.nome_parete;
  }
  t += ", provincia " + std::to_string(s.provincia) + " " + s.nome_provincia;
  return t;
}

std::vector<std::string> righe_sintesi(const Sintesi& s, const Sintesi* precedente) {
  std::vector<std::string> r;
  if (!s.valida) return r;
  r.push_back("Risultati della stagione: " + titolo_sintesi(s));
  const bool confronto = precedente && precedente->valida;
  for (const VoceSintesi& v : voci_sintesi(s, precedente)) {
    std::string riga = "  " + v.nome;
    while (n_caratteri(riga) < 46) riga += ' ';
    riga += allinea_destra(v.valore, 24);
    if (confronto) riga += "   " + v.variazione;
    r.push_back(riga);
  }
  // Per-element energies are listed only for a zone of more than one element.
  if (s.elementi.size() > 1) {
    r.push_back("  energia dispersa nella stagione per elemento:");
    for (const EnergiaElemento& e : s.elementi) {
      std::string riga = "    " + e.nome;
      while (n_caratteri(riga) < 46) riga += ' ';
      r.push_back(riga + allinea_destra(fr(e.energia_kWh, 0, 0) + " kWh (" + fr(e.quota, 0, 1) + " %)", 24));
    }
  }
  if (confronto) r.push_back("  variazioni rispetto al calcolo precedente: " + titolo_sintesi(*precedente));
  if (const std::string n = nota_progetto_fuori_tabella(s.t_progetto); !n.empty())
    r.push_back("Attenzione: " + n + ".");
  // The warning uses the default pointer to the sizing study.
  const std::string a = avviso_sottodimensionata(s);
  if (!a.empty()) r.push_back(a);
  return r;
}

bool sintesi_superata(const Calcolo& c) {
  const Sintesi& s = c.sintesi;
  if (!s.valida) return false;
  // A zone's run against the zone "Calcola" would compute now.
  if (c.zona || s.elementi_zona > 0) return !c.zona || chiave_zona(c, *c.zona) != s.chiave;
  // "Calcola" computes the wall of the selection window; an example its own wall.
  const std::uint16_t prossima = c.parete_corr == 0 ? 1 : c.parete_corr;
  if (s.esempio == 0 && prossima != s.parete) return true;
  return chiave_dati(c, s.parete) != s.chiave;
}

}  // namespace quintaro
