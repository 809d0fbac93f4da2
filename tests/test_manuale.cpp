// The worked examples of the user manual agree with the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/archivio.h"
#include "common/versione.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/caratteristiche.h"
#include "engine/stagione.h"
#include "engine/stato.h"
#include "engine/trasmittanza.h"
#include "report/esecuzione.h"
#include "report/tabulato.h"
#include "sintesi/sintesi.h"
#include "studi/catalogo_pdc.h"
#include "studi/dimensionamento.h"
#include "studi/sezione.h"

using namespace quintaro;

TEST(Manuale, EsempiDelCodiceClimaticoDecodificatiComeScritto) {
  std::string html;
  ASSERT_TRUE(leggi_file(std::string(QUINTARO_SORGENTI) + "/archivi_pareti/quintaro_novembre.htm", html));
  // "<code>917157</code> dà N = 511, t = 11,1 °C" and the like.
  const std::regex esempio("<code>([0-9]{6})</code>[^<]*?N = ([0-9]{3})[^<]*?t = ([0-9]+),([0-9]) °C");
  int trovati = 0;
  for (std::sregex_iterator i(html.begin(), html.end(), esempio), fine; i != fine; ++i) {
    double t = 0;
    ASSERT_TRUE(decodifica_temperatura((*i)[1].str(), t)) << (*i)[0].str();
    const double scritto = std::stod((*i)[3].str() + "." + (*i)[4].str());
    EXPECT_NEAR(t, scritto, 1e-9) << (*i)[0].str();
    EXPECT_NEAR(std::stod((*i)[2].str()), t * 10 + 400, 1e-9) << (*i)[0].str();
    ++trovati;
  }
  EXPECT_EQ(trovati, 2);
}

