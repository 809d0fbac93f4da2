/*
 * Builds the report's section on one heated zone. registra_zona takes from a finished calculation
 * the zone, its design load (or the message explaining why the load failed) and the season's
 * energy per element. sezione_zona then appends to the document, in order: the title and summary
 * list, the element table, the design-load table with its chart, the seasonal energy table and a
 * closing warning. figura_perdite_elementi dereferences the stored load, so it may be called only
 * when the record holds one.
 */
#include "relazione/sezione_zona.h"

#include <algorithm>

#include "common/formato.h"
#include "common/testo.h"
#include "engine/stato.h"
#include "graphs/grafico_elementi.h"
#include "graphs/tela.h"
#include "report/riepilogo_zona.h"

namespace quintaro {

namespace {

// Every figure in the section goes through fr_virgola with a fixed count of decimals chosen at
// each call.
std::string num(double v, int decimali) { return fr_virgola(v, decimali); }

// Fills the "b / θ" column: the factor b for an unheated neighbour, the neighbour's temperature
// for an adjacent space, a dash for any other boundary.
std::string valore_confine(const ElementoZona& e) {
  switch (e.confine) {
    case Confine::non_riscaldato: return "b " + num(e.b, 2);
    case Confine::adiacente: return num(e.t_adiacente, 1) + " °C";
    default: return "–";
  }
}

}  // namespace

// Returns nothing when calcola_una_zona(c) is false. The load is kept only when carico_progetto
// succeeds, otherwise errore_carico holds its message; energies are copied only from a valid
// season summary.
std::optional<ZonaRelazione> registra_zona(const Calcolo& c) {
  if (!calcola_una_zona(c)) return std::nullopt;
  ZonaRelazione z;
  z.zona = *c.zona;
  CaricoProgetto k;
  if (carico_progetto(c, z.zona, k, z.errore_carico)) z.carico = std::move(k);
  if (c.sintesi.valida) z.energie = c.sintesi.elementi;
  return z;
}

// The caption adds the seasonal part only when there is one energy per load element, e.g. 5 and 5;
// with 0 energies the chart shows power alone.
Figura figura_perdite_elementi(const ZonaRelazione& z, int larghezza, int altezza) {
  const CaricoProgetto& k = *z.carico;
  const bool stagione = z.energie.size() == k.elementi.size();
  return registra_figura(
      "Dispersioni per elemento alla temperatura esterna di progetto (" +
          num(k.condizioni.t_esterna_progetto, 1) + " °C): potenza [W] e quota del carico" +
          (stagione ? "; a destra l'energia dispersa da ogni elemento nella stagione [kWh] e la sua quota"
                    : ""),
      larghezza, altezza,
      [&](Tela& t) { disegna_perdite_elementi(t, larghezza, altezza, k, z.energie); });
}

void sezione_zona(Documento& doc, const ZonaRelazione& r) {
  const Zona& z = r.zona;
  doc.blocchi.push_back(Titolo{1, z.nome.empty() ? std::string("La zona riscaldata")
                                                 : "La zona riscaldata \"" + z.nome + "\""});
  std::vector<std::pair<std::string, std::string>> v;
  const std::string breve = testo_zona_breve(z, nullptr);
  // Only the text after the first ": " of the short description is kept as the list of elements.
  v.push_back({"Elementi", breve.substr(breve.find(": ") + 2)});
  if (z.superficie_pavimento > 0) v.push_back({"Superficie utile del pavimento", num(z.superficie_pavimento, 1) + " m²"});
  v.push_back({"Volume riscaldato", num(z.volume, 1) + " m³"});
  Tabella lista;
  lista.elenco = true;
  for (auto& [a, b] : v) lista.righe.push_back({a, b});
  doc.blocchi.push_back(std::move(lista));

  Tabella t;
  t.intestazione = {"N.", "Elemento", "Composizione", "Tipo", "Confine", "b / θ", "A [m²] / l [m]"};
  // One flag per header column marks which columns hold numbers.
  t.numerica = {true, false, false, false, false, true, true};
  for (std::size_t i = 0; i < z.elementi.size(); ++i) {
    const ElementoZona& e = z.elementi[i];
    t.righe.push_back({std::to_string(i + 1), e.etichetta.empty() ? "–" : e.etichetta, origine_elemento(e),
                       descrizione_tipo(tipo_elemento(e)), descrizione_confine(e.confine), valore_confine(e),
                       num(e.quantita, 2)});
  }
  doc.blocchi.push_back(std::move(t));
  doc.blocchi.push_back(Paragrafo{
      "Le pareti opache sono simulate ciascuna con la propria rete di nodi; finestre e ponti "
      "termici sono conduttanze senza massa. Verso un locale non riscaldato la temperatura è "
      "θu = θi − b (θi − θe); il terreno è alla temperatura media annua dell'anno climatico.",
      true});

  doc.blocchi.push_back(Titolo{2, "Carico termico di progetto (UNI EN 12831-1, metodo semplificato)"});
  // A failed load replaces both the table and the chart with a warning carrying the stored
  // message.
  if (!r.carico) {
    doc.blocchi.push_back(Avviso{"Carico termico non calcolabile: " + r.errore_carico});
  } else {
    const CaricoProgetto& k = *r.carico;
    doc.blocchi.push_back(Paragrafo{
        "Temperatura interna di progetto " + num(k.condizioni.t_interna, 1) +
        " °C, esterna di progetto della provincia " + num(k.condizioni.t_esterna_progetto, 1) +
        " °C, terreno (media annua) " + num(k.condizioni.t_terreno, 2) +
        " °C. Per elemento H = U·A·b (ψ·l·b per un ponte termico); ventilazione H_V = ρ·c·n·V; "
        "Φ = (ΣH_T + H_V)(θint − θe)."});
    Tabella c;
    c.intestazione = {"N.", "Elemento", "U / ψ", "A / l", "b", "H [W/K]", "Φ [W]", "Quota [%]"};
    c.numerica = {true, false, true, true, true, true, true, true};
    for (std::size_t i = 0; i < k.elementi.size(); ++i) {
      const CaricoElemento& x = k.elementi[i];
      c.righe.push_back({std::to_string(i + 1), nome_senza_numero(x.nome, i), num(x.u, 3), num(x.quantita, 2),
                         num(x.b, 3), num(x.h, 2), num(x.phi, 0), num(x.quota, 1)});
      // Highlight flags are pushed one per row so they stay aligned with the rows.
      c.evidenziata.push_back(false);
    }
    // Shares of the total load fall back to 0,0 when the load is zero, avoiding a division by
    // zero.
    const auto quota = [&](double phi) { return num(k.phi != 0 ? 100 * phi / k.phi : 0.0, 1); };
    c.righe.push_back({"", "Trasmissione ΣH_T", "", "", "", num(k.h_trasmissione, 2), num(k.phi_trasmissione, 0),
                       quota(k.phi_trasmissione)});
    c.righe.push_back({"", "Ventilazione H_V", "", "", "", num(k.h_ventilazione, 2), num(k.phi_ventilazione, 0),
                       quota(k.phi_ventilazione)});
    // The total row sums transmission and ventilation H and is fixed at 100 %.
    c.righe.push_back({"", "Carico termico di progetto", "", "", "", num(k.h_trasmissione + k.h_ventilazione, 2),
                       num(k.phi, 0), "100,0"});
    // These three flags match the three summary rows just added; only the total row is
    // highlighted.
    c.evidenziata.insert(c.evidenziata.end(), {false, false, true});
    doc.blocchi.push_back(std::move(c));
    if (k.superficie_pavimento > 0)
      doc.blocchi.push_back(Paragrafo{"Carico per unità di superficie del pavimento: " + num(k.phi_m2, 1) +
                                      " W/m²."});
    // The chart grows 28 px per bar, counting one more than the elements, plus 40: with 6
    // elements, 40 + 28·7 = 236 px.
    const int alto = 40 + 28 * static_cast<int>(k.elementi.size() + 1);
    doc.blocchi.push_back(figura_perdite_elementi(r, 1000, alto));
  }
  // The energy table appears only when the season summary was valid and listed elements.
  if (!r.energie.empty()) {
    doc.blocchi.push_back(Titolo{2, "Energia della stagione per elemento"});
    Tabella e;
    e.intestazione = {"Elemento", "Tipo", "Confine", "Energia [kWh]", "Quota [%]"};
    e.numerica = {false, false, false, true, true};
    for (std::size_t i = 0; i < r.energie.size(); ++i) {
      const EnergiaElemento& x = r.energie[i];
      e.righe.push_back({nome_senza_numero(x.nome, i), descrizione_tipo(x.tipo), descrizione_confine(x.confine),
                         num(x.energia_kWh, 0), num(x.quota, 1)});
    }
    doc.blocchi.push_back(std::move(e));
  }
  // The warning closes every zone section, whether or not the load and energies were available.
  doc.blocchi.push_back(Avviso{
      "La stagione è calcolata senza apporti solari né interni: l'anno climatico non contiene "
      "l'irraggiamento e non si contano persone, apparecchi e illuminazione. Il fabbisogno reale "
      "è minore di quello calcolato."});
}

}  // namespace quintaro
