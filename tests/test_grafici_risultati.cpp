// Result charts of a calculation and the chart files.
#include <gtest/gtest.h>

#include <QImage>
#include <QXmlStreamReader>
#include <cmath>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/file_svg.h"
#include "graphs/qt/file_grafici.h"
#include "graphs/risultati.h"
#include "graphs/tela.h"
#include "graphs/tela_svg.h"

using namespace quintaro;
using Tipo = TelaRegistro::Tipo;

namespace {

// Removes leading blanks only, because chart labels may be padded on the left. Tabs and trailing
// blanks are kept. An all-blank or empty string gives "", and "  105" gives "105".
std::string senza_blanchi(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a);
}

// A calculation whose series look like a run: hourly (72 points) or cycles (dt 240 s),
// and a power distribution of 49 classes.
struct Corsa {
  // Members are built in declaration order. dati and msg therefore exist before c is made, and c
  // is given references to both.
  Dati dati;
  MessaggiRaccolti msg;
  std::unique_ptr<Calcolo> c = std::make_unique<Calcolo>(dati, msg);

  // Fills points 1..n, so index 0 stays unused. The time of point k is k itself, counted in hours.
  void orario(int n = 72) {
    c->out_orario = true;
    c->n_punti = static_cast<std::uint16_t>(n);
    for (int k = 1; k <= n; ++k) riempi(k, k);
  }
  // Each cycle lasts 240 s, so point k sits at k*4 minutes: point 100 is at 400 and point 1080 at
  // 4320. n is narrowed to uint16, so values above 65535 would wrap.
  void cicli(int n = 1080) {
    c->out_bilanci = true;
    c->n_punti = static_cast<std::uint16_t>(n);
    for (int k = 1; k <= n; ++k) riempi(k, k * 240.0 / 60);
  }
  // Class k is centred at (k-0.5)*100, so class 1 is at 50 and class 49 at 4850. Every class gets
  // 100/n percent, so the shares add up to 100.
  void classi(int n = 49) {
    c->n_classi = static_cast<std::uint16_t>(n);
    for (int k = 1; k <= n; ++k) {
      c->serie_classi[k] = (k - 0.5) * 100;
      c->serie_perc[k] = 100.0 / n;
    }
  }
  // All values are fixed functions of k, so every run is reproducible. te swings 3±5, ta swings
  // 20±0.3 and prop spans 0..100. int and tot are constant, and both flows are negative and fall
  // as k grows.
  void riempi(int k, double tempo) {
    c->serie_tempo[k] = tempo;
    c->serie_te[k] = 3 + 5 * std::sin(k / 4.0);
    c->serie_ta[k] = 20 + 0.3 * std::sin(k / 2.0);
    c->serie_prop[k] = 50 + 50 * std::sin(k / 3.0);
    c->serie_int[k] = 40;
    c->serie_tot[k] = 90;
    c->serie_qent[k] = -2000 - 10 * k;
    c->serie_qusc[k] = -1800 - 5 * k;
  }
};

// The drawing is recorded on a TelaRegistro instead of painted. tela is declared before g because
// the 1600x900 Grafico is built on it.
struct Disegno {
  TelaRegistro tela;
  Grafico g{tela, 1600, 900};
  // Returns every text in the order it was drawn, each with its leading blanks removed.
  std::vector<std::string> testi() const {
    std::vector<std::string> r;
    for (const auto& t : tela.testi()) r.push_back(senza_blanchi(t.testo));
    return r;
  }
  // Returns the first text call whose trimmed text equals s, or nullptr if there is none. The
  // pointer points into tela.chiamate, so it is only usable while this Disegno lives.
  const TelaRegistro::Chiamata* testo(const std::string& s) const {
    for (const auto& t : tela.chiamate)
      if (t.tipo == Tipo::testo && senza_blanchi(t.testo) == s) return &t;
    return nullptr;
  }
};

