#include "studi/calcolo_mappa.h"

#include "common/formato.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

std::uint16_t parete_di(const Calcolo& base) { return base.parete_corr > 0 ? base.parete_corr : 1; }

void riempi_valori(const Dati& d, StudioMappa& s) {
  const DescrizioneGrandezza& g = descrizione(s.mappa.grandezza);
  std::string nome_parete;
  if (s.parete >= 1 && s.parete <= d.n_pareti) {
    nome_parete = d.pareti[s.parete].nome;
    while (!nome_parete.empty() && nome_parete.back() == ' ') nome_parete.pop_back();
  }
  s.mappa.titolo = "Parete " + std::to_string(s.parete) +
                   (nome_parete.empty() ? "" : " \"" + nome_parete + "\"") + ": " + g.titolo +
                   (g.unita[0] ? std::string(" (") + g.unita + ")" : "");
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
    v.ha_valore = false;
    v.valore = 0;
    v.motivo.clear();
    if (i >= s.stagioni.size()) {
      v.motivo = "stagione non calcolata";
      continue;
    }
    v.ha_valore = valore_stagione(s.mappa.grandezza, s.stagioni[i], s.superficie, v.valore,
                                  v.motivo);
    if (v.ha_valore) s.ok = true;
    else if (s.errore.empty()) s.errore = v.motivo;
  }
  if (s.ok) s.errore.clear();
}

}  // namespace

std::vector<Corsa> corse_mappa(const Dati& d, const Calcolo& base) {
  std::vector<Corsa> corse;
  for (std::uint16_t p = 1; p <= d.n_province; ++p) {
    Corsa k;
    k.parete = parete_di(base);
    k.provincia = p;
    k.dt_auto = true;
    corse.push_back(std::move(k));
  }
  return corse;
}

bool valore_stagione(GrandezzaMappa g, const EsitoStagione& e, double superficie, double& valore,
                     std::string& motivo) {
  if (!e.ok) {
    motivo = e.errore;
    return false;
  }
  switch (g) {
    case GrandezzaMappa::energia_riscaldamento: valore = e.q_riscaldamento_kWh / superficie; break;
    case GrandezzaMappa::energia_elettrica: valore = e.energia_elettrica_kWh; break;
    case GrandezzaMappa::cop_stagionale:
      if (!(e.energia_elettrica_kWh > 0)) {
        motivo = "nessuna energia elettrica nella stagione: COP non definito";
        return false;
      }
      valore = e.cop_medio;
      break;
    case GrandezzaMappa::ore_sotto_banda: valore = e.ore_critiche; break;
    case GrandezzaMappa::energia_parete: valore = e.q_uscente_kWh / superficie; break;
    case GrandezzaMappa::gradi_giorno:
      motivo = "i gradi giorno vengono dalla tabella delle province";
      return false;
  }
  return true;
}

StudioMappa calcola_mappa(const Dati& d, const DatiMappa& dm, const Calcolo& base,
                          GrandezzaMappa g, const Avanzamento& avanzamento) {
  StudioMappa s;
  s.parete = parete_di(base);
  s.superficie = base.superficie;
  s.mappa = prepara_mappa(d, dm, g);
  if (d.n_province == 0) {
    s.errore = "tabella delle province non caricata";
    return s;
  }
  if (descrizione(g).serve_stagione) {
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
  Mappa nuova = prepara_mappa(d, dm, g);
  s.mappa = std::move(nuova);
  riempi_valori(d, s);
}

std::string csv_mappa(const Dati& d, const StudioMappa& s) {
  std::string out = intestazione_csv_serie() + ";lat;lon;valore\n";
  const int decimali = descrizione(s.mappa.grandezza).decimali + 3;
  for (std::size_t i = 0; i < s.mappa.valori.size(); ++i) {
    const ValoreMappa& v = s.mappa.valori[i];
    std::string riga;
    if (i < s.stagioni.size()) {
      riga = riga_csv_serie(d, s.stagioni[i]);
    } else {
      // No season (degree-days): the province's columns, the rest empty.
      EsitoStagione e;
      e.provincia = v.provincia;
      e.parete = s.parete;
      riga = riga_csv_serie(d, e);
      riga = riga.substr(0, riga.rfind(';') + 1) + "senza stagione";
    }
    riga += ";" + (v.ha_posizione ? fr_virgola(v.punto.lat, 5) : "") + ";" +
            (v.ha_posizione ? fr_virgola(v.punto.lon, 5) : "") + ";" +
            (v.ha_valore ? fr_virgola(v.valore, decimali) : "");
    out += riga + "\n";
  }
  return out;
}

}  // namespace quintaro
