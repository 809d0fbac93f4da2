/*
 * Runs batches of seasons for every study. esegui_corse gives each worker thread its own
 * calculation state and hands out runs, longest first as ordine_corse estimates, from an atomic
 * counter, so each record lands in its own slot. prepara turns a worker's state into one run's
 * case in a fixed order: it resets the state, copies the base's parameters through
 * copia_parametri, then applies the run's own. caso_studio records what a study computed.
 * avvisi_modello and scrivi_avvisi_modello gather the node-model warnings. csv_testo,
 * intestazione_csv_serie and riga_csv_serie write the sweep's CSV, which other studies extend.
 */
#include "studi/corse.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "report/esecuzione.h"
#include "engine/caratteristiche.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/pompa_calore.h"
#include "engine/stagione.h"
#include "engine/stato.h"
#include "engine/righe.h"
#include "sintesi/sintesi.h"
#include "zona/zona.h"

namespace quintaro {

// Only calculation data moves: base's wall number, province and results do not reach c. The room
// temperature is set from t_riposo after t_riposo has been copied, so a run starts at the base's
// rest temperature.
void copia_parametri(Calcolo& c, const Calcolo& base) {
  c.numero_iterazioni = base.numero_iterazioni;
  c.t_riposo = base.t_riposo;
  c.dt = base.dt;
  c.alfa_interno = base.alfa_interno;
  c.alfa_esterno = base.alfa_esterno;
  c.capacita_ambiente = base.capacita_ambiente;
  c.t_min_reg = base.t_min_reg;
  c.t_max_reg = base.t_max_reg;
  c.superficie = base.superficie;
  c.volume = base.volume;
  c.ricambi_orari = base.ricambi_orari;
  c.t_bilancio_pdc = base.t_bilancio_pdc;
  c.t_mandata_pdc = base.t_mandata_pdc;
  c.modello_nodi = base.modello_nodi;
  c.reg_ambiente.tempo_integrale = base.reg_ambiente.tempo_integrale;
  // An open project's wall is computed from its copy in every study, as in its run.
  c.parete_fissata = base.parete_fissata;
  c.ta = c.t_riposo;
}

// k.parete is filled only for a non-zero wall that parete_calcolata accepts. copia_progetto is
// then true only when base's fixed wall carries the same number. The parameters follow
// limiti_parametri's order with base's values. A zone is kept only when zona_una_parete says it is
// not a one-wall zone.
CasoStudio caso_studio(const Calcolo& base, std::uint16_t parete, std::uint16_t provincia) {
  CasoStudio k;
  if (parete && parete_calcolata(base, parete, k.parete))
    k.copia_progetto = base.parete_fissata && base.parete_fissata->numero == parete;
  k.provincia = provincia;
  for (const Limite& l : limiti_parametri())
    k.parametri.emplace_back(std::string(l.nome), valore_parametro(base, l.nome));
  if (base.zona && !zona_una_parete(*base.zona)) k.zona = base.zona;
  return k;
}

// The stable dt comes from prova_parete on c as it stands, so c must already hold the run's
// parameters. It is capped at 240 s: a wall stable up to 600 s runs at 240, and one stable up to
// 180 s runs at 180. Zero or less refuses the run.
bool imposta_dt_automatico(Calcolo& c, std::uint16_t parete, std::string& errore) {
  const Calcolo* prova = prova_parete(c, parete, errore);
  if (!prova) return false;
  if (prova->dt_massimo_stabile <= 0) {
    errore = "nessun dt stabile per la parete " + std::to_string(parete);
    return false;
  }
  c.dt = std::min(240.0, prova->dt_massimo_stabile);
  return true;
}

namespace {

// A worker's state made ready for run k: start-up values, the base's parameters, the run's
// own, its wall, province and time step.
bool prepara(Calcolo& c, const Calcolo& base, const Corsa& k, std::string& errore) {
  // Order matters. imposta_avvio clears what the previous run left in a reused worker state, the
  // base's parameters come next, and the run's own override them. A parameter that
  // imposta_parametro rejects stops the run here with its reason.
  imposta_avvio(c);
  copia_parametri(c, base);
  for (const auto& [nome, v] : k.parametri)
    if (!imposta_parametro(c, nome, v, errore)) return false;
  // Set again because a run's own parameters may change t_riposo after copia_parametri set the
  // room to the base's.
  c.ta = c.t_riposo;
  c.provincia_corr = k.provincia;
  c.parete_corr = k.parete;
  c.zona = k.zona;
  // A zone's step is the one dt_ammissibile_zona returns, capped at 240 s like a wall's. Zero or
  // less refuses the run with the reason it left in errore.
  if (k.zona && k.dt_auto) {
    const double dt = dt_ammissibile_zona(c, *k.zona, errore);
    if (dt <= 0) return false;
    c.dt = std::min(240.0, dt);
    return true;
  }
  // Without dt_auto the step stays as the base or the run's parameters set it.
  return !k.dt_auto || imposta_dt_automatico(c, k.parete, errore);
}

// The runs longest first, so that no worker is left with a long run at the end while the
// others wait: a run costs about its steps times its nodes, the steps being the season
// hours of the province's zone times 3600 / dt of the wall.
std::vector<std::size_t> ordine_corse(const Dati& d, const Calcolo& base,
                                      const std::vector<Corsa>& corse) {
  MessaggiRaccolti msg;
  // One scratch state serves every estimate; prepara resets it before each one.
  auto c = std::make_unique<Calcolo>(d, msg);
  // Per-wall cost cache indexed by wall number, with -1 meaning not yet computed.
  std::vector<double> costo_parete(static_cast<std::size_t>(d.n_pareti) + 2, -1);
  std::vector<double> costo(corse.size(), 0);
  for (std::size_t k = 0; k < corse.size(); ++k) {
    const Corsa& r = corse[k];
    // Runs of a wall with no parameters of their own cost the same: the wall is tried once.
    const bool in_tabella = r.parametri.empty() && r.parete < costo_parete.size();
    // Runs with parameters of their own may change dt or nodes, so they bypass the cache and are
    // tried each time.
    double cp = in_tabella ? costo_parete[r.parete] : -1;
    if (cp < 0) {
      std::string errore;
      const Calcolo* prova = prepara(*c, base, r, errore) ? prova_parete(*c, r.parete, errore)
                                                          : nullptr;
      // Cost per simulated hour is steps per hour times nodes plus 4: at dt 240 with 20 nodes it
      // is 15 × 24 = 360. A run that prepara or prova_parete refuses costs 0 and sorts last.
      cp = prova && c->dt > 0 ? 3600 / c->dt * (prova->n_nodi + 4) : 0;
      if (in_tabella) costo_parete[r.parete] = cp;
    }
    // An unknown province, or a zone ore_stagione gives no season for, counts the whole year.
    double ore = 8760.0;
    if (r.provincia >= 1 && r.provincia <= d.n_province) {
      std::uint16_t inizio = 0, fine = 0;
      const auto zona = zona_climatica(d.province[r.provincia].gradi_giorno);
      // With inizio 7000 and fine 2500 this counts 8761 − 7000 + 2500 = 4261 hours.
      if (ore_stagione(zona, inizio, fine)) ore = 8761.0 - inizio + fine;
    }
    costo[k] = cp * ore;
  }
  std::vector<std::size_t> ordine(corse.size());
  for (std::size_t k = 0; k < ordine.size(); ++k) ordine[k] = k;
  // Descending cost; stable_sort keeps equal-cost runs in their given order.
  std::stable_sort(ordine.begin(), ordine.end(),
                   [&](std::size_t a, std::size_t b) { return costo[a] > costo[b]; });
  return ordine;
}

}  // namespace

std::vector<EsitoStagione> esegui_corse(const Dati& d, const Calcolo& base,
                                        const std::vector<Corsa>& corse,
                                        const Avanzamento& avanzamento) {
  // Sized before any worker starts: each run writes only the record at its own index, so the
  // workers need no lock.
  std::vector<EsitoStagione> esiti(corse.size());
  if (corse.empty()) return esiti;
  // hardware_concurrency may report 0, hence the floor of 1; the next line allows no more threads
  // than runs.
  unsigned n_thread =
      avanzamento.thread ? avanzamento.thread : std::max(1u, std::thread::hardware_concurrency());
  n_thread = std::min<unsigned>(n_thread, static_cast<unsigned>(corse.size()));
  const std::vector<std::size_t> ordine = ordine_corse(d, base, corse);
  // prossimo hands each position of ordine to exactly one worker; fatte counts finished runs for
  // the progress callback.
  std::atomic<std::size_t> prossimo{0}, fatte{0};
  auto annullato = [&] { return avanzamento.annulla && avanzamento.annulla->load(); };

  auto lavora = [&] {
    // One state per worker, set back to the start-up values before every run; its report
    // stays empty.
    MessaggiRaccolti msg;
    auto c = std::make_unique<Calcolo>(d, msg);
    c->righe.muto = true;
    // Cancellation is checked before an index is taken, so a cancelled worker only finishes the
    // run it is on. k is assigned in the condition before it is read.
    for (std::size_t k; !annullato() && (k = prossimo.fetch_add(1)) < corse.size();) {
      const Corsa& r = corse[ordine[k]];
      EsitoStagione& e = esiti[ordine[k]];
      e.parete = r.parete;
      e.provincia = r.provincia;
      SceltaCalcolo s;
      s.uscita = Uscita::bilanci_globali;
      s.giorno = r.giorno;
      s.mese = r.mese;
      // Whichever of prepara or calcola fails leaves its reason in e.errore and ok false.
      e.ok = prepara(*c, base, r, e.errore) && calcola(*c, s, e.errore);
      // The project's copy is recorded even for a refused run, so the CSV names the wall as it was
      // computed.
      if (c->parete_fissata && c->parete_fissata->numero == r.parete) e.copia = c->parete_fissata;
      // A zone records its design load and each element's season energy in the order of
      // c->sintesi.elementi. The node-network fidelity is computed only for a single wall.
      if (e.ok && r.zona && !zona_una_parete(*r.zona)) {
        leggi_esito(*c, e);
        e.carico_progetto_W = c->sintesi.dispersione_progetto_W;
        e.nome_zona = r.zona->nome;
        e.elementi_zona = r.zona->elementi.size();
        for (const EnergiaElemento& x : c->sintesi.elementi) e.energie_elementi_kWh.push_back(x.energia_kWh);
      } else if (e.ok) {
        leggi_esito(*c, e);
        FedeltaModello f;
        std::string errore;
        PareteFissata p;
        // A fidelity check that fails leaves fedelta_ok false without refusing the season.
        if (parete_calcolata(*c, r.parete, p) && fedelta_rete(*c, p, f, errore)) {
          e.fedelta_ok = true;
          e.scarto_yie_rete = f.scarto_yie;
          e.scarto_sfasamento_rete = f.scarto_sfasamento;
          e.scarto_rete_pct_U = f.scarto_periodico;
          e.modello_inadatto = f.inadatta;
          if (f.inadatta) e.avviso_modello = avviso_modello(f);
        }
      }
      // Progress is reported from the worker threads, possibly at the same time, with the count of
      // runs done so far.
      const std::size_t n = ++fatte;
      if (avanzamento.progresso) avanzamento.progresso(n, corse.size());
    }
  };
  // With one thread the work runs on the caller's thread and no thread is created.
  if (n_thread == 1) {
    lavora();
  } else {
    std::vector<std::thread> gruppo;
    for (unsigned t = 0; t < n_thread; ++t) gruppo.emplace_back(lavora);
    for (auto& t : gruppo) t.join();
  }
  // Checked after every worker has joined: a cancelled batch drops the records already filled.
  if (annullato()) return {};
  return esiti;
}

// Deduplicated by wall number with a linear search; the first record of a wall gives its text.
std::vector<std::string> avvisi_modello(const std::vector<EsitoStagione>& esiti) {
  std::vector<std::string> out;
  std::vector<std::uint16_t> visti;
  for (const EsitoStagione& e : esiti) {
    if (!e.modello_inadatto || std::find(visti.begin(), visti.end(), e.parete) != visti.end())
      continue;
    visti.push_back(e.parete);
    out.push_back("parete " + std::to_string(e.parete) + ": " + e.avviso_modello);
  }
  return out;
}

// Words are joined greedily up to 100 characters as n_caratteri counts them. Continuation lines
// start with eleven blanks, the width of "ATTENZIONE:", so the text lines up. A word longer than a
// line still goes whole onto its own line.
void scrivi_avvisi_modello(Righe& r, const std::vector<std::string>& avvisi) {
  for (const std::string& a : avvisi) {
    std::string riga = "ATTENZIONE:";
    std::size_t i = 0;
    while (i < a.size()) {
      std::size_t j = a.find(' ', i);
      if (j == std::string::npos) j = a.size();
      const std::string parola = a.substr(i, j - i);
      if (n_caratteri(riga) + 1 + n_caratteri(parola) > 100) {
        scrivi_riga(r, riga);
        riga = "           ";
      }
      riga += " " + parola;
      i = j + 1;
    }
    scrivi_riga(r, riga);
  }
}

// Trailing blanks go first, so a field of blanks alone becomes empty. Quoting doubles each quote:
// ab"c becomes "ab""c".
std::string csv_testo(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.find_first_of(";\"") != std::string::npos) {
    std::string q = "\"";
    for (char ch : s) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
  }
  return s;
}

