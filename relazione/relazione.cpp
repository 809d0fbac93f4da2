/*
 * Builds the calculation report as a Documento, a list of blocks (headings, lists, tables,
 * figures, warnings, page breaks), from a recorded run and up to three studies; salva_relazione
 * and the PDF writer then render it. registra_corsa turns a finished Calcolo into a CorsaRelazione
 * holding the wall or zone as computed, each parameter beside its default, the season's result,
 * the node-fidelity check and the run's charts, so the report no longer reads the live
 * calculation. giudica_studio compares each study's case with the run's and with the present
 * state. scelta_predefinita uses that judgement to select by default only studies of this same
 * case that are still current. relazione appends the chapters in a fixed order, each gated by a
 * SceltaSezioni flag and by what the input holds: cover, locality, wall or zone, data, results,
 * studies, legal checks, conclusions, signature, appendix. gradi_giorno_anno and medie_mensili
 * read a province's hourly climate year directly.
 */
#include "relazione/relazione.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "report/esecuzione.h"
#include "engine/caratteristiche.h"
#include "engine/trasmittanza.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "common/versione.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "graphs/file_svg.h"
#include "graphs/grafico.h"
#include "graphs/grafico_dimensionamento.h"
#include "graphs/mappa_italia.h"
#include "graphs/risultati.h"
#include "report/tabulato.h"
#include "studi/calcolo_mappa.h"
#include "studi/confronto.h"
#include "studi/dimensionamento.h"
#include "graphs/disegno_sezione.h"
#include "graphs/grafici_confronto.h"
#include "studi/sezione.h"
#include "relazione/sezioni.h"

