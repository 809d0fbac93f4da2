// The calculation document: every figure of the wall, data, results and studies is the
// figure of the report or of the study's CSV; long names and long tables keep their layout.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "aiuto.h"
#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "relazione/html.h"
#include "relazione/qt/pdf.h"
#include "relazione/relazione.h"
#include "report/tabulato.h"
#include "studi/dimensionamento.h"
#include "zona/zona.h"
#include "common/formato.h"

using namespace quintaro;

namespace {

const std::string batch = QUINTARO_BATCH;
const std::string cartella_dati =
    (std::filesystem::path(QUINTARO_BATCH).parent_path() / "archivi_pareti").string() + "/";

// Output of a command (stdout), empty when it fails.
std::string esegui(const std::string& comando) {
  std::string out;
  FILE* f = popen(comando.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const int rc = pclose(f);
  if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) ADD_FAILURE() << comando << " -> " << rc;
  return out;
}

std::vector<std::string> righe(const std::string& t) {
  std::vector<std::string> r;
  std::istringstream s(t);
  for (std::string l; std::getline(s, l);) r.push_back(l);
  return r;
}

// The text of a PDF, laid out as on the page (pages split by form feeds).
std::string testo_pdf(const std::string& pdf, const std::string& opzioni = "-layout") {
  return esegui("pdftotext " + opzioni + " '" + pdf + "' -");
}

// Keeps the documents for a look when QUINTARO_RELAZIONE_CARTELLA names a folder.
void conserva(const std::string& file) {
  if (const char* c = std::getenv("QUINTARO_RELAZIONE_CARTELLA")) {
    std::filesystem::create_directories(c);
    std::filesystem::copy_file(file, std::filesystem::path(c) / std::filesystem::path(file).filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

struct Documenti {
  std::unique_ptr<Dati> d = std::make_unique<Dati>();
  MessaggiRaccolti m;
  std::unique_ptr<Calcolo> c;
  test::CartellaTemp cartella;

  Documenti() {
    carica_dati(*d, cartella_dati, m);
    c = std::make_unique<Calcolo>(*d, m);
    imposta_avvio(*c);
  }
  // Wall w in province p, hourly output of 22/12, as "Calcola" does it; with dt_auto at the
  // wall's largest stable dt (at most 240 s).
  CorsaRelazione corsa(std::uint16_t w, std::uint16_t p, bool dt_auto = false) {
    c->parete_corr = w;
    c->provincia_corr = p;
    std::string errore;
    if (dt_auto) {
      const Calcolo* prova = prova_parete(*c, w, errore);
      EXPECT_TRUE(prova) << errore;
      if (prova) c->dt = std::min(240.0, prova->dt_massimo_stabile);
    }
    SceltaCalcolo s;
    EXPECT_TRUE(calcola(*c, s, errore)) << errore;
    return registra_corsa(*c);
  }
  std::string pdf(const std::string& nome, const Documento& doc) {
    const std::string f = cartella.file(nome);
    std::string errore;
    EXPECT_TRUE(salva_pdf_relazione(f, doc, errore)) << errore;
    conserva(f);
    return f;
  }
};

// The numbers of a text, in order: "1.388", "-3,6", "7094" (decimal point or comma).
std::vector<std::string> numeri(const std::string& t) {
  static const std::regex n(R"(-?[0-9]+(?:[.,][0-9]+)?)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(t.begin(), t.end(), n); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

double valore(std::string s) {
  std::replace(s.begin(), s.end(), ',', '.');
  return std::stod(s);
}

int decimali(const std::string& s) {
  const auto p = s.find_first_of(".,");
  return p == std::string::npos ? 0 : static_cast<int>(s.size() - p - 1);
}

// Two writings of one number agree when the one with more decimals rounds to the other.
::testing::AssertionResult stesso_numero(const std::string& doc, const std::string& rif) {
  const int dec = std::min(decimali(doc), decimali(rif));
  const double tolleranza = 0.5 * std::pow(10.0, -dec) + 1e-9;
  if (std::fabs(valore(doc) - valore(rif)) <= tolleranza) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "documento " << doc << ", riferimento " << rif;
}

// The first number after `etichetta` on the first line that holds it (after the label).
std::string dopo(const std::string& testo, const std::string& etichetta) {
  for (const std::string& r : righe(testo)) {
    const auto p = r.find(etichetta);
    if (p == std::string::npos) continue;
    const auto n = numeri(r.substr(p + etichetta.size()));
    if (!n.empty()) return n.front();
  }
  ADD_FAILURE() << "non trovato: " << etichetta;
  return "0";
}

// One CSV file: its header names and rows of fields.
struct Csv {
  std::vector<std::string> nomi;
  std::vector<std::vector<std::string>> righe;
  std::string campo(std::size_t r, const std::string& nome) const {
    const auto i = std::find(nomi.begin(), nomi.end(), nome) - nomi.begin();
    return static_cast<std::size_t>(i) < righe[r].size() ? righe[r][static_cast<std::size_t>(i)] : "";
  }
};
Csv leggi_csv(const std::string& t) {
  Csv c;
  for (const std::string& r : righe(t)) {
    std::vector<std::string> campi;
    std::stringstream s(r);
    for (std::string f; std::getline(s, f, ';');) campi.push_back(f);
    if (c.nomi.empty())
      c.nomi = campi;
    else if (campi.size() + 1 >= c.nomi.size())  // the report may follow on the same output
      c.righe.push_back(campi);
  }
  return c;
}

}  // namespace

// Wall 1 in Frosinone with a smaller wall (superficie 50) and the heat pump's sizing: every
// figure of the wall, the data, the results and the sizing is the report's or the CSV's.
TEST(Relazione, CifreComeTabulatoECsv) {
  Documenti t;
  std::string errore;
  ASSERT_TRUE(imposta_parametro(*t.c, "superficie", 50, errore)) << errore;
  const CorsaRelazione k = t.corsa(1, 38);
  const Dimensionamento s = dimensiona(*t.d, *t.c, 0);
  ASSERT_TRUE(s.ok) << s.errore;
  IngressoRelazione in;
  in.corsa = &k;
  in.studi.dimensionamento = &s;
  const std::string doc = testo_pdf(t.pdf("cifre.pdf", relazione(*t.d, in, SceltaSezioni{})));

  const std::string opzioni = " --dati '" + cartella_dati + "' --parete 1 --provincia 38 --param superficie=50";
  const std::string tab = esegui(batch + opzioni + " --report - 2>/dev/null");
  const std::string car = esegui(batch + " --dati '" + cartella_dati + "' --caratteristiche --parete 1");
  const Csv dim = leggi_csv(esegui(batch + opzioni + " --dimensiona --riepilogo - 2>/dev/null"));
  const Csv conf = leggi_csv(esegui(batch + " --dati '" + cartella_dati +
                                    "' --provincia 38 --param superficie=50 --confronta 1,2 --riepilogo - 2>/dev/null"));
  ASSERT_FALSE(dim.righe.empty());
  ASSERT_FALSE(conf.righe.empty());

  // Location and climate.
  EXPECT_TRUE(stesso_numero(dopo(doc, "Gradi giorno ufficiali (DPR 412/93)"), dopo(tab, "gradi giorno :")));
  EXPECT_TRUE(stesso_numero(dopo(doc, "Temperatura esterna di progetto"),
                            dopo(tab, "temperatura esterna di progetto=")));
  // The wall: its layer, K, U and the periodic figures.
  {
    std::vector<std::string> strato;
    for (const std::string& r : righe(tab))
      if (r.find("Mattone pieno") != std::string::npos) strato = numeri(r);
    ASSERT_GE(strato.size(), 7u);
    const auto riga = numeri(doc.substr(doc.find("MATTONE PIENO  ")));
    EXPECT_TRUE(stesso_numero(riga[0], strato[5]));  // thickness
    EXPECT_TRUE(stesso_numero(riga[1], strato[2]));  // lambda
    EXPECT_TRUE(stesso_numero(riga[2], strato[3]));  // density
    EXPECT_TRUE(stesso_numero(riga[3], strato[4]));  // specific heat
    EXPECT_TRUE(stesso_numero(riga[4], strato[6]));  // resistance
  }
  EXPECT_TRUE(stesso_numero(dopo(doc, "Trasmittanza K del calcolo"), dopo(tab, "Trasmittanza[watt/mq°C]")));
  EXPECT_TRUE(stesso_numero(dopo(doc, "Trasmittanza U (Rsi 0,13, Rse 0,04)"), dopo(car, "Trasmittanza termica U")));
  for (const char* voce : {"Trasmittanza termica periodica |Yie|", "Sfasamento di Yie",
                           "Fattore di attenuazione f", "Capacità termica areica interna k1",
                           "Capacità termica areica esterna k2", "Ammettenza termica interna |Yii|",
                           "Sfasamento di Yii", "Massa superficiale (esclusi intonaci)",
                           "Massa superficiale (intonaci compresi)"}) {
    SCOPED_TRACE(voce);
    EXPECT_TRUE(stesso_numero(dopo(doc, voce), dopo(car, voce)));
  }
  // Calculation data, each named in words; the changed one beside its default.
  const std::pair<const char*, const char*> parametri[] = {
      {"Temperatura ambiente iniziale", "temperatura ambiente iniziale  [°C] :"},
      {"Limite inferiore della banda di regolazione", "temperatura  minima regolazione[°C] :"},
      {"Limite superiore della banda di regolazione", "temperatura massima regolazione[°C] :"},
      {"Coefficiente liminare interno αi", "ALFA interno[w/mq°C]:"},
      {"Coefficiente liminare esterno αe", "alfa esterno:"},
      {"Superficie disperdente della parete", "Superfice disperdente[mq]            :"},
      {"Volume riscaldato", "Volume riscaldato    [mc]            :"},
      {"Ricambi d'aria", "numero ricambi orari                 :"},
      {"Temperatura di bilancio della pompa di calore", "temperatura bilancio pdc              :"}};
  for (const auto& [nome, etichetta] : parametri) {
    SCOPED_TRACE(nome);
    EXPECT_TRUE(stesso_numero(dopo(doc, std::string(nome) + " "), dopo(tab, etichetta)));
  }
  EXPECT_DOUBLE_EQ(valore(dopo(doc, "Capacità termica dell'ambiente (aria e arredi)")),
                   1000 * valore(dopo(tab, "capacità termica ambiente[kj/°C]")));
  EXPECT_DOUBLE_EQ(valore(dopo(doc, "Passo di tempo del calcolo Δt")),
                   valore(dopo(tab, "intervallo di tempo di\\ calcolo [sec] :")));
  for (const std::string& r : righe(doc))
    if (r.find("Superficie disperdente della parete") != std::string::npos) {
      const auto n = numeri(r);
      ASSERT_EQ(n.size(), 2u) << r;
      EXPECT_EQ(n[0], "50");
      EXPECT_EQ(n[1], "100");
    }
  // No internal names nor listing words.
  for (const char* artefatto : {"t_riposo", "superficie ", "Superfice", "numero iterazioni", "* 50"})
    EXPECT_EQ(doc.find(artefatto), std::string::npos) << artefatto;
  // Results.
  const std::pair<const char*, const char*> risultati[] = {
      {"Energia entrante nella parete dall'esterno", "Q entrante[kwh] ="},
      {"Energia accumulata nella parete", "Q accumulato    ="},
      {"Energia uscente dalla parete (dispersa)", "Q uscente       ="},
      {"Energia per il ricambio d'aria", "Q ventilazione stagione    :"},
      {"Energia di riscaldamento ", "Q riscaldamento stagione   :"},
      {"Energia elettrica assorbita dalla pompa di calore", "energia elettrica assorbita pdc[kwh]  :"},
      {"Energia termica fornita dalla pompa di calore", "energia termica fornita pdc[kwh]      :"},
      {"COP stagionale  ", "cop medio                  :"},
      {"Ore del periodo di riscaldamento", "ore del periodo di riscaldamento      :"},
      {"Ore con temperatura ambiente sotto 19,7 °C", "ore con temperatura ambiente<19.7 :"},
      {"Potenza oraria di riscaldamento massima", "massima potenza riscaldamento[watt]:"},
      {"Temperatura esterna media stagionale", "temperatura media stagionale       :"},
      {"Potenza dispersa alla temperatura di bilancio", "potenza termica dispersa alla temperatura di equilibrio:"}};
  for (const auto& [voce, etichetta] : risultati) {
    SCOPED_TRACE(voce);
    EXPECT_TRUE(stesso_numero(dopo(doc, voce), dopo(tab, etichetta)));
  }
  // The heat pump of the run: the figures the sizing study gives today's size (1 °C).
  {
    std::size_t r = 0;
    while (r < dim.righe.size() && dim.campo(r, "t_bilancio_pdc_C") != "1,0") ++r;
    ASSERT_LT(r, dim.righe.size());
    const std::pair<const char*, const char*> pompa[] = {
        {"Taglia della pompa di calore: potenza a A7/W35", "potenza_A7W35_kW"},
        {"Potenza della pompa di calore a 0,0 °C (progetto)", "potenza_progetto_kW"},
        {"Potenza dispersa a 0,0 °C (progetto)", "dispersione_progetto_kW"},
        {"Copertura della dispersione di progetto", "copertura_progetto_pct"},
        {"Temperatura di bivalenza (potenza = dispersione)", "t_bivalenza_C"},
        {"Ore sotto la banda a piena potenza", "ore_critiche_piena_potenza"}};
    for (const auto& [voce, campo] : pompa) {
      SCOPED_TRACE(voce);
      EXPECT_TRUE(stesso_numero(dopo(doc, voce), dim.campo(r, campo)));
    }
  }
  EXPECT_TRUE(stesso_numero(dopo(doc, "Temperatura ambiente minima"), conf.campo(0, "t_ambiente_minima_C")));
  EXPECT_TRUE(stesso_numero(dopo(doc, "Potenza oraria di riscaldamento massima"), conf.campo(0, "potenza_massima_W")));
  // The sizing: one row of the table per size of the CSV, the same figures in the same order.
  const std::vector<std::string> righe_doc = righe(doc);
  for (std::size_t r = 0; r < dim.righe.size(); ++r) {
    std::vector<std::string> attese;
    for (const char* nome : {"t_bilancio_pdc_C", "potenza_A7W35_kW", "potenza_A2W35_kW", "potenza_Am7W35_kW",
                             "ore_critiche_piena_potenza", "ore_critiche_regolazione",
                             "t_ambiente_minima_C", "Q_riscaldamento_kWh",
                             "energia_elettrica_pdc_kWh", "cop_medio"})
      attese.push_back(dim.campo(r, nome));
    const bool trovata = std::any_of(righe_doc.begin(), righe_doc.end(), [&](const std::string& l) {
      const auto n = numeri(l);
      return n.size() >= attese.size() && std::equal(attese.begin(), attese.end(), n.begin());
    });
    EXPECT_TRUE(trovata) << "taglia " << attese[0];
    if (dim.campo(r, "scelta") == "scelta")
      EXPECT_NE(doc.find("temperatura di bilancio " + attese[0] + " °C"), std::string::npos);
  }
}

namespace {

// Words of a PDF with their boxes, page by page: pdftotext -bbox.
struct Parola {
  int pagina;
  double x1, y1, x2, y2, larghezza_pagina;
  std::string testo;
};
std::vector<Parola> parole(const std::string& pdf) {
  std::vector<Parola> out;
  const std::string html = esegui("pdftotext -bbox '" + pdf + "' -");
  static const std::regex pagina(R"re(<page width="([0-9.]+)")re");
  static const std::regex parola(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  int n = 0;
  double w = 0;
  for (const std::string& r : righe(html)) {
    std::smatch m;
    if (std::regex_search(r, m, pagina)) {
      ++n;
      w = std::stod(m[1]);
    } else if (std::regex_search(r, m, parola)) {
      out.push_back({n, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), w, m[5]});
    }
  }
  return out;
}

std::string senza_spazi(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n' || c == '\f'; }),
          s.end());
  return s;
}

}  // namespace

// A 160-character wall name with a word longer than a cell, and eight layers: every word stays
// inside the page's text width, the name is there whole and every layer has its row.
TEST(Relazione, NomeDi160CaratteriEOttoStrati) {
  Documenti t;
  Tparete& p = t.d->pareti[1];
  std::string nome = "PARETE DI PROVA CON OTTO STRATI E UN NOME LUNGHISSIMO "
                     "SUPERCALIFRAGILISTICHESPIRALIDOSOSENZASPAZIINTERMINABILE ";
  while (n_caratteri(nome) < 160) nome += "X";
  p.nome = nome;
  ASSERT_EQ(n_caratteri(p.nome), 160u);
  const struct {
    int codice;
    double spessore;
  } strati[8] = {{3, 15}, {24, 50}, {13, 80}, {54, 60}, {10, 120}, {12, 100}, {2, 10}, {1, 10}};
  for (int j = 0; j < 8; ++j) {
    const Tmateriale& m = t.d->materiali[static_cast<std::size_t>(strati[j].codice)];
    p.materiale[static_cast<std::size_t>(j + 1)] = m.nome;
    p.codice[static_cast<std::size_t>(j + 1)] = strati[j].codice;
    p.lambda_cond[static_cast<std::size_t>(j + 1)] = m.lambda;
    p.spessore[static_cast<std::size_t>(j + 1)] = strati[j].spessore;
  }
  const CorsaRelazione k = t.corsa(1, 38, true);
  IngressoRelazione in;
  in.corsa = &k;
  in.intestazione.committente = "Committente di prova";
  const std::string f = t.pdf("otto_strati.pdf", relazione(*t.d, in, SceltaSezioni{}));

  const double margine = 20 / 25.4 * 72;  // the text width's side margins, points
  for (const Parola& w : parole(f)) {
    SCOPED_TRACE(w.testo + " a pagina " + std::to_string(w.pagina));
    EXPECT_GE(w.x1, margine - 1);
    EXPECT_LE(w.x2, w.larghezza_pagina - margine + 1);
  }
  const std::string testo = testo_pdf(f, "-raw");
  EXPECT_NE(senza_spazi(testo).find(senza_spazi(nome)), std::string::npos);
  for (int j = 1; j <= 8; ++j)
    EXPECT_NE(testo.find(t.d->materiali[static_cast<std::size_t>(strati[j - 1].codice)].nome),
              std::string::npos) << j;
}

// A table longer than a page repeats its heading on every page it reaches, and no row is split
// between two pages.
TEST(Relazione, TabellaLungaRipeteIntestazione) {
  Documento doc;
  doc.titolo = "Prova";
  doc.testata = "Tabella lunga";
  Tabella tab;
  tab.intestazione = {"Colonnauno", "Colonnadue"};
  tab.numerica = {false, true};
  for (int r = 1; r <= 120; ++r)
    tab.righe.push_back({"inizio" + std::to_string(r) +
                             " testo lungo quanto basta per andare a capo due o tre volte nella sua "
                             "cella, che e' stretta perche' la colonna accanto e' lunga fine" +
                             std::to_string(r),
                         std::to_string(r * 1000) + " " + std::string(60, 'w')});
  doc.blocchi.push_back(Paragrafo{"Sopra la tabella."});
  doc.blocchi.push_back(std::move(tab));
  test::CartellaTemp cartella;
  const std::string f = cartella.file("lunga.pdf");
  std::string errore;
  ASSERT_TRUE(salva_pdf_relazione(f, doc, errore)) << errore;
  conserva(f);
  std::vector<std::string> pagine;
  {
    std::stringstream s(testo_pdf(f, "-raw"));
    for (std::string p; std::getline(s, p, '\f');) pagine.push_back(p);
  }
  ASSERT_GE(pagine.size(), 3u);
  std::size_t con_righe = 0;
  for (int r = 1; r <= 120; ++r) {
    const std::string a = "inizio" + std::to_string(r) + " ", b = "fine" + std::to_string(r) + "\n";
    const auto pa = std::find_if(pagine.begin(), pagine.end(), [&](auto& p) { return p.find(a) != std::string::npos; });
    const auto pb = std::find_if(pagine.begin(), pagine.end(), [&](auto& p) { return p.find(b) != std::string::npos; });
    ASSERT_NE(pa, pagine.end()) << r;
    EXPECT_EQ(pa, pb) << "riga " << r << " divisa fra due pagine";
  }
  for (const std::string& p : pagine) {
    if (p.find("inizio") == std::string::npos) continue;
    ++con_righe;
    EXPECT_NE(p.find("Colonnauno"), std::string::npos);
    EXPECT_NE(p.find("Colonnadue"), std::string::npos);
  }
  EXPECT_GE(con_righe, 3u);
}

// Wall 16 with the original node model: the warning in its box; with the refined model none.
// The PDF embeds its fonts and the web page needs nothing outside itself.
TEST(Relazione, AvvisoModelloNodiFontIncorporatiPaginaAutonoma) {
  for (int modello : {0, 1}) {
    SCOPED_TRACE(modello);
    Documenti t;
    std::string errore;
    ASSERT_TRUE(imposta_parametro(*t.c, "modello_nodi", modello, errore));
    const CorsaRelazione k = t.corsa(16, 38, true);
    IngressoRelazione in;
    in.corsa = &k;
    in.intestazione.titolo = "Casa Rossi, parete nord";
    const Documento doc = relazione(*t.d, in, SceltaSezioni{});
    EXPECT_EQ(doc.testata, "Casa Rossi, parete nord");
    const std::string f = t.pdf("parete16_modello" + std::to_string(modello) + ".pdf", doc);
    const std::string testo = testo_pdf(f, "-raw");
    const bool avviso = testo.find("ATTENZIONE") != std::string::npos;
    EXPECT_EQ(avviso, modello == 0);
    EXPECT_NE(testo.find("Casa Rossi, parete nord"), std::string::npos);
    const auto font = righe(esegui("pdffonts '" + f + "'"));
    ASSERT_GT(font.size(), 2u);
    for (std::size_t i = 2; i < font.size(); ++i) EXPECT_NE(font[i].find(" yes "), std::string::npos) << font[i];

    const std::string html = html_relazione(doc);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);
    std::size_t svg = 0;
    for (auto p = html.find("<svg"); p != std::string::npos; p = html.find("<svg", p + 1)) ++svg;
    EXPECT_EQ(svg, 3u + k.grafici.size());  // monthly means, section, the run's charts, stamp box
    EXPECT_EQ(html.find("class=\"avviso\">ATTENZIONE") != std::string::npos, modello == 0);
  }
}

// quintaro-batch --relazione: the document of the single run and of a study, by extension; any
// other extension is a usage error.
TEST(Relazione, Batch) {
  test::CartellaTemp dir;
  const std::string dati = " --dati '" + cartella_dati + "'";
  const std::string tab = esegui(batch + dati + " --parete 1 --provincia 38 --relazione '" +
                                 dir.file("r.pdf") + "' --report - 2>/dev/null");
  const std::string doc = testo_pdf(dir.file("r.pdf"));
  EXPECT_TRUE(stesso_numero(dopo(doc, "Energia di riscaldamento "), dopo(tab, "Q riscaldamento stagione   :")));
  EXPECT_TRUE(stesso_numero(dopo(doc, "COP stagionale  "), dopo(tab, "cop medio                  :")));
  esegui(batch + dati + " --dimensiona --parete 1 --relazione '" + dir.file("d.html") + "' --report '" +
         dir.file("d.txt") + "' 2>/dev/null");
  const std::string html = dir.leggi("d.html");
  EXPECT_NE(html.find("Dimensionamento della pompa di calore"), std::string::npos);
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_EQ(html.find("Risultati della stagione"), std::string::npos);  // no run of its own
  // A document alone: nothing on stdout (the listing only with --report).
  EXPECT_EQ(esegui(batch + dati + " --parete 1 --uscita globali --relazione '" + dir.file("q.pdf") +
                   "' 2>/dev/null"),
            "");
  EXPECT_TRUE(file_esiste(dir.file("q.pdf")));
  const int rc = std::system((batch + dati + " --parete 1 --relazione '" + dir.file("r.doc") + "' 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  EXPECT_FALSE(file_esiste(dir.file("r.doc")));
}

std::string leggi_file(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void scrivi_file(const std::string& f, const std::string& t) {
  std::ofstream(f, std::ios::binary) << t;
}

std::string senza(std::string t, const std::string& via) {
  for (std::size_t i; (i = t.find(via)) != std::string::npos;) t.erase(i, via.size());
  return t;
}

// A project whose wall the archive changed (or lost, with the wall after it taking its
// number): its document, run and studies describe the project's wall, everywhere.
TEST(Relazione, ProgettoDescriveLaPareteCalcolata) {
  test::CartellaTemp dir;
  const std::string progetto = dir.file("p4.quintaro");
  const char* casi[] = {"parete 4 cambiata (360 mm)", "parete 4 tolta (la 5 ne prende il numero)"};
  std::string doc0, tab0, csv0, conf0;
  for (int k = 0; k < 3; ++k) {
    const std::string dati = dir.file("d" + std::to_string(k));
    std::filesystem::copy(cartella_dati, dati, std::filesystem::copy_options::recursive);
    const std::string o = " --dati '" + dati + "'";
    if (k == 0) esegui(batch + o + " --salva-progetto '" + progetto + "' --parete 4 --provincia 69 2>/dev/null");
    if (k > 0) {
      const std::string f = dati + "/pareti_nuove.csv";
      std::string t = leggi_file(f);
      const std::string strato = "BLOCCO ALVEOLARE 30 CM; 0.190;300.000; 1.579; 17";
      const auto i = t.find(strato), inizio = t.find("#BLOCCO ALVEOLARE 30 CM");
      ASSERT_NE(i, std::string::npos);
      ASSERT_NE(inizio, std::string::npos);
      if (k == 1)
        t.replace(i, strato.size(), "BLOCCO ALVEOLARE 30 CM; 0.190;360.000; 1.895; 17");
      else
        t.erase(inizio, t.find("\n#", inizio) + 1 - inizio);
      scrivi_file(f, t);
    }
    const std::string pdf = dir.file("r" + std::to_string(k) + ".pdf");
    const std::string tab = esegui(batch + o + " --progetto '" + progetto + "' --relazione '" + pdf +
                                   "' --report - 2>/dev/null");
    const std::string doc = testo_pdf(pdf);
    conserva(pdf);
    const std::string csv = dir.file("s" + std::to_string(k) + ".csv");
    esegui(batch + o + " --progetto '" + progetto + "' --dimensiona --riepilogo '" + csv + "' 2>/dev/null");
    const std::string conf = dir.file("c" + std::to_string(k) + ".csv");
    esegui(batch + o + " --progetto '" + progetto + "' --confronta 4,5 --riepilogo '" + conf + "' 2>/dev/null");
    if (k == 0) {
      doc0 = doc;
      tab0 = tab;
      csv0 = leggi_file(csv);
      conf0 = leggi_file(conf);
      EXPECT_NE(doc.find("BLOCCO ALVEOLARE 30 CM"), std::string::npos);
      EXPECT_EQ(doc.find("copia del progetto"), std::string::npos);
      continue;
    }
    SCOPED_TRACE(casi[k - 1]);
    // The archive's wall 4 is another wall now: the archive's K, name or thickness must
    // appear nowhere; the document says the copy was computed and is otherwise the same.
    EXPECT_NE(doc.find("4 (copia del progetto)"), std::string::npos);
    EXPECT_EQ(senza(doc, " (copia del progetto)"), doc0);
    EXPECT_EQ(doc.find("360,0"), std::string::npos);
    EXPECT_EQ(doc.find("MATTONI PIENI"), std::string::npos);
    EXPECT_EQ(doc.find("ATTENZIONE"), std::string::npos);
    EXPECT_EQ(numeri(senza(tab, "tempo di calcolo")).size(), numeri(senza(tab0, "tempo di calcolo")).size());
    // Sizing seasons and the comparison's column of wall 4 are the copy's.
    EXPECT_EQ(leggi_file(csv), csv0);
    const auto c = righe(leggi_file(conf));
    const auto c0 = righe(conf0);
    ASSERT_GE(c.size(), 2u);
    ASSERT_GE(c0.size(), 2u);
    EXPECT_EQ(c[1], c0[1]);
  }
}

namespace {

// The words of a document's blocks, one line per paragraph, title, warning or table row.
std::string testo_documento(const Documento& doc) {
  std::string t;
  for (const Blocco& b : doc.blocchi) {
    if (const auto* x = std::get_if<Titolo>(&b)) t += x->testo + "\n";
    if (const auto* x = std::get_if<Paragrafo>(&b)) t += x->testo + "\n";
    if (const auto* x = std::get_if<Avviso>(&b)) t += "AVVISO " + x->testo + "\n";
    if (const auto* x = std::get_if<Tabella>(&b))
      for (const auto& r : x->righe) {
        for (const auto& c : r) t += c + " | ";
        t += "\n";
      }
  }
  return t;
}

const Tabella* tabella_con(const Documento& doc, const std::string& intestazione) {
  for (const Blocco& b : doc.blocchi)
    if (const auto* x = std::get_if<Tabella>(&b))
      if (std::find(x->intestazione.begin(), x->intestazione.end(), intestazione) != x->intestazione.end())
        return x;
  return nullptr;
}

}  // namespace

// A sizing of wall 1 in Frosinone, then a run of wall 4 in Palermo: the document of the run
// leaves the study out unless ticked, and then says whose it is. A sizing of the run's own
// case goes in, states its supply temperature, marks "attuale" on the run's size only and
// keeps the two kinds of hours apart. An out-of-date study goes out by default and, ticked,
// says its data changed.
TEST(Relazione, StudiDiAltriCasiFuoriPerPredefinito) {
  Documenti t;
  t.c->parete_corr = 1;
  t.c->provincia_corr = 38;
  OpzioniDimensionamento o;
  o.t_mandata = 45;
  const Dimensionamento altro = dimensiona(*t.d, *t.c, o);
  ASSERT_TRUE(altro.ok) << altro.errore;
  std::string errore;
  ASSERT_TRUE(imposta_parametro(*t.c, "t_bilancio_pdc", -7.1, errore)) << errore;
  const CorsaRelazione k = t.corsa(4, 65);
  IngressoRelazione in;
  in.corsa = &k;
  in.studi.dimensionamento = &altro;
  SceltaSezioni s = scelta_predefinita(*t.d, in);
  EXPECT_FALSE(s.dimensionamento);
  EXPECT_FALSE(s.studi);
  EXPECT_TRUE(s.parete && s.dati && s.risultati);
  EXPECT_EQ(testo_documento(relazione(*t.d, in, s)).find("Dimensionamento"), std::string::npos);
  // Ticked by the user: headed with its own case and why it is another.
  s.studi = s.dimensionamento = true;
  const std::string con = testo_documento(relazione(*t.d, in, s));
  EXPECT_NE(con.find("Calcolato per: parete 1"), std::string::npos) << con;
  EXPECT_NE(con.find("temperatura di mandata 45,0 °C"), std::string::npos);
  EXPECT_NE(con.find("AVVISO Studio di un altro caso"), std::string::npos);
  EXPECT_NE(con.find("(nella relazione la parete 4"), std::string::npos);
  EXPECT_EQ(con.find("attuale"), std::string::npos);

  // The run's own case: in by default, "attuale" on the run's size (-7.1 °C) only.
  const Dimensionamento proprio = dimensiona(*t.d, *t.c, 0);
  ASSERT_TRUE(proprio.ok) << proprio.errore;
  in.studi.dimensionamento = &proprio;
  s = scelta_predefinita(*t.d, in);
  EXPECT_TRUE(s.studi && s.dimensionamento);
  const Documento doc = relazione(*t.d, in, s);
  EXPECT_EQ(testo_documento(doc).find("altro caso"), std::string::npos);
  const Tabella* taglie = tabella_con(doc, "Ore sotto banda per la regolazione");
  ASSERT_TRUE(taglie);
  ASSERT_EQ(taglie->intestazione.size(), taglie->righe.front().size());
  int attuali = 0;
  for (const auto& r : taglie->righe)
    if (r.back() == "attuale") {
      ++attuali;
      EXPECT_EQ(r.front(), "-7,1");
    }
  EXPECT_LE(attuali, 1);
  for (std::size_t i = 0; i < proprio.taglie.size(); ++i) {
    const EsitoStagione& e = proprio.taglie[i].stagione;
    EXPECT_EQ(taglie->righe[i][4], std::to_string(e.ore_critiche_piena_potenza));
    EXPECT_EQ(taglie->righe[i][5], std::to_string(e.ore_critiche_regolazione));
  }

  // Out of date in the window, or its case is no longer the state's: out by default,
  // and headed as such when ticked.
  in.studi.dimensionamento_vecchio = true;
  EXPECT_FALSE(scelta_predefinita(*t.d, in).dimensionamento);
  in.studi.dimensionamento_vecchio = false;
  ASSERT_TRUE(imposta_parametro(*t.c, "superficie", 80, errore)) << errore;
  in.studi.attuale = std::make_shared<const CasoStudio>(caso_studio(*t.c, 4, 65));
  EXPECT_FALSE(scelta_predefinita(*t.d, in).dimensionamento);
  const std::string vecchio = testo_documento(relazione(*t.d, in, SceltaSezioni{}));
  EXPECT_NE(vecchio.find("AVVISO Risultato non aggiornato: i dati sono cambiati dopo lo studio: "
                         "superficie 100 (ora 80)"),
            std::string::npos)
      << vecchio;
}

// An air gap's row says what the section's legend says: no thickness, its conductance.
TEST(Relazione, IntercapedineComeNellaLegenda) {
  Documenti t;
  const CorsaRelazione k = t.corsa(2, 38);
  IngressoRelazione in;
  in.corsa = &k;
  const Documento doc = relazione(*t.d, in, SceltaSezioni{});
  const Tabella* strati = tabella_con(doc, "Spessore mm");
  ASSERT_TRUE(strati);
  bool trovata = false;
  for (const auto& r : strati->righe)
    if (r[0].find("INTERCAPEDINE") != std::string::npos) {
      trovata = true;
      EXPECT_EQ(r[1], "senza spessore");
      EXPECT_EQ(r[2], "conduttanza 5,560 W/(m²K)");
    }
  EXPECT_TRUE(trovata);
}

// The appendix keeps the listing's leading blanks: a value indented under its heading starts
// on the page where its heading's column starts.
TEST(Relazione, AppendiceConIRientri) {
  Documenti t;
  const CorsaRelazione k = t.corsa(1, 38);
  Documento doc;
  doc.titolo = "Prova";
  Monospazio m;
  m.titolo = "Appendice";
  m.righe = {"COLONNA1  COLONNA2", "          VALORE2"};
  m.grassetto = {false, false};
  doc.blocchi.push_back(m);
  const auto p = parole(t.pdf("rientri.pdf", doc));
  double x_colonna = -1, x_valore = -1;
  for (const Parola& w : p) {
    if (w.testo == "COLONNA2") x_colonna = w.x1;
    if (w.testo == "VALORE2") x_valore = w.x1;
  }
  ASSERT_GT(x_colonna, 0);
  EXPECT_NEAR(x_valore, x_colonna, 1.0);

}

// Bolzano's design temperature (-15 °C) lies below the heat pump table (-10 °C): the document
// says the output there is an extrapolation held constant; Frosinone's (0 °C) says nothing.
TEST(Relazione, TemperaturaDiProgettoSottoLaTabellaDellaPompa) {
  Documenti t;
  for (const std::uint16_t p : {std::uint16_t{19}, std::uint16_t{38}}) {
    SCOPED_TRACE(p);
    const CorsaRelazione k = t.corsa(1, p);
    IngressoRelazione in;
    in.corsa = &k;
    const std::string html = html_relazione(relazione(*t.d, in, SceltaSezioni{}));
    const bool nota = html.find("sotto il campo della tabella della pompa di calore") != std::string::npos;
    EXPECT_EQ(nota, t.d->province[p].temperatura_progetto < -10);
    if (p == 19) {
      EXPECT_NE(html.find("temperatura esterna di progetto (-15.0 °C)"), std::string::npos);
    }
  }
}

namespace {

// A zone of two walls, a window, a ceiling to an unheated attic and a bridge, from the
// shipped archive, as the batch's zone table reads it.
std::shared_ptr<const Zona> zona_di_prova(const Dati& d, const std::string& nome) {
  Zona z;
  std::string errore;
  EXPECT_TRUE(leggi_testo_zona("elemento;quantita;confine;valore;etichetta\n"
                               "1;40;esterno;;parete nord\n"
                               "3;30;esterno;;parete sud\n"
                               "26;6;esterno;;finestre\n"
                               "22;80;non_riscaldato;0,8;solaio\n"
                               "28;30;esterno;;spigolo solaio\n",
                               "prova.csv", d, z, errore))
      << errore;
  z.nome = nome;
  z.superficie_pavimento = 80;
  return std::make_shared<const Zona>(std::move(z));
}

}  // namespace

// The document of a zone speaks of the zone throughout: its header, method, data, results,
// legal checks and conclusions; none of them of the archive's wall 1 the state still names.
// Coverage and bivalence are against the zone's design load; a study of the zone says so,
// and a study of another zone is marked as another case.
TEST(Relazione, LaZonaNonLaParete) {
  Documenti t;
  t.c->zona = zona_di_prova(*t.d, "casa");
  const CorsaRelazione k = t.corsa(1, 60);
  ASSERT_TRUE(k.zona && k.zona->carico);
  const double phi = k.zona->carico->phi;
  EXPECT_EQ(k.sintesi.dispersione_progetto_W, phi);
  EXPECT_EQ(k.sintesi.copertura_pct, t.c->sintesi.copertura_pct);
  EXPECT_EQ(k.sintesi.t_bivalenza, t.c->sintesi.t_bivalenza);
  EXPECT_NEAR(k.sintesi.copertura_pct, k.sintesi.potenza_pdc_progetto_W / phi * 100, 1e-9);

  IngressoRelazione in;
  in.corsa = &k;
  const Documento doc = relazione(*t.d, in, SceltaSezioni{});
  const std::string testo = testo_documento(doc);
  EXPECT_EQ(doc.testata.rfind("zona \"casa\" (5 elementi)", 0), 0u) << doc.testata;
  for (const char* no : {"Superficie disperdente della parete", "delimitato dalla parete in esame",
                         "la parete 1 chiede", "Parete opaca verticale verso l'esterno,",
                         "Energia uscente dalla parete"})
    EXPECT_EQ(testo.find(no), std::string::npos) << no;
  for (const char* si : {"UNI EN 12831-1", "Energia uscente dagli elementi (dispersa)",
                         "la zona \"casa\" (5 elementi, carico termico di progetto",
                         "Non verificati qui: 3 finestre, 4 solaio, 5 spigolo solaio."})
    EXPECT_NE(testo.find(si), std::string::npos) << si;
  // One row of legal checks per vertical opaque element to outdoor air, the walls' own U.
  const Tabella* v = tabella_con(doc, "Edificio di riferimento");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->righe.size(), 2u);
  EXPECT_EQ(v->righe[0][0], "1 parete nord");
  EXPECT_EQ(v->righe[1][0], "2 parete sud");
  EXPECT_NE(v->righe[0][1], v->righe[1][1]);
  // The results table's design loss is the zone's load, in kW.
  EXPECT_NE(testo.find("Potenza dispersa a -5,0 °C (progetto) | " + fr_virgola(phi / 1000, 2) + " | kW"),
            std::string::npos)
      << testo;

  // The sizing study of this zone: its own case; of another zone: another case.
  const Dimensionamento proprio = dimensiona(*t.d, *t.c, 0);
  ASSERT_TRUE(proprio.ok) << proprio.errore;
  in.studi.dimensionamento = &proprio;
  EXPECT_TRUE(scelta_predefinita(*t.d, in).dimensionamento);
  const std::string con = testo_documento(relazione(*t.d, in, SceltaSezioni{}));
  EXPECT_NE(con.find("Calcolato per: zona \"casa\" (5 elementi), Novara"), std::string::npos) << con;
  EXPECT_EQ(con.find("altro caso"), std::string::npos);
  t.c->zona = zona_di_prova(*t.d, "altra");
  const Dimensionamento altro = dimensiona(*t.d, *t.c, 0);
  in.studi.dimensionamento = &altro;
  EXPECT_FALSE(scelta_predefinita(*t.d, in).dimensionamento);
  SceltaSezioni s;
  const std::string con_altro = testo_documento(relazione(*t.d, in, s));
  EXPECT_NE(con_altro.find("AVVISO Studio di un altro caso"), std::string::npos) << con_altro;
  EXPECT_NE(con_altro.find("zona \"altra\" (5 elementi), diversa da quella nella relazione"),
            std::string::npos);
  t.pdf("zona.pdf", doc);
}
