/*
 * Builds the signed parts of the calculation document by appending blocks (titles, paragraphs,
 * tables, warnings, one figure) to doc.blocchi, so the order in which the caller invokes these
 * functions is the order of the sections. The standards and method sections start from the
 * single-wall text and, when `zona` is true, overwrite or insert rows and paragraphs for a zone of
 * several elements. The legal checks call verifiche_legge either on the single wall or, through
 * verifiche_elementi, on each vertical opaque element to outdoor air of a zone; the conclusions
 * repeat those checks to count passes. The heat pump rows and warning read only the Sintesi, and
 * every number goes through fr_virgola.
 */
#include "relazione/sezioni.h"

#include "engine/verifiche_legge.h"
#include "common/formato.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "progetto/intestazione.h"
#include "sintesi/sintesi.h"
#include "zona/zona.h"

namespace quintaro {

namespace {

// Every figure in these sections passes through here, so all of them share the same decimal-comma
// format with the given number of decimals.
std::string num(double v, int decimali) { return fr_virgola(v, decimali); }

// The outcome word shared by the tables and the conclusions; a failure is written in capitals so
// it stands out in the signed document.
std::string esito(bool ok) { return ok ? "rispettata" : "NON rispettata"; }

// The elements the decree's wall checks apply to: opaque, vertical, towards outdoor air.
bool parete_verticale_esterna(const ElementoZona& e) {
  // All three conditions must hold: any non-opaque element, any element not in the vertical
  // position, or any element whose boundary is not outdoor air is left to the list of elements not
  // checked here.
  return tipo_elemento(e) == TipoElemento::opaco && e.parete.posizione == posizione_verticale &&
         e.confine == Confine::esterno;
}

// "3 parete est": the row number and the label, or what the element is made of.
std::string nome_riga(const ElementoZona& e, std::size_t i) {
  // Rows are numbered by the element's index in z.elementi plus one, so the number matches the
  // zone's element list even when other elements are skipped: index 2 labelled "parete est" gives
  // "3 parete est", and an unlabelled element falls back to origine_elemento.
  return std::to_string(i + 1) + " " + (e.etichetta.empty() ? origine_elemento(e) : e.etichetta);
}

// One checked element: its row name and the whole check result, kept even when the check failed
// (v.ok false) so the table can show the reason.
struct VerificaElemento {
  std::string nome;
  VerificheLegge v;
};

// Each vertical opaque element to outdoor air checked; the others' names into `altri`.
std::vector<VerificaElemento> verifiche_elementi(const Dati& d, const Zona& z, std::uint16_t provincia,
                                                 std::vector<std::string>& altri) {
  // Results keep the zone's element order; `altri` is only appended to, so callers pass an empty
  // vector to get just this zone's unchecked names.
  std::vector<VerificaElemento> r;
  for (std::size_t i = 0; i < z.elementi.size(); ++i) {
    const ElementoZona& e = z.elementi[i];
    if (!parete_verticale_esterna(e)) {
      altri.push_back(nome_riga(e, i));
      continue;
    }
    // The element's number, wall data and materials are copied into a PareteFissata so that the
    // single-wall check verifiche_legge serves each zone element unchanged.
    PareteFissata p;
    p.numero = e.numero;
    p.parete = e.parete;
    p.materiali = e.materiali;
    r.push_back({nome_riga(e, i), verifiche_legge(p, d, provincia)});
  }
  return r;
}

// Where the summer requirement applies, and that the designer must confirm it.
std::string nota_estiva(const char* pareti) {
  // The irradiance threshold is printed from irradianza_estiva with no decimals; `pareti`
  // completes the phrase "la U ... non considera", as "della parete" for one wall or "delle
  // pareti" for a zone.
  return "Il requisito estivo si applica alle pareti verticali non esposte a nord dove "
         "l'irradianza media mensile sul piano orizzontale, nel mese di massima insolazione, "
         "raggiunge " + num(irradianza_estiva, 0) +
         " W/m². I dati climatici del calcolo non contengono l'irradianza: l'applicabilità va "
         "confermata dal progettista. Il limite dell'edificio di riferimento comprende l'effetto "
         "dei ponti termici, che la U " + pareti + " non considera.";
}

}  // namespace

// Row indices below refer to the single-wall order: 0 is ISO 6946, 1 is ISO 13786, 3 is the 2015
// decree; with `zona` their texts are rewritten for several elements.
void sezione_norme(Documento& doc, bool zona) {
  doc.blocchi.push_back(Titolo{1, "Norme di riferimento"});
  Tabella t;
  t.intestazione = {"Norma", "Per che cosa"};
  t.numerica = {false, false};
  t.righe = {
      {"UNI EN ISO 6946", "resistenza e trasmittanza termica U della parete (Rsi 0,13, Rse 0,04 m²K/W)"},
      {"UNI EN ISO 13786", "caratteristiche termiche dinamiche della parete, periodo 24 h: |Yie|, "
                           "sfasamento, fattore di attenuazione, capacità areiche, |Yii|"},
      {"DPR 26/8/1993 n. 412", "zone climatiche, gradi giorno e periodo di riscaldamento della provincia"},
      {"DM 26/6/2015 (requisiti minimi)", "verifiche di legge della parete: trasmittanza limite "
                                          "della zona climatica e requisito estivo di massa o |Yie|"},
      {"UNI EN 14511", "condizioni di prova della pompa di calore (A7/W35: aria esterna 7 °C, "
                       "acqua di mandata 35 °C) a cui si riferisce la taglia"},
  };
  if (zona) {
    t.righe[0][1] = "resistenza e trasmittanza termica U degli elementi opachi (Rsi 0,13, Rse 0,04 m²K/W)";
    t.righe[1][1] = "caratteristiche termiche dinamiche degli elementi opachi, periodo 24 h: |Yie|, "
                    "sfasamento, fattore di attenuazione, capacità areiche, |Yii|";
    t.righe[3][1] = "verifiche di legge delle pareti opache verticali verso l'esterno: trasmittanza "
                    "limite della zona climatica e requisito estivo di massa o |Yie|";
    // The insertion comes after the rewrites: inserting first would shift the decree row to index
    // 4, and the rewrite of index 3 would then overwrite the DPR 412 row instead.
    t.righe.insert(t.righe.begin() + 2,
                   {"UNI EN 12831-1", "carico termico di progetto della zona (metodo semplificato): "
                                      "dispersioni per trasmissione e per ventilazione"});
  }
  doc.blocchi.push_back(std::move(t));
}

// Six paragraphs in fixed order; with `zona` paragraphs 0, 1, 2 and 5 are replaced, while 3
// (climate) and 4 (heat pump and regulation) read the same for a wall and for a zone.
void sezione_metodo(Documento& doc, bool zona) {
  doc.blocchi.push_back(Titolo{1, "Metodo di calcolo"});
  std::vector<std::string> paragrafi = {
      "La stagione di riscaldamento è simulata in regime variabile, a passi di tempo di pochi "
      "minuti, per un ambiente riscaldato delimitato dalla parete in esame.",
      "Parete. Gli strati sono suddivisi in nodi attraverso lo spessore; la temperatura di ogni "
      "nodo si calcola passo per passo con le differenze finite in forma esplicita, dal bilancio "
      "fra il calore che riceve dai nodi vicini e quello che accumula. Il passo di tempo Δt è "
      "scelto sotto il limite di stabilità dello schema (parametro di convergenza non oltre 1). Le "
      "facce scambiano calore con l'aria esterna e con l'ambiente attraverso i coefficienti "
      "liminari αe e αi.",
      "Ambiente. L'aria e gli arredi sono una sola capacità termica concentrata, che riceve il "
      "calore della pompa di calore e lo cede alla parete e all'aria di ricambio (ricambi orari × "
      "volume × densità e calore specifico dell'aria).",
      "Clima. La temperatura esterna segue l'anno climatico orario della provincia; la stagione è "
      "il periodo di riscaldamento della sua zona climatica (DPR 412/93).",
      "Pompa di calore e regolazione. La pompa di calore aria-acqua dà, ad ogni passo, una potenza "
      "fra 0 e il massimo che la tabella del costruttore assegna alla temperatura esterna dell'ora "
      "e alla temperatura di mandata; la tabella è scalata perché alla temperatura di bilancio la "
      "potenza eguagli la dispersione dell'ambiente (la taglia a A7/W35 ne discende). Un "
      "regolatore proporzionale-integrale (PI) sulla temperatura dell'aria ambiente modula la "
      "potenza per tenerla nella banda di regolazione. L'energia elettrica segue il COP della "
      "tabella, corretto per il carico parziale.",
      "Risultati. I bilanci di energia della parete, dell'ambiente e della pompa di calore sono "
      "sommati sulla stagione; le ore con l'ambiente sotto la banda sono contate, distinguendo "
      "quelle a piena potenza (la pompa di calore non bastava) da quelle dovute alla regolazione. "
      "Le caratteristiche periodiche della parete si calcolano a parte con il metodo delle matrici "
      "di trasferimento (UNI EN ISO 13786).",
  };
  if (zona) {
    paragrafi[0] = "La stagione di riscaldamento è simulata in regime variabile, a passi di tempo di "
                   "pochi minuti, per una zona riscaldata delimitata da più elementi: pareti, "
                   "coperture e pavimenti opachi, finestre e ponti termici.";
    paragrafi[1] = "Elementi opachi. Ogni elemento opaco ha la propria rete di nodi: gli strati sono "
                   "suddivisi in nodi attraverso lo spessore e la temperatura di ogni nodo si calcola "
                   "passo per passo con le differenze finite in forma esplicita. Il passo di tempo Δt "
                   "è uno per la zona, sotto il limite di stabilità di ogni elemento. Finestre e ponti "
                   "termici sono conduttanze senza massa (U·A, ψ·l). Oltre ogni elemento: l'aria "
                   "esterna; un locale non riscaldato a θu = θi − b (θi − θe); il terreno alla "
                   "temperatura media annua dell'anno climatico (semplificazione); un locale "
                   "riscaldato alla sua temperatura.";
    paragrafi[2] = "Ambiente. L'aria e gli arredi sono una sola capacità termica concentrata, che "
                   "riceve il calore della pompa di calore e lo cede a tutti gli elementi e all'aria "
                   "di ricambio (ricambi orari × volume × densità e calore specifico dell'aria). Non "
                   "si contano apporti solari né interni.";
    paragrafi[5] = "Risultati. I bilanci di energia di ogni elemento, dell'ambiente e della pompa di "
                   "calore sono sommati sulla stagione; le ore con l'ambiente sotto la banda sono "
                   "contate, distinguendo quelle a piena potenza (la pompa di calore non bastava) da "
                   "quelle dovute alla regolazione. Il carico termico di progetto si calcola a parte "
                   "in regime stazionario (UNI EN 12831-1, metodo semplificato) alla temperatura "
                   "esterna di progetto della provincia.";
  }
  for (const std::string& p : paragrafi) doc.blocchi.push_back(Paragrafo{p});
}

// Adds six rows of label, value and unit to a results table the caller owns, and nothing when the
// summary is invalid; powers held in W are divided by 1000 to show kW.
void risultati_pompa(Tabella& t, const Sintesi& s) {
  if (!s.valida) return;
  const std::string tp = num(s.t_progetto, 1) + " °C";
  t.righe.push_back({"Taglia della pompa di calore: potenza a A7/W35", num(s.potenza_A7W35_kW, 2), "kW"});
  t.righe.push_back({"Potenza della pompa di calore a " + tp + " (progetto)",
                     num(s.potenza_pdc_progetto_W / 1000, 2), "kW"});
  t.righe.push_back({"Potenza dispersa a " + tp + " (progetto)", num(s.dispersione_progetto_W / 1000, 2), "kW"});
  t.righe.push_back({"Copertura della dispersione di progetto", num(s.copertura_pct, 0), "%"});
  t.righe.push_back({"Temperatura di bivalenza (potenza = dispersione)", num(s.t_bivalenza, 1), "°C"});
  t.righe.push_back({"Ore sotto la banda a piena potenza", std::to_string(s.ore_sotto_banda_piena_potenza), "h"});
  // The highlight flags must number one per row: resize gives the new rows false and leaves the
  // flags of rows already in the table as they were.
  t.evidenziata.resize(t.righe.size(), false);
}

// Writes nothing unless sottodimensionata(s) holds; the hours count both the full-power hours and,
// in parentheses, all hours below the band.
void avviso_pompa(Documento& doc, const Sintesi& s) {
  if (!sottodimensionata(s)) return;
  // Singular only for exactly one hour: 1 gives "1 ora", while 0 or 3 give "0 ore" and "3 ore".
  const auto ore = [](std::uint32_t n) { return std::to_string(n) + (n == 1 ? " ora" : " ore"); };
  std::string a = "Pompa di calore sottodimensionata: per " + ore(s.ore_sotto_banda_piena_potenza) +
                  " la temperatura ambiente è rimasta sotto la banda mentre la pompa di calore "
                  "dava tutta la sua potenza (" + ore(s.ore_sotto_banda) +
                  " sotto la banda in tutto); la temperatura ambiente scende a " +
                  num(s.t_ambiente_minima, 2) + " °C.";
  // The design-temperature sentence is added only when the pump's output there is below the loss,
  // e.g. 5200 W against 6100 W reads "5,20 kW contro 6,10 kW dispersi".
  if (s.potenza_pdc_progetto_W < s.dispersione_progetto_W)
    a += " Alla temperatura di progetto (" + num(s.t_progetto, 1) + " °C) fornisce " +
         num(s.potenza_pdc_progetto_W / 1000, 2) + " kW contro " +
         num(s.dispersione_progetto_W / 1000, 2) + " kW dispersi.";
  a += " Una taglia più grande si sceglie con lo studio di dimensionamento.";
  doc.blocchi.push_back(Avviso{a});
}

void sezione_verifiche_legge(Documento& doc, const Dati& d, const PareteFissata& p,
                             std::uint16_t provincia) {
  // When the check cannot be run, the section holds only its title and a warning with the error;
  // the table and the summer note are skipped.
  doc.blocchi.push_back(Titolo{1, "Verifiche di legge"});
  const VerificheLegge v = verifiche_legge(p, d, provincia);
  if (!v.ok) {
    doc.blocchi.push_back(Avviso{"Verifiche non eseguibili: " + v.errore});
    return;
  }
  doc.blocchi.push_back(Paragrafo{
      "Parete opaca verticale verso l'esterno, zona climatica " + v.zona + " (" + v.provincia + ", " +
      std::to_string(v.gradi_giorno) + " gradi giorno), DM 26/6/2015, Allegato 1. La trasmittanza "
      "U è quella della parete secondo UNI EN ISO 6946, senza ponti termici."});
  Tabella t;
  t.intestazione = {"Verifica", "Valore", "Limite", "Esito"};
  t.numerica = {false, true, true, false};
  // Rows 0 and 1 compare the same U with the two limits; rows 2 and 3 are the two alternative
  // summer criteria, each shown as "no" rather than failed because either one suffices; row 4 is
  // their combined outcome.
  t.righe = {
      {"Trasmittanza U, edificio di riferimento dal 2019/2021 (Appendice A, tabella 1)",
       num(v.u, 3) + " W/m²K", "≤ " + num(v.limiti.u_riferimento, 2) + " W/m²K",
       esito(v.u_riferimento_ok)},
      {"Trasmittanza U, riqualificazione dal 2021 (Appendice B, tabella 1)", num(v.u, 3) + " W/m²K",
       "≤ " + num(v.limiti.u_riqualificazione, 2) + " W/m²K", esito(v.u_riqualificazione_ok)},
      {"Requisito estivo: massa superficiale (esclusi intonaci)", num(v.massa_superficiale, 0) + " kg/m²",
       "> " + num(massa_superficiale_estiva, 0) + " kg/m²", v.massa_per_ms ? "rispettata" : "no"},
      {"Requisito estivo, in alternativa: trasmittanza periodica |Yie|", num(v.yie, 3) + " W/m²K",
       "< " + num(yie_estiva, 2) + " W/m²K", v.massa_per_yie ? "rispettata" : "no"},
      {"Requisito estivo (una delle due)", "", "", esito(v.massa_ok)},
  };
  // One flag per row in table order; the two alternative summer rows are never highlighted, only
  // the combined requirement is.
  t.evidenziata = {!v.u_riferimento_ok, !v.u_riqualificazione_ok, false, false, !v.massa_ok};
  doc.blocchi.push_back(std::move(t));
  doc.blocchi.push_back(Paragrafo{nota_estiva("della parete"), true});
}

void sezione_verifiche_legge_zona(Documento& doc, const Dati& d, const Zona& z,
                                  std::uint16_t provincia) {
  // Three outcomes: at least one element checked gives the paragraph and table; no vertical
  // external wall at all gives a plain sentence; walls whose checks all failed give a warning.
  doc.blocchi.push_back(Titolo{1, "Verifiche di legge"});
  std::vector<std::string> altri;
  const std::vector<VerificaElemento> v = verifiche_elementi(d, z, provincia, altri);
  // Points into `v`, which outlives every use; the opening paragraph takes zone, province, degree
  // days and limits from the first element whose check succeeded.
  const VerificheLegge* prima = nullptr;
  for (const VerificaElemento& x : v)
    if (!prima && x.v.ok) prima = &x.v;
  if (prima) {
    doc.blocchi.push_back(Paragrafo{
        "Pareti opache verticali verso l'esterno della zona, zona climatica " + prima->zona + " (" +
        prima->provincia + ", " + std::to_string(prima->gradi_giorno) +
        " gradi giorno), DM 26/6/2015, Allegato 1. La trasmittanza U è quella di ogni parete "
        "secondo UNI EN ISO 6946, senza ponti termici; limiti: edificio di riferimento dal "
        "2019/2021 (Appendice A, tabella 1) " + num(prima->limiti.u_riferimento, 2) +
        " W/m²K, riqualificazione dal 2021 (Appendice B, tabella 1) " +
        num(prima->limiti.u_riqualificazione, 2) + " W/m²K; requisito estivo: massa superficiale "
        "(esclusi intonaci) oltre " + num(massa_superficiale_estiva, 0) + " kg/m² oppure |Yie| "
        "sotto " + num(yie_estiva, 2) + " W/m²K."});
    Tabella t;
    t.intestazione = {"Elemento", "U W/m²K", "Edificio di riferimento", "Riqualificazione",
                      "Ms kg/m²", "|Yie| W/m²K", "Requisito estivo"};
    t.numerica = {false, true, false, false, true, true, false};
    for (const VerificaElemento& x : v) {
      if (!x.v.ok) {
        // A failed check keeps its row, with the reason in the third column and the remaining
        // cells empty, and the row highlighted.
        t.righe.push_back({x.nome, "–", "non verificabile: " + x.v.errore, "", "", "", ""});
        t.evidenziata.push_back(true);
        continue;
      }
      t.righe.push_back({x.nome, num(x.v.u, 3), esito(x.v.u_riferimento_ok),
                         esito(x.v.u_riqualificazione_ok), num(x.v.massa_superficiale, 0),
                         num(x.v.yie, 3), esito(x.v.massa_ok)});
      // Highlighted when any of the three outcomes fails, reference limit, renovation limit or
      // summer requirement.
      t.evidenziata.push_back(!x.v.u_riferimento_ok || !x.v.u_riqualificazione_ok || !x.v.massa_ok);
    }
    doc.blocchi.push_back(std::move(t));
  } else if (v.empty()) {
    doc.blocchi.push_back(Paragrafo{"La zona non ha pareti opache verticali verso l'esterno."});
  } else {
    // Reached only when `v` is non-empty and no check succeeded, so the first element's error
    // stands for all of them.
    doc.blocchi.push_back(Avviso{"Verifiche non eseguibili: " + v.front().v.errore});
  }
  if (!altri.empty()) {
    std::string elenco;
    // Comma-separated: the empty accumulator tells the first name, which gets no separator.
    for (const std::string& a : altri) elenco += (elenco.empty() ? "" : ", ") + a;
    doc.blocchi.push_back(Paragrafo{
        "Non verificati qui: " + elenco + ". I limiti di coperture, pavimenti, chiusure "
        "trasparenti e strutture verso locali non riscaldati o il terreno (DM 26/6/2015, "
        "Appendici A e B) e i ponti termici vanno verificati a parte dal progettista."});
  }
  // The summer note follows only when a table was written, since it explains the table's summer
  // column.
  if (prima)
    doc.blocchi.push_back(Paragrafo{nota_estiva("delle pareti"), true});
}

void sezione_conclusioni(Documento& doc, const Dati& d, const Sintesi& s, const PareteFissata& p,
                         std::uint16_t provincia, const Zona* zona) {
  // The title is always written; an invalid summary leaves the section with the title alone.
  doc.blocchi.push_back(Titolo{1, "Conclusioni"});
  if (!s.valida) return;
  // For a zone the subject carries its quoted name when it has one, its element count and the
  // design load; otherwise it is "la parete" with the summary's wall number.
  const std::string chi =
      zona ? "la zona" + (zona->nome.empty() ? std::string() : " \"" + zona->nome + "\"") + " (" +
                 std::to_string(zona->elementi.size()) + " elementi, carico termico di progetto " +
                 num(s.dispersione_progetto_W, 0) + " W)"
           : "la parete " + std::to_string(s.parete);
  std::string t = "Nella stagione di riscaldamento di " + s.nome_provincia + " " + chi +
                  " chiede " + num(s.energia_riscaldamento_kWh, 0) +
                  " kWh di riscaldamento, forniti dalla pompa di calore con " +
                  num(s.energia_elettrica_kWh, 0) + " kWh elettrici";
  // The seasonal COP is mentioned only when positive, so a run without electric energy does not
  // print a meaningless ratio.
  if (s.cop_stagionale > 0) t += " (COP stagionale " + num(s.cop_stagionale, 2) + ")";
  t += ". La pompa di calore di " + num(s.potenza_A7W35_kW, 2) + " kW a A7/W35 copre il " +
       num(s.copertura_pct, 0) + " % della dispersione alla temperatura di progetto (bivalenza a " +
       num(s.t_bivalenza, 1) + " °C) ";
  t += sottodimensionata(s)
           ? "ed è sottodimensionata: l'ambiente resta sotto la banda per " +
                 std::to_string(s.ore_sotto_banda_piena_potenza) + " ore a piena potenza."
           : "e tiene l'ambiente nella banda: nessuna ora sotto la banda a piena potenza.";
  doc.blocchi.push_back(Paragrafo{t});
  // A zone's conclusions count its checked walls and return before the single-wall check, so `p`
  // is not read for a zone.
  if (zona) {
    std::vector<std::string> altri;
    const std::vector<VerificaElemento> v = verifiche_elementi(d, *zona, provincia, altri);
    std::size_t n = 0, rif = 0, riq = 0, estivo = 0;
    std::string zc;
    for (const VerificaElemento& x : v) {
      if (!x.v.ok) continue;
      ++n;
      zc = x.v.zona;
      // Each boolean adds 0 or 1: with three walls checked and two within the reference limit, the
      // sentence reads "2 su 3".
      rif += x.v.u_riferimento_ok;
      riq += x.v.u_riqualificazione_ok;
      estivo += x.v.massa_ok;
    }
    // When no element could be checked, the conclusions say nothing about the legal checks; the
    // closing clause names the elements left to the designer only when any exist.
    if (n > 0) {
      const std::string su = " su " + std::to_string(n);
      doc.blocchi.push_back(Paragrafo{
          "Verifiche di legge delle pareti opache verticali verso l'esterno in zona " + zc + ": " +
          std::to_string(rif) + su + " entro il limite dell'edificio di riferimento, " +
          std::to_string(riq) + su + " entro quello di riqualificazione; requisito estivo "
          "rispettato da " + std::to_string(estivo) + su + ", dove applicabile" +
          (altri.empty() ? std::string(".") : "; gli altri elementi vanno verificati a parte.")});
    }
    return;
  }
  const VerificheLegge v = verifiche_legge(p, d, provincia);
  // For a single wall a failed check writes no sentence here, since the checks section already
  // shows the error.
  if (v.ok) {
    std::string c = "Verifiche di legge della parete in zona " + v.zona + ": trasmittanza U " +
                    num(v.u, 3) + " W/m²K, " +
                    (v.u_riferimento_ok ? "entro" : "oltre") + " il limite dell'edificio di "
                    "riferimento (" + num(v.limiti.u_riferimento, 2) + ") e " +
                    (v.u_riqualificazione_ok ? "entro" : "oltre") + " quello di riqualificazione (" +
                    num(v.limiti.u_riqualificazione, 2) + "); requisito estivo " + esito(v.massa_ok) +
                    ", dove applicabile.";
    doc.blocchi.push_back(Paragrafo{c});
  }
}

void blocco_firma(Documento& doc, const Intestazione& h, const std::string& data) {
  doc.blocchi.push_back(Titolo{1, "Firma"});
  // Empty place or designer fields become a line to fill by hand; the registration row is always
  // left blank, so the place row reads "____, date" when no place is set.
  const std::string vuoto = "________________________________";
  Tabella t;
  t.elenco = true;
  t.numerica = {false, false};
  t.righe = {{"Luogo e data", (h.luogo.empty() ? vuoto : h.luogo) + ", " + data},
             {"Il progettista", h.progettista.empty() ? vuoto : h.progettista},
             {"Iscrizione all'albo (ordine o collegio, numero)", vuoto}};
  doc.blocchi.push_back(std::move(t));
  // The stamp and signature box, to be filled by hand: a frame with its words, no caption.
  const int w = 1000, hh = 420;
  // The caption is empty; w and hh are constant expressions, so the lambda uses them without
  // capturing, and the frame is drawn as a blank canvas with only its words.
  Figura f = registra_figura("", w, hh, [](Tela& tl) {
    tl.pulisci(w, hh);
    tl.nome_font("Times New Roman");
    tl.dimensione_font(36);
    tl.colore_font({90, 90, 90});
    tl.testo(30, 20, "Timbro e firma");
  });
  f.frazione = 0.4;
  doc.blocchi.push_back(std::move(f));
}

}  // namespace quintaro
