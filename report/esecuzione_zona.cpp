// "Calcola" for a zone: the checks before the run (one dt for every element and the
// regulated room), the report of the zone's elements and design load, the season and each
// element's share of it.
#include <algorithm>
#include <cmath>
#include <memory>

#include "report/esecuzione.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/pompa_calore.h"
#include "engine/stagione_zona.h"
#include "engine/stato.h"
#include "sintesi/sintesi.h"
#include "zona/zona.h"

namespace quintaro {

namespace {

// The zone set up for a run: every element's nodes or conductance, the set-up lines of each
// opaque element, the design load, and the room's figures.
struct ZonaPronta {
  StatoZona stato;
  std::vector<std::vector<std::string>> righe_elementi;  // by element; empty for no nodes
  std::vector<double> convergenza;                       // by element, at c.dt
  CaricoProgetto carico;
  double superficie = 0;         // opaque and transparent area, m²
  double potenza_bilancio = 0;   // W, the zone's loss at t_bilancio_pdc
  // The ratio is the balance-temperature loss over the table power times 1000. For example, a 6000
  // W loss against a table value of 4 gives 1.5.
  double rapporto_pdc = 0;
  double dt_massimo = 0;         // the largest dt for every element and the room
};

// The regulated room is built from the zone's element state, through conduttanza_ambiente_zona,
// and from the pump ratio found in prepara_zona. This way the run's checks and the dt search use
// the same figures.
RegolazioneAmbiente regolazione_zona(const Calcolo& c, const ZonaPronta& z) {
  return regolazione_ambiente(c, conduttanza_ambiente_zona(c, z.stato), z.rapporto_pdc);
}

double dt_regolazione_zona(const Calcolo& c, const ZonaPronta& z) {
  const RegolazioneAmbiente r = regolazione_zona(c, z);
  // Only divisors of 3600 are tried, from the largest down, so the result is the largest step that
  // fits evenly into an hour and keeps both ratios in range. For example, if 900 fails and 720
  // passes, 720 is returned.
  for (int d = 3600; d >= 1; --d) {
    if (3600 % d != 0) continue;
    if (!(rapporto_regolazione(r, c.capacita_ambiente, d) > limite_regolazione) &&
        !(rapporto_integrale(r, c.capacita_ambiente, d) > 1))
      return d;
  }
  // Even a 1 s step fails, so the caller reads 0 as no usable dt.
  return 0;
}

// Every element of z set up with c's parameters (c's dt for the nodes' ratios, the zone's
// volume); false naming the element that cannot be computed.
bool prepara_zona(const Calcolo& c, const Zona& z, ZonaPronta& p, std::string& errore) {
  // The zone is checked first, then the design conditions, then the design load. Each step leaves
  // its own message in errore.
  if (!verifica_zona(z, errore)) return false;
  CondizioniZona k;
  if (!condizioni_zona(c, k, errore)) return false;
  if (!carico_progetto(c, z, k, p.carico, errore)) return false;
  // The heat pump equals the zone's loss at the balance temperature: the design load's sums
  // with that temperature outside.
  if (!(c.t_bilancio_pdc < k.t_interna)) {
    errore = "La temperatura di bilancio della pompa di calore (" + fr(c.t_bilancio_pdc, 0, 1) +
             " °C) deve essere inferiore a 20 °C.";
    return false;
  }
  // The conditions are copied with only the outside design temperature replaced. The same load
  // sums then give the zone's loss at the balance temperature.
  CondizioniZona kb = k;
  kb.t_esterna_progetto = c.t_bilancio_pdc;
  CaricoProgetto bilancio;
  if (!carico_progetto(c, z, kb, bilancio, errore)) return false;
  p.potenza_bilancio = bilancio.phi;
  const double tab = potenza_tabella(c.dati->pdc, c.t_mandata_pdc, c.t_bilancio_pdc);
  // A zero, negative or non-numeric table power is refused here, so the division that gives
  // rapporto_pdc never divides by zero.
  if (!(tab > 0)) {
    errore = "Impossibile dimensionare la pompa di calore: potenza nulla a " +
             fr(c.t_bilancio_pdc, 0, 1) + " °C esterni (mandata " + fr(c.t_mandata_pdc, 0, 1) +
             " °C). Controllare il file \"ilmiocompressore.csv\".";
    return false;
  }
  p.rapporto_pdc = p.potenza_bilancio / (tab * 1000);

  // The elements are set up on a separate Calcolo built from the same data and messages, so c
  // stays unchanged. Only the parameters the set-up reads are copied in, with the zone's volume in
  // place of c's.
  auto prova = std::make_unique<Calcolo>(*c.dati, *c.messaggi);
  prova->dt = c.dt;
  prova->alfa_interno = c.alfa_interno;
  prova->alfa_esterno = c.alfa_esterno;
  prova->volume = z.volume;
  prova->ricambi_orari = c.ricambi_orari;
  prova->capacita_ambiente = c.capacita_ambiente;
  prova->t_bilancio_pdc = c.t_bilancio_pdc;
  prova->t_mandata_pdc = c.t_mandata_pdc;
  prova->modello_nodi = c.modello_nodi;
  prova->t_min_reg = c.t_min_reg;
  prova->t_max_reg = c.t_max_reg;
  prova->reg_ambiente.tempo_integrale = c.reg_ambiente.tempo_integrale;
  // The three per-element vectors are cleared together and then grow in step. Index i of each
  // matches element i of the zone and of carico.elementi.
  p.stato.elementi.clear();
  p.righe_elementi.clear();
  p.convergenza.clear();
  p.superficie = 0;
  for (std::size_t i = 0; i < z.elementi.size(); ++i) {
    const ElementoZona& e = z.elementi[i];
    ElementoStagione s;
    s.tipo = tipo_elemento(e);
    s.confine = e.confine;
    s.b = e.b;
    // Elements on the ground take the design conditions' ground temperature. All others take their
    // own adjacent temperature.
    s.t_confine = e.confine == Confine::terreno ? k.t_terreno : e.t_adiacente;
    std::vector<std::string> righe;
    double convergenza = 0;
    // An opaque element is set up as a wall from its own copy of the wall and materials, installed
    // as parete_fissata. This makes the element's layers count, not the archive's.
    if (s.tipo == TipoElemento::opaco) {
      auto fissata = std::make_shared<PareteFissata>();
      fissata->numero = e.numero;
      fissata->parete = e.parete;
      fissata->materiali = e.materiali;
      prova->parete_fissata = fissata;
      prova->superficie = e.quantita;
      // The report lines are emptied before each element, so only that element's set-up lines are
      // collected.
      svuota(prova->righe);
      std::string perche;
      if (!prepara_parete(*prova, e.numero, perche)) {
        errore = "La zona, " + nome_elemento(e, i + 1) + ": " + perche;
        return false;
      }
      s.n_nodi = prova->n_nodi;
      s.csx = prova->csx;
      s.cdx = prova->cdx;
      s.mcs = prova->mcs;
      s.kappa = prova->kappa;
      s.area = e.quantita;
      convergenza = prova->parametro_convergenza;
      // The report lines are numbered from 1 to n_righe.
      for (std::uint16_t r = 1; r <= prova->righe.n_righe; ++r) righe.push_back(prova->righe.righe[r]);
      p.superficie += e.quantita;
    } else {
      // Transparent elements use U times area. The others use psi times length. Both give a
      // conductance in W/°C, and only transparent areas are added to the surface.
      const double u = s.tipo == TipoElemento::trasparente ? e.parete.trasmittanza : psi_elemento(e);
      s.conduttanza = u * e.quantita;
      if (s.tipo == TipoElemento::trasparente) p.superficie += e.quantita;
    }
    p.stato.elementi.push_back(s);
    p.righe_elementi.push_back(std::move(righe));
    p.convergenza.push_back(convergenza);
  }
  Calcolo& v = *prova;  // the room's figures with the zone's volume
  // The zone's largest dt is the smaller of the nodes-and-room stability limit and the regulation
  // limit. Either one being 0 makes it 0.
  p.dt_massimo = std::min(dt_stabile_zona(v, p.stato), dt_regolazione_zona(v, p));
  return true;
}

// The checks of verifica_esecuzione for a zone: c's dt against every element's nodes, the
// room and the regulated room.
bool verifica_dt_zona(Calcolo& c, const Zona& z, const ZonaPronta& p, std::string& errore) {
  const double dt = c.dt;
  // Every refusal also stores the zone's largest dt in dt_proposto, so the caller can offer it.
  const auto rifiuta = [&](const std::string& t) {
    errore = t;
    c.dt_proposto = p.dt_massimo;
    return false;
  };
  // The checks go in order: no dt at all, then each element's nodes, then the room, then the
  // regulated room. The first failure is reported.
  if (p.dt_massimo <= 0)
    return rifiuta("Nessun intervallo di tempo di almeno 1 s rende stabili tutti gli elementi "
                   "della zona e l'ambiente regolato: aumentare la capacità termica ambiente.");
  for (std::size_t i = 0; i < z.elementi.size(); ++i)
    if (p.convergenza[i] > 1)
      return rifiuta("La zona, " + nome_elemento(z.elementi[i], i + 1) +
                     ": non è stabile con dt = " + fr(dt, 0, 0) + " s (parametro di convergenza " +
                     fr(p.convergenza[i], 0, 3) + " > 1): il calcolo divergerebbe. Usare dt = " +
                     fr(p.dt_massimo, 0, 0) + " s (dt massimo stabile della zona) o minore.");
  const double g = conduttanza_ambiente_zona(c, p.stato);
  // For example, g = 200 W/°C, dt = 600 s and a capacity of 100000 J/°C give 1.2, which is
  // refused.
  const double rapporto = g * dt / c.capacita_ambiente;
  if (rapporto > 1)
    return rifiuta("L'ambiente della zona non è stabile con dt = " + fr(dt, 0, 0) +
                   " s: capacità termica ambiente " + fr(c.capacita_ambiente, 0, 0) +
                   " J/°C contro una conduttanza di " + fr(g, 0, 1) +
                   " W/°C (elementi e ventilazione), parametro di convergenza " +
                   fr(rapporto, 0, 3) + " > 1. Usare dt = " + fr(p.dt_massimo, 0, 0) +
                   " s (dt massimo stabile della zona) o minore.");
  const RegolazioneAmbiente reg = regolazione_zona(c, p);
  const double a = rapporto_regolazione(reg, c.capacita_ambiente, dt);
  const double b = rapporto_integrale(reg, c.capacita_ambiente, dt);
  // Either regulator ratio out of range refuses the dt. The message also gives the capacity that
  // capacita_per_dt finds for this dt, rounded up.
  if (a > limite_regolazione || b > 1)
    return rifiuta("L'ambiente regolato della zona non converge con dt = " + fr(dt, 0, 0) +
                   " s: capacità termica ambiente " + fr(c.capacita_ambiente, 0, 0) +
                   " J/°C contro una conduttanza di " + fr(reg.conduttanza, 0, 1) +
                   " W/°C più il guadagno del regolatore di " + fr(reg.guadagno_p, 0, 1) +
                   " W/°C. Usare dt = " + fr(p.dt_massimo, 0, 0) +
                   " s (dt massimo stabile della zona) o minore, oppure una capacità termica "
                   "ambiente di almeno " + fr(std::ceil(capacita_per_dt(reg, dt)), 0, 0) +
                   " J/°C.");
  return true;
}

// The text is padded with spaces or cut to n characters, counted with n_caratteri rather than as
// string bytes.
std::string colonna(const std::string& s, std::size_t n) {
  const std::size_t k = n_caratteri(s);
  return k >= n ? taglia(s, n) : s + std::string(n - k, ' ');
}

std::string etichetta_breve(const Zona& z, std::size_t i) {
  const ElementoZona& e = z.elementi[i];
  return e.etichetta.empty() ? origine_elemento(e) : e.etichetta;
}

// The report section has the element table, then the design-load lines, then the set-up lines of
// each opaque element. Elements without nodes are skipped.
void stampa_elementi(Calcolo& c, const Zona& z, const ZonaPronta& p) {
  Righe& r = c.righe;
  linea_trattini(r, 115);
  scrivi_riga(r, "@Zona" + (z.nome.empty() ? std::string() : ": " + z.nome) + " (" +
                     std::to_string(z.elementi.size()) + " elementi)");
  std::string s = "volume[mc]:" + fr(z.volume, 8, 1);
  if (z.superficie_pavimento > 0) s += "   superficie del pavimento[mq]:" + fr(z.superficie_pavimento, 8, 1);
  scrivi_riga(r, s);
  scrivi_riga(r, "n. elemento                      tipo          parete confine                       "
                 "A/l[m²/m]   U/psi  b/°C");
  for (std::size_t i = 0; i < z.elementi.size(); ++i) {
    const ElementoZona& e = z.elementi[i];
    std::string v;
    // The last column depends on the boundary: b for unheated spaces, the temperature for adjacent
    // spaces and the ground, and nothing for outdoor air.
    if (e.confine == Confine::non_riscaldato) v = "b=" + fr(e.b, 0, 2);
    if (e.confine == Confine::adiacente) v = fr(e.t_adiacente, 0, 1) + " °C";
    if (e.confine == Confine::terreno) v = fr(p.carico.condizioni.t_terreno, 0, 1) + " °C";
    scrivi_riga(r, fi(static_cast<long long>(i + 1), 2) + " " + colonna(etichetta_breve(z, i), 30) +
                       " " + colonna(descrizione_tipo(tipo_elemento(e)), 13) + " " +
                       (e.numero == 0 ? std::string("   psi") : fi(e.numero, 6)) + " " +
                       colonna(descrizione_confine(e.confine), 27) + fr(e.quantita, 12, 2) +
                       fr(p.carico.elementi[i].u, 8, 3) + "  " + v);
  }
  scrivi_riga(r, "senza apporti solari né interni: il clima orario non ha irraggiamento");
  linea_trattini(r, 115);
  for (const std::string& l : righe_carico(p.carico)) scrivi_riga(r, l);
  for (std::size_t i = 0; i < z.elementi.size(); ++i) {
    if (p.righe_elementi[i].empty()) continue;
    linea_trattini(r, 80);
    scrivi_riga(r, "@Elemento " + std::to_string(i + 1) + ": " + etichetta_breve(z, i) +
                       " (parete " + std::to_string(z.elementi[i].numero) + ", " +
                       fr(z.elementi[i].quantita, 0, 2) + " mq)");
    for (const std::string& l : p.righe_elementi[i]) scrivi_riga(r, l);
  }
}

// Each element's season energy is minus its q_usc_tot divided by 3600000 J/kWh. For example,
// q_usc_tot = -7.2e9 J gives 2000 kWh, which is a 25% share of an 8000 kWh total.
std::vector<EnergiaElemento> energie_elementi(const Zona& z, const StatoZona& s) {
  constexpr double J_kWh = 3600000;
  std::vector<EnergiaElemento> v;
  double totale = 0;
  for (std::size_t i = 0; i < z.elementi.size(); ++i) {
    EnergiaElemento e;
    e.nome = etichetta_breve(z, i);
    e.tipo = tipo_elemento(z.elementi[i]);
    e.confine = z.elementi[i].confine;
    e.energia_kWh = -s.elementi[i].q_usc_tot / J_kWh;
    totale += e.energia_kWh;
    v.push_back(std::move(e));
  }
  // With a zero total every share is 0, so there is no division by zero.
  for (EnergiaElemento& e : v) e.quota = totale != 0 ? 100 * e.energia_kWh / totale : 0.0;
  return v;
}

void stampa_energie(Calcolo& c, const std::vector<EnergiaElemento>& v) {
  Righe& r = c.righe;
  scrivi_riga(r, "@Energia dispersa per elemento nella stagione");
  scrivi_riga(r, "n. elemento                      tipo          confine                     "
                 "  Q[kwh]  quota%");
  double totale = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const EnergiaElemento& e = v[i];
    totale += e.energia_kWh;
    scrivi_riga(r, fi(static_cast<long long>(i + 1), 2) + " " + colonna(e.nome, 30) + " " +
                       colonna(descrizione_tipo(e.tipo), 13) + " " +
                       colonna(descrizione_confine(e.confine), 27) + fr(e.energia_kWh, 8, 0) +
                       fr(e.quota, 8, 1));
  }
  // The total is summed again from the listed elements and covers only them, not ventilation.
  scrivi_riga(r, "totale elementi (senza ventilazione)                                               " +
                     fr(totale, 8, 0));
  linea_trattini(r, 62);
}

// A run's settings that the zone's run changes, put back however it ends.
struct Ripristino {
  Calcolo& c;
  double superficie, volume;
  std::uint16_t parete_corr;
  std::shared_ptr<const PareteFissata> fissata;
  std::shared_ptr<const Zona> zona;
  explicit Ripristino(Calcolo& x)
      : c(x), superficie(x.superficie), volume(x.volume),
        parete_corr(x.parete_corr), fissata(x.parete_fissata), zona(x.zona) {}
  ~Ripristino() {
    c.superficie = superficie;
    c.volume = volume;
    c.parete_corr = parete_corr;
    c.parete_fissata = fissata;
    c.zona = zona;
    // These two are always reset to false and 0, not to saved values. This ends the zone mode that
    // calcola_zona switches on.
    c.calcolo_zona = false;
    c.conduttanza_zona = 0;
  }
};

// On failure the summary from before the run is restored. On success the earlier summary becomes
// sintesi_precedente, but only when it was valid.
void concludi_sintesi(Calcolo& c, Sintesi prima, bool ok) {
  if (!ok) {
    c.sintesi = std::move(prima);
    return;
  }
  if (prima.valida) c.sintesi_precedente = std::move(prima);
}

// The zone of one opaque element to outdoor air: the single wall of that area, from the
// element's copy when it is no longer the archive's.
bool calcola_una_parete(Calcolo& c, const Zona& z, const SceltaCalcolo& s, std::string& errore) {
  const ElementoZona& e = z.elementi[0];
  // The inputs as they stand: the run changes some of them while it lasts.
  const std::string chiave = chiave_zona(c, z);
  Ripristino r(c);
  c.zona.reset();
  c.superficie = e.quantita;
  c.volume = z.volume;
  c.parete_corr = e.numero;
  const Dati& d = *c.dati;
  // The archive wall counts as the same only when its number is in range, the wall record matches,
  // and each layer with a material code of 1 or more names an in-range material equal to the
  // copy's. Codes below 1 are skipped.
  bool uguale = e.numero >= 1 && e.numero <= d.n_pareti && d.pareti[e.numero] == e.parete;
  for (std::size_t j = 1; j <= max_strati_parete && uguale; ++j) {
    const std::int32_t k = e.parete.codice[j];
    if (k >= 1) uguale = k <= d.n_materiali && d.materiali[static_cast<std::size_t>(k)] == e.materiali[j];
  }
  // Only a differing wall gets the fixed copy. An unchanged one is computed straight from the
  // archive by its number.
  if (!uguale) {
    auto f = std::make_shared<PareteFissata>();
    f->numero = e.numero;
    f->parete = e.parete;
    f->materiali = e.materiali;
    c.parete_fissata = f;
  }
  // calcola runs with the element's area, the zone's volume and its wall number. The Ripristino
  // then restores them when the function returns.
  const bool ok = calcola(c, s, errore);
  if (ok) {
    c.sintesi.nome_zona = z.nome;
    c.sintesi.elementi_zona = 1;
    c.sintesi.chiave = chiave;
  }
  return ok;
}

}  // namespace

