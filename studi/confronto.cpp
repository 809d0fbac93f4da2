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

std::optional<double> se_stagione(const ColonnaConfronto& c, double v) {
  return c.stagione.ok ? std::optional<double>(v) : std::nullopt;
}
std::optional<double> se_caratteristiche(const ColonnaConfronto& c, double v) {
  return c.caratteristiche_ok ? std::optional<double>(v) : std::nullopt;
}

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

constexpr std::size_t colonna_etichetta = 40, colonna_parete = 14;

}  // namespace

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

std::optional<std::string> testo_differenza(const VoceConfronto& v, std::optional<double> valore,
                                            std::optional<double> primo) {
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
  if (!valore || !primo || *primo == 0) return std::nullopt;
  return (*valore - *primo) / *primo * 100;
}

std::string difetto_lista_confronto(const Dati& d, const std::vector<std::uint16_t>& pareti) {
  if (pareti.size() < min_pareti_confronto || pareti.size() > max_pareti_confronto)
    return "Il confronto vuole da " + std::to_string(min_pareti_confronto) + " a " +
           std::to_string(max_pareti_confronto) + " pareti (scelte: " +
           std::to_string(pareti.size()) + ").";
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
                      std::string& errore) {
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
  std::vector<Corsa> corse;
  for (std::uint16_t w : pareti) {
    Corsa r;
    r.parete = w;
    r.provincia = provincia;
    r.dt_auto = true;
    r.giorno = c.giorno;
    r.mese = c.mese;
    corse.push_back(r);
  }
  std::vector<EsitoStagione> esiti = esegui_corse(d, base, corse, avanzamento);
  if (esiti.size() != corse.size()) {
    errore = "Confronto annullato.";
    return false;
  }
  for (std::size_t k = 0; k < pareti.size(); ++k) {
    ColonnaConfronto col;
    const Tparete& p = d.pareti[pareti[k]];
    col.parete = pareti[k];
    col.nome = p.nome;
    col.k_editor = p.trasmittanza;
    std::string e;
    col.caratteristiche_ok = caratteristiche_periodiche(p, d, col.caratteristiche, e);
    col.stagione = std::move(esiti[k]);
    Sezione s;
    if (sezione_archivio(d, pareti[k], provincia, base.alfa_interno, base.alfa_esterno, s, e))
      col.sezione = std::move(s);
    c.colonne.push_back(std::move(col));
  }
  out = std::move(c);
  return true;
}

void scrivi_confronto(Righe& r, const Confronto& c) {
  scrivi_riga(r, "Confronto pareti");
  scrivi_riga(r, "Provincia " + std::to_string(c.provincia) + ": " + c.nome_provincia +
                     "; ogni parete al proprio dt stabile massimo (al più 240 s)");
  scrivi_riga(r, pompa_per_parete);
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
    std::vector<EsitoStagione> stagioni;
    for (const auto& col : c.colonne) stagioni.push_back(col.stagione);
    scrivi_avvisi_modello(r, avvisi_modello(stagioni));
  }
  linea_trattini(r, 80);
  std::string testa = a_sinistra("", colonna_etichetta);
  for (const auto& col : c.colonne)
    testa += a_destra("parete " + std::to_string(col.parete), colonna_parete);
  scrivi_riga(r, testa);
  for (const VoceConfronto& v : voci_confronto()) {
    std::string etichetta = v.etichetta;
    if (*v.unita) etichetta += std::string(" [") + v.unita + "]";
    std::string valori = a_sinistra(etichetta, colonna_etichetta);
    std::string diff = a_sinistra("   differenza dalla prima", colonna_etichetta);
    const std::optional<double> primo = c.colonne.empty() ? std::nullopt : v.valore(c.colonne[0]);
    for (std::size_t k = 0; k < c.colonne.size(); ++k) {
      const ColonnaConfronto& col = c.colonne[k];
      const std::optional<double> x = v.valore(col);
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

std::string csv_confronto(const Dati& d, const Confronto& c) {
  std::string s = intestazione_csv_serie() + ";t_ambiente_minima_C;potenza_massima_W\n";
  for (const auto& col : c.colonne) {
    s += riga_csv_serie(d, col.stagione) + ";";
    if (col.stagione.ok)
      s += fr_virgola(col.stagione.t_ambiente_minima, 2) + ";" +
           fr_virgola(col.stagione.potenza_massima_W, 1);
    else
      s += ";";
    s += "\n";
  }
  return s;
}

}  // namespace quintaro