namespace quintaro {

namespace {

// Fixed-decimals formatting for measured values in tables and sentences, delegated to fr_virgola;
// whole counts such as hours go through std::to_string instead.
std::string num(double v, int decimali) { return fr_virgola(v, decimali); }

// A parameter as typed: whole numbers without decimals, others in their shortest exact form.
std::string testo_parametro(double v) {
  char buf[64];
  // With std::chars_format::fixed and no precision, to_chars writes the shortest fixed-notation
  // text that reads back to the same double, so 20.0 gives "20" and 0.1 gives "0.1"; a value whose
  // fixed form does not fit the 64 bytes (1e100, say) makes it fail, and testo_numero is used
  // instead.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : testo_numero(v);
  // The decimal comma is put in after formatting, so 0.25 reads "0,25"; the sign and the digits
  // are untouched.
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Turns a drawing procedure into a registered figure of the given pixel size: the callback builds
// a Grafico on the canvas it is handed, marks it as a document chart and runs the procedure
// through disegna_finestra. It captures p and the sizes by reference, so they must still exist
// whenever registra_figura invokes it.
Figura figura_procedura(std::string didascalia, const ProceduraDisegno& p, int larghezza,
                        int altezza) {
  return registra_figura(std::move(didascalia), larghezza, altezza, [&](Tela& t) {
    Grafico g(t, larghezza, altezza);
    g.documento = true;  // decimal comma on the axes
    g.procedura_disegno = p;
    disegna_finestra(g);
  });
}

// A run's chart with its key below the plot, never crossed by a curve: a short line in the
// curve's colour and its name in words, two to a row.
template <std::size_t N>
Figura figura_con_legenda(std::string didascalia, const ProceduraDisegno& p,
                          const VoceLegenda (&voci)[N]) {
  const int w = larghezza_grafici, h = altezza_grafici;
  const int riga = 30, colonne = 2;
  // Rounded-up division: N = 3 entries in two columns need (3 + 1) / 2 = 2 rows.
  const int righe = static_cast<int>((N + colonne - 1) / colonne);
  // The figure is taller than the chart by a 16 px gap plus 30 px per row, so three entries give h
  // + 76; the Grafico keeps height h, which is why no curve can reach the key area below it.
  const int alto = h + 16 + righe * riga;
  return registra_figura(std::move(didascalia), w, alto, [&](Tela& t) {
    Grafico g(t, w, h);
    g.documento = true;
    g.procedura_disegno = p;
    disegna_finestra(g);
    t.nome_font("TIMES NEW ROMAN");
    t.dimensione_font(13);
    for (std::size_t i = 0; i < N; ++i) {
      // Entries fill left to right: i % 2 picks the half of the width and i / 2 the row, so entry
      // 2 of 3 starts a new row at x 60, y h + 42.
      const int x = 60 + static_cast<int>(i % colonne) * (w / 2);
      const int y = h + 12 + static_cast<int>(i / colonne) * riga;
      // A colour name that colore_tabella cannot resolve falls back to a default-constructed
      // Colore rather than stopping the figure.
      const Colore col = colore_tabella(voci[i].colore).value_or(Colore{});
      t.colore_penna(col);
      t.spessore_penna(3);
      // The sample stroke is 44 px long at the row's mid-height; the text starts 10 px after it
      // and is raised by half the font's pixel height so it lines up with the stroke.
      t.muovi(x, y + riga / 2);
      t.traccia(x + 44, y + riga / 2);
      t.colore_font({0, 0, 0});
      t.testo(x + 54, y + riga / 2 - pixel_font(13) / 2 - 2, voci[i].testo);
    }
  });
}

// The first flag set wins, in this order: a run with both critical values and hourly output is
// named "valori critici"; with no flag set it is the global-balance-only output.
std::string nome_uscita(const Calcolo& c) {
  if (c.out_critici) return "valori critici";
  if (c.out_orario) return "orario";
  if (c.out_bilanci) return "cicli/bilanci termici";
  if (c.out_nodi) return "cicli/temperature nodi";
  return "solo bilanci globali";
}

// The legal heating period of a zone (DPR 412/93), day 0 the first of January.
bool in_periodo_legale(char zona, int g) {
  // primo(mese) is the zero-based day of the year on which month mese starts, summing giorni_mese
  // over the months before it; primo(1) is 0.
  auto primo = [](int mese) {
    int n = 0;
    for (int m = 1; m < mese; ++m) n += giorni_mese[static_cast<std::size_t>(m)];
    return n;
  };
  // Each span wraps the new year, hence the "or": zone A runs from the first of December
  // (primo(12)) to the fifteenth of March (the first of March plus 14 days), both ends included. F
  // is heated all year, and any other character, including the blank passed for an unknown zone,
  // gives no heating day.
  switch (zona) {
    case 'A': return g >= primo(12) || g <= primo(3) + 14;
    case 'B': return g >= primo(12) || g <= primo(3) + 30;
    case 'C': return g >= primo(11) + 14 || g <= primo(3) + 30;
    case 'D': return g >= primo(11) || g <= primo(4) + 14;
    case 'E': return g >= primo(10) + 14 || g <= primo(4) + 14;
    case 'F': return true;
    default: return false;
  }
}

// Usable hourly climate needs all three: a number within 1..n_province, clima_completo for that
// province, and no data-wide climate fault in difetto_clima. Callers return zeroes or a warning
// otherwise.
bool provincia_valida(const Dati& d, std::uint16_t p) {
  return p >= 1 && p <= d.n_province && clima_completo(d, p) && d.difetto_clima.empty();
}

std::string nome_parete(const Dati& d, std::uint16_t w, const Tparete* p) {
  // An explicit wall p takes precedence over the table entry; with p null and w outside
  // 1..n_pareti the name is empty and only "parete w" remains. Wall 3 named "Muro " gives "parete
  // 3 – Muro".
  const std::string nome = p ? p->nome : (w >= 1 && w <= d.n_pareti ? d.pareti[w].nome : "");
  return "parete " + std::to_string(w) + (nome.empty() ? "" : " – " + senza_spazi_finali(nome));
}

std::string nome_prov(const Dati& d, std::uint16_t p) {
  // An out-of-range number still gets a label ("provincia 120") instead of indexing the table; the
  // sigla is added in brackets only when it is not empty.
  if (p < 1 || p > d.n_province) return "provincia " + std::to_string(p);
  const Tprovincia& pr = d.province[p];
  return nome_provincia(pr) + (pr.sigla.empty() ? "" : " (" + pr.sigla + ")");
}

// Two-column label/value table flagged as a list, with neither column numeric; the pairs are moved
// into the rows in their given order.
Tabella elenco(std::vector<std::pair<std::string, std::string>> voci) {
  Tabella t;
  t.elenco = true;
  t.numerica = {false, false};
  for (auto& [a, b] : voci) t.righe.push_back({std::move(a), std::move(b)});
  return t;
}

// The chart of the monthly means, through the chart layer like every other chart.
Figura grafico_mensile(const std::vector<double>& medie, const std::string& didascalia) {
  // Three quarters of the standard chart height.
  const int w = larghezza_grafici, h = altezza_grafici * 3 / 4;
  // medie is captured by value so the procedure carries its own copy of the means whenever it
  // runs; it is indexed 1..12 as medie_mensili returns it, and slot 0 is ignored.
  auto disegno = [medie](Grafico& g) {
    g.assi_sinistra = 1;
    inizio_grafico(g);
    cornice(g);
    colore(g, 0);
    double lo = medie[1], hi = medie[1];
    for (int m = 1; m <= 12; ++m) {
      lo = std::min(lo, medie[static_cast<std::size_t>(m)]);
      hi = std::max(hi, medie[static_cast<std::size_t>(m)]);
    }
    // The months by name, as the table above; the axis runs to 13 so that December has its
    // label (the last tick carries the unit).
    g.etichetta_x = [](double v) {
      static const char* const mesi[] = {"", "gen", "feb", "mar", "apr", "mag", "giu",
                                         "lug", "ago", "set", "ott", "nov", "dic"};
      const long m = std::lround(v);
      return m >= 1 && m <= 12 ? std::string(mesi[m]) : std::string();
    };
    // The y range starts at min(0, lo), so zero is always on the axis even in a mild climate; when
    // diagramma refuses the ranges the procedure stops after frame and colour, leaving an empty
    // plot.
    if (!diagramma(g, "", "°C", 0, 1, std::min(0.0, lo), 13, hi)) return;
    // Slot 0 of both arrays stays zero; the months fill 1..12, the same x values the month labels
    // are given.
    std::array<double, 13> x{}, y{};
    for (int m = 1; m <= 12; ++m) {
      x[static_cast<std::size_t>(m)] = m;
      y[static_cast<std::size_t>(m)] = medie[static_cast<std::size_t>(m)];
    }
    curva(g, 12, x, y, 4, 1, true, true);
  };
  return figura_procedura(didascalia, disegno, w, h);
}

// Always adds the chapter heading. An out-of-range p gets only a warning. Otherwise the climate
// facts are listed, followed by warnings and, when the hourly climate is usable, the monthly table
// and chart.
void sezione_localita(Documento& doc, const Dati& d, std::uint16_t p) {
  doc.blocchi.push_back(Titolo{1, "Località e clima"});
  if (p < 1 || p > d.n_province) {
    doc.blocchi.push_back(Avviso{"Provincia " + std::to_string(p) + " non presente nella tabella."});
    return;
  }
  const Tprovincia& pr = d.province[p];
  // The zone comes from the official degree days, not from the climate year, so it is known even
  // when the hourly climate is missing.
  const std::string zona = zona_climatica(pr.gradi_giorno);
  std::vector<std::pair<std::string, std::string>> v = {
      {"Provincia", nome_prov(d, p) + ", n. " + std::to_string(p)},
      {"Zona climatica", zona},
      {"Gradi giorno ufficiali (DPR 412/93)", std::to_string(pr.gradi_giorno)},
  };
  // Only usable climate adds the climate-year degree days and, further down, the monthly means;
  // the official values are listed either way.
  const bool clima = provincia_valida(d, p);
  if (clima) v.push_back({"Gradi giorno dell'anno climatico usato", num(gradi_giorno_anno(d, p), 0)});
  v.push_back({"Temperatura esterna di progetto", num(pr.temperatura_progetto, 1) + " °C"});
  // The listing's "Da :1 gennaio a:31 dicembre" said as a sentence.
  std::string periodo = periodo_riscaldamento(zona);
  // Each pair is a token of periodo_riscaldamento's text and its wording; a token not found is
  // left alone. "Da :1 gennaio a:31 dicembre" first becomes "dal 1 gennaio a:31 dicembre", and
  // since "1 " follows it reads "dal 1° gennaio". Then " a:" becomes " al " before "31 ", which
  // needs nothing more.
  for (const auto& [da, a] : {std::pair<std::string, std::string>{"Da :", "dal "}, {" a:", " al "}})
    if (const auto i = periodo.find(da); i != std::string::npos) {
      periodo.replace(i, da.size(), a);
      // "dall'8", "all'11": the article before a vowel sound.
      const std::size_t dopo = i + a.size();
      // Because two characters are compared, "1 " matches only a lone 1, never 11. For 8 and 11,
      // the final space of "dal " or " al " is replaced by "l'", giving "dall'8" and "all'11".
      if (periodo.compare(dopo, 2, "8 ") == 0 || periodo.compare(dopo, 3, "11 ") == 0)
        periodo.replace(i + a.size() - 1, 1, "l'");
      else if (periodo.compare(dopo, 2, "1 ") == 0)
        periodo.replace(dopo, 1, "1°");  // "dal 1° gennaio"
    }
  v.push_back({"Periodo di riscaldamento (DPR 412/93)", periodo});
  // file_cambiato's 1 and 0 map to imported and shipped. The -1 used when there is no data folder,
  // and any other value, fall through to "non determinabile".
  const int cambiato = d.cartella_dati.empty() ? -1 : file_cambiato(d.cartella_dati, "totalew.txt");
  v.push_back({"Anno climatico orario",
               cambiato == 1   ? "importato dall'utente (quintaro-meteo)"
               : cambiato == 0 ? "distribuito con il programma"
                               : "non determinabile (cartella dei dati senza registro delle copie)"});
  doc.blocchi.push_back(elenco(std::move(v)));
  // The design-temperature note is only a warning; the chapter goes on after it.
  if (const std::string n = nota_progetto_fuori_tabella(pr.temperatura_progetto); !n.empty())
    doc.blocchi.push_back(Avviso{"ATTENZIONE: " + n + "."});
  if (!clima) {
    doc.blocchi.push_back(Avviso{"Il clima orario della provincia non è disponibile: " +
                                 (d.difetto_clima.empty() ? pr.difetto : d.difetto_clima)});
    return;
  }
  const auto medie = medie_mensili(d, p);
  Tabella t;
  t.intestazione = {"Mese", "gen", "feb", "mar", "apr", "mag", "giu",
                    "lug", "ago", "set", "ott", "nov", "dic"};
  // The first column holds the unit label, so only columns 1 to 12 are numeric.
  t.numerica.assign(13, true);
  t.numerica[0] = false;
  std::vector<std::string> r = {"°C"};
  for (int m = 1; m <= 12; ++m) r.push_back(num(medie[static_cast<std::size_t>(m)], 1));
  t.righe.push_back(std::move(r));
  doc.blocchi.push_back(Paragrafo{"Temperatura esterna media mensile dell'anno climatico usato:"});
  doc.blocchi.push_back(std::move(t));
  Figura f = grafico_mensile(medie, "Temperatura esterna media mensile, " + nome_provincia(pr));
  f.frazione = 0.8;
  doc.blocchi.push_back(std::move(f));
}

// Adds the single wall's chapter from the run's copy of the wall as computed: its identity, the
// layer table, total resistance and transmittances, the steady temperature section, the periodic
// characteristics and the node model.
void sezione_parete_doc(Documento& doc, const Dati& d, const CorsaRelazione& k) {
  doc.blocchi.push_back(Titolo{1, "La parete"});
  const Tparete& p = k.parete_usata.parete;
  doc.blocchi.push_back(elenco({{"Parete", std::to_string(k.parete) +
                                               (k.copia_progetto ? " (copia del progetto)" : "")},
                                {"Nome", senza_spazi_finali(p.nome)}}));
  Tabella t;
  t.intestazione = {"Strato (esterno per primo)", "Spessore mm", "λ W/(m·K)", "ρ kg/m³",
                    "c J/(kg·K)", "R m²K/W"};
  t.numerica = {false, true, true, true, true, true};
  double somma = 0;
  // Layers are numbered from 1, outermost first, and are listed until the first one whose material
  // name is blank after trimming; nothing after that gap is shown.
  for (std::size_t i = 1; i <= max_strati_parete; ++i) {
    if (senza_spazi_finali(p.materiale[i]).empty()) break;
    // Each row's R and the running sum come from the same resistenza_strato call, fed with
    // conductivity, thickness and typed resistance, so the total matches the rows.
    const double r = resistenza_strato(p.lambda_cond[i], p.spessore[i], p.resistenza[i]);
    somma += r;
    std::string rho = "–", c = "–";
    const Tmateriale& m = k.parete_usata.materiali[i];
    // Density and specific heat appear only for layers with a material code of at least 1 whose
    // material record has an empty difetto; the others show a dash.
    if (p.codice[i] >= 1 && m.difetto.empty()) {
      rho = num(m.massa_vol, 0);
      c = num(m.calore_spec, 0);
    }
    // A layer without thickness is given by its conductance (an air gap) or its typed
    // resistance, as the section drawing's legend says it.
    std::string spessore = num(p.spessore[i], 1), lambda = num(p.lambda_cond[i], 3);
    // Exact zero test: any positive thickness, however small, is printed as a thickness. With no
    // thickness, a positive λ is shown as a conductance, otherwise "R digitata".
    if (p.spessore[i] == 0) {
      spessore = "senza spessore";
      lambda = p.lambda_cond[i] > 0 ? "conduttanza " + num(p.lambda_cond[i], 3) + " W/(m²K)"
                                    : "R digitata";
    }
    t.righe.push_back({senza_spazi_finali(p.materiale[i]), spessore, lambda, rho, c, num(r, 3)});
  }
  doc.blocchi.push_back(std::move(t));
  // K uses this run's surface coefficients, shown as their reciprocals (αi 7.7 prints 1/αi 0,130),
  // while U below uses the fixed Rsi 0.13 and Rse 0.04, so the two can differ for the same layers.
  std::vector<std::pair<std::string, std::string>> v = {
      {"Resistenza termica degli strati", num(somma, 3) + " m²K/W"},
      {"Trasmittanza K del calcolo",
       num(k.kappa, 3) + " W/(m²K) (1/αi " + num(1 / k.alfa_interno, 3) + ", 1/αe " +
           num(1 / k.alfa_esterno, 3) + " m²K/W)"}};
  CaratteristichePeriodiche cp;
  std::string errore;
  // Computed once: the U row here and the periodic table below both depend on it, and errore keeps
  // the reason for the warning when it fails.
  const bool periodiche = caratteristiche_periodiche(k.parete_usata, cp, errore);
  if (periodiche) v.push_back({"Trasmittanza U (Rsi 0,13, Rse 0,04)", num(cp.trasmittanza, 3) + " W/(m²K)"});
  doc.blocchi.push_back(elenco(std::move(v)));

  Sezione s;
  std::string e_sez;
  // The section needs a province in range for its outdoor design temperature; the inner side is
  // fixed at 20 °C and the surface resistances are this run's. If sezione_parete fails without a
  // message, nothing at all is added.
  if (k.provincia >= 1 && k.provincia <= d.n_province &&
      sezione_parete(k.parete_usata, d.province[k.provincia].temperatura_progetto, 20.0,
                     1 / k.alfa_esterno, 1 / k.alfa_interno, s, e_sez)) {
    // Labels for the drawing, set on the filled Sezione before it is drawn.
    s.parete = k.parete;
    s.luogo = nome_provincia(d.province[k.provincia]);
    doc.blocchi.push_back(Paragrafo{
        "Sezione della parete con il profilo di temperatura stazionario fra la temperatura "
        "esterna di progetto (" + num(s.t_esterna, 1) + " °C) e 20 °C: fattore di temperatura "
        "superficiale fRsi = " + num(s.f_rsi, 3) + "."});
    // Fixed pixel size of the section figure; the callback reads s by reference while
    // registra_figura runs.
    const int w = 1000, h = 620;
    doc.blocchi.push_back(registra_figura("Sezione della parete " + std::to_string(k.parete), w, h,
                                          [&](Tela& tl) { disegna_sezione(tl, w, h, s); }));
  } else if (!e_sez.empty()) {
    doc.blocchi.push_back(Avviso{"Sezione non disegnabile: " + e_sez});
  }

  // The heading is emitted even when the values cannot be computed, so the warning sits under it.
  doc.blocchi.push_back(Titolo{2, "Caratteristiche periodiche (UNI EN ISO 13786, 24 h, Rsi 0,13, Rse 0,04)"});
  if (periodiche) {
    Tabella c;
    c.intestazione = {"Grandezza", "Valore", "Unità"};
    c.numerica = {false, true, false};
    c.righe = {{"Trasmittanza termica periodica |Yie|", num(cp.yie, 3), "W/(m²K)"},
               {"Sfasamento di Yie", num(cp.sfasamento_yie, 1), "h"},
               {"Fattore di attenuazione f", num(cp.attenuazione, 3), "–"},
               {"Capacità termica areica interna k1", num(cp.kappa_interna, 1), "kJ/(m²K)"},
               {"Capacità termica areica esterna k2", num(cp.kappa_esterna, 1), "kJ/(m²K)"},
               {"Ammettenza termica interna |Yii|", num(cp.yii, 3), "W/(m²K)"},
               {"Sfasamento di Yii", num(cp.sfasamento_yii, 1), "h"},
               {"Massa superficiale (esclusi intonaci)", num(cp.massa_superficiale, 0), "kg/m²"},
               {"Massa superficiale (intonaci compresi)", num(cp.massa_totale, 0), "kg/m²"}};
    doc.blocchi.push_back(std::move(c));
  } else {
    doc.blocchi.push_back(Avviso{"Caratteristiche periodiche non calcolabili: " + errore});
  }

  doc.blocchi.push_back(Titolo{2, "Modello a nodi"});
  doc.blocchi.push_back(elenco(
      {{"Modello dei nodi",
        k.modello_nodi == 1 ? "1, raffinato: ogni strato con capacità accumula calore, nodi da un "
                              "terzo della profondità di penetrazione"
                            : "0, come in origine: isolanti senza capacità, 3, 5 o 8 nodi per strato"},
       {"Nodi della parete", std::to_string(k.nodi)},
       {"Intervallo di calcolo dt", num(k.esito.dt, 0) + " s"}}));
  // fedelta_ok is set only for a single wall (see registra_corsa), so zones never get this part;
  // an unsuitable model shows the stored warning in place of the discrepancies.
  if (k.esito.fedelta_ok) {
    if (k.esito.modello_inadatto)
      doc.blocchi.push_back(Avviso{"ATTENZIONE: " + k.esito.avviso_modello});
    else
      doc.blocchi.push_back(Paragrafo{
          "La rete di nodi riproduce la risposta di 24 ore della parete: scarto su |Yie| " +
          num(k.esito.scarto_yie_rete, 1) + " %, sullo sfasamento " +
          num(k.esito.scarto_sfasamento_rete, 2) + " h."});
  }
}

// Each parameter named in words for the document, with its unit; the ones the calculation
// does not use are left out.
struct VoceDati {
  // Key matched against the run's Parametro::nome; testo is the label printed in the table and
  // unita its unit column.
  const char* nome;
  const char* testo;
  const char* unita;
};
// The array's order is the table's row order. Keys missing from the run's parameters are skipped,
// and a run parameter not listed here never appears.
constexpr VoceDati voci_dati[] = {
    {"t_riposo", "Temperatura ambiente iniziale", "°C"},
    {"dt", "Passo di tempo del calcolo Δt", "s"},
    {"alfa_interno", "Coefficiente liminare interno αi", "W/(m²K)"},
    {"alfa_esterno", "Coefficiente liminare esterno αe", "W/(m²K)"},
    {"capacita_ambiente", "Capacità termica dell'ambiente (aria e arredi)", "J/K"},
    {"t_min_reg", "Limite inferiore della banda di regolazione", "°C"},
    {"t_max_reg", "Limite superiore della banda di regolazione", "°C"},
    {"superficie", "Superficie disperdente della parete", "m²"},
    {"volume", "Volume riscaldato", "m³"},
    {"ricambi_orari", "Ricambi d'aria", "1/h"},
    {"t_bilancio_pdc", "Temperatura di bilancio della pompa di calore", "°C"},
    {"t_mandata_pdc", "Temperatura di mandata della pompa di calore", "°C"},
    {"modello_nodi", "Modello a nodi (0 come in origine, 1 raffinato)", "–"},
};

// Adds the data chapter: the output kind, then one row per listed parameter with its value and its
// default, highlighting those that differ.
void sezione_dati(Documento& doc, const CorsaRelazione& k) {
  doc.blocchi.push_back(Titolo{1, "Dati di calcolo"});
  doc.blocchi.push_back(Paragrafo{
      "Uscita del calcolo: " + k.uscita + ". In evidenza i valori diversi da quelli predefiniti "
      "del programma (colonna «Predefinito»)."});
  Tabella t;
  t.intestazione = {"Dato", "Valore", "Unità", "Predefinito"};
  t.numerica = {false, true, false, true};
  for (const VoceDati& v : voci_dati) {
    // Linear search by name for each entry; if the run held a name twice, the first would be used.
    const auto p = std::find_if(k.parametri.begin(), k.parametri.end(),
                                [&](const CorsaRelazione::Parametro& x) { return x.nome == v.nome; });
    if (p == k.parametri.end()) continue;
    // A zone's areas are its elements'.
    if (k.zona && p->nome == "superficie") continue;
    // Exact comparison: any departure from the default highlights the row. evidenziata grows in
    // step with righe, so flag i belongs to row i.
    const bool diverso = p->valore != p->predefinito;
    // Both columns go through testo_parametro, so a volume of 250 prints "250" and half an air
    // change prints "0,5".
    t.righe.push_back({v.testo, testo_parametro(p->valore), v.unita, testo_parametro(p->predefinito)});
    t.evidenziata.push_back(diverso);
  }
  doc.blocchi.push_back(std::move(t));
}

// Adds the results chapter: one table of the season's energies, hours and temperatures plus the
// heat-pump rows, then its warnings, then the run's charts.
void sezione_risultati(Documento& doc, const CorsaRelazione& k) {
  doc.blocchi.push_back(Titolo{1, "Risultati della stagione"});
  const EsitoStagione& e = k.esito;
  Tabella t;
  t.intestazione = {"Grandezza", "Valore", "Unità"};
  t.numerica = {false, true, false};
  // Guards against a season of zero hours; 219 critical hours out of 4380 give 5,0 %.
  const double perc = e.ore > 0 ? 100.0 * e.ore_critiche / e.ore : 0.0;
  // A zone's balance is the sum over its elements.
  const bool z = k.zona.has_value();
  t.righe = {
      {z ? "Energia entrante negli elementi dall'esterno" : "Energia entrante nella parete dall'esterno",
       num(e.q_entrante_kWh, 0), "kWh"},
      {z ? "Energia accumulata negli elementi opachi" : "Energia accumulata nella parete",
       num(e.q_accumulato_kWh, 0), "kWh"},
      {z ? "Energia uscente dagli elementi (dispersa)" : "Energia uscente dalla parete (dispersa)",
       num(e.q_uscente_kWh, 0), "kWh"},
      {"Energia per il ricambio d'aria", num(e.q_ventilazione_kWh, 0), "kWh"},
      {"Energia di riscaldamento", num(e.q_riscaldamento_kWh, 0), "kWh"},
      {"Energia elettrica assorbita dalla pompa di calore", num(e.energia_elettrica_kWh, 0), "kWh"},
      {"Energia termica fornita dalla pompa di calore", num(e.energia_termica_kWh, 0), "kWh"},
      {"COP stagionale", num(e.cop_medio, 3), "–"},
      {"Ore del periodo di riscaldamento", std::to_string(e.ore), "h"},
      {"Ore con temperatura ambiente sotto " + num(k.t_min_reg, 1) + " °C",
       std::to_string(e.ore_critiche) + " (" + num(perc, 1) + " %)", "h"},
      {"Temperatura ambiente minima", num(e.t_ambiente_minima, 2), "°C"},
      {"Potenza oraria di riscaldamento massima", num(e.potenza_massima_W, 0), "W"},
      {"Temperatura esterna media stagionale", num(e.t_esterna_media, 1), "°C"},
      {"Temperatura di bilancio della pompa di calore", num(e.t_bilancio_pdc, 1), "°C"},
      {"Potenza dispersa alla temperatura di bilancio", num(e.potenza_bilancio, 1), "W"},
  };
  // The heat-pump rows from the run's summary join the same table before it is moved into the
  // document; avviso_pompa then adds its warnings below the table.
  risultati_pompa(t, k.sintesi);
  doc.blocchi.push_back(std::move(t));
  avviso_pompa(doc, k.sintesi);
  // The charts prepared by registra_corsa are copied in last, after the table and its warnings.
  for (const Figura& f : k.grafici) doc.blocchi.push_back(f);
}

// ---------------------------------------------------------------- the case of each study

// The run's case: its wall (or zone) as computed, province and data.
CasoStudio caso_corsa(const CorsaRelazione& k) {
  // Gives the run the same shape as a study's case, so differenze_caso can compare the two: each
  // parameter becomes a name/value pair.
  CasoStudio c;
  c.parete = k.parete_usata;
  c.copia_progetto = k.copia_progetto;
  c.provincia = k.provincia;
  for (const auto& p : k.parametri) c.parametri.emplace_back(p.nome, p.valore);
  // make_shared builds a new const Zona copied from the run's zone.
  if (k.zona) c.zona = std::make_shared<const Zona>(k.zona->zona);
  return c;
}

// Same only if number, name and every layer slot up to max_strati_parete match exactly in
// material, thickness, conductivity, resistance and code; floating values use ==, so 0.1 and
// 0.10000001 count as different.
bool stessa_parete_usata(const PareteFissata& a, const PareteFissata& b) {
  const Tparete &p = a.parete, &q = b.parete;
  if (a.numero != b.numero || p.nome != q.nome) return false;
  for (std::size_t j = 1; j <= max_strati_parete; ++j) {
    if (p.materiale[j] != q.materiale[j] || p.spessore[j] != q.spessore[j] ||
        p.lambda_cond[j] != q.lambda_cond[j] || p.resistenza[j] != q.resistenza[j] ||
        p.codice[j] != q.codice[j])
      return false;
    // Layers with code 1 or more must also agree on the material's density and specific heat; for
    // a layer with a lower code the material record is not compared.
    if (p.codice[j] >= 1 && (a.materiali[j].massa_vol != b.materiali[j].massa_vol ||
                             a.materiali[j].calore_spec != b.materiali[j].calore_spec))
      return false;
  }
  return true;
}

std::string testo_parete_usata(const PareteFissata& p, bool copia) {
  // Number 4 named "Laterizio" and marked as copy gives "parete 4 – Laterizio (copia del
  // progetto)".
  const std::string nome = senza_spazi_finali(p.parete.nome);
  return "parete " + std::to_string(p.numero) + (nome.empty() ? "" : " – " + nome) +
         (copia ? " (copia del progetto)" : "");
}

std::string testo_zona_caso(const Zona& z) {
  // A zone named "Casa" with 5 elements gives "zona \"Casa\" (5 elementi)"; an unnamed one gives
  // "zona (5 elementi)".
  return "zona" + (z.nome.empty() ? std::string() : " \"" + z.nome + "\"") + " (" +
         std::to_string(z.elementi.size()) + " elementi)";
}

// What a study computed: its zone, or its wall as computed.
std::string testo_caso(const CasoStudio& c) {
  return c.zona ? testo_zona_caso(*c.zona) : testo_parete_usata(c.parete, c.copia_progetto);
}

// What of case `s` differs from `r` ("parete ...", "provincia ...", a parameter), in words:
// `come` says what r is ("nella relazione", "ora"). Parameters in `propri` are the study's
// own choice and not compared; the wall and the province only when asked.
std::vector<std::string> differenze_caso(const Dati& d, const CasoStudio& s, const CasoStudio& r,
                                         const std::string& come, bool parete, bool provincia,
                                         const std::vector<std::string_view>& propri) {
  std::vector<std::string> v;
  // If either side is a zone, the wall check becomes a zone check, because a wall comparison would
  // say nothing about a zone.
  const bool zone = s.zona || r.zona;
  if (parete && zone) {
    // A zone is its elements with their copies: any difference is another zone.
    if (!s.zona || !r.zona || !(*s.zona == *r.zona))
      v.push_back(testo_caso(s) + (s.zona && r.zona ? ", diversa da quella " + come
                                                     : " (" + come + " la " + testo_caso(r) + ")"));
  } else if (parete && !stessa_parete_usata(s.parete, r.parete))
    v.push_back(testo_parete_usata(s.parete, s.copia_progetto) +
                (s.parete.numero == r.parete.numero ? ", diversa da quella " + come
                                                    : " (" + come + " la " +
                                                          testo_parete_usata(r.parete, r.copia_progetto) + ")"));
  // Provinces are compared by number and named through nome_prov, so an out-of-range number still
  // reads "provincia N".
  if (provincia && s.provincia != r.provincia)
    v.push_back(nome_prov(d, s.provincia) + " (" + come + " " + nome_prov(d, r.provincia) + ")");
  // Only a parameter present on both sides with a different value counts; one present on a single
  // side is not compared. Volume 250 against 300 with come "ora" reads "volume 250 (ora 300)".
  for (const auto& [nome, valore] : s.parametri) {
    if (std::find(propri.begin(), propri.end(), nome) != propri.end()) continue;
    // The one wall's area means nothing to two zones.
    if (s.zona && r.zona && nome == "superficie") continue;
    for (const auto& [n2, v2] : r.parametri)
      if (n2 == nome && v2 != valore)
        v.push_back(nome + " " + testo_parametro(valore) + " (" + come + " " + testo_parametro(v2) + ")");
  }
  return v;
}

std::string elenco_virgole(const std::vector<std::string>& v) {
  // Joins the texts with "; " and puts no separator before the first.
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : "; ") + x;
  return s;
}

// The paragraph that says what the study was computed with, and its warnings.
void caso_dello_studio(Documento& doc, const GiudizioStudio& g, const std::string& calcolato) {
  // The "Calcolato per" paragraph is always emitted. Each warning follows only when its flag is
  // set, and the out-of-date one lists what changed when it is known.
  doc.blocchi.push_back(Paragrafo{"Calcolato per: " + calcolato + "."});
  if (g.altro_caso)
    doc.blocchi.push_back(Avviso{"Studio di un altro caso, non di quello della relazione: " +
                                 elenco_virgole(g.differenze) + "."});
  if (g.vecchio)
    doc.blocchi.push_back(Avviso{
        "Risultato non aggiornato: i dati sono cambiati dopo lo studio" +
        (g.cambiati.empty() ? std::string(".") : ": " + elenco_virgole(g.cambiati) + ".")});
}

// Adds the sizing study: the case paragraph, the question and answer, design values, warnings, one
// row per tried size, and a chart. The caller passes this study's judgement; corsa may be null.
void sezione_dimensionamento(Documento& doc, const Dati& d, const Dimensionamento& s,
                             const GiudizioStudio& giudizio, const CorsaRelazione* corsa) {
  doc.blocchi.push_back(Titolo{2, "Dimensionamento della pompa di calore"});
  caso_dello_studio(doc, giudizio,
                    testo_caso(s.caso) + ", " +
                        nome_prov(d, s.provincia) + "; temperatura di mandata " +
                        num(s.t_mandata, 1) + " °C; al più " + std::to_string(s.ore_limite) +
                        " ore sotto la banda a piena potenza; energia elettrica a " +
                        num(s.prezzo_kWh, 2) + " €/kWh");
  // A failed study keeps its heading and case paragraph and ends with the reason.
  if (!s.ok) {
    doc.blocchi.push_back(Avviso{"Studio non eseguito: " + s.errore});
    return;
  }
  std::string risposta;
  // A negative scelta means no tried size meets the hour limit, and the answer quotes
  // taglie.front() as the largest; otherwise scelta indexes taglie.
  if (s.scelta < 0) {
    risposta = "nessuna taglia provata basta: anche la più grande (temperatura di bilancio " +
               num(s.taglie.front().t_bilancio_pdc, 1) + " °C) lascia " +
               std::to_string(s.taglie.front().stagione.ore_critiche_piena_potenza) +
               " ore sotto la banda a piena potenza.";
  } else {
    const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
    risposta = "basta la taglia con temperatura di bilancio " + num(g.t_bilancio_pdc, 1) +
               " °C: " + num(g.potenza_A7W35_kW, 2) + " kW a A7/W35, " +
               num(g.potenza_A2W35_kW, 2) + " kW a A2/W35, " + num(g.potenza_Am7W35_kW, 2) +
               " kW a A-7/W35, con " + std::to_string(g.stagione.ore_critiche_piena_potenza) +
               " ore sotto la banda a piena potenza e " +
               std::to_string(g.stagione.ore_critiche_regolazione) +
               " per la regolazione, COP stagionale " + num(g.stagione.cop_medio, 3) + ".";
  }
  doc.blocchi.push_back(Paragrafo{
      "Domanda: qual è la pompa di calore più piccola che tiene l'ambiente nella banda per "
      "tutta la stagione (al più " + std::to_string(s.ore_limite) +
      " ore sotto la banda a piena potenza), per la " +
      testo_caso(s.caso) + " a " + nome_prov(d, s.provincia) +
      "? Risposta: " + risposta});
  doc.blocchi.push_back(elenco(
      {{"Temperatura esterna di progetto", num(s.t_progetto, 1) + " °C"},
       {"Potenza dispersa alla temperatura di progetto", num(s.dispersione_progetto_kW, 3) + " kW"},
       {"Intervallo di calcolo dt", num(s.dt, 0) + " s"}}));
  if (const std::string n = nota_progetto_fuori_tabella(s.t_progetto); !n.empty())
    doc.blocchi.push_back(Avviso{"ATTENZIONE: " + n + "; la copertura a progetto lo è di conseguenza."});
  // Every size's season is collected so that avvisi_modello can issue its warnings once for the
  // whole study.
  std::vector<EsitoStagione> stagioni;
  for (const TagliaPdc& g : s.taglie) stagioni.push_back(g.stagione);
  for (const std::string& a : avvisi_modello(stagioni)) doc.blocchi.push_back(Avviso{"ATTENZIONE: " + a});
  Tabella t;
  t.intestazione = {"t bilancio °C", "A7/W35 kW", "A2/W35 kW", "A-7/W35 kW",
                    "Ore sotto banda a piena potenza", "Ore sotto banda per la regolazione",
                    "ta min °C", "Q risc. kWh", "E elettr. kWh", "COP", "Nota"};
  // Eleven flags for eleven columns; only the note column is text.
  t.numerica = {true, true, true, true, true, true, true, true, true, true, false};
  // "attuale" is the size of the run the document describes, when it is one of the study's
  // (same case, same supply temperature); without a run, the size of the data then.
  const auto attuale = [&](const TagliaPdc& g) {
    // A study of another case, or an out-of-date one, never marks a size as "attuale".
    if (giudizio.vecchio || giudizio.altro_caso) return false;
    // Without a run, the size's own attuale flag from the study decides.
    if (!corsa) return g.attuale;
    // A parameter not found stays 0. The supply temperature must match exactly, while the balance
    // temperature may differ by less than 1e-9, so a run at -2 matches the size at -2.0.
    double t_bil = 0, t_man = 0;
    for (const auto& p : corsa->parametri) {
      if (p.nome == "t_bilancio_pdc") t_bil = p.valore;
      if (p.nome == "t_mandata_pdc") t_man = p.valore;
    }
    return t_man == s.t_mandata && std::abs(t_bil - g.t_bilancio_pdc) < 1e-9;
  };
  for (const TagliaPdc& g : s.taglie) {
    const EsitoStagione& e = g.stagione;
    t.righe.push_back({num(g.t_bilancio_pdc, 1), num(g.potenza_A7W35_kW, 3),
                       num(g.potenza_A2W35_kW, 3), num(g.potenza_Am7W35_kW, 3),
                       std::to_string(e.ore_critiche_piena_potenza),
                       std::to_string(e.ore_critiche_regolazione), num(e.t_ambiente_minima, 2),
                       num(e.q_riscaldamento_kWh, 1), num(e.energia_elettrica_kWh, 1),
                       num(e.cop_medio, 3), g.scelta ? "scelta" : attuale(g) ? "attuale" : ""});
    t.evidenziata.push_back(g.scelta);
  }
  doc.blocchi.push_back(std::move(t));
  doc.blocchi.push_back(figura_procedura("Dimensionamento: ore sotto la banda e COP stagionale per taglia",
                                         procedura_dimensionamento(s), larghezza_grafici,
                                         altezza_grafici));
}

// Adds the wall-comparison study: the case paragraph, which walls need least and most heating
// energy, warnings, a table with one column per wall, and two charts.
void sezione_confronto(Documento& doc, const Dati& d, const Confronto& c,
                       const GiudizioStudio& giudizio) {
  doc.blocchi.push_back(Titolo{2, "Confronto pareti"});
  {
    // Kept inside this block: the list of walls as computed serves only the case paragraph.
    std::string pareti_usate;
    for (const ColonnaConfronto& col : c.colonne)
      pareti_usate += (pareti_usate.empty() ? "" : ", ") +
                      testo_parete_usata(col.parete_usata, col.copia_progetto);
    // A zone's: the zone, and the element whose wall each column replaces.
    const std::string chi =
        c.elemento > 0 && c.caso.zona
            ? testo_caso(c.caso) + ", al posto della parete dell'" + c.nome_elemento + " (" +
                  num(c.area_elemento, 2) + " m², " + descrizione_confine(c.confine_elemento) +
                  "): " + pareti_usate
            : pareti_usate;
    caso_dello_studio(doc, giudizio,
                      chi + "; " + nome_prov(d, c.provincia) +
                          (c.elemento > 0 ? "; ogni colonna al proprio dt stabile massimo"
                                          : "; ogni parete al proprio dt stabile massimo"));
  }
  std::string pareti;
  const ColonnaConfronto* meno = nullptr;
  const ColonnaConfronto* piu = nullptr;
  // Rejected columns (stagione.ok false) are still listed by number but are left out of the
  // extremes. Strict < and > keep the first column on ties, so with one calculated column both
  // extremes name the same wall.
  for (const ColonnaConfronto& col : c.colonne) {
    pareti += (pareti.empty() ? "" : ", ") + std::to_string(col.parete);
    if (!col.stagione.ok) continue;
    if (!meno || col.stagione.q_riscaldamento_kWh < meno->stagione.q_riscaldamento_kWh) meno = &col;
    if (!piu || col.stagione.q_riscaldamento_kWh > piu->stagione.q_riscaldamento_kWh) piu = &col;
  }
  // Stays as written only when no column has an ok season.
  std::string risposta = "nessuna parete è stata calcolata.";
  if (meno && piu)
    risposta = "la parete " + std::to_string(meno->parete) + " chiede meno energia di riscaldamento (" +
               num(meno->stagione.q_riscaldamento_kWh, 1) + " kWh), la parete " +
               std::to_string(piu->parete) + " di più (" + num(piu->stagione.q_riscaldamento_kWh, 1) +
               " kWh).";
  const std::string ambiente =
      c.elemento > 0 && c.caso.zona
          ? " al posto di quella dell'" + c.nome_elemento + " della " + testo_caso(c.caso)
          : " nello stesso ambiente";
  doc.blocchi.push_back(Paragrafo{"Domanda: come si comportano le pareti " + pareti + ambiente +
                                  " per la stessa stagione a " + nome_prov(d, c.provincia) +
                                  "? Risposta: " + risposta});
  std::vector<EsitoStagione> stagioni;
  for (const ColonnaConfronto& col : c.colonne) stagioni.push_back(col.stagione);
  for (const std::string& a : avvisi_modello(stagioni)) doc.blocchi.push_back(Avviso{"ATTENZIONE: " + a});
  Tabella t;
  t.intestazione = {"Grandezza"};
  t.numerica = {false};
  // One numeric column per compared wall, in the study's order, after the label column.
  for (const ColonnaConfronto& col : c.colonne) {
    t.intestazione.push_back("Parete " + std::to_string(col.parete));
    t.numerica.push_back(true);
  }
  for (const VoceConfronto& v : voci_confronto(c)) {
    std::vector<std::string> r = {std::string(v.etichetta) +
                                  (*v.unita ? " [" + std::string(v.unita) + "]" : "")};
    for (const ColonnaConfronto& col : c.colonne) {
      const auto x = v.valore(col);
      // A calculated column without this value shows "–"; every cell of a rejected column shows
      // "rifiutata".
      r.push_back(x ? num(*x, v.decimali) : (col.stagione.ok ? "–" : "rifiutata"));
    }
    t.righe.push_back(std::move(r));
  }
  doc.blocchi.push_back(std::move(t));
  doc.blocchi.push_back(figura_procedura("Confronto: energia di riscaldamento ed elettrica per parete",
                                         procedura_energie_confronto(c), larghezza_grafici,
                                         altezza_grafici));
  doc.blocchi.push_back(figura_procedura(c.elemento > 0 ? "Confronto: flusso termico dall'ambiente nell'involucro della zona, primo giorno"
                                                      : "Confronto: flusso termico dall'ambiente nella parete, primo giorno",
                                         procedura_flussi_confronto(c), larghezza_grafici,
                                         altezza_grafici));
}

// Adds the map study. When dm is null the map figure is left out, but the per-province table is
// still built.
void sezione_mappa(Documento& doc, const Dati& d, const StudioMappa& s,
                   const std::shared_ptr<const DatiMappa>& dm, const GiudizioStudio& giudizio) {
  doc.blocchi.push_back(Titolo{2, "Mappa d'Italia"});
  caso_dello_studio(doc, giudizio,
                    testo_caso(s.caso) + " in ogni provincia, al proprio dt stabile massimo");
  const DescrizioneGrandezza& g = descrizione(s.mappa.grandezza);
  // estremi gives the indices of the lowest and highest values in valori; they are used only when
  // e.ok.
  const EstremiMappa e = estremi(s.mappa);
  std::string risposta = "nessuna provincia ha un valore.";
  // Formats as the map does, with the unit appended only when it is not empty.
  auto valore = [&](double v) {
    return testo_valore(s.mappa, v) + (*g.unita ? std::string(" ") + g.unita : std::string());
  };
  if (e.ok) {
    const ValoreMappa& lo = s.mappa.valori[e.i_minimo];
    const ValoreMappa& hi = s.mappa.valori[e.i_massimo];
    risposta = "il valore più basso è a " + lo.nome + " (" + valore(lo.valore) + "), il più alto a " +
               hi.nome + " (" + valore(hi.valore) + ").";
  }
  const std::string titolo = titolo_grandezza(s.mappa.grandezza, s.zona);
  std::string cosa = titolo;
  // Lowers only an ASCII capital so the title fits mid-sentence (a leading "E" becomes "e"); an
  // accented or multibyte first letter is left as it is.
  if (!cosa.empty() && cosa[0] >= 'A' && cosa[0] <= 'Z') cosa[0] = static_cast<char>(cosa[0] - 'A' + 'a');
  doc.blocchi.push_back(Paragrafo{"Domanda: quanto vale " + cosa + " per la " +
                                  testo_caso(s.caso) +
                                  " in ogni provincia? Risposta: " + risposta});
  for (const std::string& a : avvisi_modello(s.stagioni)) doc.blocchi.push_back(Avviso{"ATTENZIONE: " + a});
  if (dm) {
    // Fixed 1000×900 px figure; the callback reads dm and s by reference while registra_figura
    // runs.
    const int w = 1000, h = 900;
    doc.blocchi.push_back(registra_figura(s.mappa.titolo, w, h, [&](Tela& t) {
      disegna_mappa(t, *dm, s.mappa, w, h);
    }));
  }
  Tabella t;
  t.intestazione = {"N.", "Provincia", "Sigla",
                    titolo + (*g.unita ? " [" + std::string(g.unita) + "]" : "")};
  t.numerica = {true, false, false, true};
  // Every province of the map gets a row; one without a value shows a dash followed by its reason.
  for (const ValoreMappa& v : s.mappa.valori)
    t.righe.push_back({std::to_string(v.provincia), v.nome, v.sigla,
                       v.ha_valore ? testo_valore(s.mappa, v.valore) : "– " + v.motivo});
  doc.blocchi.push_back(std::move(t));
}

}  // namespace

// Each of the 365 days adds its 24-hour mean's shortfall below 20 °C, but only inside the zone's
// legal heating period; a day averaging 5 °C adds 15. An invalid province returns 0.
double gradi_giorno_anno(const Dati& d, std::uint16_t p) {
  if (!provincia_valida(d, p)) return 0;
  const std::string zona = zona_climatica(d.province[p].gradi_giorno);
  // Each province owns a block of ore_anno values in clima_province, with hours numbered from 1
  // inside it (base + day·24 + 1..24); medie_mensili reads it the same way.
  const std::size_t base = (static_cast<std::size_t>(p) - 1) * ore_anno;
  double gg = 0;
  for (int g = 0; g < 365; ++g) {
    double somma = 0;
    for (int h = 1; h <= 24; ++h) somma += d.clima_province[base + static_cast<std::size_t>(g) * 24 + h];
    const double media = somma / 24;
    // An empty zone string passes a blank, which in_periodo_legale rejects, so no day counts.
    if (in_periodo_legale(zona.empty() ? ' ' : zona[0], g) && media < 20) gg += 20 - media;
  }
  return gg;
}

// Thirteen slots with slot 0 unused; all stay zero when the province's climate is not usable.
std::vector<double> medie_mensili(const Dati& d, std::uint16_t p) {
  std::vector<double> m(13, 0.0);
  if (!provincia_valida(d, p)) return m;
  const std::size_t base = (static_cast<std::size_t>(p) - 1) * ore_anno;
  std::size_t h = 1;
  // Months are consecutive runs of 24·days hours starting at hour 1, so a 31-day month averages
  // 744 hourly values and h moves on by that many.
  for (int mese = 1; mese <= 12; ++mese) {
    const std::size_t ore = 24u * giorni_mese[static_cast<std::size_t>(mese)];
    double somma = 0;
    for (std::size_t k = 0; k < ore; ++k) somma += d.clima_province[base + h + k];
    m[static_cast<std::size_t>(mese)] = somma / static_cast<double>(ore);
    h += ore;
  }
  return m;
}

// Reads c.dati, which must be set, and copies everything the report needs out of the calculation.
CorsaRelazione registra_corsa(const Calcolo& c) {
  const Dati& d = *c.dati;
  CorsaRelazione k;
  // The wall actually computed, when non-zero, takes precedence over the one currently selected.
  k.parete = c.parete_calcolo ? c.parete_calcolo : c.parete_corr;
  k.provincia = c.provincia_corr;
  // A copy of the project only when a fixed wall exists and carries the same number.
  k.copia_progetto = c.parete_fissata && c.parete_fissata->numero == k.parete;
  const bool parete_ok = parete_calcolata(c, k.parete, k.parete_usata);
  MessaggiRaccolti msg;
  // A fresh Calcolo on the same data, put to its start-up values by imposta_avvio, supplies each
  // parameter's default; its messages are collected locally and dropped with it.
  auto predefinito = std::make_unique<Calcolo>(d, msg);
  imposta_avvio(*predefinito);
  for (const Limite& l : limiti_parametri()) {
    std::string etichetta(l.etichetta);
    // The label is cut at its first '[' and trailing spaces are trimmed, so "Volume riscaldato
    // [m³]" becomes "Volume riscaldato".
    const auto quadra = etichetta.find('[');
    if (quadra != std::string::npos) etichetta.erase(quadra);
    k.parametri.push_back({std::string(l.nome), senza_spazi_finali(etichetta), std::string(l.unita),
                           valore_parametro(c, l.nome), valore_parametro(*predefinito, l.nome)});
  }
  k.kappa = c.kappa;
  k.alfa_interno = c.alfa_interno;
  k.alfa_esterno = c.alfa_esterno;
  k.modello_nodi = c.modello_nodi;
  k.nodi = c.n_nodi;
  k.t_min_reg = c.t_min_reg;
  k.uscita = nome_uscita(c);
  // ok, wall and province are set before leggi_esito fills in the season's figures.
  k.esito.ok = true;
  k.esito.parete = k.parete;
  k.esito.provincia = k.provincia;
  leggi_esito(c, k.esito);
  k.zona = registra_zona(c);
  // A zone's coverage and bivalence against its own design load.
  if (k.zona && k.zona->carico) k.esito.carico_progetto_W = k.zona->carico->phi;
  k.sintesi = sintesi_stagione(k.esito, c);
  FedeltaModello f;
  std::string errore;
  // The fidelity check runs only for a single wall that parete_calcolata produced; if it fails,
  // fedelta_ok stays false and the wall chapter omits the paragraph.
  if (!k.zona && parete_ok && fedelta_rete(c, k.parete_usata, f, errore)) {
    k.esito.fedelta_ok = true;
    k.esito.scarto_yie_rete = f.scarto_yie;
    k.esito.scarto_sfasamento_rete = f.scarto_sfasamento;
    k.esito.modello_inadatto = f.inadatta;
    if (f.inadatta) k.esito.avviso_modello = avviso_modello(f);
  }
  if (grafici_previsti(c)) {
    // Which day(s) the first two charts show: the dates chosen for the run.
    std::string giorni;
    // Each date is trimmed at both ends and blank ones are skipped.
    for (const std::string* g : {&c.data_1, &c.data_2, &c.data_3}) {
      const std::string t = senza_spazi_finali(*g);
      if (t.empty() || t.find_first_not_of(' ') == std::string::npos) continue;
      giorni += (giorni.empty() ? "" : ", ") + t.substr(t.find_first_not_of(' '));
    }
    // Several dates read ", giorni a, b"; one reads ", giorno a"; none leaves the caption without
    // dates.
    const std::string quando =
        giorni.empty() ? std::string() : (giorni.find(',') == std::string::npos ? ", giorno " : ", giorni ") + giorni;
    const std::string nomi[] = {
        "Andamento della regolazione" + quando +
            ": azioni del regolatore PI (proporzionale, integrale e totale, in % della potenza "
            "disponibile), temperatura ambiente e temperatura esterna (°C); gli assi verticali, da "
            "sinistra: temperatura esterna (verde), temperatura ambiente (rosso), azioni in % (nero)",
        (k.zona ? "Andamento dei flussi di energia degli elementi della zona" + quando +
                      ": energia entrante negli elementi dall'esterno e uscente dagli elementi, somme su "
                      "tutti gli elementi, in ogni ora o passo di calcolo (kJ), "
                : "Andamento dei flussi di energia della parete" + quando +
                      ": energia entrante nella parete dall'esterno e uscente dalla parete in ogni ora o "
                      "passo di calcolo (kJ), ") +
            "temperatura ambiente e temperatura esterna (°C); gli assi verticali, da sinistra: "
            "temperatura esterna (verde), temperatura ambiente (rosso), energia in kJ (nero)",
        "Distribuzione percentuale delle potenze orarie di riscaldamento su tutta la stagione"};
    // The order is always regulation, then flows (with the zone or wall legend), then the
    // distribution, which has no key.
    k.grafici.push_back(figura_con_legenda(nomi[0], procedura_grafico(c, QualeGrafico::regolazione),
                                           legenda_regolazione));
    if (k.zona)
      k.grafici.push_back(figura_con_legenda(nomi[1], procedura_grafico(c, QualeGrafico::flussi),
                                             legenda_flussi_zona));
    else
      k.grafici.push_back(figura_con_legenda(nomi[1], procedura_grafico(c, QualeGrafico::flussi),
                                             legenda_flussi));
    k.grafici.push_back(figura_procedura(nomi[2], procedura_grafico(c, QualeGrafico::distribuzione),
                                         larghezza_grafici, altezza_grafici));
  }
  return k;
}

// Judges one study against the run and against the present state. A study absent from the input
// returns presente false with no differences.
GiudizioStudio giudica_studio(const Dati& d, const IngressoRelazione& in, QualeStudio q) {
  GiudizioStudio g;
  const StudiRelazione& s = in.studi;
  const CasoStudio* caso = nullptr;
  // What each study chose itself, and what it compares.
  // A vector, not an initializer_list: a list assigned in the switch would point at an array
  // gone at the end of its statement.
  std::vector<std::string_view> propri = {"dt"};
  bool parete = true, provincia = true;
  switch (q) {
    case QualeStudio::dimensionamento:
      if (!s.dimensionamento) return g;
      caso = &s.dimensionamento->caso;
      g.vecchio = s.dimensionamento_vecchio;
      // Sizing replaces the default list, so it does not compare its own balance and supply
      // temperatures, but it does compare dt.
      propri = {"t_bilancio_pdc", "t_mandata_pdc"};
      break;
    case QualeStudio::confronto:
      if (!s.confronto) return g;
      caso = &s.confronto->caso;
      g.vecchio = s.confronto_vecchio;
      parete = false;  // its walls are its columns; a zone's is its zone (below)
      break;
    case QualeStudio::mappa:
      if (!s.mappa) return g;
      caso = &s.mappa->caso;
      g.vecchio = s.mappa_vecchia;
      // The map covers every province, so the province is not compared.
      provincia = false;
      break;
  }
  g.presente = true;
  if (in.corsa) {
    const CasoStudio r = caso_corsa(*in.corsa);
    const bool zone = caso->zona || r.zona;
    // Zones are compared even for the wall comparison, whose wall check is otherwise off.
    g.differenze = differenze_caso(d, *caso, r, "nella relazione", parete || zone, provincia, propri);
    // For two walls, the run's wall must equal one column under stessa_parete_usata; otherwise
    // that fact goes first in the list.
    if (q == QualeStudio::confronto && !caso->zona && !r.zona) {
      // The run's wall, as computed, is one of the columns.
      bool trovata = false;
      for (const ColonnaConfronto& col : s.confronto->colonne)
        trovata |= stessa_parete_usata(col.parete_usata, r.parete);
      if (!trovata)
        g.differenze.insert(g.differenze.begin(),
                            "la " + testo_parete_usata(r.parete, r.copia_progetto) +
                                " della relazione non è fra le pareti confrontate");
    }
    // Set whenever any difference was found; without a run it stays false.
    g.altro_caso = !g.differenze.empty();
  }
  // Out of date: as the window marks it, or its case is no longer the state's.
  if (s.attuale) {
    // The same comparison against the present state with come "ora"; the window's own out-of-date
    // flag is kept and combined with any change found.
    g.cambiati = differenze_caso(d, *caso, *s.attuale, "ora", parete || caso->zona || s.attuale->zona,
                                 provincia, propri);
    g.vecchio = g.vecchio || !g.cambiati.empty();
  }
  return g;
}

// Selects a study only when it is present, of this case and up to date; the studies chapter when
// any is selected; the run's chapters when there is a run; no appendix. Other flags keep
// SceltaSezioni's initial values.
SceltaSezioni scelta_predefinita(const Dati& d, const IngressoRelazione& in) {
  SceltaSezioni c;
  const auto di_questo_caso = [&](QualeStudio q) {
    const GiudizioStudio g = giudica_studio(d, in, q);
    return g.presente && !g.altro_caso && !g.vecchio;
  };
  c.dimensionamento = di_questo_caso(QualeStudio::dimensionamento);
  c.confronto = di_questo_caso(QualeStudio::confronto);
  c.mappa = di_questo_caso(QualeStudio::mappa);
  c.studi = c.dimensionamento || c.confronto || c.mappa;
  c.parete = c.dati = c.risultati = in.corsa != nullptr;
  c.appendice = false;
  return c;
}

// Assembles the whole document in a fixed order, each chapter gated by its flag in scelta and by
// what the input holds.
Documento relazione(const Dati& d, const IngressoRelazione& in, const SceltaSezioni& scelta) {
  Documento doc;
  doc.titolo = "Relazione di calcolo";
  doc.programma = std::string("Quintaro ") + versione_quintaro;
  // Without a given date, the first ten characters of data_ora_corrente's text are used.
  doc.data = in.data.empty() ? data_ora_corrente().substr(0, 10) : in.data;
  doc.autore = in.intestazione.progettista;
  const CorsaRelazione* k = in.corsa;
  // The run's province, else in.provincia. Without a run, the sizing study's province replaces it,
  // and the comparison's province fills it only while it is zero; the map study contributes none.
  std::uint16_t provincia = k ? k->provincia : in.provincia;
  if (!k && in.studi.dimensionamento) provincia = in.studi.dimensionamento->provincia;
  if (!k && !provincia && in.studi.confronto) provincia = in.studi.confronto->provincia;
  // The zone the document is about: the run's, or else its studies'.
  const Zona* zona = k && k->zona ? &k->zona->zona : nullptr;
  // Without a run, the first study with a zone (sizing, then comparison, then map) sets it, and a
  // later one cannot replace it.
  for (const CasoStudio* c : {in.studi.dimensionamento ? &in.studi.dimensionamento->caso : nullptr,
                              in.studi.confronto ? &in.studi.confronto->caso : nullptr,
                              in.studi.mappa ? &in.studi.mappa->caso : nullptr})
    if (!k && !zona && c && c->zona) zona = c->zona.get();
  // Header precedence: typed project title, zone (with province), run's wall and province,
  // province, document title.
  if (!in.intestazione.titolo.empty()) {
    doc.testata = in.intestazione.titolo;
  } else if (zona) {
    doc.testata = testo_zona_caso(*zona) + (provincia ? " – " + nome_prov(d, provincia) : "");
  } else if (k) {
    doc.testata = nome_parete(d, k->parete, &k->parete_usata.parete) + " – " + nome_prov(d, provincia);
  } else {
    doc.testata = provincia ? nome_prov(d, provincia) : doc.titolo;
  }

  // Cover: level-0 title, a list of only the non-empty heading fields, optional notes, a page
  // break, norms and method worded for a zone or a wall, then another page break.
  if (scelta.copertina) {
    doc.blocchi.push_back(Titolo{0, doc.titolo});
    const Intestazione& h = in.intestazione;
    std::vector<std::pair<std::string, std::string>> v;
    if (!h.titolo.empty()) v.push_back({"Progetto", h.titolo});
    if (!h.committente.empty()) v.push_back({"Committente", h.committente});
    if (!h.luogo.empty()) v.push_back({"Luogo", h.luogo});
    if (!h.progettista.empty()) v.push_back({"Progettista", h.progettista});
    if (zona)
      v.push_back({"Zona", (zona->nome.empty() ? "" : zona->nome + ", ") +
                               std::to_string(zona->elementi.size()) + " elementi"});
    else if (k)
      v.push_back({"Parete", nome_parete(d, k->parete, &k->parete_usata.parete)});
    if (provincia) v.push_back({"Località climatica", nome_prov(d, provincia)});
    v.push_back({"Data", doc.data});
    v.push_back({"Programma", doc.programma + " – simulazione dinamica della stagione di "
                                              "riscaldamento (differenze finite esplicite)"});
    doc.blocchi.push_back(elenco(std::move(v)));
    if (!h.note.empty()) {
      doc.blocchi.push_back(Titolo{2, "Note"});
      doc.blocchi.push_back(Paragrafo{h.note});
    }
    doc.blocchi.push_back(SaltoPagina{});
    sezione_norme(doc, zona != nullptr);
    sezione_metodo(doc, zona != nullptr);
    doc.blocchi.push_back(SaltoPagina{});
  }
  // Locality needs a non-zero province.
  if (scelta.localita && provincia) sezione_localita(doc, d, provincia);
  if (k) {
    // A zone: its elements and design load in place of the single wall, before the results.
    if (scelta.parete) {
      if (k->zona)
        sezione_zona(doc, *k->zona);
      else
        sezione_parete_doc(doc, d, *k);
    }
    if (scelta.dati) sezione_dati(doc, *k);
    if (scelta.risultati) sezione_risultati(doc, *k);
  }
  const StudiRelazione& s = in.studi;
  const bool dim = scelta.dimensionamento && s.dimensionamento;
  const bool conf = scelta.confronto && s.confronto;
  const bool map = scelta.mappa && s.mappa;
  // The "Studi" heading appears only when the flag is on and at least one selected study exists;
  // each study is judged again here for its warnings.
  if (scelta.studi && (dim || conf || map)) {
    doc.blocchi.push_back(Titolo{1, "Studi"});
    if (dim)
      sezione_dimensionamento(doc, d, *s.dimensionamento,
                              giudica_studio(d, in, QualeStudio::dimensionamento), k);
    if (conf) sezione_confronto(doc, d, *s.confronto, giudica_studio(d, in, QualeStudio::confronto));
    if (map) sezione_mappa(doc, d, *s.mappa, s.dati_mappa, giudica_studio(d, in, QualeStudio::mappa));
  }
  // The checks, what the designer concludes and signs.
  if (k && scelta.parete) {
    if (k->zona)
      sezione_verifiche_legge_zona(doc, d, k->zona->zona, k->provincia);
    else
      sezione_verifiche_legge(doc, d, k->parete_usata, k->provincia);
  }
  if (k && scelta.risultati)
    sezione_conclusioni(doc, d, k->sintesi, k->parete_usata, k->provincia,
                        k->zona ? &k->zona->zona : nullptr);
  if (scelta.copertina) blocco_firma(doc, in.intestazione, doc.data);
  // Appendix: one monospaced line per listing line, with its bold flag taken in step from the
  // line's titolo.
  if (scelta.appendice && in.tabulato) {
    Monospazio m;
    m.titolo = "Appendice: tabulato completo";
    for (const RigaTabulato& r : in.tabulato->righe) {
      m.righe.push_back(r.testo);
      m.grassetto.push_back(r.titolo);
    }
    doc.blocchi.push_back(std::move(m));
  }
  return doc;
}

}  // namespace quintaro