// Only a whole, exact match counts; a substring does not.
bool contiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// The action series hold 0, 1000 or -500 in turn. The primary axis must still run from -35 to 105
// every time, whatever the data.
TEST(GraficiRisultati, Grafico1AsseYSempreDaMeno35A105) {
  struct Caso {
    double azione;
  } casi[] = {{0}, {1000}, {-500}};
  for (const auto& caso : casi) {
    Corsa r;
    r.cicli(10);
    // The chained assignment gives serie_prop and serie_int the same value.
    for (int k = 1; k <= 10; ++k) r.c->serie_prop[k] = r.c->serie_int[k] = caso.azione;
    Disegno d;
    grafico_andamento(d.g, *r.c, 1);
    // The primary axis labels are the black ones in the column of axis 1.
    std::vector<std::string> nere;
    // Axis-1 labels are found by their exact column: finestra.x0 minus rientro_etichette_y,
    // truncated to int and compared with x1.
    const int colonna = static_cast<int>(d.g.finestra.x0 - rientro_etichette_y);
    for (const auto& t : d.tela.testi())
      if (t.x1 == colonna) nere.push_back(senza_blanchi(t.testo));
    ASSERT_FALSE(nere.empty());
    // In drawing order, the first label of that column must be -35 and the last must be 105.
    EXPECT_EQ(nere.front(), "-35") << caso.azione;
    EXPECT_EQ(nere.back(), "105") << caso.azione;
  }
}

TEST(GraficiRisultati, TreAssiYNeroRossoVerde) {
  Corsa r;
  r.orario();
  Disegno d;
  grafico_andamento(d.g, *r.c, 2);
  // Unit labels at the top, one per axis, in the axis colours.
  std::vector<Colore> colori;
  // One unit label is drawn per axis. In drawing order they must be black, red FF0000 and green
  // 008000.
  for (const auto& t : d.tela.testi())
    if (senza_blanchi(t.testo) == "KJ" || senza_blanchi(t.testo) == "°C") colori.push_back(t.colore);
  EXPECT_EQ(colori, (std::vector<Colore>{{0, 0, 0}, {0xFF, 0, 0}, {0, 0x80, 0}}));
}

TEST(GraficiRisultati, Serie8ConNClassiPunti) {
  Corsa r;
  r.classi();
  // n_punti is set to 3 on purpose. Series 8 must follow n_classi (49 points, hence 48 segments)
  // and ignore n_punti, which still governs series 1.
  r.c->n_punti = 3;
  Disegno d;
  ASSERT_TRUE(diagramma(d.g, "watt", "%", 0, 0, 0, 5000, 10));
  const auto prima = d.tela.linee().size();
  traccia_serie(d.g, *r.c, 8, 0);
  EXPECT_EQ(d.tela.linee().size() - prima, 48u);
  EXPECT_EQ(conteggio_serie(*r.c, 8), 49);
  EXPECT_EQ(conteggio_serie(*r.c, 1), 3);
}

// Every case asks for more than 1100 points: n_punti of 5000 or 65535 for series 1 and 5, and
// n_classi of 1101 or 65535 for series 8. Each must draw 1099 segments, meaning the count is cut
// to 1100 points.
TEST(GraficiRisultati, ConteggiOltre1100Tagliati) {
  struct Caso {
    int serie;
    std::uint16_t n_punti, n_classi;
  } casi[] = {{1, 5000, 0}, {5, 65535, 0}, {8, 0, 1101}, {8, 0, 65535}};
  for (const auto& caso : casi) {
    Corsa r;
    r.c->n_punti = caso.n_punti;
    r.c->n_classi = caso.n_classi;
    // Writes up to max_punti inclusive, so both arrays must hold max_punti+1 elements.
    for (std::size_t k = 0; k <= max_punti; ++k) r.c->serie_tempo[k] = r.c->serie_classi[k] = static_cast<double>(k);
    Disegno d;
    ASSERT_TRUE(diagramma(d.g, "x", "y", 0, 0, -10, 1100, 10));
    const auto prima = d.tela.linee().size();
    traccia_serie(d.g, *r.c, caso.serie, 0);
    EXPECT_EQ(d.tela.linee().size() - prima, 1099u) << caso.serie << " " << caso.n_punti;
  }
  Corsa r;
  r.c->n_punti = 2;
  r.c->serie_ta[1] = 5;
  r.c->serie_ta[2] = 7;
  // Only points 1..n_punti are scanned, so with two points series 4 gives 5 and 7.
  EXPECT_EQ(minimo_serie(*r.c, 4), 5);
  EXPECT_EQ(massimo_serie(*r.c, 4), 7);
  EXPECT_EQ(massimo_serie(*r.c, 13), 0);  // no such series
  r.c->n_punti = 0;
  // With n_punti 0 the result falls back to element 1, which holds 5.
  EXPECT_EQ(massimo_serie(*r.c, 4), 5);  // element 1 when there are no points
}

