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
#include "report/tabulato.h"
#include "studi/calcolo_mappa.h"
#include "studi/confronto.h"
#include "studi/dimensionamento.h"
#include "graphs/disegno_sezione.h"
#include "graphs/grafici_confronto.h"
#include "studi/sezione.h"

namespace quintaro {

namespace {

std::string num(double v, int decimali) { return fr_virgola(v, decimali); }

// A parameter as typed: whole numbers without decimals, others in their shortest exact form.
std::string testo_parametro(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : testo_numero(v);
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

Figura figura_procedura(std::string didascalia, const ProceduraDisegno& p, int larghezza,
                        int altezza) {
  return registra_figura(std::move(didascalia), larghezza, altezza, [&](Tela& t) {
    Grafico g(t, larghezza, altezza);
    g.procedura_disegno = p;
    disegna_finestra(g);
  });
}

std::string nome_uscita(const Calcolo& c) {
  if (c.out_critici) return "valori critici";
  if (c.out_orario) return "orario";
  if (c.out_bilanci) return "cicli/bilanci termici";
  if (c.out_nodi) return "cicli/temperature nodi";
  return "solo bilanci globali";
}

// The legal heating period of a zone (DPR 412/93), day 0 the first of January.
bool in_periodo_legale(char zona, int g) {
  auto primo = [](int mese) {
    int n = 0;
    for (int m = 1; m < mese; ++m) n += giorni_mese[static_cast<std::size_t>(m)];
    return n;
  };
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

bool provincia_valida(const Dati& d, std::uint16_t p) {
  return p >= 1 && p <= d.n_province && clima_completo(d, p) && d.difetto_clima.empty();
}

std::string nome_parete(const Dati& d, std::uint16_t w, const Tparete* p) {
  const std::string nome = p ? p->nome : (w >= 1 && w <= d.n_pareti ? d.pareti[w].nome : "");
  return "parete " + std::to_string(w) + (nome.empty() ? "" : " – " + senza_spazi_finali(nome));
}

std::string nome_prov(const Dati& d, std::uint16_t p) {
  if (p < 1 || p > d.n_province) return "provincia " + std::to_string(p);
  const Tprovincia& pr = d.province[p];
  return nome_provincia(pr) + (pr.sigla.empty() ? "" : " (" + pr.sigla + ")");
}

Tabella elenco(std::vector<std::pair<std::string, std::string>> voci) {
  Tabella t;
  t.elenco = true;
  t.numerica = {false, false};
  for (auto& [a, b] : voci) t.righe.push_back({std::move(a), std::move(b)});
  return t;
}

// The chart of the monthly means, through the chart layer like every other chart.
Figura grafico_mensile(const std::vector<double>& medie, const std::string& didascalia) {
  const int w = larghezza_grafici, h = altezza_grafici * 3 / 4;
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
    if (!diagramma(g, "mese", "°C", 0, 1, std::min(0.0, lo), 12, hi)) return;
    std::array<double, 13> x{}, y{};
    for (int m = 1; m <= 12; ++m) {
      x[static_cast<std::size_t>(m)] = m;
      y[static_cast<std::size_t>(m)] = medie[static_cast<std::size_t>(m)];
    }
    curva(g, 12, x, y, 4, 1, true, true);
  };
  return figura_procedura(didascalia, disegno, w, h);
}

void sezione_localita(Documento& doc, const Dati& d, std::uint16_t p) {
  doc.blocchi.push_back(Titolo{1, "Località e clima"});
  if (p < 1 || p > d.n_province) {
    doc.blocchi.push_back(Avviso{"Provincia " + std::to_string(p) + " non presente nella tabella."});
    return;
  }
  const Tprovincia& pr = d.province[p];
  const std::string zona = zona_climatica(pr.gradi_giorno);
  std::vector<std::pair<std::string, std::string>> v = {
      {"Provincia", nome_prov(d, p) + ", n. " + std::to_string(p)},
      {"Zona climatica", zona},
      {"Gradi giorno ufficiali (DPR 412/93)", std::to_string(pr.gradi_giorno)},
  };
  const bool clima = provincia_valida(d, p);
  if (clima) v.push_back({"Gradi giorno dell'anno climatico usato", num(gradi_giorno_anno(d, p), 0)});
  v.push_back({"Temperatura esterna di progetto", num(pr.temperatura_progetto, 1) + " °C"});
  v.push_back({"Periodo di riscaldamento", periodo_riscaldamento(zona)});
  const int cambiato = d.cartella_dati.empty() ? -1 : file_cambiato(d.cartella_dati, "totalew.txt");
  v.push_back({"Anno climatico orario",
               cambiato == 1   ? "importato dall'utente (quintaro-meteo)"
               : cambiato == 0 ? "distribuito con il programma"
                               : "non determinabile (cartella dei dati senza registro delle copie)"});
  doc.blocchi.push_back(elenco(std::move(v)));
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

void sezione_parete_doc(Documento& doc, const Dati& d, const CorsaRelazione& k) {
  doc.blocchi.push_back(Titolo{1, "La parete"});
  const Tparete& p = k.parete_usata;
  doc.blocchi.push_back(elenco({{"Parete", std::to_string(k.parete)},
                                {"Nome", senza_spazi_finali(p.nome)}}));
  Tabella t;
  t.intestazione = {"Strato (esterno per primo)", "Spessore mm", "λ W/(m·K)", "ρ kg/m³",
                    "c J/(kg·K)", "R m²K/W"};
  t.numerica = {false, true, true, true, true, true};
  double somma = 0;
  for (std::size_t i = 1; i <= max_strati_parete; ++i) {
    if (senza_spazi_finali(p.materiale[i]).empty()) break;
    const double r = resistenza_strato(p.lambda_cond[i], p.spessore[i], p.resistenza[i]);
    somma += r;
    std::string rho = "–", c = "–";
    const auto cod = p.codice[i];
    if (cod >= 1 && cod <= d.n_materiali) {
      rho = num(d.materiali[static_cast<std::size_t>(cod)].massa_vol, 0);
      c = num(d.materiali[static_cast<std::size_t>(cod)].calore_spec, 0);
    }
    t.righe.push_back({senza_spazi_finali(p.materiale[i]), num(p.spessore[i], 1),
                       num(p.lambda_cond[i], 3), rho, c, num(r, 3)});
  }
  doc.blocchi.push_back(std::move(t));
  std::vector<std::pair<std::string, std::string>> v = {
      {"Resistenza termica degli strati", num(somma, 3) + " m²K/W"},
      {"Trasmittanza K del calcolo",
       num(k.kappa, 3) + " W/(m²K) (1/αi " + num(1 / k.alfa_interno, 3) + ", 1/αe " +
           num(1 / k.alfa_esterno, 3) + " m²K/W)"}};
  CaratteristichePeriodiche cp;
  std::string errore;
  const bool periodiche = caratteristiche_periodiche(p, d, cp, errore);
  if (periodiche) v.push_back({"Trasmittanza U (Rsi 0,13, Rse 0,04)", num(cp.trasmittanza, 3) + " W/(m²K)"});
  doc.blocchi.push_back(elenco(std::move(v)));

  Sezione s;
  std::string e_sez;
  if (k.provincia >= 1 && k.provincia <= d.n_province &&
      sezione_parete(p, d, d.province[k.provincia].temperatura_progetto, 20.0, 1 / k.alfa_esterno,
                     1 / k.alfa_interno, s, e_sez)) {
    s.parete = k.parete;
    s.luogo = nome_provincia(d.province[k.provincia]);
    doc.blocchi.push_back(Paragrafo{
        "Sezione della parete con il profilo di temperatura stazionario fra la temperatura "
        "esterna di progetto (" + num(s.t_esterna, 1) + " °C) e 20 °C: fattore di temperatura "
        "superficiale fRsi = " + num(s.f_rsi, 3) + "."});
    const int w = 1000, h = 620;
    doc.blocchi.push_back(registra_figura("Sezione della parete " + std::to_string(k.parete), w, h,
                                          [&](Tela& tl) { disegna_sezione(tl, w, h, s); }));
  } else if (!e_sez.empty()) {
    doc.blocchi.push_back(Avviso{"Sezione non disegnabile: " + e_sez});
  }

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

void sezione_dati(Documento& doc, const CorsaRelazione& k) {
  doc.blocchi.push_back(Titolo{1, "Dati di calcolo"});
  doc.blocchi.push_back(Paragrafo{
      "Soluzione alle differenze finite in regime variabile, formulazione esplicita; uscita: " +
      k.uscita + ". I valori diversi da quelli predefiniti sono segnati con *."});
  Tabella t;
  t.intestazione = {"Parametro", "Nome", "Valore", "Unità", "Predefinito"};
  t.numerica = {false, false, true, false, true};
  for (const auto& p : k.parametri) {
    const bool diverso = p.valore != p.predefinito;
    t.righe.push_back({p.etichetta, p.nome, (diverso ? "* " : "") + testo_parametro(p.valore),
                       p.unita.empty() ? "–" : p.unita, testo_parametro(p.predefinito)});
    t.evidenziata.push_back(diverso);
  }
  doc.blocchi.push_back(std::move(t));
}

void sezione_risultati(Documento& doc, const CorsaRelazione& k) {
  doc.blocchi.push_back(Titolo{1, "Risultati della stagione"});
  const EsitoStagione& e = k.esito;
  Tabella t;
  t.intestazione = {"Grandezza", "Valore", "Unità"};
  t.numerica = {false, true, false};
  const double perc = e.ore > 0 ? 100.0 * e.ore_critiche / e.ore : 0.0;
  t.righe = {
      {"Energia entrante nella parete dall'esterno", num(e.q_entrante_kWh, 0), "kWh"},
      {"Energia accumulata nella parete", num(e.q_accumulato_kWh, 0), "kWh"},
      {"Energia uscente dalla parete (dispersa)", num(e.q_uscente_kWh, 0), "kWh"},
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
  doc.blocchi.push_back(std::move(t));
  for (const Figura& f : k.grafici) doc.blocchi.push_back(f);
}

void sezione_dimensionamento(Documento& doc, const Dati& d, const Dimensionamento& s) {
  doc.blocchi.push_back(Titolo{2, "Dimensionamento della pompa di calore"});
  if (!s.ok) {
    doc.blocchi.push_back(Avviso{"Studio non eseguito: " + s.errore});
    return;
  }
  std::string risposta;
  if (s.scelta < 0) {
    risposta = "nessuna taglia provata basta: anche la più grande (temperatura di bilancio " +
               num(s.taglie.front().t_bilancio_pdc, 1) + " °C) lascia " +
               std::to_string(s.taglie.front().stagione.ore_critiche) + " ore sotto la banda.";
  } else {
    const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
    risposta = "basta la taglia con temperatura di bilancio " + num(g.t_bilancio_pdc, 1) +
               " °C: " + num(g.potenza_A7W35_kW, 2) + " kW a A7/W35, " +
               num(g.potenza_A2W35_kW, 2) + " kW a A2/W35, " + num(g.potenza_Am7W35_kW, 2) +
               " kW a A-7/W35, con " + std::to_string(g.stagione.ore_critiche) +
               " ore sotto la banda e COP stagionale " + num(g.stagione.cop_medio, 3) + ".";
  }
  doc.blocchi.push_back(Paragrafo{
      "Domanda: qual è la pompa di calore più piccola che tiene l'ambiente nella banda per "
      "tutta la stagione (al più " + std::to_string(s.ore_limite) + " ore sotto la banda), per la " +
      nome_parete(d, s.parete, nullptr) + " a " + nome_prov(d, s.provincia) +
      "? Risposta: " + risposta});
  doc.blocchi.push_back(elenco(
      {{"Temperatura esterna di progetto", num(s.t_progetto, 1) + " °C"},
       {"Potenza dispersa alla temperatura di progetto", num(s.dispersione_progetto_kW, 3) + " kW"},
       {"Intervallo di calcolo dt", num(s.dt, 0) + " s"}}));
  if (const std::string n = nota_progetto_fuori_tabella(s.t_progetto); !n.empty())
    doc.blocchi.push_back(Avviso{"ATTENZIONE: " + n + "; la copertura a progetto lo è di conseguenza."});
  std::vector<EsitoStagione> stagioni;
  for (const TagliaPdc& g : s.taglie) stagioni.push_back(g.stagione);
  for (const std::string& a : avvisi_modello(stagioni)) doc.blocchi.push_back(Avviso{"ATTENZIONE: " + a});
  Tabella t;
  t.intestazione = {"t bilancio °C", "A7/W35 kW", "A2/W35 kW", "A-7/W35 kW", "Ore sotto banda",
                    "ta min °C", "Q risc. kWh", "E elettr. kWh", "COP", "Nota"};
  t.numerica = {true, true, true, true, true, true, true, true, true, false};
  for (const TagliaPdc& g : s.taglie) {
    const EsitoStagione& e = g.stagione;
    t.righe.push_back({num(g.t_bilancio_pdc, 1), num(g.potenza_A7W35_kW, 3),
                       num(g.potenza_A2W35_kW, 3), num(g.potenza_Am7W35_kW, 3),
                       std::to_string(e.ore_critiche), num(e.t_ambiente_minima, 2),
                       num(e.q_riscaldamento_kWh, 1), num(e.energia_elettrica_kWh, 1),
                       num(e.cop_medio, 3), g.scelta ? "scelta" : g.attuale ? "attuale" : ""});
    t.evidenziata.push_back(g.scelta);
  }
  doc.blocchi.push_back(std::move(t));
  doc.blocchi.push_back(figura_procedura("Dimensionamento: ore sotto la banda e COP stagionale per taglia",
                                         procedura_dimensionamento(s), larghezza_grafici,
                                         altezza_grafici));
}

void sezione_confronto(Documento& doc, const Dati& d, const Confronto& c) {
  doc.blocchi.push_back(Titolo{2, "Confronto pareti"});
  std::string pareti;
  const ColonnaConfronto* meno = nullptr;
  const ColonnaConfronto* piu = nullptr;
  for (const ColonnaConfronto& col : c.colonne) {
    pareti += (pareti.empty() ? "" : ", ") + std::to_string(col.parete);
    if (!col.stagione.ok) continue;
    if (!meno || col.stagione.q_riscaldamento_kWh < meno->stagione.q_riscaldamento_kWh) meno = &col;
    if (!piu || col.stagione.q_riscaldamento_kWh > piu->stagione.q_riscaldamento_kWh) piu = &col;
  }
  std::string risposta = "nessuna parete è stata calcolata.";
  if (meno && piu)
    risposta = "la parete " + std::to_string(meno->parete) + " chiede meno energia di riscaldamento (" +
               num(meno->stagione.q_riscaldamento_kWh, 1) + " kWh), la parete " +
               std::to_string(piu->parete) + " di più (" + num(piu->stagione.q_riscaldamento_kWh, 1) +
               " kWh).";
  doc.blocchi.push_back(Paragrafo{"Domanda: come si comportano le pareti " + pareti +
                                  " nello stesso ambiente per la stessa stagione a " +
                                  nome_prov(d, c.provincia) + "? Risposta: " + risposta});
  std::vector<EsitoStagione> stagioni;
  for (const ColonnaConfronto& col : c.colonne) stagioni.push_back(col.stagione);
  for (const std::string& a : avvisi_modello(stagioni)) doc.blocchi.push_back(Avviso{"ATTENZIONE: " + a});
  Tabella t;
  t.intestazione = {"Grandezza"};
  t.numerica = {false};
  for (const ColonnaConfronto& col : c.colonne) {
    t.intestazione.push_back("Parete " + std::to_string(col.parete));
    t.numerica.push_back(true);
  }
  for (const VoceConfronto& v : voci_confronto()) {
    std::vector<std::string> r = {std::string(v.etichetta) +
                                  (*v.unita ? " [" + std::string(v.unita) + "]" : "")};
    for (const ColonnaConfronto& col : c.colonne) {
      const auto x = v.valore(col);
      r.push_back(x ? num(*x, v.decimali) : (col.stagione.ok ? "–" : "rifiutata"));
    }
    t.righe.push_back(std::move(r));
  }
  doc.blocchi.push_back(std::move(t));
  doc.blocchi.push_back(figura_procedura("Confronto: energia di riscaldamento ed elettrica per parete",
                                         procedura_energie_confronto(c), larghezza_grafici,
                                         altezza_grafici));
  doc.blocchi.push_back(figura_procedura("Confronto: flusso termico dall'ambiente nella parete, primo giorno",
                                         procedura_flussi_confronto(c), larghezza_grafici,
                                         altezza_grafici));
}

void sezione_mappa(Documento& doc, const Dati& d, const StudioMappa& s,
                   const std::shared_ptr<const DatiMappa>& dm) {
  doc.blocchi.push_back(Titolo{2, "Mappa d'Italia"});
  const DescrizioneGrandezza& g = descrizione(s.mappa.grandezza);
  const EstremiMappa e = estremi(s.mappa);
  std::string risposta = "nessuna provincia ha un valore.";
  auto valore = [&](double v) {
    return testo_valore(s.mappa, v) + (*g.unita ? std::string(" ") + g.unita : std::string());
  };
  if (e.ok) {
    const ValoreMappa& lo = s.mappa.valori[e.i_minimo];
    const ValoreMappa& hi = s.mappa.valori[e.i_massimo];
    risposta = "il valore più basso è a " + lo.nome + " (" + valore(lo.valore) + "), il più alto a " +
               hi.nome + " (" + valore(hi.valore) + ").";
  }
  std::string cosa = g.titolo;
  if (!cosa.empty() && cosa[0] >= 'A' && cosa[0] <= 'Z') cosa[0] = static_cast<char>(cosa[0] - 'A' + 'a');
  doc.blocchi.push_back(Paragrafo{"Domanda: quanto vale " + cosa + " per la " +
                                  nome_parete(d, s.parete, nullptr) +
                                  " in ogni provincia? Risposta: " + risposta});
  for (const std::string& a : avvisi_modello(s.stagioni)) doc.blocchi.push_back(Avviso{"ATTENZIONE: " + a});
  if (dm) {
    const int w = 1000, h = 900;
    doc.blocchi.push_back(registra_figura(s.mappa.titolo, w, h, [&](Tela& t) {
      disegna_mappa(t, *dm, s.mappa, w, h);
    }));
  }
  Tabella t;
  t.intestazione = {"N.", "Provincia", "Sigla",
                    std::string(g.titolo) + (*g.unita ? " [" + std::string(g.unita) + "]" : "")};
  t.numerica = {true, false, false, true};
  for (const ValoreMappa& v : s.mappa.valori)
    t.righe.push_back({std::to_string(v.provincia), v.nome, v.sigla,
                       v.ha_valore ? testo_valore(s.mappa, v.valore) : "– " + v.motivo});
  doc.blocchi.push_back(std::move(t));
}

}  // namespace

double gradi_giorno_anno(const Dati& d, std::uint16_t p) {
  if (!provincia_valida(d, p)) return 0;
  const std::string zona = zona_climatica(d.province[p].gradi_giorno);
  const std::size_t base = (static_cast<std::size_t>(p) - 1) * ore_anno;
  double gg = 0;
  for (int g = 0; g < 365; ++g) {
    double somma = 0;
    for (int h = 1; h <= 24; ++h) somma += d.clima_province[base + static_cast<std::size_t>(g) * 24 + h];
    const double media = somma / 24;
    if (in_periodo_legale(zona.empty() ? ' ' : zona[0], g) && media < 20) gg += 20 - media;
  }
  return gg;
}

std::vector<double> medie_mensili(const Dati& d, std::uint16_t p) {
  std::vector<double> m(13, 0.0);
  if (!provincia_valida(d, p)) return m;
  const std::size_t base = (static_cast<std::size_t>(p) - 1) * ore_anno;
  std::size_t h = 1;
  for (int mese = 1; mese <= 12; ++mese) {
    const std::size_t ore = 24u * giorni_mese[static_cast<std::size_t>(mese)];
    double somma = 0;
    for (std::size_t k = 0; k < ore; ++k) somma += d.clima_province[base + h + k];
    m[static_cast<std::size_t>(mese)] = somma / static_cast<double>(ore);
    h += ore;
  }
  return m;
}

CorsaRelazione registra_corsa(const Calcolo& c) {
  const Dati& d = *c.dati;
  CorsaRelazione k;
  k.parete = c.parete_calcolo ? c.parete_calcolo : c.parete_corr;
  k.provincia = c.provincia_corr;
  if (k.parete >= 1 && k.parete <= d.n_pareti) k.parete_usata = d.pareti[k.parete];
  MessaggiRaccolti msg;
  auto predefinito = std::make_unique<Calcolo>(d, msg);
  imposta_avvio(*predefinito);
  for (const Limite& l : limiti_parametri()) {
    std::string etichetta(l.etichetta);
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
  k.esito.ok = true;
  k.esito.parete = k.parete;
  k.esito.provincia = k.provincia;
  leggi_esito(c, k.esito);
  FedeltaModello f;
  std::string errore;
  if (k.parete >= 1 && k.parete <= d.n_pareti && fedelta_rete(c, d.pareti[k.parete], d, f, errore)) {
    k.esito.fedelta_ok = true;
    k.esito.scarto_yie_rete = f.scarto_yie;
    k.esito.scarto_sfasamento_rete = f.scarto_sfasamento;
    k.esito.modello_inadatto = f.inadatta;
    if (f.inadatta) k.esito.avviso_modello = avviso_modello(f);
  }
  if (grafici_previsti(c)) {
    const char* nomi[] = {"Andamento della regolazione: azioni del regolatore, temperature ambiente ed esterna",
                          "Andamento dei flussi di energia della parete, temperature ambiente ed esterna",
                          "Distribuzione percentuale delle potenze orarie di riscaldamento"};
    for (int q = 1; q <= 3; ++q)
      k.grafici.push_back(figura_procedura(nomi[q - 1], procedura_grafico(c, static_cast<QualeGrafico>(q)),
                                           larghezza_grafici, altezza_grafici));
  }
  return k;
}

Documento relazione(const Dati& d, const IngressoRelazione& in, const SceltaSezioni& scelta) {
  Documento doc;
  doc.titolo = "Relazione di calcolo";
  doc.programma = std::string("Quintaro ") + versione_quintaro;
  doc.data = in.data.empty() ? data_ora_corrente().substr(0, 10) : in.data;
  const CorsaRelazione* k = in.corsa;
  std::uint16_t provincia = k ? k->provincia : in.provincia;
  if (!k && in.studi.dimensionamento) provincia = in.studi.dimensionamento->provincia;
  if (!k && !provincia && in.studi.confronto) provincia = in.studi.confronto->provincia;
  if (!in.intestazione.titolo.empty()) {
    doc.testata = in.intestazione.titolo;
  } else if (k) {
    doc.testata = nome_parete(d, k->parete, &k->parete_usata) + " – " + nome_prov(d, provincia);
  } else {
    doc.testata = provincia ? nome_prov(d, provincia) : doc.titolo;
  }

  if (scelta.copertina) {
    doc.blocchi.push_back(Titolo{0, doc.titolo});
    const Intestazione& h = in.intestazione;
    std::vector<std::pair<std::string, std::string>> v;
    if (!h.titolo.empty()) v.push_back({"Progetto", h.titolo});
    if (!h.committente.empty()) v.push_back({"Committente", h.committente});
    if (!h.luogo.empty()) v.push_back({"Luogo", h.luogo});
    if (!h.progettista.empty()) v.push_back({"Progettista", h.progettista});
    if (k) v.push_back({"Parete", nome_parete(d, k->parete, &k->parete_usata)});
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
  }
  if (scelta.localita && provincia) sezione_localita(doc, d, provincia);
  if (k) {
    if (scelta.parete) sezione_parete_doc(doc, d, *k);
    if (scelta.dati) sezione_dati(doc, *k);
    if (scelta.risultati) sezione_risultati(doc, *k);
  }
  const StudiRelazione& s = in.studi;
  if (scelta.studi && (s.dimensionamento || s.confronto || s.mappa)) {
    doc.blocchi.push_back(Titolo{1, "Studi"});
    if (s.dimensionamento) sezione_dimensionamento(doc, d, *s.dimensionamento);
    if (s.confronto) sezione_confronto(doc, d, *s.confronto);
    if (s.mappa) sezione_mappa(doc, d, *s.mappa, s.dati_mappa);
  }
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
