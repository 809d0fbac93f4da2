/*
 * Computes one figure per province for a map. Most quantities take one season per province; the
 * heat-pump size instead takes a per-province search for the highest balance temperature, that is
 * the smallest heat pump, whose season has no hour below the band at full output. calcola_mappa
 * picks the wall or zone and its area from the base, prepares the map and runs the seasons or
 * taglie_province. riempi_valori then turns each season into a value or a reason. cambia_grandezza
 * reuses the stored seasons and sizes for another quantity, and csv_mappa writes one line per
 * province; values pair with stagioni and taglie by index.
 */
#include "studi/calcolo_mappa.h"

#include <algorithm>
#include <cmath>

#include "common/formato.h"
#include "common/limiti.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "studi/dimensionamento.h"
#include "zona/zona.h"

namespace quintaro {

namespace {

// The wall that names the runs: a zone of one wall to outdoor air is that wall.
std::uint16_t parete_di(const Calcolo& base) {
  // A one-wall zone is run and named by its first element's wall number; otherwise the selected
  // wall is used, or 1 when none is selected.
  if (base.zona && zona_una_parete(*base.zona)) return base.zona->elementi[0].numero;
  return base.parete_corr > 0 ? base.parete_corr : 1;
}

bool per_m2(GrandezzaMappa g) {
  return g == GrandezzaMappa::energia_riscaldamento || g == GrandezzaMappa::energia_parete;
}

void riempi_valori(const Dati& d, StudioMappa& s) {
  const DescrizioneGrandezza& g = descrizione(s.mappa.grandezza);
  std::string nome_parete;
  // The study case's copy names the map when it holds the same wall number; otherwise the
  // archive's name is used, when the number is in range, and trailing spaces are cut in both
  // cases.
  if (s.caso.parete.numero == s.parete && s.parete > 0) {
    nome_parete = s.caso.parete.parete.nome;
    while (!nome_parete.empty() && nome_parete.back() == ' ') nome_parete.pop_back();
  } else if (s.parete >= 1 && s.parete <= d.n_pareti) {
    nome_parete = d.pareti[s.parete].nome;
    while (!nome_parete.empty() && nome_parete.back() == ' ') nome_parete.pop_back();
  }
  s.mappa.titolo_grandezza = s.zona ? titolo_grandezza(s.mappa.grandezza, true) : std::string();
  if (s.zona)
    s.mappa.titolo = "Zona" + (s.nome_zona.empty() ? std::string() : " \"" + s.nome_zona + "\"") +
                     " (" + std::to_string(s.elementi_zona) +
                     (s.elementi_zona == 1 ? " elemento" : " elementi") + "): " +
                     titolo_grandezza(s.mappa.grandezza, true) +
                     (g.unita[0] ? std::string(" (") + g.unita + ")" : "");
  else
    s.mappa.titolo = "Parete " + std::to_string(s.parete) +
                     (nome_parete.empty() ? "" : " \"" + nome_parete + "\"") + ": " + g.titolo +
                     (g.unita[0] ? std::string(" (") + g.unita + ")" : "");
  // Quantities that need no season (the degree-days) keep the values prepara_mappa gave them; the
  // map is usable when any province has one.
  if (!g.serve_stagione) {
    s.mappa.titolo = std::string(g.titolo) + " (" + g.unita + ", tabella delle province)";
    s.ok = false;
    for (const ValoreMappa& v : s.mappa.valori) s.ok = s.ok || v.ha_valore;
    s.errore = s.ok ? "" : "nessuna provincia ha i gradi giorno";
    return;
  }
  s.ok = false;
  s.errore.clear();
  for (std::size_t i = 0; i < s.mappa.valori.size(); ++i) {
    ValoreMappa& v = s.mappa.valori[i];
    // Each value is reset first, so a value left by an earlier quantity never survives
    // cambia_grandezza.
    v.ha_valore = false;
    v.valore = 0;
    v.motivo.clear();
    // Values and seasons pair by index; provinces beyond the seasons computed get a reason instead
    // of a value.
    if (i >= s.stagioni.size()) {
      v.motivo = "stagione non calcolata";
      continue;
    }
    // The size map reads only taglie; a refused season's error is reported first, then a search
    // that found no size.
    if (s.mappa.grandezza == GrandezzaMappa::taglia_pdc) {
      // The seasons of another quantity say nothing of the size, and the reverse.
      if (i >= s.taglie.size()) {
        v.motivo = "taglia non calcolata: ricalcolare la mappa";
      } else if (!s.stagioni[i].ok) {
        v.motivo = s.stagioni[i].errore;
      } else if (!s.taglie[i].trovata) {
        v.motivo = "nessuna taglia basta";
      } else {
        v.ha_valore = true;
        v.valore = s.taglie[i].potenza_A7W35_kW;
      }
    } else if (!s.taglie.empty()) {
      v.motivo = "stagioni della taglia scelta: ricalcolare la mappa";
    } else if (s.zona && per_m2(s.mappa.grandezza) && !(s.superficie > 0) && s.stagioni[i].ok) {
      v.motivo = "superficie del pavimento della zona non data: nessun valore per m²";
    } else {
      v.ha_valore = valore_stagione(s.mappa.grandezza, s.stagioni[i], s.superficie, v.valore,
                                    v.motivo);
    }
    // s.ok turns on with the first value, and errore keeps the first reason met; errore is cleared
    // when any value exists, so it is shown only when no province has a value.
    if (v.ha_valore) s.ok = true;
    else if (s.errore.empty()) s.errore = v.motivo;
  }
  if (s.ok) s.errore.clear();
}

}  // namespace

std::vector<Corsa> corse_mappa(const Dati& d, const Calcolo& base) {
  std::vector<Corsa> corse;
  // One run per province, from 1 to n_province, all of the same wall or zone, with dt_auto set.
  for (std::uint16_t p = 1; p <= d.n_province; ++p) {
    Corsa k;
    k.parete = parete_di(base);
    k.zona = base.zona;
    k.provincia = p;
    k.dt_auto = true;
    corse.push_back(std::move(k));
  }
  return corse;
}

bool valore_stagione(GrandezzaMappa g, const EsitoStagione& e, double superficie, double& valore,
                     std::string& motivo) {
  // A refused season passes its own error on as the reason.
  if (!e.ok) {
    motivo = e.errore;
    return false;
  }
  // The two per-area quantities need a positive area; !(superficie > 0) also rejects NaN.
  if (per_m2(g) && !(superficie > 0)) {
    motivo = "superficie non data: nessun valore per m²";
    return false;
  }
  switch (g) {
    case GrandezzaMappa::energia_riscaldamento: valore = e.q_riscaldamento_kWh / superficie; break;
    case GrandezzaMappa::energia_elettrica: valore = e.energia_elettrica_kWh; break;
    case GrandezzaMappa::cop_stagionale:
      // COP is given only with positive electric energy in the season.
      if (!(e.energia_elettrica_kWh > 0)) {
        motivo = "nessuna energia elettrica nella stagione: COP non definito";
        return false;
      }
      valore = e.cop_medio;
      break;
    case GrandezzaMappa::ore_sotto_banda: valore = e.ore_critiche; break;
    case GrandezzaMappa::energia_parete: valore = e.q_uscente_kWh / superficie; break;
    // Size and degree-days never come from a single season, so asking for them here always fails
    // with a reason.
    case GrandezzaMappa::taglia_pdc:
      motivo = "la taglia viene dal dimensionamento, non da una stagione";
      return false;
    case GrandezzaMappa::gradi_giorno:
      motivo = "i gradi giorno vengono dalla tabella delle province";
      return false;
  }
  return true;
}

std::string titolo_grandezza(GrandezzaMappa g, bool zona) {
  // For a zone both per-area quantities are per m² of floor; the other titles are the same for
  // walls and zones.
  if (zona && g == GrandezzaMappa::energia_riscaldamento)
    return "Energia di riscaldamento per m² di pavimento";
  // A zone's q_uscente sums what the room loses through every element (walls, windows,
  // roof, floor, thermal bridges), the ventilation apart.
  if (zona && g == GrandezzaMappa::energia_parete)
    return "Energia dispersa dall'involucro (tutti gli elementi) per m² di pavimento";
  return descrizione(g).titolo;
}

std::vector<StudioMappa::Taglia> taglie_province(const Dati& d, const Calcolo& base,
                                                 std::vector<EsitoStagione>& stagioni,
                                                 const Avanzamento& avanzamento) {
  // Each province's search reuses its run from corse_mappa and changes only t_bilancio_pdc.
  const std::vector<Corsa> prime = corse_mappa(d, base);
  const std::size_t n = prime.size();
  const Limite& lim = *trova_limite("t_bilancio_pdc");
  // The A7/W35 table output, scaled by each chosen season's rapporto_pdc, gives the size in kW at
  // the end.
  const double p_a7 = potenza_tabella(d.pdc, 35, 7);
  // Each province's search, in tenths of a degree: whole degrees from the design
  // temperature - 5 to + 12 (as the study), lo keeps the limit, hi exceeds it.
  struct Ricerca {
    std::vector<long> gradi;
    long lo = 0, hi = 0;  // indices into gradi, then tenths themselves
    bool fini = false;           // halving the tenths
    // The province's search is over, whether a size was found or not.
    bool fatta = false;
    bool trovata = false;
    long scelta = 0;
    EsitoStagione stagione;      // of `scelta`, or of the largest when none is enough
    // Every tenth tried with its season, in the order tried; the last entry is the run of the
    // latest round.
    std::vector<std::pair<long, EsitoStagione>> provate;
  };
  std::vector<Ricerca> r(n);
  std::vector<StudioMappa::Taglia> out(n);
  stagioni.assign(n, EsitoStagione{});
  // Degrees to whole tenths: 2.34 °C gives 23.
  const auto decimi = [](double t) { return std::lround(t * 10.0); };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint16_t p = prime[i].provincia;
    const double tp = d.province[p].temperatura_progetto;
    // The range is clipped to the parameter's limits. Example: −10 to 7 °C within the limits gives
    // the tenths −100, −90, …, 70, 18 entries.
    const long da = std::max(decimi(tp + scarto_minimo_C), decimi(lim.minimo));
    const long a = std::min(decimi(tp + scarto_massimo_C), decimi(lim.massimo));
    for (long t = da; t <= a; t += 10) r[i].gradi.push_back(t);
    // An empty range ends the province at once, with nothing found and a default season that is
    // not ok.
    if (r[i].gradi.empty()) r[i].fatta = true;
  }
  const auto corsa = [&](std::size_t i, long t) {
    Corsa k = prime[i];
    k.parametri = {{"t_bilancio_pdc", static_cast<double>(t) / 10.0}};
    return k;
  };
  // Progress over an estimate of 10 seasons a province, never past the total.
  const std::size_t stima = n * 10;
  std::size_t fatte_prima = 0;
  Avanzamento a = avanzamento;
  // esegui_corse counts runs within one batch; adding the runs of earlier batches makes the count
  // cumulative, and the cap at stima − 1 keeps the bar short of complete, since the number of
  // rounds is not known beforehand.
  a.progresso = [&](std::size_t fatte, std::size_t) {
    if (avanzamento.progresso)
      avanzamento.progresso(std::min(fatte_prima + fatte, stima - 1), stima);
  };
  bool primo_giro = true;
  // Each round puts one run per unfinished province (two in the first round) into a single batch,
  // then updates every search from the results; the loop ends when no province needs a run.
  for (;;) {
    std::vector<Corsa> corse;
    std::vector<std::pair<std::size_t, long>> chi;
    for (std::size_t i = 0; i < n; ++i) {
      Ricerca& x = r[i];
      if (x.fatta) continue;
      if (primo_giro) {
        // The largest and the smallest heat pump of the range.
        chi.push_back({i, x.gradi.front()});
        if (x.gradi.size() > 1) chi.push_back({i, x.gradi.back()});
      } else if (!x.fini) {
        chi.push_back({i, x.gradi[static_cast<std::size_t>(x.lo + (x.hi - x.lo) / 2)]});
      } else {
        chi.push_back({i, x.lo + (x.hi - x.lo) / 2});
      }
    }
    if (chi.empty()) break;
    for (const auto& [i, t] : chi) corse.push_back(corsa(i, t));
    const std::vector<EsitoStagione> esiti = esegui_corse(d, base, corse, a);
    // An empty result means the batch was cancelled, and the empty return tells calcola_mappa so;
    // that check relies on provinces having been checked first.
    if (esiti.empty()) return {};
    fatte_prima += corse.size();
    // Results come back in the order of chi, so result k belongs to the province and tenth in
    // chi[k].
    for (std::size_t k = 0; k < chi.size(); ++k) r[chi[k].first].provate.push_back({chi[k].second, esiti[k]});
    for (std::size_t i = 0; i < n; ++i) {
      Ricerca& x = r[i];
      if (x.fatta) continue;
      // Finds the season run at tenth t, falling back to the last one tried.
      const auto esito = [&](long t) -> const EsitoStagione& {
        for (const auto& [tt, e] : x.provate)
          if (tt == t) return e;
        return x.provate.back().second;
      };
      // A tenth is enough when no hour stayed below the band at full output, the same rule as
      // sottodimensionata.
      const auto rispetta = [&](long t) { return esito(t).ore_critiche_piena_potenza == 0; };
      if (primo_giro) {
        const EsitoStagione& grande = esito(x.gradi.front());
        // The lowest balance temperature is the largest heat pump: when it is refused or still
        // short, the province ends with no size and with that season.
        if (!grande.ok || !rispetta(x.gradi.front())) {
          // Refused, or even the largest is not enough.
          x.fatta = true;
          x.stagione = grande;
          continue;
        }
        // When even the highest temperature (smallest heat pump) is enough, it is the answer; with
        // a one-entry range this is the same run as the largest.
        if (rispetta(x.gradi.back())) {
          x.fatta = x.trovata = true;
          x.scelta = x.gradi.back();
          x.stagione = esito(x.scelta);
          continue;
        }
        // Otherwise index lo is known to pass and hi to fail, and every later step keeps that
        // true.
        x.lo = 0;
        x.hi = static_cast<long>(x.gradi.size()) - 1;
      } else {
        // The tenth run this round is the last one tried: a pass moves lo up to it, a failure
        // moves hi down to it.
        const long t = x.provate.back().first;
        if (!x.fini)
          (rispetta(t) ? x.lo : x.hi) = x.lo + (x.hi - x.lo) / 2;
        else
          (rispetta(t) ? x.lo : x.hi) = t;
      }
      // Trace: tenths −50 to 70 (lo 0, hi 12), with every tenth up to 26 passing. 10 passes, 40
      // fails, 20 passes and 30 fails, so the whole degrees 20 and 30 bound it. Then 25 passes, 27
      // fails and 26 passes, and 26 is chosen, which is 2.6 °C.
      if (!x.fini && x.hi - x.lo <= 1) {
        x.fini = true;
        x.lo = x.gradi[static_cast<std::size_t>(x.lo)];
        x.hi = x.gradi[static_cast<std::size_t>(x.hi)];
      }
      if (x.fini && x.hi - x.lo <= 1) {
        x.fatta = x.trovata = true;
        x.scelta = x.lo;
        x.stagione = esito(x.scelta);
      }
    }
    primo_giro = false;
  }
  // A province without a result keeps its default season, which is not ok, so trovata is false;
  // wall and province are written onto every season so that the CSV and the map can name it.
  for (std::size_t i = 0; i < n; ++i) {
    stagioni[i] = r[i].stagione;
    stagioni[i].provincia = prime[i].provincia;
    stagioni[i].parete = prime[i].parete;
    out[i].trovata = r[i].trovata && r[i].stagione.ok;
    out[i].t_bilancio = static_cast<double>(r[i].scelta) / 10.0;
    // The size uses the chosen season's ratio, or that of the largest heat pump when none was
    // enough.
    out[i].potenza_A7W35_kW = p_a7 * r[i].stagione.rapporto_pdc;
  }
  return out;
}