// Each empty case covers no points, all-zero flows, zero time, no classes or zero shares. Every
// one must draw only the no-data text and exactly four lines.
TEST(GraficiRisultati, NessunDatoCorniceEMessaggio) {
  struct Caso {
    const char* nome;
    std::function<void(Corsa&)> prepara;
    std::function<void(Grafico&, const Calcolo&)> disegna;
  } casi[] = {
      {"andamento senza punti", [](Corsa&) {}, [](Grafico& g, const Calcolo& c) { grafico_andamento(g, c, 1); }},
      {"flussi senza punti", [](Corsa&) {}, [](Grafico& g, const Calcolo& c) { grafico_andamento(g, c, 2); }},
      {"flussi tutti zero",
       [](Corsa& r) {
         r.orario();
         for (int k = 1; k <= 72; ++k) r.c->serie_qent[k] = r.c->serie_qusc[k] = 0;
       },
       [](Grafico& g, const Calcolo& c) { grafico_andamento(g, c, 2); }},
      {"tempo tutto zero",
       [](Corsa& r) {
         r.orario();
         for (int k = 1; k <= 72; ++k) r.c->serie_tempo[k] = 0;
       },
       [](Grafico& g, const Calcolo& c) { grafico_andamento(g, c, 1); }},
      {"distribuzione senza classi", [](Corsa&) {}, [](Grafico& g, const Calcolo& c) { grafico_distribuzione(g, c); }},
      {"distribuzione tutta zero",
       [](Corsa& r) {
         r.classi();
         for (int k = 1; k <= 49; ++k) r.c->serie_perc[k] = 0;
       },
       [](Grafico& g, const Calcolo& c) { grafico_distribuzione(g, c); }},
  };
  for (const auto& caso : casi) {
    Corsa r;
    caso.prepara(r);
    Disegno d;
    caso.disegna(d.g, *r.c);
    EXPECT_EQ(d.testi(), std::vector<std::string>{testo_nessun_dato}) << caso.nome;
    EXPECT_EQ(d.tela.linee().size(), 4u) << caso.nome;
  }
}

// With the room temperature all zero, only its axis is replaced by "°C: " plus the no-data text.
// The legend and the primary axis, whose top label is 105, are still drawn.
TEST(GraficiRisultati, TemperaturaAmbienteNullaSoloIlSuoAsseManca) {
  Corsa r;
  r.orario();
  for (int k = 1; k <= 72; ++k) r.c->serie_ta[k] = 0;
  Disegno d;
  grafico_andamento(d.g, *r.c, 1);
  const auto testi = d.testi();
  EXPECT_TRUE(contiene(testi, std::string("°C: ") + testo_nessun_dato));
  EXPECT_TRUE(contiene(testi, legenda_andamento_1));
  EXPECT_TRUE(contiene(testi, "105"));
}