namespace {

const std::string cartella_del_manuale = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";

std::string manuale() {
  std::string html;
  EXPECT_TRUE(leggi_file(cartella_del_manuale + "quintaro_novembre.htm", html));
  return html;
}

std::vector<std::string> tutte(const std::string& testo, const std::regex& r, int gruppo = 1) {
  std::vector<std::string> v;
  for (std::sregex_iterator i(testo.begin(), testo.end(), r), fine; i != fine; ++i)
    v.push_back((*i)[gruppo].str());
  return v;
}

std::set<std::string> ancore(const std::string& html) {
  std::set<std::string> s;
  for (const auto& a : tutte(html, std::regex("id=\"([^\"]+)\""))) s.insert(a);
  return s;
}

// The chapter that starts at anchor `id`, up to the next chapter.
std::string capitolo(const std::string& html, const std::string& id) {
  const auto inizio = html.find("<h2 id=\"" + id + "\"");
  if (inizio == std::string::npos) return {};
  const auto fine = html.find("<h2 ", inizio + 4);
  return html.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
}

// Day of the year (1..365) of "22 ottobre"; 0 when the text is not a date.
int giorno_anno(const std::string& data) {
  static const char* mesi[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                               "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
  static const int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::smatch m;
  if (!std::regex_match(data, m, std::regex("([0-9]{1,2}) ([a-z]+)"))) return 0;
  int n = 0;
  for (int k = 0; k < 12; ++k) {
    if (m[2].str() == mesi[k]) return n + std::stoi(m[1].str());
    n += giorni[k];
  }
  return 0;
}

// Days from "inizio" in autumn (or 1 January) to "fine" in spring (or 31 December), both included.
int giorni_periodo(const std::string& inizio, const std::string& fine) {
  const int a = giorno_anno(inizio), b = giorno_anno(fine);
  if (a == 0 || b == 0) return -1;
  return a <= b ? b - a + 1 : 365 - a + 1 + b;
}

}  // namespace

TEST(Manuale, OgniCollegamentoInternoPortaAUnaSuaAncora) {
  const std::string html = manuale();
  const auto id = ancore(html);
  std::map<std::string, int> volte;
  for (const auto& a : tutte(html, std::regex("id=\"([^\"]+)\""))) ++volte[a];
  for (const auto& [a, n] : volte) EXPECT_EQ(n, 1) << "ancora ripetuta: " << a;
  for (const auto& h : tutte(html, std::regex("href=\"#([^\"]*)\"")))
    EXPECT_TRUE(id.count(h)) << "collegamento senza ancora: #" << h;
}

// The sections the windows' Help and F1 open, and the chapter of the first steps.
TEST(Manuale, LeSezioniCheLeFinestreApronoCiSono) {
  const auto id = ancore(manuale());
  for (const char* s : {"f-principale", "f-output", "f-dati", "f-scelta", "f-pareti", "f-materiali",
                        "f-tabulato", "f-grafici", "f-doc", "f-studi", "confronto", "mappa",
                        "progetti", "f-relazione", "f-zona", "primi-passi", "pp-frosinone", "pp-belluno",
                        "pp-parete", "pp-taglia", "pp-documento", "pp-manuale", "pp-periodo"})
    EXPECT_TRUE(id.count(s)) << s;
}

TEST(Manuale, PrimiPassiNellIndiceEPrimaDelModelloFisico) {
  const std::string html = manuale();
  const auto indice = html.find("<nav class=\"indice\"");
  const auto fine_indice = html.find("</nav>", indice);
  ASSERT_NE(indice, std::string::npos);
  const auto voce = html.find("href=\"#primi-passi\"", indice);
  EXPECT_LT(voce, fine_indice);
  EXPECT_LT(voce, html.find("href=\"#calcolo\"", indice));
  EXPECT_LT(html.find("id=\"primi-passi\""), html.find("id=\"calcolo\""));
}

// Every picture is in the data folder as a PNG; the first steps' ones are there, no wider
// than the page and small.
TEST(Manuale, LeFigureCiSonoEDiPocoPeso) {
  const std::string html = manuale();
  const auto figure = tutte(html, std::regex("<img src=\"([^\"]+)\""));
  for (const auto& f : figure) {
    std::string png;
    ASSERT_TRUE(leggi_file(cartella_del_manuale + f, png)) << f;
    ASSERT_GE(png.size(), 24u) << f;
    EXPECT_EQ(png.substr(1, 3), "PNG") << f;
    if (f.rfind("manuale_primi_", 0) != 0) continue;
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[k])); };
    const std::uint32_t larghezza = byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
    EXPECT_LE(larghezza, 900u) << f;
    EXPECT_LE(png.size(), 80u * 1024) << f;
  }
  const std::string primi = capitolo(html, "primi-passi");
  for (const char* f : {"frosinone", "dati", "belluno", "parete", "taglia", "relazione", "manuale"})
    EXPECT_NE(primi.find(std::string("<img src=\"manuale_primi_") + f + ".png\""), std::string::npos) << f;
}

