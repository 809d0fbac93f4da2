/*
 * Builds the province map before any season is run and reads its values afterwards. A fixed table
 * describes each quantity; lookups find an entry by enum or by command-line name. prepara_mappa
 * makes one entry per province with its name and position, and a value only for degree-days.
 * estremi and valore_neutro then read whatever values the entries hold.
 */
#include "studi/mappa.h"

#include "data/dati.h"

namespace quintaro {

const std::vector<DescrizioneGrandezza>& grandezze_mappa() {
  // Built once on first call and returned by reference. Its order is the tab's order, and its last
  // entry is descrizione's fallback.
  static const std::vector<DescrizioneGrandezza> tutte = {
      {GrandezzaMappa::energia_riscaldamento, "riscaldamento",
       "Energia di riscaldamento per m² di parete", "kWh/m²", 1, true},
      {GrandezzaMappa::energia_elettrica, "elettrica", "Energia elettrica della pompa di calore",
       "kWh", 0, true},
      {GrandezzaMappa::cop_stagionale, "cop", "COP stagionale", "", 2, true},
      {GrandezzaMappa::ore_sotto_banda, "ore_critiche", "Ore sotto la banda", "h", 0, true},
      {GrandezzaMappa::energia_parete, "parete", "Energia attraverso la parete per m²", "kWh/m²",
       1, true},
      {GrandezzaMappa::taglia_pdc, "taglia", "Taglia della pompa di calore A7/W35", "kW", 2,
       true},
      {GrandezzaMappa::gradi_giorno, "gradi_giorno", "Gradi giorno", "GG", 0, false},
  };
  return tutte;
}

const DescrizioneGrandezza& descrizione(GrandezzaMappa g) {
  for (const auto& d : grandezze_mappa())
    if (d.grandezza == g) return d;
  // An enumerator missing from the table gets the last entry, gradi_giorno.
  return grandezze_mappa().back();
}

const DescrizioneGrandezza* trova_grandezza(std::string_view nome) {
  for (const auto& d : grandezze_mappa())
    if (nome == d.nome) return &d;
  return nullptr;
}

Mappa prepara_mappa(const Dati& d, const DatiMappa& dm, GrandezzaMappa g) {
  Mappa m;
  m.grandezza = g;
  m.titolo = descrizione(g).titolo;
  // Provinces are numbered from 1 to n_province, so entry 0 of province is never read; province p
  // lands at valori[p-1].
  for (std::uint16_t p = 1; p <= d.n_province; ++p) {
    const Tprovincia& pr = d.province[p];
    ValoreMappa v;
    v.provincia = p;
    v.sigla = pr.sigla;
    v.nome = pr.nome;
    while (!v.nome.empty() && v.nome.back() == ' ') v.nome.pop_back();
    if (const CoordinataProvincia* c = trova_coordinata(dm, pr.sigla)) {
      v.ha_posizione = true;
      v.punto = c->punto;
    }
    // Every other quantity leaves ha_valore false here.
    if (g == GrandezzaMappa::gradi_giorno) {
      if (pr.difetto.empty()) {
        v.ha_valore = true;
        v.valore = pr.gradi_giorno;
      } else {
        v.motivo = pr.difetto;
      }
    }
    m.valori.push_back(std::move(v));
  }
  return m;
}

EstremiMappa estremi(const Mappa& m) {
  EstremiMappa e;
  for (std::size_t i = 0; i < m.valori.size(); ++i) {
    const ValoreMappa& v = m.valori[i];
    if (!v.ha_valore) continue;
    // Strict comparisons keep the first province on ties. While ok is false, the first valued
    // province sets both ends.
    if (!e.ok || v.valore < e.minimo) {
      e.minimo = v.valore;
      e.i_minimo = i;
    }
    if (!e.ok || v.valore > e.massimo) {
      e.massimo = v.valore;
      e.i_massimo = i;
    }
    e.ok = true;
  }
  return e;
}

bool valore_neutro(const Mappa& m, const ValoreMappa& v) {
  return m.grandezza == GrandezzaMappa::ore_sotto_banda && v.ha_valore && v.valore == 0;
}

}  // namespace quintaro