// Thirty-six fields. riga_csv_serie must emit the same count in the same order, refused rows
// included.
std::string intestazione_csv_serie() {
  return "provincia;nome_provincia;zona;gradi_giorno;parete;nome_parete;dt_s;nodi;K_W_m2K;"
         "potenza_bilancio_W;rapporto_pdc;Q_entrante_kWh;Q_accumulato_kWh;Q_uscente_kWh;"
         "Q_ventilazione_kWh;Q_riscaldamento_kWh;energia_elettrica_pdc_kWh;"
         "energia_termica_pdc_kWh;cop_medio;ore;ore_critiche;t_esterna_media_C;"
         "U_13786_W_m2K;Yie_W_m2K;sfasamento_Yie_h;fattore_attenuazione;k1_kJ_m2K;k2_kJ_m2K;"
         "massa_superficiale_kg_m2;Yii_W_m2K;sfasamento_Yii_h;scarto_yie_rete_pct;"
         "scarto_sfasamento_rete_h;scarto_rete_pct_U;modello_inadatto;esito";
}

std::string riga_csv_serie(const Dati& d, const EsitoStagione& e) {
  std::string r = std::to_string(e.provincia) + ";";
  // A province outside 1..n_province leaves its name, zone and degree days empty.
  if (e.provincia >= 1 && e.provincia <= d.n_province) {
    const Tprovincia& pr = d.province[e.provincia];
    r += csv_testo(pr.nome) + ";" + zona_climatica(pr.gradi_giorno) + ";" +
         std::to_string(pr.gradi_giorno) + ";";
  } else {
    r += ";;;";
  }
  // The wall as the season computed it: the project's copy, or the archive's. A zone's
  // season has no one wall: no number, the zone in the name, no wall characteristics.
  PareteFissata p;
  const bool zona = e.elementi_zona > 0;
  // False for a zone. Otherwise it takes the project's copy when the record holds one, else the
  // archive's wall, and is false when parete_archivio fails.
  const bool parete_ok =
      !zona && (e.copia ? (p = *e.copia, true) : parete_archivio(d, e.parete, p));
  if (zona)
    r += ";" + csv_testo("zona " + e.nome_zona + " (" + std::to_string(e.elementi_zona) +
                         " elementi)") + ";";
  else
    r += std::to_string(e.parete) + ";" + (parete_ok ? csv_testo(p.parete.nome) : "") + ";";
  // The wall's periodic characteristics, nine fields each followed by ';' (empty when the
  // wall cannot be computed).
  std::string car(9, ';');
  CaratteristichePeriodiche k;
  std::string errore;
  if (parete_ok && caratteristiche_periodiche(p, k, errore)) {
    car.clear();
    for (double v : {k.trasmittanza, k.yie, k.sfasamento_yie, k.attenuazione, k.kappa_interna,
                     k.kappa_esterna, k.massa_superficiale, k.yii, k.sfasamento_yii})
      car += fr_virgola(v, 3) + ";";
  }
  // How far the run's node network is from the matrix (empty when not computed).
  const std::string rete = e.ok && e.fedelta_ok ? fr_virgola(e.scarto_yie_rete, 1) + ";" +
                                                      fr_virgola(e.scarto_sfasamento_rete, 2) + ";" +
                                                      fr_virgola(e.scarto_rete_pct_U, 1) + ";" +
                                                      (e.modello_inadatto ? "1;" : "0;")
                                                : std::string(";;;;");
  // Sixteen empty fields stand for dt_s through t_esterna_media_C, keeping car, rete and the
  // reason under their headers.
  if (!e.ok) return r + std::string(16, ';') + car + rete + csv_testo("RIFIUTATO: " + e.errore);
  // A zone's nodes and K are no wall's: left empty (its elements are in --elementi).
  return r + fr_virgola(e.dt, 0) + ";" + (zona ? "" : std::to_string(e.nodi)) + ";" +
         (zona ? "" : fr_virgola(e.kappa, 3)) + ";" + fr_virgola(e.potenza_bilancio, 1) + ";" + fr_virgola(e.rapporto_pdc, 4) + ";" +
         fr_virgola(e.q_entrante_kWh, 1) + ";" + fr_virgola(e.q_accumulato_kWh, 1) + ";" +
         fr_virgola(e.q_uscente_kWh, 1) + ";" + fr_virgola(e.q_ventilazione_kWh, 1) + ";" +
         fr_virgola(e.q_riscaldamento_kWh, 1) + ";" + fr_virgola(e.energia_elettrica_kWh, 1) +
         ";" + fr_virgola(e.energia_termica_kWh, 1) + ";" + fr_virgola(e.cop_medio, 3) + ";" +
         std::to_string(e.ore) + ";" + std::to_string(e.ore_critiche) + ";" +
         fr_virgola(e.t_esterna_media, 2) + ";" + car + rete + "OK";
}

}  // namespace quintaro