// The periods the manual gives are those the season is simulated over: dates as the report
// prints them, hours as the season counts them, days as the dates count them.
TEST(Manuale, PeriodiDelleZoneComeLaStagioneSimulata) {
  const std::string html = manuale();
  const std::string primi = capitolo(html, "primi-passi");
  const std::regex riga(
      "<tr><td>([A-F])</td><td>([^<]+)</td><td class=\"num\">([0-9]+)</td><td>([0-9]+ [a-z]+) – "
      "([0-9]+ [a-z]+)</td><td class=\"num\">([0-9]+)</td><td class=\"num\">([0-9]+)</td></tr>");
  int zone = 0;
  for (std::sregex_iterator i(primi.begin(), primi.end(), riga), fine; i != fine; ++i, ++zone) {
    const std::string zona = (*i)[1].str(), legge = (*i)[2].str();
    const std::string inizio = (*i)[4].str(), fine_periodo = (*i)[5].str();
    EXPECT_EQ(periodo_riscaldamento(zona), "Da :" + inizio + " a:" + fine_periodo) << zona;
    std::uint16_t h1 = 0, h2 = 0;
    ASSERT_TRUE(ore_stagione(zona, h1, h2)) << zona;
    const int ore = 8760 - h1 + 1 + h2;
    EXPECT_EQ(std::stoi((*i)[7].str()), ore) << zona;
    EXPECT_EQ(std::stoi((*i)[6].str()) * 24, ore) << zona;
    EXPECT_EQ(giorni_periodo(inizio, fine_periodo), std::stoi((*i)[6].str())) << zona;
    std::smatch d;
    if (std::regex_match(legge, d, std::regex("([0-9]+ [a-z]+) – ([0-9]+ [a-z]+)"))) {
      EXPECT_EQ(giorni_periodo(d[1].str(), d[2].str()), std::stoi((*i)[3].str())) << zona;
      // The simulated season sits inside the legal one, 7 days after its start, 8 before its end.
      EXPECT_EQ(giorno_anno(inizio) - giorno_anno(d[1].str()), 7) << zona;
      EXPECT_EQ(giorni_periodo(fine_periodo, d[2].str()), 9) << zona;
    } else {
      EXPECT_EQ(zona, "F") << legge;
    }
  }
  EXPECT_EQ(zone, 6);
  // The table of the season chapter says the same.
  const std::regex breve("<tr><td>([A-F])</td><td class=\"num\">[^<]+</td><td>([0-9]+ [a-z]+) – ([0-9]+ [a-z]+)"
                         "</td><td class=\"num\">([0-9]+)</td></tr>");
  const std::string stagione = capitolo(html, "stagione");
  int righe = 0;
  for (std::sregex_iterator i(stagione.begin(), stagione.end(), breve), fine; i != fine; ++i, ++righe) {
    const std::string zona = (*i)[1].str();
    if (zona != "F") EXPECT_EQ(periodo_riscaldamento(zona), "Da :" + (*i)[2].str() + " a:" + (*i)[3].str());
    std::uint16_t h1 = 0, h2 = 0;
    ASSERT_TRUE(ore_stagione(zona, h1, h2));
    EXPECT_EQ(std::stoi((*i)[4].str()), 8760 - h1 + 1 + h2) << zona;
  }
  EXPECT_EQ(righe, 5);  // zone F reads "tutto l'anno (...)"
}

// The project file shown in the manual is one this version writes; a name the manual says a
// wall may have, the wall editor takes.
TEST(Manuale, EsempioDelProgettoComeLoScriveQuestaVersione) {
  const std::string m = manuale();
  EXPECT_NE(m.find(std::string("\"programma\": \"") + versione_quintaro + "\""), std::string::npos);
  EXPECT_EQ(m.find("nome di " + std::to_string(max_nome_parete + 1) + " caratteri"), std::string::npos);
}

// ------------------------------------------------------------------ the first steps' figures
//
// "Primi passi" quotes figures of the shipped data: each is computed here by the routine the
// window uses, and written as the manual writes it. A changed result, table or default that
// the manual no longer tells fails here, with the figure the program now gives.

namespace {

// The shipped data, as the build copies them beside the programs.
const std::string cartella_dati_distribuiti =
    (std::filesystem::path(QUINTARO_BATCH).parent_path() / "archivi_pareti").string() + "/";

// "8324" for 8324.3, "4,534" for 4.5341: a figure as the manual's prose writes it.
std::string it(double v, int decimali) {
  std::string s = fr(v, 0, decimali);
  std::replace(s.begin(), s.end(), '.', ',');
  if (!s.empty() && s[0] == '-') s = "−" + s.substr(1);  // the manual's minus sign
  return s;
}

struct PrimiPassi : ::testing::Test {
  static void SetUpTestSuite() {
    d = new Dati();
    carica_dati(*d, cartella_dati_distribuiti, m);
  }
  static void TearDownTestSuite() {
    delete d;
    d = nullptr;
  }
  static inline Dati* d = nullptr;
  static inline MessaggiRaccolti m;

