// The drawing of the map of Italy: discs, ramp, legend, "no value", files.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>

#include "common/messaggi.h"
#include "data/dati.h"
#include "graphs/mappa_italia.h"
#include "graphs/qt/file_mappa.h"
#include "aiuto.h"

using namespace quintaro;
using Tipo = TelaRegistro::Tipo;

namespace {

const std::string cartella = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";

// Loads the shipped provinces and map files; the messages from both reads are collected and
// dropped.
struct Fondo {
  Fondo() {
    MessaggiRaccolti m;
    d.cartella_dati = cartella;
    leggi_province(d, "province.csv", m);
    dm = leggi_dati_mappa(cartella, m);
  }
  Dati d;
  DatiMappa dm;
};
const Fondo& fondo() {
  // Built on the first call only and shared, read-only, by every test in this file.
  static const Fondo f;
  return f;
}

std::vector<TelaRegistro::Chiamata> dischi(const TelaRegistro& t) { return t.di_tipo(Tipo::disco); }

// The disc drawn at a centre, if any.
const TelaRegistro::Chiamata* disco_in(const std::vector<TelaRegistro::Chiamata>& v,
                                       std::pair<int, int> c) {
  // A disc's centre is the integer mean of its box corners, so it matches a layout centre only
  // when both round alike; x from 100 to 109 gives 104.
  for (const auto& ch : v)
    if ((ch.x1 + ch.x2) / 2 == c.first && (ch.y1 + ch.y2) / 2 == c.second) return &ch;
  return nullptr;
}

bool contiene_testo(const TelaRegistro& t, const std::string& parte) {
  for (const auto& ch : t.testi())
    if (ch.testo.find(parte) != std::string::npos) return true;
  return false;
}

TEST(MappaDisegno, EstremiDellaLegendaSonoMinimoEMassimoDeiDati) {
  const Mappa m = prepara_mappa(fondo().d, fondo().dm, GrandezzaMappa::gradi_giorno);
  ASSERT_EQ(m.valori.size(), 110u);
  // Strict comparisons keep the first province on a tie for the lowest or the highest value.
  std::size_t i_min = 0, i_max = 0;
  for (std::size_t i = 0; i < m.valori.size(); ++i) {
    if (m.valori[i].valore < m.valori[i_min].valore) i_min = i;
    if (m.valori[i].valore > m.valori[i_max].valore) i_max = i;
  }
  const EstremiMappa e = estremi(m);
  EXPECT_EQ(e.minimo, m.valori[i_min].valore);
  EXPECT_EQ(e.massimo, m.valori[i_max].valore);
  TelaRegistro t;
  disegna_mappa(t, fondo().dm, m, 1366, 768);
  const DisposizioneMappa disp = disponi_mappa(fondo().dm, m, 1366, 768);
  // The ramp's ends are on the extreme provinces, and the legend names them.
  const auto v = dischi(t);
  ASSERT_EQ(v.size(), 110u);
  EXPECT_EQ(disco_in(v, disp.centri[i_min])->riempimento, colore_rampa(0));
  EXPECT_EQ(disco_in(v, disp.centri[i_max])->riempimento, colore_rampa(1));
  EXPECT_TRUE(contiene_testo(t, "Più alto: " + m.valori[i_max].nome + ", " +
                                    testo_valore(m, e.massimo) + " GG"));
  EXPECT_TRUE(contiene_testo(t, "Più basso: " + m.valori[i_min].nome + ", " +
                                    testo_valore(m, e.minimo) + " GG"));
  // The scale's top and bottom ticks read the same two values.
  std::vector<TelaRegistro::Chiamata> tacche;
  // Tick labels are the legend's texts ending in " GG" without a colon, which leaves out the "Più
  // alto:" and "Più basso:" lines.
  for (const auto& ch : t.testi())
    if (disp.legenda.contiene(ch.x1, ch.y1) && ch.testo.ends_with(" GG") &&
        ch.testo.find(':') == std::string::npos)
      tacche.push_back(ch);
  ASSERT_EQ(tacche.size(), 5u);
  EXPECT_EQ(tacche.front().testo, testo_valore(m, e.massimo) + " GG");
  EXPECT_EQ(tacche.back().testo, testo_valore(m, e.minimo) + " GG");
}

TEST(MappaDisegno, ProvinciaRifiutataSenzaValoreTratteggiataEdElencataMaiZero) {
  Mappa m = prepara_mappa(fondo().d, fondo().dm, GrandezzaMappa::ore_sotto_banda);
  for (auto& v : m.valori) {
    v.ha_valore = true;
    // Among provinces 1 to 110 the multiples of 3, 36 of them, get 0 and the rest their own
    // number, so the maximum is 110.
    v.valore = v.provincia % 3 == 0 ? 0 : v.provincia;  // a third with no hour below band
  }
  // Index 12 is province 13, not a multiple of 3, so refusing it leaves the 36 zeros untouched.
  ValoreMappa& rifiutata = m.valori[12];  // Belluno
  rifiutata.ha_valore = false;
  rifiutata.valore = 0;
  rifiutata.motivo = "parete instabile";
  const EstremiMappa e = estremi(m);
  EXPECT_EQ(e.minimo, 0);
  EXPECT_EQ(e.massimo, 110);

  TelaRegistro t;
  disegna_mappa(t, fondo().dm, m, 1366, 768);
  const DisposizioneMappa disp = disponi_mappa(fondo().dm, m, 1366, 768);
  const auto v = dischi(t);
  const auto* d = disco_in(v, disp.centri[12]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->riempimento, (Colore{255, 255, 255}));  // empty, not the colour of 0
  // Hatched: lines inside its disc.
  int tratti = 0;
  // Hatch strokes are counted as lines that are neither horizontal nor vertical, with their
  // midpoint within one radius of the disc's centre on each axis.
  for (const auto& l : t.linee())
    if (std::abs((l.x1 + l.x2) / 2 - disp.centri[12].first) <= disp.raggio &&
        std::abs((l.y1 + l.y2) / 2 - disp.centri[12].second) <= disp.raggio &&
        l.x1 != l.x2 && l.y1 != l.y2)
      ++tratti;
  EXPECT_GE(tratti, 2);
  EXPECT_TRUE(contiene_testo(t, "Nessun valore (1):"));
  EXPECT_TRUE(contiene_testo(t, "Belluno"));
  // Zero hours in the neutral grey, the others on the ramp.
  EXPECT_EQ(disco_in(v, disp.centri[2])->riempimento, colore_neutro);   // province 3
  EXPECT_EQ(disco_in(v, disp.centri[109])->riempimento, colore_rampa(1));
  EXPECT_TRUE(contiene_testo(t, "0 ore sotto la banda: 36 province"));
}

TEST(MappaDisegno, NullaSovrapponeLaLegendaEIDischiStannoNelContorno) {
  const Mappa m = prepara_mappa(fondo().d, fondo().dm, GrandezzaMappa::gradi_giorno);
  // Three page sizes, down to 700 by 450, where the radius must still be at least 4 pixels.
  for (auto [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{700, 450}}) {
    TelaRegistro t;
    disegna_mappa(t, fondo().dm, m, w, h);
    const DisposizioneMappa disp = disponi_mappa(fondo().dm, m, w, h);
    const Rettangolo& L = disp.legenda;
    EXPECT_GE(disp.raggio, 4);
    for (const auto& ch : t.chiamate) {
      if (ch.tipo == Tipo::disco && !L.contiene(ch.x1, ch.y1)) {
        // The disc's box is widened by one pixel on its far sides, so a disc that just touches the
        // legend also fails.
        EXPECT_FALSE(L.incrocia({ch.x1, ch.y1, ch.x2 + 1, ch.y2 + 1})) << w;
        EXPECT_TRUE(disp.area_mappa.contiene(ch.x1, ch.y1) && disp.area_mappa.contiene(ch.x2, ch.y2));
      }
      if (ch.tipo == Tipo::poligono) {
        for (auto [x, y] : ch.punti) ASSERT_FALSE(L.contiene(x, y)) << w;
      }
      if (ch.tipo == Tipo::testo && L.contiene(ch.x1, ch.y1)) {
        // Legend texts must end within its right and bottom edges, measured with the map's own
        // text width and font height for the size in numero.
        EXPECT_LE(ch.x1 + larghezza_testo_mappa(ch.testo, ch.numero), L.x2) << ch.testo;
        EXPECT_LE(ch.y1 + pixel_font(ch.numero), L.y2) << ch.testo;
      }
    }
    // Every capital's disc centre is on land in the drawing, or within 1 km of the coast.
    const double px_per_km = disp.scala / 111.19;
    for (std::size_t i = 0; i < m.valori.size(); ++i) {
      const auto [cx, cy] = disp.centri[i];
      bool dentro = false;
      double dist = 1e9;
      for (const auto& p : t.di_tipo(Tipo::poligono)) {
        const auto& q = p.punti;
        // j trails k starting from the last vertex, so every edge, the closing one included, is
        // visited.
        for (std::size_t k = 0, j = q.size() - 1; k < q.size(); j = k++) {
          const double ax = q[j].first, ay = q[j].second, bx = q[k].first, by = q[k].second;
          // Even-odd test on a ray to the right of the centre; the first condition ensures ay
          // differs from by, so the division never meets zero.
          if ((ay > cy) != (by > cy) && cx < ax + (cy - ay) * (bx - ax) / (by - ay)) dentro = !dentro;
          const double vx = bx - ax, vy = by - ay, l2 = vx * vx + vy * vy;
          // s is the projection of the centre on the edge, clamped to its ends; a zero-length edge
          // falls back to its first point.
          const double s = l2 > 0 ? std::clamp(((cx - ax) * vx + (cy - ay) * vy) / l2, 0.0, 1.0) : 0;
          dist = std::min(dist, std::hypot(ax + s * vx - cx, ay + s * vy - cy));
        }
      }
      EXPECT_TRUE(dentro || dist <= px_per_km + 1.0) << m.valori[i].nome << " " << w;
    }
  }
}

TEST(MappaDisegno, ContornoMancanteLaMappaLoDiceEDisegnaICapoluoghi) {
  test::CartellaTemp vuota;
  MessaggiRaccolti msg;
  DatiMappa dm;
  // Reading from an empty folder leaves the outline unread and its warning in dm, while the
  // capitals are copied from the shipped data.
  leggi_contorno(vuota.file("italia_contorno.csv"), dm, msg);
  dm.coordinate = fondo().dm.coordinate;
  const Mappa m = prepara_mappa(fondo().d, dm, GrandezzaMappa::gradi_giorno);
  TelaRegistro t;
  disegna_mappa(t, dm, m, 1366, 768);
  EXPECT_TRUE(contiene_testo(t, "NON ESISTE!"));
  EXPECT_TRUE(t.di_tipo(Tipo::poligono).empty());
  EXPECT_EQ(dischi(t).size(), 110u);
}

TEST(MappaDisegno, FileSvgEPngConIColoriDeiDischi) {
  auto dm = std::make_shared<DatiMappa>(fondo().dm);
  auto m = std::make_shared<Mappa>(prepara_mappa(fondo().d, *dm, GrandezzaMappa::gradi_giorno));
  test::CartellaTemp t;
  // The subfolder "sotto" does not exist in the new temporary folder, and the write must still
  // succeed with an SVG and a PNG.
  const EsitoGrafici e = scrivi_file_mappa(dm, m, t.str() + "sotto", "mappa", 1366, 768);
  ASSERT_TRUE(e.ok) << e.errore;
  ASSERT_EQ(e.file.size(), 2u);
  const std::string svg = t.leggi("sotto/mappa.svg");
  EXPECT_NE(svg.find("Gradi giorno"), std::string::npos);
  EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n') > 100, true);
  QImage img(QString::fromStdString(t.file("sotto/mappa.png")));
  ASSERT_EQ(img.width(), 1366);
  ASSERT_EQ(img.height(), 768);
  const DisposizioneMappa disp = disponi_mappa(*dm, *m, 1366, 768);
  const EstremiMappa x = estremi(*m);
  // The centre of the coldest capital's disc is painted in the ramp's end colour.
  const auto [cx, cy] = disp.centri[x.i_massimo];
  // The PNG is checked at the disc's centre pixel, within 3 per channel of the ramp's end colour.
  const QColor c = img.pixelColor(cx, cy);
  const Colore atteso = colore_rampa(1);
  EXPECT_NEAR(c.red(), atteso.r, 3);
  EXPECT_NEAR(c.green(), atteso.g, 3);
  EXPECT_NEAR(c.blue(), atteso.b, 3);
}

TEST(MappaDisegno, RampaChiaraInSalitaEProvinciaSottoIlMouse) {
  // Lightness grows along the ramp, so the order reads without hue.
  double prima = -1;
  for (int k = 0; k <= 20; ++k) {
    const Colore c = colore_rampa(k / 20.0);
    // Relative luminance with the Rec. 709 weights, checked strictly rising over 21 evenly spaced
    // points from 0 to 1.
    const double luce = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    EXPECT_GT(luce, prima);
    prima = luce;
  }
  const Mappa m = prepara_mappa(fondo().d, fondo().dm, GrandezzaMappa::gradi_giorno);
  const DisposizioneMappa disp = disponi_mappa(fondo().dm, m, 1366, 768);
  const auto [x, y] = disp.centri[82];  // Roma
  // One pixel off Rome's centre still finds 82, the same index used into centri.
  EXPECT_EQ(provincia_sotto(disp, x + 1, y - 1), 82);
  EXPECT_EQ(provincia_sotto(disp, disp.legenda.x1 + 5, disp.legenda.y1 + 5), -1);
}

}  // namespace

