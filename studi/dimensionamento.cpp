#include "studi/dimensionamento.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/esecuzione.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "report/righe.h"

namespace quintaro {

namespace {

// Balance temperatures are handled in tenths of a degree, so that a size is the very
// number "--param t_bilancio_pdc=-3.7" gives.
double da_decimi(long decimi) { return static_cast<double>(decimi) / 10.0; }
long in_decimi(double t) { return std::lround(t * 10.0); }

bool rispetta(const EsitoStagione& e, std::uint32_t limite) { return e.ore_critiche <= limite; }

}  // namespace

Dimensionamento dimensiona(const Dati& d, const Calcolo& base, std::uint32_t ore_limite,
                           const Avanzamento& avanzamento) {
  Dimensionamento s;
  s.parete = base.parete_corr == 0 ? 1 : base.parete_corr;
  s.provincia = base.provincia_corr;
  s.dt = base.dt;
  s.ore_limite = ore_limite;
  s.t_bilancio_attuale = base.t_bilancio_pdc;

  // Refused before any season, with the words of a run with the same data.
  {
    MessaggiRaccolti msg;
    auto c = std::make_unique<Calcolo>(d, msg);
    copia_parametri(*c, base);
    c->provincia_corr = s.provincia;
    c->parete_corr = s.parete;
    if (!verifica_esecuzione(*c, {s.parete, 0, 0, 0, 0, 0}, s.errore)) {
      s.dt_proposto = c->dt_proposto;
      return s;
    }
  }
  s.t_progetto = d.province[s.provincia].temperatura_progetto;

  // The scan: whole degrees from the design temperature - 5 to + 12, within the range the
  // parameter accepts; today's size is run with them.
  const Limite& lim = *trova_limite("t_bilancio_pdc");
  const long da = std::max(in_decimi(s.t_progetto + scarto_minimo_C), in_decimi(lim.minimo));
  const long a = std::min(in_decimi(s.t_progetto + scarto_massimo_C), in_decimi(lim.massimo));
  std::vector<long> decimi;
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
    if (!verifica_esecuzione(*c, {s.parete, 0, 0, 0, 0, 0}, errore)) {
      s.errore = "La pompa di calore più grande dello studio (temperatura di bilancio " +
                 fr(da_decimi(da), 0, 1) + " °C) non si può calcolare: " + errore;
      s.dt_proposto = c->dt_proposto;
      return s;
    }
  }
  const long attuale = in_decimi(s.t_bilancio_attuale);
  const bool attuale_in_griglia = da_decimi(attuale) == s.t_bilancio_attuale;

  std::vector<Corsa> corse;
  auto corsa = [&](double t) {
    Corsa k;
    k.parete = s.parete;
    k.provincia = s.provincia;
    k.parametri = {{"t_bilancio_pdc", t}};
    return k;
  };
  for (long t : decimi) corse.push_back(corsa(da_decimi(t)));
  const bool attuale_a_parte =
      !attuale_in_griglia || std::find(decimi.begin(), decimi.end(), attuale) == decimi.end();
  if (attuale_a_parte) corse.push_back(corsa(s.t_bilancio_attuale));

  // Progress over the whole study: the scan, then at most four halvings of a degree.
  const std::size_t passi_fini = 4;
  const std::size_t totale = corse.size() + passi_fini;
  std::size_t fatte_prima = 0;
  Avanzamento a_corse = avanzamento;
  a_corse.progresso = [&](std::size_t fatte, std::size_t) {
    if (avanzamento.progresso) avanzamento.progresso(fatte_prima + fatte, totale);
  };
  std::vector<EsitoStagione> esiti = esegui_corse(d, base, corse, a_corse);
  if (esiti.empty()) {
    s.annullato = true;
    s.errore = "Studio annullato.";
    return s;
  }
  fatte_prima = corse.size();
  for (std::size_t k = 0; k < esiti.size(); ++k)
    if (!esiti[k].ok) {
      s.errore = esiti[k].errore;
      return s;
    }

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
  for (std::size_t k = 0; k < decimi.size(); ++k) aggiungi(da_decimi(decimi[k]), esiti[k]);
  if (attuale_a_parte) aggiungi(s.t_bilancio_attuale, esiti.back());