  const std::string html = manuale();
  std::string capitolo_pp(const char* id) {
    // From the step's heading to the next one.
    const auto a = html.find(std::string("<h3 id=\"") + id + "\"");
    const auto b = html.find("<h3 ", a + 4);
    EXPECT_NE(a, std::string::npos) << id;
    return a == std::string::npos ? std::string() : html.substr(a, b - a);
  }
  // The room of the first step: the start-up data, wall 1, province 38.
  std::unique_ptr<Calcolo> avvio() {
    auto c = std::make_unique<Calcolo>(*d, m);
    imposta_avvio(*c);
    return c;
  }
  // The province chosen as "Scelta località" does, the room of the second step.
  static void a_belluno(Calcolo& c) {
    c.provincia_corr = 13;
    carica_clima_anno(*c.dati, 13, *c.clima_anno);
    c.superficie = 40;
    c.volume = 120;
  }
  static void stagione(Calcolo& c) {
    std::string e;
    ASSERT_TRUE(calcola(c, SceltaCalcolo{Uscita::bilanci_globali, 22, 12, 1}, e)) << e;
  }
};

#define DICE(testo, atteso) EXPECT_NE((testo).find(atteso), std::string::npos) << "il manuale non dice: " << (atteso)

}  // namespace

TEST_F(PrimiPassi, FrosinoneComeLaFinestraLoCalcola) {
  const std::string t = capitolo_pp("pp-frosinone");
  auto c = avvio();
  // The status line quoted is the program's.
  const std::string stato = testo_stato(*c);
  for (const auto& q : tutte(t, std::regex("<span class=\"q\">((Provincia|Parete) [^<]+)</span>")))
    EXPECT_NE(stato.find(q), std::string::npos) << q << "\nriga di stato: " << stato;
  EXPECT_EQ(tutte(t, std::regex("<span class=\"q\">((Provincia|Parete) [^<]+)</span>")).size(), 2u);
  stagione(*c);
  const Sintesi& s = c->sintesi;
  ASSERT_TRUE(s.valida);
  DICE(t, "La stagione di " + std::to_string(s.ore) + " ore, a passi\n      di " + fr(c->dt, 0, 0) + " s");
  DICE(t, "energia per il riscaldamento <strong>" + it(s.energia_riscaldamento_kWh, 0) + " kWh</strong>");
  DICE(t, "<strong>" + it(s.energia_elettrica_kWh, 0) + " kWh</strong>, COP stagionale <strong>" +
              it(s.cop_stagionale, 3) + "</strong>");
  DICE(t, std::to_string(s.ore_sotto_banda) + " ora su " + std::to_string(s.ore) + " sotto la banda (" +
              it(s.t_ambiente_minima, 2) + " °C");
  DICE(t, "temperatura di progetto di " + it(s.t_progetto, 0) + " °C l'ambiente disperde " +
              it(s.dispersione_progetto_W, 0) + " W e la\npompa di calore ne dà " +
              it(s.potenza_pdc_progetto_W, 0));
  // The report lines named are the report's.
  const std::string report = righe_grezze(c->righe);
  for (const char* riga : {"Q riscaldamento stagione", "energia elettrica assorbita pdc[kwh]", "cop medio",
                           "ore con temperatura ambiente<19.7"})
    EXPECT_NE(report.find(riga), std::string::npos) << riga;
}