StudioMappa calcola_mappa(const Dati& d, const DatiMappa& dm, const Calcolo& base,
                          GrandezzaMappa g, const Avanzamento& avanzamento) {
  StudioMappa s;
  s.parete = parete_di(base);
  s.caso = caso_studio(base, s.parete, 0);
  s.superficie = base.superficie;
  // A one-wall zone is studied as a wall over the element's area; a zone of several elements is
  // studied per m² of floor.
  if (base.zona && zona_una_parete(*base.zona)) {
    // The single wall, of the element's area.
    s.superficie = base.zona->elementi[0].quantita;
  } else if (base.zona) {
    s.zona = true;
    s.nome_zona = base.zona->nome;
    s.elementi_zona = base.zona->elementi.size();
    s.superficie = base.zona->superficie_pavimento;
  }
  s.mappa = prepara_mappa(d, dm, g);
  // This is checked before any run, so an empty result later can only mean the run was cancelled.
  if (d.n_province == 0) {
    s.errore = "tabella delle province non caricata";
    return s;
  }
  // Only the size search fills taglie; other quantities leave it empty, and riempi_valori reads
  // that as seasons of a plain run.
  if (g == GrandezzaMappa::taglia_pdc) {
    s.taglie = taglie_province(d, base, s.stagioni, avanzamento);
    if (s.taglie.empty()) {
      s.annullato = true;
      s.errore = "calcolo annullato";
      s.stagioni.clear();
      for (ValoreMappa& v : s.mappa.valori) v.ha_valore = false;
      return s;
    }
  } else if (descrizione(g).serve_stagione) {
    s.stagioni = esegui_corse(d, base, corse_mappa(d, base), avanzamento);
    if (s.stagioni.empty()) {
      s.annullato = true;
      s.errore = "calcolo annullato";
      for (ValoreMappa& v : s.mappa.valori) v.ha_valore = false;
      return s;
    }
  }
  riempi_valori(d, s);
  return s;
}

