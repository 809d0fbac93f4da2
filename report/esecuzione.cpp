/*
 * Checks and runs the season calculation on a Calcolo and writes its text report into c.righe.
 * calcola and esegui_esempi are the entry points: they set dates, output and example settings,
 * then call esegui_pareti, which first refuses the run through verifica_esecuzione (parameters,
 * province, climate data, and the stability of each wall and of the regulated room, tried on a
 * separate Calcolo kept in c.prova), then resets the totals, echoes the data, loads the climate
 * year and runs each wall in turn. After a command, concludi_sintesi keeps the new summary and
 * moves the previous valid one to the comparison, or restores the old one on failure. The
 * remaining functions build texts for the status line, the output choice and warnings.
 */
#include "report/esecuzione.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/caratteristiche.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "common/versione.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/stagione.h"
#include "engine/stato.h"
#include "sintesi/sintesi.h"

namespace quintaro {

// Day and month are each written by fi in a width of 2 and joined by a slash, the form used for
// the report's dates.
std::string testo_data(std::uint16_t giorno, std::uint16_t mese) {
  return fi(giorno, 2) + "/" + fi(mese, 2);
}

// Refuses a day beyond giorni_mese for its month, or a day count outside 1..3, before touching
// `c`, so a refused choice leaves the previous settings intact.
bool imposta_scelta(Calcolo& c, const SceltaCalcolo& s, std::string& errore) {
  if (s.mese < 1 || s.mese > 12 || s.giorno < 1 || s.giorno > giorni_mese[s.mese]) {
    errore = "Data impossibile: " + std::to_string(s.giorno) + "/" + std::to_string(s.mese) +
             " (l'anno climatico non ha il 29 febbraio).";
    return false;
  }
  if (s.n_giorni < 1 || s.n_giorni > 3) {
    errore = "Il numero di giorni deve essere 1, 2 o 3.";
    return false;
  }
  // At most one flag becomes true; the season-only output sets all four false and the run writes
  // no table.
  c.out_bilanci = s.uscita == Uscita::bilanci;
  c.out_orario = s.uscita == Uscita::orario;
  c.out_nodi = s.uscita == Uscita::nodi;
  c.out_critici = s.uscita == Uscita::critici;
  // Fills the three date slots with consecutive days, rolling over month and year: day 31, month
  // 12 with two days gives 31/12, then day 1 of month 1, and the third slot empty.
  std::string* date[3] = {&c.data_1, &c.data_2, &c.data_3};
  std::uint16_t g = s.giorno, m = s.mese;
  for (int k = 0; k < 3; ++k) {
    *date[k] = k < s.n_giorni ? testo_data(g, m) : std::string();
    if (++g > giorni_mese[m]) {
      g = 1;
      m = m == 12 ? 1 : static_cast<std::uint16_t>(m + 1);
    }
  }
  c.giorno_iniziale = s.giorno;
  c.mese_iniziale = s.mese;
  return true;
}

// Rows the chosen output would produce: per-step outputs give one row per dt per day (dt 240 s for
// two days gives 2 × 360 = 720), the hourly one 24 per day, the others 0.
std::uint32_t righe_tabella_previste(const SceltaCalcolo& s, double dt) {
  const std::uint32_t giorni = s.n_giorni;
  switch (s.uscita) {
    case Uscita::bilanci:
    case Uscita::nodi:
      // A dt below 1 s or NaN fails this test and gives 0 rather than a division by zero or a huge
      // count.
      if (!(dt >= 1)) return 0;
      return giorni * static_cast<std::uint32_t>(86400 / dt);
    case Uscita::orario:
      return giorni * 24;
    default:
      return 0;
  }
}

// Empty when the table fits; otherwise states the planned rows and that only the first
// max_righe_tabella are written. A whole dt is shown without decimals, any other with three.
std::string avviso_tabella_lunga(const SceltaCalcolo& s, double dt) {
  const std::uint32_t n = righe_tabella_previste(s, dt);
  if (n <= max_righe_tabella) return {};
  return "Attenzione: con dt = " + fr(dt, 0, dt == std::floor(dt) ? 0 : 3) + " s e " +
         std::to_string(s.n_giorni) + (s.n_giorni == 1 ? " giorno" : " giorni") +
         " la tabella avrebbe " + std::to_string(n) + " righe: ne saranno scritte le prime " +
         std::to_string(max_righe_tabella) +
         ". I risultati della stagione sono scritti comunque.";
}

std::string descrizione_uscita(Uscita u, std::uint16_t n_giorni, double dt) {
  SceltaCalcolo s;
  s.uscita = u;
  s.n_giorni = n_giorni;
  // The count is capped at max_righe_tabella, so the description states the rows actually written
  // rather than those planned.
  const std::uint32_t n = std::min<std::uint32_t>(righe_tabella_previste(s, dt), max_righe_tabella);
  const std::string giorni =
      std::to_string(n_giorni) + (n_giorni == 1 ? " giorno" : " giorni");
  const std::string passo = "dt = " + fr(dt, 0, dt == std::floor(dt) ? 0 : 3) + " s";
  const std::string stagione =
      " + circa " + std::to_string(righe_risultati_stagione) + " di risultati";
  // The hourly and cycle outputs record the chosen days' history: the charts of the run.
  const std::string grafici = " · 3 grafici: regolazione, energie, potenze";
  const std::string nessuno = " · nessun grafico";
  // Only the per-step balances and the hourly output mention the three charts; the node,
  // season-only and critical outputs say no chart.
  switch (u) {
    case Uscita::bilanci:
      return std::to_string(n) + " righe di bilanci, una per passo (" + passo + ", " + giorni +
             ")" + stagione + grafici;
    case Uscita::nodi:
      return std::to_string(n) + " righe di temperature dei nodi, una per passo (" + passo +
             ", " + giorni + ")" + stagione + nessuno;
    case Uscita::orario:
      return std::to_string(n) + " righe orarie (" + giorni + ")" + stagione + " della stagione" +
             grafici;
    case Uscita::bilanci_globali:
      return "Solo i risultati della stagione, circa " +
             std::to_string(righe_risultati_stagione) + " righe" + nessuno;
    case Uscita::critici:
      return "Una riga per ogni ora sotto la temperatura minima di regolazione" + stagione +
             nessuno;
  }
  return {};
}

std::string testo_stato(const Calcolo& c) {
  const Dati& d = *c.dati;
  std::string s;
  // Province numbers run from 1 to n_province; any other number writes the message instead of
  // indexing d.province.
  if (c.provincia_corr >= 1 && c.provincia_corr <= d.n_province) {
    const Tprovincia& p = d.province[c.provincia_corr];
    const std::string nome = senza_spazi_finali(p.nome);
    s = "Provincia " + std::to_string(c.provincia_corr) + " " + nome + ", zona " +
        zona_climatica(p.gradi_giorno) + ", " + std::to_string(p.gradi_giorno) + " gradi giorno";
  } else {
    s = "Provincia " + std::to_string(c.provincia_corr) + ": tabella delle province non caricata";
  }
  // Wall 0 means no choice yet and is shown as wall 1, the same default calcola applies.
  const std::uint16_t w = c.parete_corr == 0 ? 1 : c.parete_corr;
  s += "   |   ";
  // "(copia del progetto)" marks a wall that parete_in_uso found elsewhere than the archive entry
  // d.pareti[w].
  if (const Tparete* p = parete_in_uso(c, w))
    s += "Parete " + std::to_string(w) + " " + p->nome + ", K =" + fr(p->trasmittanza, 6, 3) +
         " W/m²K" + (p != &d.pareti[w] ? " (copia del progetto)" : "");
  else
    s += "Parete " + std::to_string(w) + ": non in archivio (" + std::to_string(d.n_pareti) +
         " pareti)";
  s += "   |   dt = " + fr(c.dt, 0, c.dt == std::floor(c.dt) ? 0 : 3) + " s";
  if (d.cartella_utente) s += "   |   dati personali in " + d.cartella_dati;
  // One item for all the waiting files, so that two or three still fit one line.
  if (!d.da_unire.empty()) {
    // All files waiting to be merged share one item, in singular or plural by their count, listed
    // comma-separated.
    s += d.da_unire.size() == 1 ? "   |   nuova versione distribuita: "
                                : "   |   nuove versioni distribuite: ";
    for (std::size_t k = 0; k < d.da_unire.size(); ++k) s += (k > 0 ? ", " : "") + d.da_unire[k];
    s += " (unire a mano, poi cancellare; vedi Documentazione)";
  }
  s += "   |   Quintaro " + std::string(versione_quintaro);
  return s;
}

// Empty when there is no wall, when fedelta_modello fails, or when the model suits the wall;
// non-negative deviations get an explicit "+", and the hint towards model 1 appears only while
// model 0 is in use.
std::string avviso_modello_stato(const Calcolo& c) {
  const Dati& d = *c.dati;
  const std::uint16_t w = c.parete_corr == 0 ? 1 : c.parete_corr;
  const Tparete* p = parete_in_uso(c, w);
  if (!p) return {};
  FedeltaModello f;
  std::string e;
  if (!fedelta_modello(*p, w, d, c.modello_nodi, c.alfa_interno, c.alfa_esterno, f, e) ||
      !f.inadatta)
    return {};
  return "Attenzione: il modello nodi " + std::to_string(c.modello_nodi) +
         " rappresenta male la parete " + std::to_string(w) + " (|Yie| " +
         (f.scarto_yie >= 0 ? "+" : "") + fr(f.scarto_yie, 0, 0) + " %, sfasamento " +
         (f.scarto_sfasamento >= 0 ? "+" : "") + fr(f.scarto_sfasamento, 0, 1) + " h, scarto " +
         fr(f.scarto_periodico, 0, 0) + " % di U)" +
         (c.modello_nodi == 0 ? ": usare il modello nodi raffinato: DATI calcolo, modello nodi = 1"
                              : "");
}

// Once per run: the regulator's band is rebuilt from the stated limits, e.g. 19 and 21 °C give a
// band of 2 °C, and the integral area and energies start at zero.
void azzera_calcolo(Calcolo& c) {
  avvia_cronometro(c);
  c.ore_critiche = 0;
  // The band really used is the one the parameters state.
  c.reg_ambiente.t_inf = c.t_min_reg;
  c.reg_ambiente.t_sup = c.t_max_reg;
  c.reg_ambiente.banda = c.reg_ambiente.t_sup - c.reg_ambiente.t_inf;
  c.reg_ambiente.area = 0;
  c.energia_elettrica = c.energia_termica = 0;
  c.q_ent_tot = c.q_usc_tot = c.q_acc_tot = c.q_ven_tot = c.q_ris_tot = 0;
}

// Once per wall: totals, hour counters and daily flows are cleared; the minimum room temperature
// starts at +infinity so the first value recorded becomes the minimum.
void azzera_parete(Calcolo& c) {
  c.q_ent_tot = c.q_usc_tot = c.q_acc_tot = c.q_ven_tot = c.q_ris_tot = 0;
  c.energia_stazionaria = c.energia_elettrica = c.energia_termica = 0;
  c.somma_te = 0;
  c.n_ore = c.ore_periodo = c.ore_critiche = 0;
  c.t_ambiente_minima = std::numeric_limits<double>::infinity();
  c.ore_piena_potenza = 0;
  c.ore_critiche_piena_potenza = 0;
  c.flusso_giorno.clear();
}

void stampa_dati(Calcolo& c) {
  Righe& r = c.righe;
  // The province index was checked by verifica_esecuzione before this echo runs.
  const Tprovincia& p = c.dati->province[c.provincia_corr];
  const std::string zona = zona_climatica(p.gradi_giorno);
  linea_trattini(r, 80);
  scrivi_riga(r, "@Dati climatici");
  scrivi_riga(r, "Località di riferimento:" + p.nome + "  temperatura esterna di progetto=" +
                     fr(p.temperatura_progetto, 5, 1) + "°C");
  scrivi_riga(r, "zona climatica:" + zona + " gradi giorno :" + fi(p.gradi_giorno, 4));
  scrivi_riga(r, "periodo di riscaldamento :" + periodo_riscaldamento(zona));
  linea_trattini(r, 80);
  scrivi_riga(r, "@parametri calcolo");
  scrivi_riga(r, "Quintaro:soluzione alle differenze  finite in regime variabile con formulazione "
                 "esplicita delle equazioni differenziali");
  const Tregolatore& reg = c.reg_ambiente;
  scrivi_riga(r, "temperatura ambiente iniziale  [°C] :" + fr(c.t_riposo, 5, 1));
  scrivi_riga(r, "temperatura  minima regolazione[°C] :" + fr(c.t_min_reg, 6, 2));
  scrivi_riga(r, "temperatura massima regolazione[°C] :" + fr(c.t_max_reg, 6, 2));
  scrivi_riga(r, "Banda proporzionale[°C] :" + fr(reg.banda, 6, 3));
  scrivi_riga(r, "Tempo integrale[minuti] :" + fr(reg.tempo_integrale, 6, 3));
  // 100 / (band × integral time): a 2 °C band with 30 minutes gives 100 / 60 = 1,667; the checks
  // before the run keep both factors above zero.
  scrivi_riga(r, "costante integrale      :" + fr(100 / (reg.banda * reg.tempo_integrale), 6, 3));
  scrivi_riga(r, "costante integrale X area=azione integrale");
  scrivi_riga(r, "intervallo di tempo di\\ calcolo [sec] :" + fr(c.dt, 6, 3));
  scrivi_riga(r, "ALFA interno[w/mq°C]:" + fr(c.alfa_interno, 5, 1) + " alfa esterno:" +
                     fr(c.alfa_esterno, 5, 1));
  scrivi_riga(r, "capacità termica ambiente[kj/°C]     :" + fr(c.capacita_ambiente / 1000, 6, 0));
  scrivi_riga(r, "Superfice disperdente[mq]            :" + fr(c.superficie, 6, 0));
  scrivi_riga(r, "Volume riscaldato    [mc]            :" + fr(c.volume, 6, 0));
  scrivi_riga(r, "numero ricambi orari                 :" + fr(c.ricambi_orari, 6, 3));
  if (c.modello_nodi == 1)
    scrivi_riga(r, "modello nodi                         :     1 (raffinato)");
  linea_trattini(r, 115);
}

// The trial Calcolo is created on first use and reused, sharing data and messages with `c`; only
// the parameters that bound stability are copied, so the real run's totals and report stay
// untouched. Returns nullptr with `errore` set when prepara_parete fails.
const Calcolo* prova_parete(Calcolo& c, std::uint16_t w, std::string& errore) {
  if (!c.prova) c.prova = std::make_unique<Calcolo>(*c.dati, *c.messaggi);
  Calcolo& prova = *c.prova;
  svuota(prova.righe);
  prova.dt = c.dt;
  prova.alfa_interno = c.alfa_interno;
  prova.alfa_esterno = c.alfa_esterno;
  prova.superficie = c.superficie;
  prova.volume = c.volume;
  prova.ricambi_orari = c.ricambi_orari;
  prova.capacita_ambiente = c.capacita_ambiente;
  prova.t_bilancio_pdc = c.t_bilancio_pdc;
  prova.t_mandata_pdc = c.t_mandata_pdc;
  prova.modello_nodi = c.modello_nodi;
  prova.parete_fissata = c.parete_fissata;
  // The band and the integral time bound the regulated room's time step.
  prova.t_min_reg = c.t_min_reg;
  prova.t_max_reg = c.t_max_reg;
  prova.reg_ambiente.tempo_integrale = c.reg_ambiente.tempo_integrale;
  return prepara_parete(prova, w, errore) ? &prova : nullptr;
}

bool verifica_esecuzione(Calcolo& c, const ListaPareti& pareti, std::string& errore) {
  // Cleared first and set only by the stability failures below, so a suggested dt never survives
  // from an earlier check.
  c.dt_proposto = 0;
  const double dt = c.dt;
  // At least one second: the steps of an hour are counted in 16 bits.
  if (!(dt >= 1 && dt <= 3600) || std::fmod(3600.0, dt) != 0) {
    errore = "L'intervallo di tempo di calcolo (" + fr(dt, 0, 3) +
             " s) deve essere compreso fra 1 e 3600 s e dividere esattamente l'ora (3600 s): "
             "ad esempio 60, 100, 120, 180, 240, 300.";
    return false;
  }
  // The first parameter outside its limits stops the check, with its message wrapped in a
  // sentence.
  for (const Limite& l : limiti_parametri())
    if (!verifica_valore(l, valore_parametro(c, l.nome), errore)) {
      errore = "Parametro di calcolo non valido: " + errore + ".";
      return false;
    }
  if (!(c.t_max_reg > c.t_min_reg)) {
    errore = "La massima temperatura ambiente (" + fr(c.t_max_reg, 0, 2) +
             " °C) deve superare la minima (" + fr(c.t_min_reg, 0, 2) +
             " °C): la banda di regolazione sarebbe nulla.";
    return false;
  }
  if (!(c.reg_ambiente.tempo_integrale > 0)) {
    errore = "Il tempo integrale del regolatore deve essere maggiore di 0.";
    return false;
  }
  if (!(c.capacita_ambiente > 0) || !(c.alfa_interno > 0) || !(c.alfa_esterno > 0)) {
    errore = "La capacità termica ambiente e i coefficienti alfa interno ed esterno devono "
             "essere maggiori di 0.";
    return false;
  }
  const Dati& d = *c.dati;
  if (c.provincia_corr < 1 || c.provincia_corr > d.n_province) {
    errore = "La provincia " + std::to_string(c.provincia_corr) + " non esiste (" +
             std::to_string(d.n_province) + " province caricate).";
    return false;
  }
  const std::string nome = senza_spazi_finali(d.province[c.provincia_corr].nome);
  if (!d.province[c.provincia_corr].difetto.empty()) {
    errore = "La provincia " + std::to_string(c.provincia_corr) + " (" + nome +
             ") non è utilizzabile: " + d.province[c.provincia_corr].difetto + ".";
    return false;
  }
  if (!clima_completo(d, c.provincia_corr)) {
    // The caller's message already says that nothing was computed.
    errore = "Mancano i dati climatici orari della provincia " +
             std::to_string(c.provincia_corr) + " (" + nome + ") in \"totalew.txt\".";
    if (!d.difetto_clima.empty()) errore += " " + d.difetto_clima + ".";
    return false;
  }
  // Zero entries are empty slots of the list (callers pass a wall followed by zeros) and are
  // skipped.
  for (std::uint16_t w : pareti) {
    if (w == 0) continue;
    const Calcolo* prova = prova_parete(c, w, errore);
    if (!prova) return false;
    // No positive stable step exists for this wall; the message comes from motivo_nessun_dt.
    if (prova->dt_massimo_stabile <= 0) {
      errore = motivo_nessun_dt(*prova, w);
      return false;
    }
    // The wall's explicit scheme is unstable at this dt; its maximum stable step is offered as
    // dt_proposto.
    if (prova->parametro_convergenza > 1) {
      errore = "La parete " + std::to_string(w) + " \"" + parete_in_uso(c, w)->nome +
               "\" non è stabile con dt = " + fr(dt, 0, 0) +
               " s (parametro di convergenza " + fr(prova->parametro_convergenza, 0, 3) +
               " > 1): il calcolo divergerebbe. Usare dt = " +
               fr(prova->dt_massimo_stabile, 0, 0) + " s (dt massimo stabile) o minore.";
      c.dt_proposto = prova->dt_massimo_stabile;
      return false;
    }
    if (prova->rapporto_ambiente > 1) {
      // The room air is one explicit node too: too small a capacity for its exchanges
      // makes it oscillate and then diverge.
      const double g = conduttanza_ambiente(*prova);
      errore = "L'ambiente non è stabile con dt = " + fr(dt, 0, 0) +
               " s: capacità termica ambiente " + fr(c.capacita_ambiente, 0, 0) +
               " J/°C contro una conduttanza di " + fr(g, 0, 1) +
               " W/°C (parete lato ambiente " + fr(g - conduttanza_ventilazione(*prova), 0, 1) +
               ", ventilazione " + fr(conduttanza_ventilazione(*prova), 0, 1) +
               "), parametro di convergenza " + fr(prova->rapporto_ambiente, 0, 3) +
               " > 1: il calcolo divergerebbe. Usare dt = " +
               fr(prova->dt_massimo_stabile, 0, 0) +
               " s (dt massimo stabile) o minore, oppure una capacità termica ambiente di "
               "almeno " +
               fr(std::ceil(std::max(g * dt, capacita_per_dt(regolazione_ambiente(*prova), dt))),
                  0, 0) +
               " J/°C.";
      c.dt_proposto = prova->dt_massimo_stabile;
      return false;
    }
    const RegolazioneAmbiente reg = regolazione_ambiente(*prova);
    // Two separate limits: the proportional ratio against limite_regolazione and the integral
    // ratio against 1; the message names whichever is exceeded, joined by "e" when both are.
    const double a = rapporto_regolazione(reg, c.capacita_ambiente, dt);
    const double b = rapporto_integrale(reg, c.capacita_ambiente, dt);
    if (a > limite_regolazione || b > 1) {
      // Stable nodes, but the regulator sampled at dt overshoots the room: critical hours
      // and energies would depend on dt.
      errore = "L'ambiente regolato non converge con dt = " + fr(dt, 0, 0) +
               " s: capacità termica ambiente " + fr(c.capacita_ambiente, 0, 0) +
               " J/°C contro una conduttanza di " + fr(reg.conduttanza, 0, 1) +
               " W/°C più il guadagno del regolatore di " + fr(reg.guadagno_p, 0, 1) +
               " W/°C (la pompa di calore fino a " + fr(reg.potenza_massima, 0, 0) +
               " W sulla banda di " + fr(reg.banda, 0, 2) + " °C), " +
               (a > limite_regolazione ? "parametro di convergenza " + fr(a, 0, 3) + " > " +
                                             fr(limite_regolazione, 0, 1)
                                       : std::string()) +
               (a > limite_regolazione && b > 1 ? " e " : "") +
               (b > 1 ? "parametro dell'azione integrale " + fr(b, 0, 3) + " > 1" : std::string()) +
               ": ore critiche ed energie dipenderebbero da dt. Usare dt = " +
               fr(prova->dt_massimo_stabile, 0, 0) +
               " s (dt massimo stabile) o minore, oppure una capacità termica ambiente di "
               "almeno " + fr(std::ceil(capacita_per_dt(reg, dt)), 0, 0) + " J/°C.";
      c.dt_proposto = prova->dt_massimo_stabile;
      return false;
    }
  }
  return true;
}

bool esegui_pareti(Calcolo& c, const ListaPareti& pareti, std::string& errore,
                   bool svuota_tabulato) {
  // A refused run returns before the report is cleared, so the previous report stays as it was.
  if (!verifica_esecuzione(c, pareti, errore)) return false;
  // svuota_tabulato false lets a sequence of examples write into one report.
  if (svuota_tabulato) svuota(c.righe);
  if (svuota_tabulato && !c.righe_intestazione.empty()) {
    // The project's header heads the report, before the data of the run.
    for (const std::string& l : c.righe_intestazione) scrivi_riga(c.righe, l);
  }
  // Reset before the echo, so stampa_dati prints the band just rebuilt from the limits.
  azzera_calcolo(c);
  stampa_dati(c);
  c.n_punti = 0;
  c.primo_passo_stampa = 0;
  // The climate year is loaded once for all the walls of the run.
  carica_clima_anno(*c.dati, c.provincia_corr, *c.clima_anno);
  Righe& r = c.righe;
  for (std::uint16_t w : pareti) {
    if (w == 0) continue;
    if (c.esempio_corr > 0) scrivi_riga(r, "@----------- ESEMPIO N:" + fi(w, 2));
    azzera_parete(c);
    c.parete_calcolo = w;
    // For an example the dt follows its number; esegui_esempi has already set the same value
    // before the checks ran.
    if (c.esempio_corr > 0) c.dt = dt_esempio(c.esempio_corr);
    if (!prepara_parete(c, w, errore)) return false;  // checked above; data cannot change
    // Each table opens with an "@" title, an "&" line and its column headers written before the
    // run produces the rows, and closes with "#"; the node table is left without the closing "#".
    if (c.out_bilanci) {
      linea_trattini(r, 99);
      scrivi_riga(r, "@bilanci energetici per ciclo di calcolo");
      scrivi_riga(r, "&");
      scrivi_riga(r, "ord....data...hh....ta....te......ap.....AREA.......ai....DELTA......tot..qentr...qusc...qacc");
      esegui_calcolo(c);
      scrivi_riga(r, "#");
    } else if (c.out_orario || c.out_critici) {
      linea_trattini(r, 81);
      scrivi_riga(r, "@dati orari");
      scrivi_riga(r, "&");
      scrivi_riga(r, "..data.hh....ta....te..qent..qusc..qven..qdis..Wdis..qris..Wris..qbil..Wcli..parz..prop...int..WPDC");
      scrivi_riga(r, ".........    °C    °C....Kj    KJ    KJ    KJ  watt    KJ  watt    KJ  watt     %     %     %  watt");
      esegui_calcolo(c);
      scrivi_riga(r, "#");
    } else if (c.out_nodi) {
      linea_trattini(r, 81);
      scrivi_riga(r, "@temperature nodi per ciclo di calcolo");
      std::string h = "data...ora...te";
      // One column per node from 1 to n_nodi, known only after prepara_parete.
      for (std::uint16_t k = 1; k <= c.n_nodi; ++k) h += fi(k, 5);
      scrivi_riga(r, h + "...ta");
      esegui_calcolo(c);
    } else {
      esegui_calcolo(c);
    }
    // A run stopped inside esegui_calcolo fails the command, with the wall number in front of the
    // reason.
    if (!c.calcolo_interrotto.empty()) {
      errore = "Parete " + std::to_string(w) + ": " + c.calcolo_interrotto;
      return false;
    }
    // The summary is recomputed after each wall, so with several walls the last one's remains.
    c.sintesi = sintesi_calcolo(c);
    // Charts 1 and 2 are opened only for the per-step balances and the hourly output.
    if ((c.out_bilanci || c.out_orario) && !c.out_critici) {
      apri_grafico(c, 1);
      apri_grafico(c, 2);
    }
    // Cleared so that a further wall in the same list does not take the example's dt.
    c.esempio_corr = 0;
  }
  // The clock stops with the calculation, not when the report is looked at.
  c.righe.tempo_calcolo = ferma_cronometro(c);
  return true;
}

namespace {

// A command that ran keeps its summary and moves the one before it to the comparison; a
// refused one changes neither.
void concludi_sintesi(Calcolo& c, Sintesi prima, bool ok) {
  if (!ok) {
    c.sintesi = std::move(prima);
    return;
  }
  // An invalid previous summary leaves the comparison already held in place.
  if (prima.valida) c.sintesi_precedente = std::move(prima);
}

}  // namespace

bool calcola(Calcolo& c, const SceltaCalcolo& s, std::string& errore) {
  if (!imposta_scelta(c, s, errore)) return false;
  // Wall 0 is replaced by wall 1, and only the current wall is run.
  if (c.parete_corr == 0) c.parete_corr = 1;
  c.esempio_corr = 0;
  // Every command starts from the rest temperature, not from where the last run ended.
  c.ta = c.t_riposo;
  // A copy of the summary before the run, since esegui_pareti overwrites c.sintesi.
  Sintesi prima = c.sintesi;
  const bool ok = esegui_pareti(c, {c.parete_corr, 0, 0, 0, 0, 0}, errore);
  c.tutti_esempi = false;
  concludi_sintesi(c, std::move(prima), ok);
  return ok;
}

// Example 11 runs wall 1 (with another province, set in esegui_esempi); every other example runs
// the wall of its own number.
std::uint16_t parete_esempio(std::uint16_t esempio) { return esempio == 11 ? 1 : esempio; }

double dt_esempio(std::uint16_t esempio) {
  // Walls 5 and 6 use a 100 s step, every other wall 240 s.
  return esempio == 5 || esempio == 6 ? 100.0 : 240.0;
}

bool esegui_esempi(Calcolo& c, std::uint16_t esempio, std::string& errore) {
  // Number 12 runs examples 1 to 11 in turn; any other accepted number runs that example alone.
  if (esempio < 1 || esempio > 12) {
    errore = "Esempio " + std::to_string(esempio) + " inesistente: gli esempi sono 1..11.";
    return false;
  }
  // The examples use fixed settings: one day, 22/12, hourly output, province 38.
  c.tutti_esempi = esempio == 12;
  c.data_1 = "22/12";
  c.data_2.clear();
  c.data_3.clear();
  c.out_orario = true;
  c.out_bilanci = c.out_nodi = c.out_critici = false;
  c.provincia_corr = 38;
  const std::uint16_t primo = c.tutti_esempi ? 1 : esempio;
  const std::uint16_t ultimo = c.tutti_esempi ? 11 : esempio;
  c.ta = c.t_riposo;
  // The examples are the archive's walls, whatever wall a project holds.
  const auto fissata = std::move(c.parete_fissata);
  c.parete_fissata.reset();
  const auto intestazione = std::move(c.righe_intestazione);
  c.righe_intestazione.clear();
  Sintesi prima = c.sintesi;
  double tempo = 0;
  bool ok = true;
  // The loop stops at the first failing example, whose number is put in front of the error.
  for (std::uint16_t i = primo; i <= ultimo && ok; ++i) {
    const std::uint16_t parete = parete_esempio(i);
    if (i == 11) c.provincia_corr = 53;
    // The example's time step is set before the echo, so the report states the dt used.
    c.esempio_corr = parete;
    c.esempio_in_corso = i;
    c.dt = dt_esempio(parete);
    // Only the first example clears the report, so all examples end up in one report.
    ok = esegui_pareti(c, {parete, 0, 0, 0, 0, 0}, errore, i == primo);
    if (!ok) errore = "Esempio " + std::to_string(i) + ": " + errore;
    tempo += c.righe.tempo_calcolo;
  }
  // The calculation time is the sum over the examples, kept only when all of them ran.
  if (ok) c.righe.tempo_calcolo = tempo;
  c.parete_fissata = fissata;
  c.righe_intestazione = intestazione;
  concludi_sintesi(c, std::move(prima), ok);
  c.esempio_corr = 0;
  c.esempio_in_corso = 0;
  c.tutti_esempi = false;
  return ok;
}

}  // namespace quintaro