// Hourly runs label time in "ore" and cycle runs in "minuti". The 400-minute position is checked
// only for the 1080-cycle run, which reaches 4320 minutes. The 60-cycle run stops at 240 minutes.
TEST(GraficiRisultati, LegendaEUnitaDelTempo) {
  struct Caso {
    const char* nome;
    std::function<void(Corsa&)> prepara;
    int grafico;
    const char* unita;
    const char* legenda;
    bool a_400;
  } casi[] = {
      {"orario 1", [](Corsa& r) { r.orario(); }, 1, "ore", legenda_andamento_1, false},
      {"orario 2", [](Corsa& r) { r.orario(); }, 2, "ore", legenda_andamento_2, false},
      {"cicli 1", [](Corsa& r) { r.cicli(); }, 1, "minuti", legenda_andamento_1, true},
      {"cicli corti", [](Corsa& r) { r.cicli(60); }, 2, "minuti", legenda_andamento_2, false},
  };
  for (const auto& caso : casi) {
    Corsa r;
    caso.prepara(r);
    Disegno d;
    grafico_andamento(d.g, *r.c, caso.grafico);
    EXPECT_NE(d.testo(caso.unita), nullptr) << caso.nome;
    const auto* l = d.testo(caso.legenda);
    ASSERT_NE(l, nullptr) << caso.nome;
    EXPECT_EQ(l->colore, (Colore{0, 0, 0})) << caso.nome;
    // Inside the plot: right of the primary axis, between the x axis and the top.
    const Tfinestra& f = d.g.finestra;
    EXPECT_GE(l->x1, f.x0) << caso.nome;
    EXPECT_LT(l->x1 + 300, d.g.larghezza_area) << caso.nome;
    // Canvas y grows downward: a plot height h lands at altezza_area - h. This bound is the plot
    // top, with one pixel of slack, and the next line's bound is the x axis.
    EXPECT_GE(l->y1, d.g.altezza_area - (f.y0 + f.altezza_utile) - 1) << caso.nome;
    EXPECT_LE(l->y1, d.g.altezza_area - f.y0) << caso.nome;
    if (caso.a_400) {
      // The cycle output keeps the legend at 400 minutes on the time axis.
      // The last axis drawn keeps the x scale of the chart.
      Grafico g = d.g;
      g.scala_attiva = true;
      EXPECT_EQ(l->x1, static_cast<int>(std::trunc(mappa_x(g, 400)))) << caso.nome;
    }
  }
}

TEST(GraficiRisultati, Distribuzione) {
  Corsa r;
  r.classi();
  Disegno d;
  // The chart is drawn through the stored procedure and disegna_finestra rather than by a direct
  // call, in the same way the file writers use a procedure.
  d.g.procedura_disegno = procedura_distribuzione(*r.c);
  disegna_finestra(d.g);
  const auto testi = d.testi();
  EXPECT_TRUE(contiene(testi, "watt"));
  EXPECT_TRUE(contiene(testi, "%"));
  EXPECT_TRUE(contiene(testi, titolo_distribuzione));
  // The distribution chart must end up with a single left axis.
  EXPECT_EQ(d.g.assi_sinistra, 1);
}

// ------------------------------------------------------------------ files

TEST(FileGrafici, SvgBenFormatoConGliStessiTesti) {
  Corsa r;
  r.orario();
  const ProceduraDisegno proc = procedura_andamento(*r.c, 1);
  // The same procedure is rendered both as SVG text and on the recording canvas. The number of
  // text elements must match between the two.
  const std::string svg = svg_grafico(proc, 1600, 900);
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  int testi = 0;
  QString famiglia;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"text") {
      ++testi;
      // Only the font family of the last text read is kept. It must begin with Liberation Serif.
      famiglia = xml.attributes().value("font-family").toString();
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  Disegno d;
  d.g.procedura_disegno = proc;
  disegna_finestra(d.g);
  EXPECT_EQ(testi, static_cast<int>(d.tela.testi().size()));
  EXPECT_TRUE(famiglia.startsWith("Liberation Serif"));
  // The SVG must carry "°C" as literal text.
  EXPECT_NE(svg.find("°C"), std::string::npos);
}