void cambia_grandezza(const Dati& d, const DatiMappa& dm, StudioMappa& s, GrandezzaMappa g) {
  // Only the map is rebuilt while seasons and sizes stay, so switching between the size and
  // another quantity shows the reasons to recompute instead of values.
  Mappa nuova = prepara_mappa(d, dm, g);
  s.mappa = std::move(nuova);
  riempi_valori(d, s);
}

std::string csv_mappa(const Dati& d, const StudioMappa& s) {
  std::string out = intestazione_csv_serie() + ";lat;lon;valore\n";
  // Three more decimals than the map shows.
  const int decimali = descrizione(s.mappa.grandezza).decimali + 3;
  for (std::size_t i = 0; i < s.mappa.valori.size(); ++i) {
    const ValoreMappa& v = s.mappa.valori[i];
    std::string riga;
    // Rows pair with seasons by index, as in riempi_valori.
    if (i < s.stagioni.size()) {
      riga = riga_csv_serie(d, s.stagioni[i]);
    } else {
      // No season (degree-days): the province's columns, the rest empty.
      EsitoStagione e;
      e.provincia = v.provincia;
      e.parete = s.parete;
      if (s.zona) {
        e.nome_zona = s.nome_zona;
        e.elementi_zona = s.elementi_zona;
      }
      riga = riga_csv_serie(d, e);
      // The line is built from a blank season holding only province, wall and zone, and its last
      // field is then replaced by "senza stagione".
      riga = riga.substr(0, riga.rfind(';') + 1) + "senza stagione";
    }
    // Position and value columns are left empty when missing, so every line keeps the same number
    // of fields.
    riga += ";" + (v.ha_posizione ? fr_virgola(v.punto.lat, 5) : "") + ";" +
            (v.ha_posizione ? fr_virgola(v.punto.lon, 5) : "") + ";" +
            (v.ha_valore ? fr_virgola(v.valore, decimali) : "");
    out += riga + "\n";
  }
  return out;
}

}  // namespace quintaro
