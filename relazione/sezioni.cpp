#include "relazione/sezioni.h"

#include "engine/verifiche_legge.h"
#include "common/formato.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "progetto/intestazione.h"
#include "sintesi/sintesi.h"

namespace quintaro {

namespace {

std::string num(double v, int decimali) { return fr_virgola(v, decimali); }

std::string esito(bool ok) { return ok ? "rispettata" : "NON rispettata"; }

}  // namespace

void sezione_norme(Documento& doc) {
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
  doc.blocchi.push_back(std::move(t));
}

void sezione_metodo(Documento& doc) {
  doc.blocchi.push_back(Titolo{1, "Metodo di calcolo"});
  const char* paragrafi[] = {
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
  for (const char* p : paragrafi) doc.blocchi.push_back(Paragrafo{p});
}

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
  t.evidenziata.resize(t.righe.size(), false);
}

void avviso_pompa(Documento& doc, const Sintesi& s) {
  if (!sottodimensionata(s)) return;
  const auto ore = [](std::uint32_t n) { return std::to_string(n) + (n == 1 ? " ora" : " ore"); };
  std::string a = "Pompa di calore sottodimensionata: per " + ore(s.ore_sotto_banda_piena_potenza) +
                  " la temperatura ambiente è rimasta sotto la banda mentre la pompa di calore "
                  "dava tutta la sua potenza (" + ore(s.ore_sotto_banda) +
                  " sotto la banda in tutto); la temperatura ambiente scende a " +
                  num(s.t_ambiente_minima, 2) + " °C.";
  if (s.potenza_pdc_progetto_W < s.dispersione_progetto_W)
    a += " Alla temperatura di progetto (" + num(s.t_progetto, 1) + " °C) fornisce " +
         num(s.potenza_pdc_progetto_W / 1000, 2) + " kW contro " +
         num(s.dispersione_progetto_W / 1000, 2) + " kW dispersi.";
  a += " Una taglia più grande si sceglie con lo studio di dimensionamento.";
  doc.blocchi.push_back(Avviso{a});
}

void sezione_verifiche_legge(Documento& doc, const Dati& d, const PareteFissata& p,
                             std::uint16_t provincia) {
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
  t.evidenziata = {!v.u_riferimento_ok, !v.u_riqualificazione_ok, false, false, !v.massa_ok};
  doc.blocchi.push_back(std::move(t));
  doc.blocchi.push_back(Paragrafo{
      "Il requisito estivo si applica alle pareti verticali non esposte a nord dove l'irradianza "
      "media mensile sul piano orizzontale, nel mese di massima insolazione, raggiunge " +
          num(irradianza_estiva, 0) +
          " W/m². I dati climatici del calcolo non contengono l'irradianza: l'applicabilità va "
          "confermata dal progettista. Il limite dell'edificio di riferimento comprende l'effetto "
          "dei ponti termici, che la U della parete non considera.",
      true});
}

void sezione_conclusioni(Documento& doc, const Dati& d, const Sintesi& s, const PareteFissata& p,
                         std::uint16_t provincia) {
  doc.blocchi.push_back(Titolo{1, "Conclusioni"});
  if (!s.valida) return;
  std::string t = "Nella stagione di riscaldamento di " + s.nome_provincia + " la parete " +
                  std::to_string(s.parete) + " chiede " + num(s.energia_riscaldamento_kWh, 0) +
                  " kWh di riscaldamento, forniti dalla pompa di calore con " +
                  num(s.energia_elettrica_kWh, 0) + " kWh elettrici";
  if (s.cop_stagionale > 0) t += " (COP stagionale " + num(s.cop_stagionale, 2) + ")";
  t += ". La pompa di calore di " + num(s.potenza_A7W35_kW, 2) + " kW a A7/W35 copre il " +
       num(s.copertura_pct, 0) + " % della dispersione alla temperatura di progetto (bivalenza a " +
       num(s.t_bivalenza, 1) + " °C) ";
  t += sottodimensionata(s)
           ? "ed è sottodimensionata: l'ambiente resta sotto la banda per " +
                 std::to_string(s.ore_sotto_banda_piena_potenza) + " ore a piena potenza."
           : "e tiene l'ambiente nella banda: nessuna ora sotto la banda a piena potenza.";
  doc.blocchi.push_back(Paragrafo{t});
  const VerificheLegge v = verifiche_legge(p, d, provincia);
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