// A zone of a single wall always goes through prova_parete with the element's copy. Any other zone
// uses prepara_zona's largest dt. Both return 0, with errore set, when no dt works.
double dt_ammissibile_zona(Calcolo& c, const Zona& z, std::string& errore) {
  if (zona_una_parete(z)) {
    Ripristino r(c);
    c.zona.reset();
    c.superficie = z.elementi[0].quantita;
    c.volume = z.volume;
    auto f = std::make_shared<PareteFissata>();
    f->numero = z.elementi[0].numero;
    f->parete = z.elementi[0].parete;
    f->materiali = z.elementi[0].materiali;
    c.parete_fissata = f;
    const Calcolo* prova = prova_parete(c, f->numero, errore);
    if (!prova) return 0;
    if (prova->dt_massimo_stabile <= 0) errore = motivo_nessun_dt(*prova, f->numero);
    return prova->dt_massimo_stabile;
  }
  ZonaPronta p;
  if (!prepara_zona(c, z, p, errore)) return 0;
  if (p.dt_massimo <= 0)
    errore = "Nessun intervallo di tempo di almeno 1 s rende stabili tutti gli elementi della "
             "zona e l'ambiente regolato.";
  return p.dt_massimo;
}

// c is changed only for the checks and restored by Ripristino. A single-wall zone gets the
// ordinary wall checks. Otherwise the generic checks run first with an empty wall list, followed
// by the zone's set-up and dt checks.
bool verifica_esecuzione_zona(Calcolo& c, const Zona& z, std::string& errore) {
  if (!verifica_zona(z, errore)) return false;
  Ripristino r(c);
  c.zona.reset();
  c.volume = z.volume;
  if (zona_una_parete(z)) {
    const ElementoZona& e = z.elementi[0];
    c.superficie = e.quantita;
    auto f = std::make_shared<PareteFissata>();
    f->numero = e.numero;
    f->parete = e.parete;
    f->materiali = e.materiali;
    c.parete_fissata = f;
    return verifica_esecuzione(c, {e.numero, 0, 0, 0, 0, 0}, errore);
  }
  if (!verifica_esecuzione(c, {0, 0, 0, 0, 0, 0}, errore)) return false;
  ZonaPronta p;
  return prepara_zona(c, z, p, errore) && verifica_dt_zona(c, z, p, errore);
}

