/*
 * Compares several archive walls in one province by running a season for each and setting their
 * figures side by side. confronta_pareti checks the list and the province, builds one Corsa per
 * wall (with a zone, a copy of the zone in which one opaque element's wall is replaced), runs them
 * all through esegui_corse and fills one ColonnaConfronto per wall with its season, periodic
 * characteristics and, when possible, a section. voci_confronto gives the table's rows, each a
 * function reading one column; scrivi_confronto and csv_confronto only read the Confronto so
 * produced, the first column being the reference for every difference.
 */
#include "studi/confronto.h"

#include <algorithm>
#include <cmath>

#include "data/archivio.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "engine/righe.h"

namespace quintaro {

namespace {

// Season figures have no value when the season was refused, characteristic figures when
// caratteristiche_periodiche failed for that column.
std::optional<double> se_stagione(const ColonnaConfronto& c, double v) {
  return c.stagione.ok ? std::optional<double>(v) : std::nullopt;
}
std::optional<double> se_caratteristiche(const ColonnaConfronto& c, double v) {
  return c.caratteristiche_ok ? std::optional<double>(v) : std::nullopt;
}

// Removes trailing spaces only, as applied to province and wall names before they are shown.
std::string senza_spazi_finali(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Text right-aligned in n characters (cut when longer).
std::string a_destra(const std::string& s, std::size_t n) {
  const std::size_t k = n_caratteri(s);
  return k >= n ? taglia(s, n) : std::string(n - k, ' ') + s;
}
std::string a_sinistra(const std::string& s, std::size_t n) {
  const std::size_t k = n_caratteri(s);
  return k >= n ? taglia(s, n) : s + std::string(n - k, ' ');
}

// The label column is 40 characters wide and each wall's column 14, so five walls fill 110
// characters.
constexpr std::size_t colonna_etichetta = 40, colonna_parete = 14;

}  // namespace

// The rows of a plain wall comparison, built once. K from the editor has a value even for a
// refused season; every other row goes through se_caratteristiche or se_stagione. The trailing
// true marks rows whose difference is shown in their own unit rather than in percent (phase shift,
// hours below the band, minimum temperature).
const std::vector<VoceConfronto>& voci_confronto() {
  using C = const ColonnaConfronto&;
  static const std::vector<VoceConfronto> voci = {
      {"K (editor pareti)", "W/m²K", 3, [](C c) -> std::optional<double> { return c.k_editor; }},
      {"U (Rsi 0.13, Rse 0.04)", "W/m²K", 3,
       [](C c) { return se_caratteristiche(c, c.caratteristiche.trasmittanza); }},
      {"Trasmittanza periodica |Yie|", "W/m²K", 3,
       [](C c) { return se_caratteristiche(c, c.caratteristiche.yie); }},
      {"Sfasamento", "h", 1, [](C c) { return se_caratteristiche(c, c.caratteristiche.sfasamento_yie); },
       true},
      {"Fattore di attenuazione", "", 3,
       [](C c) { return se_caratteristiche(c, c.caratteristiche.attenuazione); }},
      {"Capacità areica interna κ1", "kJ/m²K", 1,
       [](C c) { return se_caratteristiche(c, c.caratteristiche.kappa_interna); }},
      {"Massa superficiale", "kg/m²", 0,
       [](C c) { return se_caratteristiche(c, c.caratteristiche.massa_superficiale); }},
      {"Intervallo di calcolo dt", "s", 0, [](C c) { return se_stagione(c, c.stagione.dt); }},
      {"Energia attraverso la parete", "kWh", 1,
       [](C c) { return se_stagione(c, c.stagione.q_uscente_kWh); }},
      {"Energia di ventilazione", "kWh", 1,
       [](C c) { return se_stagione(c, c.stagione.q_ventilazione_kWh); }},
      {"Energia di riscaldamento", "kWh", 1,
       [](C c) { return se_stagione(c, c.stagione.q_riscaldamento_kWh); }},
      {"Energia elettrica", "kWh", 1,
       [](C c) { return se_stagione(c, c.stagione.energia_elettrica_kWh); }},
      {"COP stagionale", "", 3, [](C c) { return se_stagione(c, c.stagione.cop_medio); }},
      {"Ore sotto la banda", "h", 0,
       [](C c) { return se_stagione(c, c.stagione.ore_critiche); }, true},
      {"Temperatura ambiente minima", "°C", 2,
       [](C c) { return se_stagione(c, c.stagione.t_ambiente_minima); }, true},
      {"Potenza massima di riscaldamento", "W", 0,
       [](C c) { return se_stagione(c, c.stagione.potenza_massima_W); }},
  };
  return voci;
}

const std::vector<VoceConfronto>& voci_confronto(const Confronto& c) {
  // elemento 0 means a comparison of bare walls; any other value is the zone element whose wall is
  // replaced.
  if (c.elemento == 0) return voci_confronto();
  using C = const ColonnaConfronto&;
  // The wall's figures but for the heat through it: the replaced element's, then the whole
  // envelope's (every element, ventilation apart), which is what the zone's q_uscente holds.
  static const std::vector<VoceConfronto> voci = [] {
    std::vector<VoceConfronto> v;
    for (const VoceConfronto& x : voci_confronto()) {
      // The row is found by its label text, so changing that label in the base list would leave
      // the zone rows without the element and envelope energies.
      if (std::string(x.etichetta) != "Energia attraverso la parete") {
        v.push_back(x);
        continue;
      }
      // energia_elemento_kWh is itself optional and may stay empty even in an accepted season,
      // when the element's heat could not be taken.
      v.push_back({"Energia attraverso l'elemento", "kWh", 1, [](C c) {
                     return c.stagione.ok ? c.energia_elemento_kWh : std::nullopt;
                   }});
      v.push_back({"Energia attraverso l'involucro", "kWh", 1,
                   [](C c) { return se_stagione(c, c.stagione.q_uscente_kWh); }});
    }
    return v;
  }();
  return voci;
}

const char* testo_pompa_confronto(const Confronto& c) {
  return c.elemento ? pompa_per_zona : pompa_per_parete;
}

// Returns the 1-based number of the first opaque element facing outdoors, or 0 when there is none;
// callers take 0 as "no element".
std::size_t elemento_confronto_predefinito(const Zona& z) {
  for (std::size_t k = 0; k < z.elementi.size(); ++k)
    if (tipo_elemento(z.elementi[k]) == TipoElemento::opaco &&
        z.elementi[k].confine == Confine::esterno)
      return k + 1;
  return 0;
}

std::string difetto_elemento_confronto(const Zona& z, std::size_t n) {
  // n is 1-based; an empty string means the element exists and is opaque.
  if (n < 1 || n > z.elementi.size())
    return "L'elemento " + std::to_string(n) + " non è nella zona (" +
           std::to_string(z.elementi.size()) + " elementi).";
  const ElementoZona& e = z.elementi[n - 1];
  if (tipo_elemento(e) != TipoElemento::opaco)
    return "L'" + nome_elemento(e, n) + " è " + descrizione_tipo(tipo_elemento(e)) +
           ": il confronto sostituisce la parete di un elemento opaco.";
  return {};
}

namespace {
std::string etichetta_confronto(const ElementoZona& e) {
  return e.etichetta.empty() ? origine_elemento(e) : e.etichetta;
}
}  // namespace

std::string nome_elemento_confronto(const Zona& z, std::size_t n) {
  if (n < 1 || n > z.elementi.size()) return "elemento " + std::to_string(n);
  return "elemento " + std::to_string(n) + " «" + etichetta_confronto(z.elementi[n - 1]) + "»";
}

std::optional<std::string> testo_differenza(const VoceConfronto& v, std::optional<double> valore,
                                            std::optional<double> primo) {
  // Rows marked absolute give the plain difference, with °C written as K since a difference of
  // temperatures is a kelvin step: 18.5 °C against 20.0 °C gives -1.5 K. The other rows give the
  // percent change from the first column.
  if (v.differenza_assoluta) {
    if (!valore || !primo) return std::nullopt;
    const double d = *valore - *primo;
    const std::string unita = std::string(v.unita) == "°C" ? "K" : v.unita;
    return (d >= 0 ? "+" : "") + fr(d, 0, v.decimali) + " " + unita;
  }
  const auto p = differenza_percento(valore, primo);
  if (!p) return std::nullopt;
  return (*p >= 0 ? "+" : "") + fr(*p, 0, 1) + " %";
}

std::optional<double> differenza_percento(std::optional<double> valore, std::optional<double> primo) {
  // No value when either side is missing or the first is 0, which would divide by zero; 110
  // against 100 gives 10 (percent).
  if (!valore || !primo || *primo == 0) return std::nullopt;
  return (*valore - *primo) / *primo * 100;
}

std::string difetto_lista_confronto(const Dati& d, const std::vector<std::uint16_t>& pareti) {
  if (pareti.size() < min_pareti_confronto || pareti.size() > max_pareti_confronto)
    return "Il confronto vuole da " + std::to_string(min_pareti_confronto) + " a " +
           std::to_string(max_pareti_confronto) + " pareti (scelte: " +
           std::to_string(pareti.size()) + ").";
  // Wall numbers are 1-based up to n_pareti; a repeat is found by searching only the entries
  // before k, so the message names the second occurrence.
  for (std::size_t k = 0; k < pareti.size(); ++k) {
    if (pareti[k] < 1 || pareti[k] > d.n_pareti)
      return "La parete " + std::to_string(pareti[k]) + " non esiste nell'archivio (" +
             std::to_string(d.n_pareti) + " pareti).";
    if (std::find(pareti.begin(), pareti.begin() + static_cast<long>(k), pareti[k]) !=
        pareti.begin() + static_cast<long>(k))
      return "La parete " + std::to_string(pareti[k]) + " è scelta due volte.";
  }
  return {};
}

bool confronta_pareti(const Dati& d, const Calcolo& base, const std::vector<std::uint16_t>& pareti,
                      std::uint16_t provincia, const Avanzamento& avanzamento, Confronto& out,
                      std::string& errore, std::size_t elemento) {
  // out is assigned only at the very end, so on every failure it keeps what it held before.
  errore = difetto_lista_confronto(d, pareti);
  if (!errore.empty()) return false;
  if (provincia < 1 || provincia > d.n_province) {
    errore = "La provincia " + std::to_string(provincia) + " non esiste (" +
             std::to_string(d.n_province) + " province).";
    return false;
  }
  Confronto c;
  c.provincia = provincia;
  c.nome_provincia = senza_spazi_finali(d.province[provincia].nome);
  c.giorno = base.giorno_iniziale;
  c.mese = base.mese_iniziale;
  c.caso = caso_studio(base, 0, provincia);
  // A zone: each wall in place of one element's, as that element's copy (the element's own
  // wall stays the copy the zone keeps).
  std::vector<std::shared_ptr<const Zona>> zone(pareti.size());
  std::vector<PareteFissata> usate(pareti.size());
  if (base.zona) {
    const Zona& z = *base.zona;
    // elemento 0 lets the first opaque element facing outdoors be chosen.
    const std::size_t n = elemento ? elemento : elemento_confronto_predefinito(z);
    if (n == 0) {
      errore = "La zona non ha elementi opachi verso l'esterno: scegliere l'elemento la cui "
               "parete si sostituisce.";
      return false;
    }
    errore = difetto_elemento_confronto(z, n);
    if (!errore.empty()) return false;
    const ElementoZona& e = z.elementi[n - 1];
    for (std::size_t k = 0; k < pareti.size(); ++k) {
      ElementoZona nuovo = e;
      // When the chosen wall is the element's own, the element is kept as it is, with the wall
      // copy the zone holds, not a fresh one from the archive.
      if (pareti[k] != e.numero) {
        if (!elemento_da_archivio(d, pareti[k], nuovo, errore)) return false;
        if (tipo_elemento(nuovo) != TipoElemento::opaco) {
          errore = "La parete " + std::to_string(pareti[k]) + " \"" +
                   senza_spazi_finali(nuovo.parete.nome) + "\" è " +
                   descrizione_tipo(tipo_elemento(nuovo)) +
                   ": al posto della parete di un elemento opaco va una parete opaca.";
          return false;
        }
        // Area, boundary, b, adjacent temperature and label come from the replaced element, so the
        // columns differ only in the wall.
        nuovo.quantita = e.quantita;
        nuovo.confine = e.confine;
        nuovo.b = e.b;
        nuovo.t_adiacente = e.t_adiacente;
        nuovo.etichetta = e.etichetta;
      }
      // Each column gets its own copy of the zone; base's zone is never changed.
      auto zk = std::make_shared<Zona>(z);
      zk->elementi[n - 1] = nuovo;
      zone[k] = std::move(zk);
      usate[k].numero = nuovo.numero;
      usate[k].parete = nuovo.parete;
      usate[k].materiali = nuovo.materiali;
    }
    c.nome_zona = z.nome;
    c.elementi_zona = z.elementi.size();
    c.elemento = n;
    c.nome_elemento = nome_elemento_confronto(z, n);
    c.etichetta_elemento = etichetta_confronto(e);
    c.area_elemento = e.quantita;
    c.confine_elemento = e.confine;
  }
  std::vector<Corsa> corse;
  for (std::size_t k = 0; k < pareti.size(); ++k) {
    Corsa r;
    r.parete = pareti[k];
    r.zona = zone[k];
    r.provincia = provincia;
    // dt_auto lets each run pick its own largest stable dt, as the report's heading states.
    r.dt_auto = true;
    r.giorno = c.giorno;
    r.mese = c.mese;
    corse.push_back(r);
  }
  std::vector<EsitoStagione> esiti = esegui_corse(d, base, corse, avanzamento);
  // Fewer results than runs are taken as a cancellation.
  if (esiti.size() != corse.size()) {
    errore = "Confronto annullato.";
    return false;
  }
  for (std::size_t k = 0; k < pareti.size(); ++k) {
    ColonnaConfronto col;
    col.parete = pareti[k];
    if (zone[k]) {
      col.parete_usata = usate[k];
    } else {
      // A plain comparison describes the wall as base computes it; copia_progetto marks the column
      // whose wall is base's fixed wall of the project.
      parete_calcolata(base, pareti[k], col.parete_usata);
      col.copia_progetto = base.parete_fissata && base.parete_fissata->numero == pareti[k];
    }
    const Tparete& p = col.parete_usata.parete;
    col.nome = p.nome;
    col.k_editor = p.trasmittanza;
    std::string e;
    col.caratteristiche_ok = caratteristiche_periodiche(col.parete_usata, col.caratteristiche, e);
    col.stagione = std::move(esiti[k]);
    if (zone[k] && col.stagione.ok) {
      // A zone of one wall to outdoor air runs as that wall: all its heat is the element's.
      const std::vector<double>& q = col.stagione.energie_elementi_kWh;
      // energie_elementi_kWh is read with the 1-based element number; when it holds no such entry
      // and the zone is a single wall, the whole envelope's heat is that element's.
      if (c.elemento <= q.size())
        col.energia_elemento_kWh = q[c.elemento - 1];
      else if (zona_una_parete(*zone[k]))
        col.energia_elemento_kWh = col.stagione.q_uscente_kWh;
    }
    const Tprovincia& pr = d.province[provincia];
    Sezione s;
    // A section needs the province without defects and both surface coefficients above 0, since
    // their inverses are the surface resistances; indoor is taken at 20 °C. When sezione_parete
    // fails the column simply has no section.
    if (pr.difetto.empty() && base.alfa_interno > 0 && base.alfa_esterno > 0 &&
        sezione_parete(col.parete_usata, pr.temperatura_progetto, 20.0, 1 / base.alfa_esterno,
                       1 / base.alfa_interno, s, e)) {
      s.luogo = senza_spazi_finali(pr.nome);
      col.sezione = std::move(s);
    }
    c.colonne.push_back(std::move(col));
  }
  out = std::move(c);
  return true;
}

void scrivi_confronto(Righe& r, const Confronto& c) {
  if (c.elemento) {
    scrivi_riga(r, "Confronto pareti nella zona" +
                       (c.nome_zona.empty() ? std::string() : " \"" + c.nome_zona + "\"") + " (" +
                       std::to_string(c.elementi_zona) + " elementi)");
    scrivi_riga(r, "Ogni colonna: la zona con la parete indicata al posto di quella dell'" +
                       c.nome_elemento);
    scrivi_riga(r, "  (" + fr(c.area_elemento, 0, 2) + " m² verso " +
                       descrizione_confine(c.confine_elemento) +
                       ": area, confine ed etichetta restano)");
    scrivi_riga(r, "Involucro: tutti gli elementi della zona, ventilazione esclusa.");
    scrivi_riga(r, "Provincia " + std::to_string(c.provincia) + ": " + c.nome_provincia +
                       "; ogni zona al proprio dt stabile massimo (al più 240 s)");
  } else {
    scrivi_riga(r, "Confronto pareti");
    scrivi_riga(r, "Provincia " + std::to_string(c.provincia) + ": " + c.nome_provincia +
                       "; ogni parete al proprio dt stabile massimo (al più 240 s)");
  }
  scrivi_riga(r, testo_pompa_confronto(c));
  linea_trattini(r, 80);
  for (const auto& col : c.colonne) {
    scrivi_riga(r, "Parete " + std::to_string(col.parete) + ": " + col.nome);
    if (col.stagione.ok) continue;
    // The reason in lines the report can hold, broken between words.
    std::string riga = "   RIFIUTATA:";
    std::size_t i = 0;
    const std::string& m = col.stagione.errore;
    while (i < m.size()) {
      std::size_t j = m.find(' ', i);
      if (j == std::string::npos) j = m.size();
      const std::string parola = m.substr(i, j - i);
      if (n_caratteri(riga) + 1 + n_caratteri(parola) > 78 && riga.size() > 14) {
        scrivi_riga(r, riga);
        riga = "             ";
      }
      riga += " " + parola;
      i = j + 1;
    }
    scrivi_riga(r, riga);
  }
  {
    // Model warnings are gathered over all the columns' seasons together, so each is reported once
    // for the whole comparison.
    std::vector<EsitoStagione> stagioni;
    for (const auto& col : c.colonne) stagioni.push_back(col.stagione);
    scrivi_avvisi_modello(r, avvisi_modello(stagioni));
  }
  linea_trattini(r, 80);
  std::string testa = a_sinistra(
      c.elemento ? "al posto della parete dell'elemento " + std::to_string(c.elemento) + ":" : "",
      colonna_etichetta);
  for (const auto& col : c.colonne)
    testa += a_destra("parete " + std::to_string(col.parete), colonna_parete);
  scrivi_riga(r, testa);
  for (const VoceConfronto& v : voci_confronto(c)) {
    std::string etichetta = v.etichetta;
    if (*v.unita) etichetta += std::string(" [") + v.unita + "]";
    std::string valori = a_sinistra(etichetta, colonna_etichetta);
    std::string diff = a_sinistra("   differenza dalla prima", colonna_etichetta);
    // The first column is the reference: its own difference cell stays blank, and the difference
    // row is written only with more than one column.
    const std::optional<double> primo = c.colonne.empty() ? std::nullopt : v.valore(c.colonne[0]);
    for (std::size_t k = 0; k < c.colonne.size(); ++k) {
      const ColonnaConfronto& col = c.colonne[k];
      const std::optional<double> x = v.valore(col);
      // A missing value reads "n.d." when the season ran (for instance, the characteristics
      // failed) and "rifiutata" when the season was refused.
      valori += a_destra(x ? fr(*x, 0, v.decimali) : (col.stagione.ok ? "n.d." : "rifiutata"),
                         colonna_parete);
      const auto t = k == 0 ? std::nullopt : testo_differenza(v, x, primo);
      diff += a_destra(t.value_or(""), colonna_parete);
    }
    scrivi_riga(r, valori);
    if (c.colonne.size() > 1) scrivi_riga(r, diff);
  }
  linea_trattini(r, 80);
}

// One CSV row per column in column order; a refused season leaves the minimum temperature and
// maximum output fields empty, keeping every row's field count equal to the header's.
std::string csv_confronto(const Dati& d, const Confronto& c) {
  // A zone's rows name no wall in the sweep's columns: the element and the wall put in it
  // follow, with the heat through that element.
  std::string s = intestazione_csv_serie() + ";t_ambiente_minima_C;potenza_massima_W" +
                  (c.elemento ? ";elemento;etichetta_elemento;parete_nell_elemento;"
                                "nome_parete_nell_elemento;energia_elemento_kWh"
                              : "") +
                  "\n";
  for (const auto& col : c.colonne) {
    s += riga_csv_serie(d, col.stagione) + ";";
    if (col.stagione.ok)
      s += fr_virgola(col.stagione.t_ambiente_minima, 2) + ";" +
           fr_virgola(col.stagione.potenza_massima_W, 1);
    else
      s += ";";
    if (c.elemento) {
      s += ";" + std::to_string(c.elemento) + ";" + csv_testo(c.etichetta_elemento) + ";" +
           std::to_string(col.parete) + ";" + csv_testo(senza_spazi_finali(col.nome)) + ";" +
           (col.energia_elemento_kWh ? fr_virgola(*col.energia_elemento_kWh, 1) : "");
    }
    s += "\n";
  }
  return s;
}

}  // namespace quintaro