TEST_F(PrimiPassi, BellunoELAvvisoComeLaFinestraLiDa) {
  const std::string t = capitolo_pp("pp-belluno");
  auto c = avvio();
  stagione(*c);
  const double prima = c->sintesi.energia_riscaldamento_kWh;
  a_belluno(*c);
  const std::string stato = testo_stato(*c);
  DICE(stato, "Provincia 13 Belluno, zona F, " + std::to_string(d->province[13].gradi_giorno) + " gradi giorno");
  DICE(t, "<span class=\"q\">Provincia 13 Belluno, zona F, " + std::to_string(d->province[13].gradi_giorno) +
              " gradi giorno</span>");
  stagione(*c);
  const Sintesi& s = c->sintesi;
  DICE(t, "energia per il riscaldamento <strong>" + it(s.energia_riscaldamento_kWh, 0) + " kWh</strong> (" +
              it(s.energia_riscaldamento_kWh - prima, 0) + " kWh)");
  DICE(t, "energia elettrica " + it(s.energia_elettrica_kWh, 0) + " kWh, COP\nstagionale " + it(s.cop_stagionale, 3));
  DICE(t, "<strong>" + std::to_string(s.ore_sotto_banda) + " su " + std::to_string(s.ore) + "</strong>");
  DICE(t, "<strong>" + it(s.t_ambiente_minima, 2) + " °C</strong>");
  // The warning's words, quoted, are in the warning the program gives.
  const std::string avviso = avviso_sottodimensionata(s);
  ASSERT_FALSE(avviso.empty());
  const auto citato = tutte(t, std::regex("<span class=\"q\">(a -[^<]+dispersi)</span>"));
  ASSERT_EQ(citato.size(), 1u);
  EXPECT_NE(avviso.find(citato[0]), std::string::npos) << avviso;
  EXPECT_EQ(avviso.rfind("pompa di calore sottodimensionata:", 0), 0u) << avviso;
  DICE(t, "temperatura bilancio pdc[°C]</span> dei dati, " + it(c->t_bilancio_pdc, 1) + " °C");
}

TEST_F(PrimiPassi, LaPareteNuovaComeLEditorLaCalcola) {
  const std::string t = capitolo_pp("pp-parete");
  // The layers of the manual's table, by material name and thickness.
  const std::regex riga("<tr><td class=\"num\">([1-8])</td><td>([^<]+)</td><td class=\"num\">([0-9]+)</td></tr>");
  Tparete p;
  p.nome = "CAPPOTTO EPS 12 CM SU ALVEOLARE 30 CM";
  int n = 0;
  for (std::sregex_iterator i(t.begin(), t.end(), riga), fine; i != fine; ++i) {
    const int k = std::stoi((*i)[1].str());
    ASSERT_EQ(k, ++n);
    int trovato = 0;
    for (int mat = 1; mat <= d->n_materiali; ++mat)
      if (d->materiali[mat].nome == (*i)[2].str()) trovato = mat;
    ASSERT_GT(trovato, 0) << "materiale non in archivio: " << (*i)[2].str();
    p.materiale[k] = d->materiali[trovato].nome;
    p.lambda_cond[k] = d->materiali[trovato].lambda;
    p.spessore[k] = std::stod((*i)[3].str());
    p.codice[k] = trovato;
  }
  ASSERT_EQ(n, 4);
  const double K = calcola_trasmittanza(p);
  double R = 0;
  for (int k = 1; k <= n; ++k) R += p.resistenza[k];
  DICE(t, "<span class=\"q\">res limin</span> (" + it(resistenza_liminare(1, 1), 3) + ")");
  // The grid's summary row, as the editor writes it.
  DICE(t, "<span class=\"q\">R=" + fr(R, 6, 3) + "  K=" + testo_trasmittanza(K, 6) + "</span>");
  CaratteristichePeriodiche cp;
  std::string e;
  ASSERT_TRUE(caratteristiche_periodiche(p, *d, cp, e)) << e;
  DICE(t, "trasmittanza periodica " + it(cp.yie, 3) + " W/m²K, sfasamento " + it(cp.sfasamento_yie, 1) +
              " h, fattore di attenuazione " + it(cp.attenuazione, 3));
  Sezione sz;
  ASSERT_TRUE(sezione_parete(p, *d, d->province[13].temperatura_progetto, 20, 1.0 / 20, 1.0 / 7, sz, e)) << e;
  DICE(t, "a Belluno la superficie interna sta a " + it(sz.t_superficie_interna, 1) + " °C");
  DICE(t, "nell'archivio distribuito è la numero " + std::to_string(d->n_pareti + 1));
}

