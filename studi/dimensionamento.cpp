/*
 * Sizes a heat pump by scanning its balance temperature t_bilancio_pdc, where a lower value means
 * a bigger pump. dimensiona checks the case as a run would, then runs one season per degree over a
 * band around the design temperature, plus today's value, through esegui_corse. It halves the
 * degree where the pump first leaves too many hours below the band at full output, down to a
 * tenth. Sizes are sorted and marked, then coverage, bivalence, cost and an optional catalog model
 * are derived. dimensiona_mandate repeats this per supply temperature; the rest renders reports,
 * tables and CSV.
 */
#include "studi/dimensionamento.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "report/esecuzione.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "engine/righe.h"
#include "zona/zona.h"

namespace quintaro {

namespace {

// Balance temperatures are handled in tenths of a degree, so that a size is the very
// number "--param t_bilancio_pdc=-3.7" gives.
double da_decimi(long decimi) { return static_cast<double>(decimi) / 10.0; }
long in_decimi(double t) { return std::lround(t * 10.0); }

// Only the hours a bigger heat pump changes count: those below the band at full output. The
// others come from the regulator (after weeks above the band its integral action needs hours
// to wind back, the room drifts below with the heat pump idle) and no size alters them.
bool rispetta(const EsitoStagione& e, std::uint32_t limite) {
  // A limit of 0 accepts only seasons with no such hour.
  return e.ore_critiche_piena_potenza <= limite;
}

// The smallest model whose every given output reaches the chosen size's at the same point.
void scegli_modello(Dimensionamento& s, const CatalogoPdc& cat) {
  // The catalog's state is copied even when no size was chosen, so the report can still say the
  // catalog was not read or held no usable model.
  s.catalogo_presente = cat.presente;
  s.catalogo_scartate = cat.scartate;
  s.catalogo_errore = cat.errore;
  s.n_modelli = cat.modelli.size();
  // The model with the largest A7/W35 output is kept for the message shown when none suffices;
  // ties keep the first.
  for (const ModelloPdc& m : cat.modelli)
    if (m.a7w35 > s.modello_massimo.a7w35) s.modello_massimo = m;
  if (s.scelta < 0) return;
  const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
  // A negative A2/W35 or A-7/W35 rating counts as not given and is not checked: only the points
  // the catalog states must reach the size's outputs.
  const auto basta = [&](const ModelloPdc& m) {
    return m.a7w35 >= g.potenza_A7W35_kW && (m.a2w35 < 0 || m.a2w35 >= g.potenza_A2W35_kW) &&
           (m.am7w35 < 0 || m.am7w35 >= g.potenza_Am7W35_kW);
  };
  for (std::size_t k = 0; k < cat.modelli.size(); ++k) {
    const ModelloPdc& m = cat.modelli[k];
    // Strict < keeps the first of equally rated models.
    if (basta(m) && (s.modello < 0 || m.a7w35 < s.modello_scelto.a7w35)) {
      s.modello = static_cast<int>(k);
      s.modello_scelto = m;
    }
  }
  // Oversizing is measured on the A7/W35 output: an 8 kW model for a 6.4 kW size gives (8 / 6.4 −
  // 1) × 100 = 25 %.
  if (s.modello >= 0)
    s.sovradimensionamento_pct = (s.modello_scelto.a7w35 / g.potenza_A7W35_kW - 1) * 100;
}

}  // namespace

std::string testo_t_bilancio(double t) {
  // Uses the fewest decimals, from 1 to 5, that write t back within 1e-9, else 6. -3.7 gives
  // "-3.7". -3.75 gives "-3.75", since one decimal rounds to -3.8. -3 gives "-3.0".
  for (int dec = 1; dec < 6; ++dec)
    if (std::abs(std::round(t * std::pow(10, dec)) / std::pow(10, dec) - t) < 1e-9)
      return fr(t, 0, dec);
  return fr(t, 0, 6);
}

Dimensionamento dimensiona(const Dati& d, const Calcolo& base, std::uint32_t ore_limite,
                           const Avanzamento& avanzamento) {
  // Default options with only the hour limit set.
  OpzioniDimensionamento o;
  o.ore_limite = ore_limite;
  return dimensiona(d, base, o, avanzamento);
}

Dimensionamento dimensiona(const Dati& d, const Calcolo& base, const OpzioniDimensionamento& o,
                           const Avanzamento& avanzamento) {
  Dimensionamento s;
  // A study needs a wall number even with a zone, where the number only names the runs. With no
  // current wall, wall 1 is used.
  s.parete = base.parete_corr == 0 ? 1 : base.parete_corr;
  // The zone is named only when it has more than one element.
  if (base.zona && base.zona->elementi.size() > 1) {
    s.nome_zona = base.zona->nome;
    s.elementi_zona = base.zona->elementi.size();
  }
  s.provincia = base.provincia_corr;
  // Starts as the base's dt; after the seasons it is replaced by the dt they ran at.
  s.dt = base.dt;
  const std::uint32_t ore_limite = o.ore_limite;
  s.ore_limite = ore_limite;
  s.t_bilancio_attuale = base.t_bilancio_pdc;
  // A negative t_mandata option means the base state's supply temperature.
  s.t_mandata = o.t_mandata >= 0 ? o.t_mandata : base.t_mandata_pdc;
  s.prezzo_kWh = o.prezzo_kWh;
  s.caso = caso_studio(base, s.parete, s.provincia);

  // Refused before any season, with the words of a run with the same data.
  {
    // A scratch state with the study's supply temperature, province and wall. A refusal leaves
    // s.ok false and passes on the check's dt_proposto.
    MessaggiRaccolti msg;
    auto c = std::make_unique<Calcolo>(d, msg);
    copia_parametri(*c, base);
    c->t_mandata_pdc = s.t_mandata;
    c->provincia_corr = s.provincia;
    c->parete_corr = s.parete;
    const bool ok = base.zona ? verifica_esecuzione_zona(*c, *base.zona, s.errore)
                              : verifica_esecuzione(*c, {s.parete, 0, 0, 0, 0, 0}, s.errore);
    if (!ok) {
      s.dt_proposto = c->dt_proposto;
      return s;
    }
  }
  // Read only after the check above accepted the case.
  s.t_progetto = d.province[s.provincia].temperatura_progetto;

  // The scan: whole degrees from the design temperature - 5 to + 12, within the range the
  // parameter accepts; today's size is run with them.
  const Limite& lim = *trova_limite("t_bilancio_pdc");
  // The band's ends are in tenths, clamped to the parameter's range. If the band is -5 to +12 °C,
  // a design temperature of -5.3 gives da = -103 and a = 67, so the scan runs -10.3, -9.3, … 6.7
  // in 18 seasons.
  const long da = std::max(in_decimi(s.t_progetto + scarto_minimo_C), in_decimi(lim.minimo));
  const long a = std::min(in_decimi(s.t_progetto + scarto_massimo_C), in_decimi(lim.massimo));
  std::vector<long> decimi;
  // Empty when the clamped band is inverted; today's size is then the only season.
  for (long t = da; t <= a; t += 10) decimi.push_back(t);
  // The largest heat pump of the study regulates the room hardest: the time step must suit
  // it too, or its seasons would depend on dt.
  if (!decimi.empty() && da_decimi(da) < s.t_bilancio_attuale) {
    MessaggiRaccolti msg;
    auto c = std::make_unique<Calcolo>(d, msg);
    copia_parametri(*c, base);
    c->provincia_corr = s.provincia;
    c->parete_corr = s.parete;
    c->t_bilancio_pdc = da_decimi(da);
    std::string errore;
    const bool ok = base.zona ? verifica_esecuzione_zona(*c, *base.zona, errore)
                              : verifica_esecuzione(*c, {s.parete, 0, 0, 0, 0, 0}, errore);
    if (!ok) {
      s.errore = "La pompa di calore più grande dello studio (temperatura di bilancio " +
                 fr(da_decimi(da), 0, 1) + " °C) non si può calcolare: " + errore;
      s.dt_proposto = c->dt_proposto;
      return s;
    }
  }
  const long attuale = in_decimi(s.t_bilancio_attuale);
  // Today's value is on the grid only when one decimal writes it exactly. -3.75 rounds to -38
  // tenths, and -3.8 ≠ -3.75, so it gets a run of its own.
  const bool attuale_in_griglia = da_decimi(attuale) == s.t_bilancio_attuale;

  std::vector<Corsa> corse;
  // Every run shares wall, zone and province and differs in t_bilancio_pdc. The supply temperature
  // is added only when the study's differs from the base's.
  auto corsa = [&](double t) {
    Corsa k;
    k.parete = s.parete;
    k.zona = base.zona;
    k.provincia = s.provincia;
    k.parametri = {{"t_bilancio_pdc", t}};
    if (s.t_mandata != base.t_mandata_pdc) k.parametri.push_back({"t_mandata_pdc", s.t_mandata});
    return k;
  };
  for (long t : decimi) corse.push_back(corsa(da_decimi(t)));
  // Today's size runs apart when it is off the tenths grid or outside the scan. It is appended
  // last, so its record is esiti.back(). With an empty scan this is true, so corse is never empty.
  const bool attuale_a_parte =
      !attuale_in_griglia || std::find(decimi.begin(), decimi.end(), attuale) == decimi.end();
  if (attuale_a_parte) corse.push_back(corsa(s.t_bilancio_attuale));

  // Progress over the whole study: the scan, then at most four halvings of a degree.
  const std::size_t passi_fini = 4;
  const std::size_t totale = corse.size() + passi_fini;
  std::size_t fatte_prima = 0;
  Avanzamento a_corse = avanzamento;
  // fatte_prima is captured by reference, so its later update shifts the bisection's counts past
  // the scan's.
  a_corse.progresso = [&](std::size_t fatte, std::size_t) {
    if (avanzamento.progresso) avanzamento.progresso(fatte_prima + fatte, totale);
  };
  std::vector<EsitoStagione> esiti = esegui_corse(d, base, corse, a_corse);
  // corse is never empty, so an empty result means cancelled.
  if (esiti.empty()) {
    s.annullato = true;
    s.errore = "Studio annullato.";
    return s;
  }
  fatte_prima = corse.size();
  // Any refused season stops the whole study with that season's reason.
  for (std::size_t k = 0; k < esiti.size(); ++k)
    if (!esiti[k].ok) {
      s.errore = esiti[k].errore;
      return s;
    }

  // Each size's rated outputs are the table's at 35 °C supply and 7, 2 and -7 °C outdoor, scaled
  // by the season's rapporto_pdc, whatever supply temperature the study uses.
  auto aggiungi = [&](double t, const EsitoStagione& e) {
    TagliaPdc g;
    g.t_bilancio_pdc = t;
    g.stagione = e;
    const TabellePdc& pdc = d.pdc;
    g.potenza_A7W35_kW = potenza_tabella(pdc, 35, 7) * e.rapporto_pdc;
    g.potenza_A2W35_kW = potenza_tabella(pdc, 35, 2) * e.rapporto_pdc;
    g.potenza_Am7W35_kW = potenza_tabella(pdc, 35, -7) * e.rapporto_pdc;
    s.taglie.push_back(g);
  };
  // Records come in the order of corse: the scan first, in order, then today's size.
  for (std::size_t k = 0; k < decimi.size(); ++k) aggiungi(da_decimi(decimi[k]), esiti[k]);
  if (attuale_a_parte) aggiungi(s.t_bilancio_attuale, esiti.back());

  // Where the scan first fails (smaller heat pumps have higher balance temperatures), the
  // last degree is halved down to a tenth: lo keeps the limit, hi exceeds it.
  std::size_t primo_ko = decimi.size();
  // Scan temperatures rise, so pumps shrink along decimi; the first failing one bounds the search.
  for (std::size_t k = 0; k < decimi.size(); ++k)
    if (!rispetta(esiti[k], ore_limite)) {
      primo_ko = k;
      break;
    }
  long scelto = -1000000;
  // No degree fails: the smallest pump scanned is chosen and flagged as the band's end.
  if (primo_ko == decimi.size()) {
    scelto = decimi.back();
    s.scelta_al_limite = true;
  } else if (primo_ko > 0) {
    // In tenths, lo is the last degree that keeps the limit and hi the first that does not, 10
    // apart.
    long lo = decimi[primo_ko - 1], hi = decimi[primo_ko];
    std::size_t fatti_fini = 0;
    // The loop keeps lo passing and hi failing, and stops when they are a tenth apart. mezzo leans
    // toward lo: lo -40 and hi -30 give -35.
    while (hi - lo > 1) {
      const long mezzo = lo + (hi - lo) / 2;
      // Today's size may already be this one.
      const auto gia = std::find_if(s.taglie.begin(), s.taglie.end(), [&](const TagliaPdc& g) {
        return g.t_bilancio_pdc == da_decimi(mezzo);
      });
      // A size already run, such as today's, decides the half with no new season.
      if (gia != s.taglie.end()) {
        (rispetta(gia->stagione, ore_limite) ? lo : hi) = mezzo;
        continue;
      }
      Avanzamento a_fine = avanzamento;
      // A single run needs only one thread.
      a_fine.thread = 1;
      a_fine.progresso = [&](std::size_t, std::size_t) {
        // Each halving reports as one step after the scan's.
        if (avanzamento.progresso) avanzamento.progresso(fatte_prima + fatti_fini + 1, totale);
      };
      const auto e = esegui_corse(d, base, {corsa(da_decimi(mezzo))}, a_fine);
      // Cancelled or refused mid-search: the sizes are dropped so no partial table is shown, and
      // s.ok stays false.
      if (e.empty()) {
        s.annullato = true;
        s.errore = "Studio annullato.";
        s.taglie.clear();
        return s;
      }
      if (!e[0].ok) {
        s.errore = e[0].errore;
        s.taglie.clear();
        return s;
      }
      ++fatti_fini;
      aggiungi(da_decimi(mezzo), e[0]);
      (rispetta(e[0], ore_limite) ? lo : hi) = mezzo;
    }
    // The highest balance temperature, so the smallest pump, known to keep the limit, to a tenth.
    scelto = lo;
  }
  // Ascending balance temperature puts the biggest pump first.
  std::stable_sort(s.taglie.begin(), s.taglie.end(), [](const TagliaPdc& x, const TagliaPdc& y) {
    return x.t_bilancio_pdc < y.t_bilancio_pdc;
  });
  for (std::size_t k = 0; k < s.taglie.size(); ++k) {
    TagliaPdc& g = s.taglie[k];
    // Exact comparisons hold because scanned and halved values all come from da_decimi, and
    // today's value is compared with itself.
    g.attuale = g.t_bilancio_pdc == s.t_bilancio_attuale;
    if (scelto > -1000000 && g.t_bilancio_pdc == da_decimi(scelto)) {
      g.scelta = true;
      s.scelta = static_cast<int>(k);
    }
  }
  // The biggest pump's season sets the design load. taglie is not empty, since corse never is and
  // no season was refused.
  const EsitoStagione& e0 = s.taglie.front().stagione;
  // Ventilation's coefficient in W/K: 0.5 air changes an hour over 300 m³ gives 0.5 × 300 × 1.22 ×
  // 1004 / 3600 ≈ 51 W/K.
  const double h_ven = base.ricambi_orari * base.volume * 1.22 * 1004 / 3600;
  // W/K, as the balance power has it; a zone's design load over its temperature difference
  // (ground and adjacent spaces make it a mean, right at the design temperature).
  const double h = e0.carico_progetto_W > 0 ? e0.carico_progetto_W / (20 - s.t_progetto)
                                            : h_ven + e0.kappa * base.superficie;
  s.dispersione_progetto_kW = h * (20 - s.t_progetto) / 1000;
  s.dt = e0.dt;
  // The table's output at the study's supply and design temperatures, before scaling by each
  // size's ratio.
  const double p_progetto = potenza_tabella(d.pdc, s.t_mandata, s.t_progetto);
  for (TagliaPdc& g : s.taglie) {
    const double r = g.stagione.rapporto_pdc;
    g.potenza_progetto_kW = p_progetto * r;
    // 0 when the load is 0, rather than dividing by it.
    g.copertura_pct = s.dispersione_progetto_kW > 0
                          ? g.potenza_progetto_kW / s.dispersione_progetto_kW * 100
                          : 0.0;
    // Bivalence uses this size's ratio and the same h that gave the design load.
    g.t_bivalenza = t_bivalenza(d.pdc, s.t_mandata, r, h);
    g.costo_euro = g.stagione.energia_elettrica_kWh * s.prezzo_kWh;
  }
  // The catalog choice runs only when the options carry a catalog.
  if (o.catalogo) scegli_modello(s, *o.catalogo);
  s.ok = true;
  return s;
}

std::vector<double> mandate_pdc(const Dati& d) {
  std::vector<double> out;
  // The table's supply axis is 1-based, entries 1 to n_mandata.
  for (std::uint16_t i = 1; i <= d.pdc.n_mandata; ++i) out.push_back(d.pdc.t_mandata_tab[i]);
  // Tables filled without the reader (no axis recorded) have the lookup's fixed columns.
  if (out.empty()) out = {35, 45, 55};
  return out;
}

bool verifica_mandate(const Dati& d, const std::vector<double>& mandate, std::string& errore) {
  // Values must match the table's axis exactly, as doubles. With 35, 45 and 55, the list {35, 50}
  // is refused at 50 and {45, 45} at its second entry. Membership is checked before repetition.
  const std::vector<double> ammesse = mandate_pdc(d);
  std::string elenco;
  for (double t : ammesse) elenco += (elenco.empty() ? "" : ", ") + fr(t, 0, 0);
  if (mandate.empty()) {
    errore = "nessuna temperatura di mandata: la pompa di calore ha dati a " + elenco + " °C";
    return false;
  }
  for (std::size_t k = 0; k < mandate.size(); ++k) {
    if (std::find(ammesse.begin(), ammesse.end(), mandate[k]) == ammesse.end()) {
      errore = "temperatura di mandata " + fr(mandate[k], 0, 1) +
               " °C: la pompa di calore ha dati solo a " + elenco + " °C";
      return false;
    }
    if (std::find(mandate.begin(), mandate.begin() + static_cast<long>(k), mandate[k]) !=
        mandate.begin() + static_cast<long>(k)) {
      errore = "temperatura di mandata " + fr(mandate[k], 0, 0) + " °C ripetuta";
      return false;
    }
  }
  return true;
}

DimensionamentoMandate dimensiona_mandate(const Dati& d, const Calcolo& base,
                                          const std::vector<double>& mandate,
                                          const OpzioniDimensionamento& o,
                                          const Avanzamento& avanzamento) {
  DimensionamentoMandate m;
  if (!verifica_mandate(d, mandate, m.errore)) return m;
  // Progress across the studies: each counts its own seasons out of its own total.
  std::size_t k = 0;
  Avanzamento a = avanzamento;
  // Assumes each study has the same total as the one running. With three supply temperatures and
  // 20 steps each, 5 steps into the second study report 1 × 20 + 5 = 25 of 60. k is captured by
  // reference and advanced by the loop.
  a.progresso = [&](std::size_t fatte, std::size_t totale) {
    if (avanzamento.progresso)
      avanzamento.progresso(k * totale + fatte, mandate.size() * totale);
  };
  for (; k < mandate.size(); ++k) {
    OpzioniDimensionamento ok = o;
    ok.t_mandata = mandate[k];
    m.studi.push_back(dimensiona(d, base, ok, a));
    const Dimensionamento& s = m.studi.back();
    // The first study that fails ends all: earlier studies are dropped and its reason and
    // cancellation are passed on.
    if (!s.ok) {
      m.annullato = s.annullato;
      m.errore = s.errore;
      m.studi.clear();
      return m;
    }
  }
  m.ok = true;
  return m;
}

void righe_dimensionamento(Righe& r, const Dati& d, const Dimensionamento& s) {
  linea_trattini(r, 80);
  scrivi_riga(r, "@Dimensionamento della pompa di calore sulla stagione");
  // A multi-element zone names itself. Otherwise the line shows the study's own wall: the case's
  // wall, marked when it is the project's copy, or else the archive's entry by number.
  if (s.elementi_zona > 1)
    scrivi_riga(r, "zona:" + (s.nome_zona.empty() ? std::string() : " " + s.nome_zona) + " (" +
                       std::to_string(s.elementi_zona) + " elementi)");
  else if (s.caso.parete.numero == s.parete && s.parete > 0)
    scrivi_riga(r, "parete:" + fi(s.parete, 3) + " " + s.caso.parete.parete.nome +
                       (s.caso.copia_progetto ? " (copia del progetto)" : ""));
  else if (s.parete >= 1 && s.parete <= d.n_pareti)
    scrivi_riga(r, "parete:" + fi(s.parete, 3) + " " + d.pareti[s.parete].nome);
  if (s.provincia >= 1 && s.provincia <= d.n_province) {
    const Tprovincia& p = d.province[s.provincia];
    scrivi_riga(r, "Località di riferimento:" + p.nome + "  zona climatica:" +
                       zona_climatica(p.gradi_giorno) + "  gradi giorno:" + fi(p.gradi_giorno, 5));
  }
  // A refused study reports its heading and reason only.
  if (!s.ok) {
    scrivi_riga(r, "Studio non eseguito: " + s.errore);
    linea_trattini(r, 80);
    return;
  }
  {
    // Warnings come from every size's season, each wall once.
    std::vector<EsitoStagione> stagioni;
    for (const TagliaPdc& g : s.taglie) stagioni.push_back(g.stagione);
    scrivi_avvisi_modello(r, avvisi_modello(stagioni));
  }
  scrivi_riga(r, "temperatura di mandata [°C]                   :" + fr(s.t_mandata, 6, 1));
  scrivi_riga(r, "temperatura esterna di progetto [°C]          :" + fr(s.t_progetto, 6, 1));
  scrivi_riga(r, "potenza dispersa alla temperatura di progetto [kW]:" +
                     fr(s.dispersione_progetto_kW, 7, 2));
  if (!nota_progetto_fuori_tabella(s.t_progetto).empty()) {
    // The report's lines are short: the note in two.
    scrivi_riga(r, "attenzione: la temperatura esterna di progetto è sotto il campo della tabella della "
                   "pompa di calore (" + fr(t_esterna_minima_pdc(), 0, 0) + " °C):");
    scrivi_riga(r, "  potenza e COP a" + fr(s.t_progetto, 6, 1) + " °C sono estrapolati, tenuti costanti al "
                   "valore di " + fr(t_esterna_minima_pdc(), 0, 0) + " °C (P prog. e copert. ottimistiche)");
  }
  scrivi_riga(r, "intervallo di tempo di calcolo [sec]          :" + fr(s.dt, 6, 0));
  scrivi_riga(r, "ore ammesse sotto la banda a piena potenza     :" + fi(s.ore_limite, 6));
  scrivi_riga(r, "prezzo dell'energia elettrica [€/kWh]         :" + fr(s.prezzo_kWh, 7, 3));
  scrivi_riga(r, "taglie provate: temperatura di bilancio da" + fr(s.t_progetto + scarto_minimo_C, 6, 1) +
                     " a" + fr(s.t_progetto + scarto_massimo_C, 6, 1) +
                     " °C a passi di 1 °C, poi per bisezione fino a 0,1 °C");
  scrivi_riga(r, "&");
  scrivi_riga(r, "t bil.  rapporto  A7/W35  A2/W35 A-7/W35  ore sotto banda  ta min   Q risc.  E elettr.  COP   ore piena"
                 "  P prog.  copert.  bival.   costo");
  scrivi_riga(r, "  °C                kW      kW      kW   piena pot. regol.   °C      kWh      kWh    medio  potenza"
                 "    kW       %       °C       €");
  // One line per size, biggest pump first; a size can carry both marks.
  for (const TagliaPdc& g : s.taglie) {
    const EsitoStagione& e = g.stagione;
    // Today's size off the tenths grid shows its own decimals.
    const std::string t = testo_t_bilancio(g.t_bilancio_pdc);
    // testo_t_bilancio has no width, so the temperature is right-aligned into six columns by hand.
    std::string riga = std::string(t.size() < 6 ? 6 - t.size() : 0, ' ') + t +
                       fr(e.rapporto_pdc, 9, 4) + fr(g.potenza_A7W35_kW, 8, 2) +
                       fr(g.potenza_A2W35_kW, 8, 2) + fr(g.potenza_Am7W35_kW, 8, 2) +
                       fi(e.ore_critiche_piena_potenza, 11) + fi(e.ore_critiche_regolazione, 7) +
                       fr(e.t_ambiente_minima, 7, 2) + fr(e.q_riscaldamento_kWh, 10, 0) +
                       fr(e.energia_elettrica_kWh, 10, 0) + fr(e.cop_medio, 7, 3) +
                       fi(e.ore_piena_potenza, 9) + fr(g.potenza_progetto_kW, 9, 2) +
                       fr(g.copertura_pct, 8, 0) + fr(g.t_bivalenza, 8, 1) +
                       fr(g.costo_euro, 8, 0);
    if (g.scelta) riga += "  <- scelta";
    if (g.attuale) riga += "  <- attuale";
    scrivi_riga(r, riga);
  }
  scrivi_riga(r, "#");
  for (const char* t : spiegazione_ore_sotto_banda) scrivi_riga(r, t);
  scrivi_riga(r, "P prog., copert.: potenza alla temperatura esterna di progetto e alla mandata, e sua parte della");
  scrivi_riga(r, "  potenza dispersa; bival.: temperatura esterna a cui la potenza eguaglia la dispersione");
  scrivi_riga(r, "  (la temperatura di bilancio su cui la taglia è scalata); costo: energia elettrica per il prezzo.");
  // With no chosen size, front() is the biggest pump after the sort, and its hours show how far it
  // falls short.
  if (s.scelta < 0) {
    scrivi_riga(r, "Nessuna taglia provata basta: anche la pompa di calore più grande (temperatura "
                   "di bilancio" + fr(s.taglie.front().t_bilancio_pdc, 6, 1) + " °C) lascia " +
                       std::to_string(s.taglie.front().stagione.ore_critiche_piena_potenza) +
                       " ore sotto la banda a piena potenza.");
  } else {
    const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
    scrivi_riga(r, "@Taglia scelta: temperatura di bilancio" + fr(g.t_bilancio_pdc, 6, 1) +
                       " °C, potenza A7/W35" + fr(g.potenza_A7W35_kW, 7, 2) + " kW, A2/W35" +
                       fr(g.potenza_A2W35_kW, 7, 2) + " kW, A-7/W35" +
                       fr(g.potenza_Am7W35_kW, 7, 2) + " kW");
    scrivi_riga(r, "alla temperatura di progetto dà" + fr(g.potenza_progetto_kW, 7, 2) +
                       " kW contro" + fr(s.dispersione_progetto_kW, 7, 2) + " kW dispersi (" +
                       fr(g.copertura_pct, 0, 0) + " %); COP stagionale" + fr(g.stagione.cop_medio, 6, 2) +
                       ", costo" + fr(g.costo_euro, 7, 0) + " € per stagione");
    // Chosen at the band's end: smaller pumps, with higher balance temperatures, were not tried.
    if (s.scelta_al_limite)
      scrivi_riga(r, "anche la pompa di calore più piccola provata rispetta il limite di ore: "
                     "la scelta è l'estremo dell'intervallo");
  }
  // Catalog lines appear only when a catalog was given. First comes a read error, then each
  // excluded model. Then comes the chosen model, or the largest when none suffices for a chosen
  // size, or a note that no model is usable.
  if (s.catalogo_presente) {
    const std::string file = nome_catalogo_pdc;
    if (!s.catalogo_errore.empty()) scrivi_riga(r, file + " non letto: " + s.catalogo_errore);
    for (const std::string& x : s.catalogo_scartate) scrivi_riga(r, x + ": modello escluso");
    if (s.modello >= 0) {
      scrivi_riga(r, "@Modello a catalogo (" + file + "): " + s.modello_scelto.nome + ", A7/W35" +
                         fr(s.modello_scelto.a7w35, 7, 2) + " kW, sovradimensionato del " +
                         fr(s.sovradimensionamento_pct, 0, 0) + " % sulla taglia scelta");
    } else if (s.scelta >= 0 && s.n_modelli > 0) {
      scrivi_riga(r, "Nessun modello di " + file + " basta: il più grande, " +
                         s.modello_massimo.nome + ", dà" + fr(s.modello_massimo.a7w35, 7, 2) +
                         " kW a A7/W35 (o meno della taglia scelta agli altri punti dati)");
    } else if (s.n_modelli == 0) {
      scrivi_riga(r, file + ": nessun modello utilizzabile");
    }
  }
  linea_trattini(r, 80);
}

TabellaTaglie tabella_taglie(const Dimensionamento& s) {
  TabellaTaglie t;
  // One text row per size with 17 columns, the last marking the chosen and current sizes, both
  // when they coincide.
  t.colonne = {"t bilancio\n°C",       "rapporto",           "A7/W35\nkW",
               "A2/W35\nkW",           "A-7/W35\nkW",       "sotto banda\npiena potenza",
               "sotto banda\nregolazione", "ta minima\n°C",  "Q risc.\nkWh",
               "E elettrica\nkWh",     "COP\nmedio",        "ore a piena\npotenza",
               "P progetto\nkW",       "copertura\n%",      "bivalenza\n°C",
               "costo\n€",             ""};
  const auto v = fr_virgola;
  for (const TagliaPdc& g : s.taglie) {
    const EsitoStagione& e = g.stagione;
    std::string t_bil = testo_t_bilancio(g.t_bilancio_pdc);
    // Numbers take decimal commas; the balance temperature gets its comma by replacing the point
    // testo_t_bilancio writes.
    for (char& ch : t_bil)
      if (ch == '.') ch = ',';
    t.righe.push_back({t_bil, v(e.rapporto_pdc, 4), v(g.potenza_A7W35_kW, 2),
                       v(g.potenza_A2W35_kW, 2), v(g.potenza_Am7W35_kW, 2),
                       std::to_string(e.ore_critiche_piena_potenza),
                       std::to_string(e.ore_critiche_regolazione), v(e.t_ambiente_minima, 2),
                       v(e.q_riscaldamento_kWh, 0), v(e.energia_elettrica_kWh, 0),
                       v(e.cop_medio, 3), std::to_string(e.ore_piena_potenza),
                       v(g.potenza_progetto_kW, 2), v(g.copertura_pct, 0), v(g.t_bivalenza, 1),
                       v(g.costo_euro, 0),
                       std::string(g.scelta ? "scelta" : "") + (g.scelta && g.attuale ? ", " : "") +
                           (g.attuale ? "attuale" : "")});
  }
  return t;
}

std::string esito_dimensionamento(const Dimensionamento& s) {
  const auto v = fr_virgola;
  // A one-paragraph summary of a study; a refused study gives just its reason.
  if (!s.ok) return "Studio non eseguito: " + s.errore;
  std::string testo = "Mandata " + v(s.t_mandata, 0) + " °C. Dispersione alla temperatura di "
                      "progetto (" + v(s.t_progetto, 1) + " °C): " +
                      v(s.dispersione_progetto_kW, 2) + " kW.   ";
  if (s.scelta < 0) {
    testo += "Nessuna taglia basta: anche la più grande lascia " +
             std::to_string(s.taglie.front().stagione.ore_critiche_piena_potenza) +
             " ore sotto la banda a piena potenza.";
  } else {
    const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
    testo += "Taglia scelta: bilancio a " + v(g.t_bilancio_pdc, 1) + " °C, " +
             v(g.potenza_A7W35_kW, 2) + " kW a A7/W35, " +
             std::to_string(g.stagione.ore_critiche_piena_potenza) +
             " ore sotto la banda a piena potenza, copertura a progetto " +
             v(g.copertura_pct, 0) + " %, COP stagionale " + v(g.stagione.cop_medio, 2) +
             ", costo " + v(g.costo_euro, 0) + " € a " + v(s.prezzo_kWh, 2) + " €/kWh.";
    if (s.scelta_al_limite) testo += " (la più piccola provata)";
  }
  testo += " Le ore sotto banda per la regolazione (pompa non a piena potenza) non dipendono "
           "dalla taglia.";
  if (const std::string n = nota_progetto_fuori_tabella(s.t_progetto); !n.empty()) {
    std::string frase = n;
    frase[0] = 'L';
    testo += "   " + frase + ".";
  }
  // The catalog sentence appears only with a chosen size: either the model, or that none suffices.
  if (s.catalogo_presente && s.modello >= 0)
    testo += "   A catalogo: " + s.modello_scelto.nome + " (" + v(s.modello_scelto.a7w35, 2) +
             " kW, +" + v(s.sovradimensionamento_pct, 0) + " %).";
  else if (s.catalogo_presente && s.scelta >= 0)
    testo += "   Nessun modello del catalogo basta.";
  return testo;
}

std::vector<std::string> costo_mandate(const DimensionamentoMandate& m) {
  std::vector<std::string> out;
  const Dimensionamento* base = nullptr;
  // The lowest supply temperature with a chosen size is the reference for all the others.
  for (const Dimensionamento& s : m.studi)
    if (s.ok && s.scelta >= 0 && (!base || s.t_mandata < base->t_mandata)) base = &s;
  // No study with a chosen size: no lines.
  if (!base) return out;
  const TagliaPdc& b = base->taglie[static_cast<std::size_t>(base->scelta)];
  for (const Dimensionamento& s : m.studi) {
    // Studies without a chosen size, and supply temperatures not above the reference, give no
    // line.
    if (&s == base || !s.ok || s.scelta < 0 || s.t_mandata <= base->t_mandata) continue;
    const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
    // With 3000 kWh at 35 °C and 3600 kWh at 45 °C, de = 600 kWh and pct = 20 %, which is 120 € at
    // 0.20 €/kWh.
    const double de = g.stagione.energia_elettrica_kWh - b.stagione.energia_elettrica_kWh;
    // 0 % when the reference used no electricity, rather than dividing by zero.
    const double pct = b.stagione.energia_elettrica_kWh > 0
                           ? de / b.stagione.energia_elettrica_kWh * 100
                           : 0.0;
    out.push_back("mandata a " + fr(s.t_mandata, 0, 0) + " °C invece di " +
                  fr(base->t_mandata, 0, 0) + " °C: " + (de >= 0 ? "+" : "") + fr(de, 0, 0) +
                  " kWh di energia elettrica per stagione (" + (pct >= 0 ? "+" : "") +
                  fr(pct, 0, 0) + " %), " + (de >= 0 ? "+" : "") + fr(de * s.prezzo_kWh, 0, 0) +
                  " € a " + fr(s.prezzo_kWh, 0, 2) + " €/kWh; COP stagionale " +
                  fr(b.stagione.cop_medio, 0, 2) + " -> " + fr(g.stagione.cop_medio, 0, 2));
  }
  return out;
}

void righe_dimensionamento_mandate(Righe& r, const Dati& d, const DimensionamentoMandate& m) {
  for (const Dimensionamento& s : m.studi) righe_dimensionamento(r, d, s);
  // The side-by-side table appears only with at least two studies.
  if (m.studi.size() < 2) return;
  scrivi_riga(r, "@Temperature di mandata a confronto (per ciascuna la sua taglia scelta)");
  scrivi_riga(r, "&");
  scrivi_riga(r, "mandata  t bil.   A7/W35   COP      E elettr.   costo   copert.");
  scrivi_riga(r, "  °C      °C       kW     stag.      kWh        €        %");
  for (const Dimensionamento& s : m.studi) {
    std::string riga = fr(s.t_mandata, 5, 0);
    // A refused study, or one where no size suffices, has its row say so.
    if (!s.ok || s.scelta < 0) {
      riga += "    nessuna taglia basta";
    } else {
      const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
      riga += fr(g.t_bilancio_pdc, 9, 1) + fr(g.potenza_A7W35_kW, 9, 2) +
              fr(g.stagione.cop_medio, 7, 2) + fr(g.stagione.energia_elettrica_kWh, 12, 0) +
              fr(g.costo_euro, 9, 0) + fr(g.copertura_pct, 9, 0);
    }
    scrivi_riga(r, riga);
  }
  scrivi_riga(r, "#");
  for (const std::string& x : costo_mandate(m)) scrivi_riga(r, x);
  linea_trattini(r, 80);
}

namespace {

std::string intestazione_csv_dimensionamento() {
  // Nineteen fields after the sweep's, ended by a newline; righe_csv_dimensionamento writes them
  // in this order.
  return intestazione_csv_serie() +
         ";t_bilancio_pdc_C;potenza_A7W35_kW;potenza_A2W35_kW;potenza_Am7W35_kW;"
         "t_ambiente_minima_C;potenza_massima_W;ore_piena_potenza;"
         "dispersione_progetto_kW;ore_critiche_piena_potenza;ore_critiche_regolazione;"
         "t_mandata_C;potenza_progetto_kW;copertura_progetto_pct;t_bivalenza_C;"
         "prezzo_energia_euro_kWh;costo_euro;modello_catalogo;sovradimensionamento_pct;scelta\n";
}

std::string righe_csv_dimensionamento(const Dati& d, const Dimensionamento& s) {
  std::string csv;
  // Sizes in the study's sorted order, biggest pump first.
  for (const TagliaPdc& g : s.taglie) {
    const EsitoStagione& e = g.stagione;
    // The catalog model goes only on the chosen size's row.
    const bool modello = g.scelta && s.modello >= 0;
    std::string t = testo_t_bilancio(g.t_bilancio_pdc);
    for (char& ch : t)
      if (ch == '.') ch = ',';
    // The sweep's fields come first. The mark is "scelta" when a size is both chosen and current.
    csv += riga_csv_serie(d, e) + ";" + t + ";" +
           fr_virgola(g.potenza_A7W35_kW, 3) + ";" + fr_virgola(g.potenza_A2W35_kW, 3) + ";" +
           fr_virgola(g.potenza_Am7W35_kW, 3) + ";" + fr_virgola(e.t_ambiente_minima, 2) + ";" +
           fr_virgola(e.potenza_massima_W, 0) + ";" + std::to_string(e.ore_piena_potenza) + ";" +
           fr_virgola(s.dispersione_progetto_kW, 3) + ";" +
           std::to_string(e.ore_critiche_piena_potenza) + ";" +
           std::to_string(e.ore_critiche_regolazione) + ";" + fr_virgola(s.t_mandata, 1) + ";" +
           fr_virgola(g.potenza_progetto_kW, 3) + ";" + fr_virgola(g.copertura_pct, 1) + ";" +
           fr_virgola(g.t_bivalenza, 2) + ";" + fr_virgola(s.prezzo_kWh, 3) + ";" +
           fr_virgola(g.costo_euro, 0) + ";" + (modello ? csv_testo(s.modello_scelto.nome) : "") +
           ";" + (modello ? fr_virgola(s.sovradimensionamento_pct, 1) : "") + ";" +
           (g.scelta ? "scelta" : g.attuale ? "attuale" : "") + "\n";
  }
  return csv;
}

}  // namespace

std::string csv_dimensionamento(const Dati& d, const Dimensionamento& s) {
  return intestazione_csv_dimensionamento() + righe_csv_dimensionamento(d, s);
}

std::string csv_dimensionamento_mandate(const Dati& d, const DimensionamentoMandate& m) {
  // One header, then every study's rows in order; t_mandata_C tells them apart.
  std::string csv = intestazione_csv_dimensionamento();
  for (const Dimensionamento& s : m.studi) csv += righe_csv_dimensionamento(d, s);
  return csv;
}

}  // namespace quintaro