TEST(FileGrafici, SvgCaratteriSpeciali) {
  TelaSvg t(100, 100);
  // The text mixes every XML-special character. Reading it back must give the string unchanged, so
  // the writer must escape them.
  t.testo(0, 0, "a<b & \"c\" > 'd'");
  t.muovi(0, 0);
  t.traccia(10, 10);
  const std::string svg = t.documento();
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  QString letto;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"text") letto = xml.readElementText();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(letto.toStdString(), "a<b & \"c\" > 'd'");
}

TEST(FileGrafici, ScriveSvgEPngConNomiDistinti) {
  Corsa r;
  r.orario();
  r.classi();
  r.c->esempio_corr = 3;
  const auto cartella = std::filesystem::temp_directory_path() / "quintaro_grafici_test" / "sub";
  // The parent folder is cleared first, so earlier runs leave no files. The write is then expected
  // to create the missing nested folder.
  std::filesystem::remove_all(cartella.parent_path());
  const EsitoGrafici e = scrivi_grafici(*r.c, cartella.string(), "run", 800, 600);
  ASSERT_TRUE(e.ok) << e.errore;
  // The files come in pairs, SVG then PNG, for the regulation, flows and distribution charts. Each
  // name is prefix, "_esempio", the two-digit example number and the chart name.
  const std::vector<std::string> nomi = {
      "run_esempio03_andamento_regolazione.svg", "run_esempio03_andamento_regolazione.png",
      "run_esempio03_andamento_flussi.svg",      "run_esempio03_andamento_flussi.png",
      "run_esempio03_distribuzione_potenze.svg", "run_esempio03_distribuzione_potenze.png"};
  ASSERT_EQ(e.file.size(), nomi.size());
  for (std::size_t i = 0; i < nomi.size(); ++i) {
    EXPECT_EQ(std::filesystem::path(e.file[i]).filename().string(), nomi[i]);
    EXPECT_TRUE(std::filesystem::exists(e.file[i]));
  }
  // Index 1 is the PNG of the regulation chart. It must be read back at the requested 800x600.
  const QImage img(QString::fromStdString(e.file[1]));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 800);
  EXPECT_EQ(img.height(), 600);
  int rossi = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(255, 0, 0)) ++rossi;
  EXPECT_GT(rossi, 100);  // the room temperature axis and curve

  // An ordinary run names the wall; a second call works with the same local application.
  r.c->esempio_corr = 0;
  r.c->parete_corr = 7;
  // Asking for PNG only gives three files. An empty prefix leaves no leading underscore, and the
  // wall is named with two digits.
  const EsitoGrafici p = scrivi_grafici(*r.c, cartella.string(), "", 800, 600, formato_png);
  ASSERT_TRUE(p.ok) << p.errore;
  ASSERT_EQ(p.file.size(), 3u);
  EXPECT_EQ(std::filesystem::path(p.file[0]).filename().string(), "parete07_andamento_regolazione.png");

  // Chart by chart, as a run reports them.
  const EsitoGrafici uno = scrivi_grafico(*r.c, 3, cartella.string(), "", 800, 600, formato_svg);
  ASSERT_TRUE(uno.ok) << uno.errore;
  ASSERT_EQ(uno.file.size(), 1u);
  EXPECT_EQ(std::filesystem::path(uno.file[0]).filename().string(), "parete07_distribuzione_potenze.svg");
  // Chart numbers 0 and 4 must fail, while 3 above gives the distribution chart.
  for (int quale : {0, 4}) EXPECT_FALSE(scrivi_grafico(*r.c, quale, cartella.string(), "").ok);
  std::filesystem::remove_all(cartella.parent_path());
}