TEST_F(PrimiPassi, LaTagliaComeLoStudioLaSceglie) {
  const std::string t = capitolo_pp("pp-taglia");
  auto c = avvio();
  a_belluno(*c);
  c->parete_corr = 1;
  const CatalogoPdc catalogo = leggi_catalogo_pdc(d->cartella_dati + nome_catalogo_pdc);
  ASSERT_TRUE(catalogo.presente);
  OpzioniDimensionamento o;
  o.catalogo = &catalogo;
  const Dimensionamento s = dimensiona(*d, *c, o);
  ASSERT_TRUE(s.ok) << s.errore;
  ASSERT_GE(s.scelta, 0);
  const TagliaPdc& k = s.taglie[static_cast<std::size_t>(s.scelta)];
  DICE(t, "temperatura di bilancio <strong>" + it(k.t_bilancio_pdc, 1) + " °C</strong>");
  DICE(t, "<strong>" + it(k.potenza_A7W35_kW, 2) + " kW a A7/W35</strong> (" + it(k.potenza_A2W35_kW, 2) +
              " kW a A2/W35, " + it(k.potenza_Am7W35_kW, 2) + " kW a A−7/W35)");
  EXPECT_EQ(k.stagione.ore_critiche_piena_potenza, 0u);
  DICE(t, "nessuna ora sotto la banda a\n      piena potenza");
  DICE(t, "temperatura ambiente minima " + it(k.stagione.t_ambiente_minima, 2) + " °C, COP stagionale " +
              it(k.stagione.cop_medio, 2) + ", " + it(k.costo_euro, 0) + " € di energia elettrica");
  DICE(t, "(a " + it(s.prezzo_kWh, 2) + " €/kWh)");
  DICE(t, "dà " + it(k.potenza_progetto_kW, 2) + " kW contro " + it(s.dispersione_progetto_kW, 2) +
              " kW dispersi (" + it(k.copertura_pct, 0) + " %)");
  ASSERT_GE(s.modello, 0);
  DICE(t, "basta il <em>" + s.modello_scelto.nome + "</em>, sovradimensionato del " +
              it(s.sovradimensionamento_pct, 0) + " %");
  for (const TagliaPdc& a : s.taglie)
    if (a.attuale)
      DICE(t, "taglia <span class=\"q\">attuale</span> (" + it(a.t_bilancio_pdc, 1) + " °C) chiude " +
                  std::to_string(a.stagione.ore_critiche_piena_potenza) + " ore sotto la banda a piena potenza");
  // The size used in the calculation data, then a run.
  c->t_bilancio_pdc = k.t_bilancio_pdc;
  stagione(*c);
  const Sintesi& r = c->sintesi;
  DICE(t, "riga <span class=\"q\">temperatura bilancio pdc[°C]</span> = <kbd>" + fr(k.t_bilancio_pdc, 0, 1) + "</kbd>");
  DICE(t, it(r.energia_riscaldamento_kWh, 0) + " kWh di riscaldamento, " + it(r.energia_elettrica_kWh, 0) +
              " kWh\n      elettrici, COP " + it(r.cop_stagionale, 3) + ", " + std::to_string(r.ore_sotto_banda) +
              " ore sotto la banda (" + it(100.0 * r.ore_sotto_banda / r.ore, 1) + " %");
  EXPECT_TRUE(avviso_sottodimensionata(r).empty()) << "il manuale dice: nessun avviso";
}

// The K of the archive and the K of the calculation for wall 1, as the note of the editor's
// chapter gives them.
TEST_F(PrimiPassi, IDueKDellaParete1ComeLaNotaLiDa) {
  const std::string html = manuale();
  auto c = avvio();
  stagione(*c);
  Tparete p = d->pareti[1];
  const double K = calcola_trasmittanza(p);
  DICE(html, "K = 1/(0,5278 + 0,193) = <span class=\"q\">" + testo_trasmittanza(K, 0) + "</span>");
  DICE(html, "1/(0,5278 + 0,19286) = <span class=\"q\">" + fr(c->kappa, 0, 3) + "</span>");
  EXPECT_EQ(testo_trasmittanza(d->pareti[1].trasmittanza, 0), testo_trasmittanza(K, 0));
  EXPECT_NEAR(1 / K - 0.193, 0.5278, 5e-5);
  EXPECT_NEAR(1.0 / 7 + 1.0 / 20, 0.19286, 5e-6);
}