  // Where the scan first fails (smaller heat pumps have higher balance temperatures), the
  // last degree is halved down to a tenth: lo keeps the limit, hi exceeds it.
  std::size_t primo_ko = decimi.size();
  for (std::size_t k = 0; k < decimi.size(); ++k)
    if (!rispetta(esiti[k], ore_limite)) {
      primo_ko = k;
      break;
    }
  long scelto = -1000000;
  if (primo_ko == decimi.size()) {
    scelto = decimi.back();
    s.scelta_al_limite = true;
  } else if (primo_ko > 0) {
    long lo = decimi[primo_ko - 1], hi = decimi[primo_ko];
    std::size_t fatti_fini = 0;
    while (hi - lo > 1) {
      const long mezzo = lo + (hi - lo) / 2;
      // Today's size may already be this one.
      const auto gia = std::find_if(s.taglie.begin(), s.taglie.end(), [&](const TagliaPdc& g) {
        return g.t_bilancio_pdc == da_decimi(mezzo);
      });
      if (gia != s.taglie.end()) {
        (rispetta(gia->stagione, ore_limite) ? lo : hi) = mezzo;
        continue;
      }
      Avanzamento a_fine = avanzamento;
      a_fine.thread = 1;
      a_fine.progresso = [&](std::size_t, std::size_t) {
        if (avanzamento.progresso) avanzamento.progresso(fatte_prima + fatti_fini + 1, totale);
      };
      const auto e = esegui_corse(d, base, {corsa(da_decimi(mezzo))}, a_fine);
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
    scelto = lo;
  }
  std::stable_sort(s.taglie.begin(), s.taglie.end(), [](const TagliaPdc& x, const TagliaPdc& y) {
    return x.t_bilancio_pdc < y.t_bilancio_pdc;
  });
  for (std::size_t k = 0; k < s.taglie.size(); ++k) {
    TagliaPdc& g = s.taglie[k];
    g.attuale = g.t_bilancio_pdc == s.t_bilancio_attuale;
    if (scelto > -1000000 && g.t_bilancio_pdc == da_decimi(scelto)) {
      g.scelta = true;
      s.scelta = static_cast<int>(k);
    }
  }
  const EsitoStagione& e0 = s.taglie.front().stagione;
  const double h_ven = base.ricambi_orari * base.volume * 1.22 * 1004 / 3600;
  s.dispersione_progetto_kW = (h_ven + e0.kappa * base.superficie) * (20 - s.t_progetto) / 1000;
  s.dt = e0.dt;
  s.ok = true;
  return s;
}

void righe_dimensionamento(Righe& r, const Dati& d, const Dimensionamento& s) {
  linea_trattini(r, 80);
  scrivi_riga(r, "@Dimensionamento della pompa di calore sulla stagione");
  if (s.parete >= 1 && s.parete <= d.n_pareti)
    scrivi_riga(r, "parete:" + fi(s.parete, 3) + " " + d.pareti[s.parete].nome);
  if (s.provincia >= 1 && s.provincia <= d.n_province) {
    const Tprovincia& p = d.province[s.provincia];
    scrivi_riga(r, "Località di riferimento:" + p.nome + "  zona climatica:" +
                       zona_climatica(p.gradi_giorno) + "  gradi giorno:" + fi(p.gradi_giorno, 5));
  }
  if (!s.ok) {
    scrivi_riga(r, "Studio non eseguito: " + s.errore);
    linea_trattini(r, 80);
    return;
  }
  {
    std::vector<EsitoStagione> stagioni;
    for (const TagliaPdc& g : s.taglie) stagioni.push_back(g.stagione);
    scrivi_avvisi_modello(r, avvisi_modello(stagioni));
  }
  scrivi_riga(r, "temperatura esterna di progetto [°C]          :" + fr(s.t_progetto, 6, 1));
  scrivi_riga(r, "potenza dispersa alla temperatura di progetto [kW]:" +
                     fr(s.dispersione_progetto_kW, 7, 2));
  scrivi_riga(r, "intervallo di tempo di calcolo [sec]          :" + fr(s.dt, 6, 0));
  scrivi_riga(r, "ore ammesse con temperatura ambiente sotto la banda:" + fi(s.ore_limite, 5));
  scrivi_riga(r, "taglie provate: temperatura di bilancio da" + fr(s.t_progetto + scarto_minimo_C, 6, 1) +
                     " a" + fr(s.t_progetto + scarto_massimo_C, 6, 1) +
                     " °C a passi di 1 °C, poi per bisezione fino a 0,1 °C");
  scrivi_riga(r, "&");
  scrivi_riga(r, "t bil.  rapporto  A7/W35  A2/W35 A-7/W35  ore sotto  ta min   Q risc.  E elettr.  COP   ore piena");
  scrivi_riga(r, "  °C                kW      kW      kW      banda     °C      kWh      kWh    medio  potenza");
  for (const TagliaPdc& g : s.taglie) {
    const EsitoStagione& e = g.stagione;
    std::string riga = fr(g.t_bilancio_pdc, 6, 1) + fr(e.rapporto_pdc, 9, 4) +
                       fr(g.potenza_A7W35_kW, 8, 2) + fr(g.potenza_A2W35_kW, 8, 2) +
                       fr(g.potenza_Am7W35_kW, 8, 2) + fi(e.ore_critiche, 11) +
                       fr(e.t_ambiente_minima, 8, 2) + fr(e.q_riscaldamento_kWh, 10, 0) +
                       fr(e.energia_elettrica_kWh, 10, 0) + fr(e.cop_medio, 7, 3) +
                       fi(e.ore_piena_potenza, 9);
    if (g.scelta) riga += "  <- scelta";
    if (g.attuale) riga += "  <- attuale";
    scrivi_riga(r, riga);
  }
  scrivi_riga(r, "#");
  if (s.scelta < 0) {
    scrivi_riga(r, "Nessuna taglia provata basta: anche la pompa di calore più grande (temperatura "
                   "di bilancio" + fr(s.taglie.front().t_bilancio_pdc, 6, 1) + " °C) lascia " +
                       std::to_string(s.taglie.front().stagione.ore_critiche) +
                       " ore sotto la banda.");
  } else {
    const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
    scrivi_riga(r, "@Taglia scelta: temperatura di bilancio" + fr(g.t_bilancio_pdc, 6, 1) +
                       " °C, potenza A7/W35" + fr(g.potenza_A7W35_kW, 7, 2) + " kW, A2/W35" +
                       fr(g.potenza_A2W35_kW, 7, 2) + " kW, A-7/W35" +
                       fr(g.potenza_Am7W35_kW, 7, 2) + " kW");
    if (s.scelta_al_limite)
      scrivi_riga(r, "anche la pompa di calore più piccola provata rispetta il limite di ore: "
                     "la scelta è l'estremo dell'intervallo");
  }
  linea_trattini(r, 80);
}

std::string csv_dimensionamento(const Dati& d, const Dimensionamento& s) {
  std::string csv = intestazione_csv_serie() +
                    ";t_bilancio_pdc_C;potenza_A7W35_kW;potenza_A2W35_kW;potenza_Am7W35_kW;"
                    "t_ambiente_minima_C;potenza_massima_W;ore_piena_potenza;"
                    "dispersione_progetto_kW;scelta\n";
  for (const TagliaPdc& g : s.taglie) {
    const EsitoStagione& e = g.stagione;
    csv += riga_csv_serie(d, e) + ";" + fr_virgola(g.t_bilancio_pdc, 1) + ";" +
           fr_virgola(g.potenza_A7W35_kW, 3) + ";" + fr_virgola(g.potenza_A2W35_kW, 3) + ";" +
           fr_virgola(g.potenza_Am7W35_kW, 3) + ";" + fr_virgola(e.t_ambiente_minima, 2) + ";" +
           fr_virgola(e.potenza_massima_W, 0) + ";" + std::to_string(e.ore_piena_potenza) + ";" +
           fr_virgola(s.dispersione_progetto_kW, 3) + ";" +
           (g.scelta ? "scelta" : g.attuale ? "attuale" : "") + "\n";
  }
  return csv;
}

}  // namespace quintaro