TEST(FileGrafici, NomiDellEsempioEDellaPareteInCalcolo) {
  Corsa r;
  // Example 11 runs wall 1 with esempio_corr 1: its files must not replace example 1's.
  r.c->esempio_corr = 1;
  r.c->esempio_in_corso = 11;
  // esempio_in_corso wins over esempio_corr when the name is built.
  EXPECT_EQ(nome_grafico(*r.c, "", QualeGrafico::flussi), "esempio11_andamento_flussi");
  // A run of several walls names each by the wall being computed.
  r.c->esempio_corr = 0;
  r.c->esempio_in_corso = 0;
  r.c->parete_corr = 1;
  r.c->parete_calcolo = 4;
  // parete_calcolo wins over parete_corr, so wall 4 is named even though parete_corr is 1.
  EXPECT_EQ(nome_grafico(*r.c, "", QualeGrafico::regolazione), "parete04_andamento_regolazione");
}

TEST(FileGrafici, ErroriSenzaFile) {
  Corsa r;
  r.orario();
  const auto base = std::filesystem::temp_directory_path() / "quintaro_grafici_err";
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  // Creates a regular file, so a folder below it cannot be made.
  std::ofstream(base / "file") << "x";
  struct Caso {
    std::string cartella, prefisso;
    int larghezza, altezza;
    unsigned formati;
  } casi[] = {
      {base.string(), "p", 100, 900, formato_svg},
      {base.string(), "p", 1600, 0, formato_svg},
      {base.string(), "p", 1600, 900, 0},
      {(base / "file" / "sotto").string(), "p", 1600, 900, formato_svg},
      {base.string(), "a/b", 1600, 900, formato_svg},
  };
  for (const auto& c : casi) {
    const EsitoGrafici e = scrivi_grafici(*r.c, c.cartella, c.prefisso, c.larghezza, c.altezza, c.formati);
    EXPECT_FALSE(e.ok) << c.cartella;
    EXPECT_FALSE(e.errore.empty());
    EXPECT_TRUE(e.file.empty());
  }
  std::filesystem::remove_all(base);
}

TEST(FileGrafici, GraficiPrevisti) {
  struct Caso {
    // In these cases, charts are expected for the hourly or cycle output alone. The nodes output,
    // adding critical output, or no output at all must give false.
    bool orario, bilanci, nodi, critici, previsti;
  } casi[] = {{true, false, false, false, true},  {false, true, false, false, true},
              {false, false, true, false, false}, {true, false, false, true, false},
              {false, false, false, false, false}};
  for (const auto& c : casi) {
    Corsa r;
    r.c->out_orario = c.orario;
    r.c->out_bilanci = c.bilanci;
    r.c->out_nodi = c.nodi;
    r.c->out_critici = c.critici;
    EXPECT_EQ(grafici_previsti(*r.c), c.previsti);
  }
}

TEST(GraficiRisultati, TemperaturaQuasiCostanteSuMezzoGrado) {
  // A room held within 0.005 °C is drawn flat on half a degree; a real swing keeps its range.
  struct Caso {
    double ampiezza, minima, massima;
  } casi[] = {{0.0025, 0.5, 0.7}, {0.3, 0.5, 1.0}};
  for (const Caso& k : casi) {
    Corsa r;
    r.orario();
    for (int i = 1; i <= 72; ++i) r.c->serie_ta[i] = 20 + k.ampiezza * std::sin(i / 2.0);
    Disegno d;
    grafico_andamento(d.g, *r.c, 1);
    // The red labels of the room-temperature axis sit 72 pixels left of the primary label column.
    // They are parsed with stod, which skips leading blanks.
    const int colonna = static_cast<int>(d.g.finestra.x0 - 72 - rientro_etichette_y);
    std::vector<double> etichette;
    for (const auto& t : d.tela.testi())
      if (t.x1 == colonna && t.colore == Colore{0xFF, 0x00, 0x00}) etichette.push_back(std::stod(t.testo));
    ASSERT_GE(etichette.size(), 2u) << k.ampiezza;
    const double campo = etichette.back() - etichette.front();
    EXPECT_GE(campo, k.minima) << k.ampiezza;
    EXPECT_LE(campo, k.massima) << k.ampiezza;
  }
}