// A title longer than the page wraps at blanks onto a second line, whole to its closing
// bracket, and the map and legend start below it.
TEST(MappaDisegno, TitoloLungoVaACapoIntero) {
  Mappa m = prepara_mappa(fondo().d, fondo().dm, GrandezzaMappa::gradi_giorno);
  m.titolo = "Parete 30 \"CASSA VUOTA CON LANA DI VETRO 4 CM, INTONACATA SU ENTRAMBE LE FACCE\": "
             "Energia di riscaldamento per m² di parete (kWh/m²)";
  for (const int w : {860, 1366}) {
    SCOPED_TRACE(w);
    TelaRegistro t;
    disegna_mappa(t, fondo().dm, m, w, 600);
    const DisposizioneMappa disp = disponi_mappa(fondo().dm, m, w, 600);
    std::vector<TelaRegistro::Chiamata> titolo;
    // Title lines are the texts above both the legend and the map area.
    for (const auto& ch : t.testi())
      if (ch.y1 < disp.legenda.y1 && ch.y1 < disp.area_mappa.y1) titolo.push_back(ch);
    ASSERT_FALSE(titolo.empty());
    std::string intero;
    for (const auto& ch : titolo) {
      // Lines rejoined with single blanks must give back the title, so wrapping splits only at
      // blanks and loses nothing else.
      intero += (intero.empty() ? "" : " ") + ch.testo;
      EXPECT_LE(ch.x1 + larghezza_testo_mappa(ch.testo, ch.numero), w) << ch.testo;
      EXPECT_LE(ch.y1 + pixel_font(ch.numero), std::min(disp.legenda.y1, disp.area_mappa.y1)) << ch.testo;
    }
    EXPECT_EQ(intero, m.titolo);
    // At 860 pixels the title takes exactly two lines; at 1366 the count is left open.
    if (w == 860) EXPECT_EQ(titolo.size(), 2u);
  }
}