bool calcola_zona(Calcolo& c, const Zona& z, const SceltaCalcolo& s, std::string& errore) {
  if (!verifica_zona(z, errore)) return false;
  if (zona_una_parete(z)) return calcola_una_parete(c, z, s, errore);
  // The days and output flags are set before the nodes output is refused, so a bad date is
  // reported first.
  if (!imposta_scelta(c, s, errore)) return false;
  if (s.uscita == Uscita::nodi) {
    errore = "L'uscita \"temperature nodi\" è di una parete sola: per una zona di più elementi "
             "scegliere un'altra uscita.";
    return false;
  }
  // A copy of the summary, put back by concludi_sintesi if the run fails.
  Sintesi prima = c.sintesi;
  c.esempio_corr = 0;
  c.ta = c.t_riposo;
  const std::string chiave = chiave_zona(c, z);
  Ripristino rip(c);
  c.volume = z.volume;
  // The checks every run makes (dt, parameters, band, province, climate), no wall.
  if (!verifica_esecuzione(c, {0, 0, 0, 0, 0, 0}, errore)) return false;
  ZonaPronta p;
  if (!prepara_zona(c, z, p, errore)) return false;
  if (!verifica_dt_zona(c, z, p, errore)) return false;

  // The report restarts with the header lines, then the data, the climate of the year and the
  // zone's elements.
  svuota(c.righe);
  for (const std::string& l : c.righe_intestazione) scrivi_riga(c.righe, l);
  c.superficie = p.superficie;
  azzera_calcolo(c);
  stampa_dati(c);
  c.n_punti = 0;
  c.primo_passo_stampa = 0;
  carica_clima_anno(*c.dati, c.provincia_corr, *c.clima_anno);
  stampa_elementi(c, z, p);
  // The wall state is zeroed and no wall, nodes or layers are set. The run reads the zone's state
  // instead.
  azzera_parete(c);
  c.parete_calcolo = 0;
  c.n_nodi = 0;
  c.n_strati = 0;
  // Here kappa is the zone's transmission coefficient per unit of area. For example, 150 W/°C over
  // 300 m² gives 0.5. A zero area gives 0.
  c.kappa = p.superficie > 0 ? p.carico.h_trasmissione / p.superficie : 0.0;
  c.potenza_bilancio = p.potenza_bilancio;
  c.rapporto_pdc = p.rapporto_pdc;
  c.dt_massimo_stabile = p.dt_massimo;
  // These two tell the run it is a zone. The Ripristino clears them when calcola_zona returns.
  c.calcolo_zona = true;
  c.conduttanza_zona = p.carico.h_trasmissione;
  Righe& r = c.righe;
  // Balances and hourly or critical outputs each write their own table heading. The remaining
  // choice runs without a table.
  if (c.out_bilanci) {
    linea_trattini(r, 99);
    scrivi_riga(r, "@bilanci energetici per ciclo di calcolo");
    scrivi_riga(r, "&");
    scrivi_riga(r, "ord....data...hh....ta....te......ap.....AREA.......ai....DELTA......tot..qentr...qusc...qacc");
    esegui_calcolo_zona(c, p.stato);
    scrivi_riga(r, "#");
  } else if (c.out_orario || c.out_critici) {
    linea_trattini(r, 81);
    scrivi_riga(r, "@dati orari");
    scrivi_riga(r, "&");
    scrivi_riga(r, "..data.hh....ta....te..qent..qusc..qven..qdis..Wdis..qris..Wris..qbil..Wcli..parz..prop...int..WPDC");
    scrivi_riga(r, ".........    °C    °C....Kj    KJ    KJ    KJ  watt    KJ  watt    KJ  watt     %     %     %  watt");
    esegui_calcolo_zona(c, p.stato);
    scrivi_riga(r, "#");
  } else {
    esegui_calcolo_zona(c, p.stato);
  }
  // An interrupted run fails with the reason prefixed by "Zona:", and the previous summary is
  // restored.
  if (!c.calcolo_interrotto.empty()) {
    errore = "Zona: " + c.calcolo_interrotto;
    concludi_sintesi(c, std::move(prima), false);
    return false;
  }
  const std::vector<EnergiaElemento> energie = energie_elementi(z, p.stato);
  stampa_energie(c, energie);
  // Coverage and bivalence against the zone's load, not a wall's.
  c.sintesi = sintesi_calcolo(c, p.carico.phi);
  c.sintesi.nome_zona = z.nome;
  c.sintesi.elementi_zona = z.elementi.size();
  c.sintesi.elementi = energie;
  c.sintesi.nome_parete = z.nome.empty() ? "zona di " + std::to_string(z.elementi.size()) + " elementi" : z.nome;
  c.sintesi.chiave = chiave;
  // Charts 1 and 2 open only for the balances or hourly outputs, never together with the critical
  // one.
  if ((c.out_bilanci || c.out_orario) && !c.out_critici) {
    apri_grafico(c, 1);
    apri_grafico(c, 2);
  }
  c.righe.tempo_calcolo = ferma_cronometro(c);
  c.tutti_esempi = false;
  concludi_sintesi(c, std::move(prima), true);
  return true;
}

}  // namespace quintaro
