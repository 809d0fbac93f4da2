// The calculation document: every figure of the wall, data, results and studies is the
// figure of the report or of the study's CSV; long names and long tables keep their layout.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
  // Calculation data, the changed one marked.
  const std::pair<const char*, const char*> parametri[] = {
      {"t_riposo", "temperatura ambiente iniziale  [°C] :"},
      {"t_min_reg", "temperatura  minima regolazione[°C] :"},
      {"t_max_reg", "temperatura massima regolazione[°C] :"},
      {"alfa_interno", "ALFA interno[w/mq°C]:"},
      {"alfa_esterno", "alfa esterno:"},
      {"superficie", "Superfice disperdente[mq]            :"},
      {"volume", "Volume riscaldato    [mc]            :"},
      {"ricambi_orari", "numero ricambi orari                 :"},
      {"t_bilancio_pdc", "temperatura bilancio pdc              :"}};
  for (const auto& [nome, etichetta] : parametri) {
    SCOPED_TRACE(nome);
    EXPECT_TRUE(stesso_numero(dopo(doc, std::string(nome) + " "), dopo(tab, etichetta)));
  }
  EXPECT_DOUBLE_EQ(valore(dopo(doc, "capacita_ambiente ")), 1000 * valore(dopo(tab, "capacità termica ambiente[kj/°C]")));
  EXPECT_DOUBLE_EQ(valore(dopo(doc, "dt ")), valore(dopo(tab, "intervallo di tempo di\\ calcolo [sec] :")));
  for (const std::string& r : righe(doc)) {
    if (r.find(" superficie ") != std::string::npos) EXPECT_NE(r.find("* 50"), std::string::npos) << r;
    if (r.find(" volume ") != std::string::npos) EXPECT_EQ(r.find('*'), std::string::npos) << r;
  }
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
  EXPECT_TRUE(stesso_numero(dopo(doc, "Temperatura ambiente minima"), conf.campo(0, "t_ambiente_minima_C")));
  EXPECT_TRUE(stesso_numero(dopo(doc, "Potenza oraria di riscaldamento massima"), conf.campo(0, "potenza_massima_W")));
  // The sizing: one row of the table per size of the CSV, the same figures in the same order.
  const std::vector<std::string> righe_doc = righe(doc);
  for (std::size_t r = 0; r < dim.righe.size(); ++r) {
    std::vector<std::string> attese;
    for (const char* nome : {"t_bilancio_pdc_C", "potenza_A7W35_kW", "potenza_A2W35_kW", "potenza_Am7W35_kW",
                             "ore_critiche", "t_ambiente_minima_C", "Q_riscaldamento_kWh",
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
    EXPECT_EQ(svg, 2u + k.grafici.size());  // monthly means, section, the run's charts
    EXPECT_EQ(html.find("class=\"avviso\"") != std::string::npos, modello == 0);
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
  const int rc = std::system((batch + dati + " --parete 1 --relazione '" + dir.file("r.doc") + "' 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  EXPECT_FALSE(file_esiste(dir.file("r.doc")));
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
