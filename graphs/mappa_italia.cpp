/*
 * Lays out and draws a page with a map outline, one coloured disc per located province, and a
 * legend column. disponi_mappa computes the layout from the page size: title height, legend box,
 * projection scale and offsets, disc radius and pixel centres. disegna_mappa and provincia_sotto
 * both work from that layout, so hover lookups match the drawn discs when they are given the same
 * inputs. Colours come from a nine-sample ramp that colore_rampa interpolates at the position
 * posizione_rampa finds between the data's extremes. Text is wrapped by a per-character width
 * estimate in a_capo and by measured widths in righe_titolo.
 */
#include "graphs/mappa_italia.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/formato.h"
#include "common/testo.h"

namespace quintaro {

namespace {

// Samples of the viridis ramp at t = 0, 1/8, ..., 1.
constexpr std::array<Colore, 9> viridis = {{{68, 1, 84},
                                            {71, 44, 122},
                                            {59, 81, 139},
                                            {44, 113, 142},
                                            {33, 144, 141},
                                            {39, 173, 129},
                                            {92, 200, 99},
                                            {170, 220, 50},
                                            {253, 231, 37}}};

constexpr Colore nero{0, 0, 0};
constexpr Colore bordo_disco{40, 40, 40};
constexpr Colore tratteggio{90, 90, 90};
constexpr Colore terra{238, 236, 226};
constexpr Colore costa{120, 120, 120};
constexpr Colore avviso{160, 0, 0};

constexpr const char* font_mappa = "TIMES NEW ROMAN";
constexpr int punti_titolo = 12, punti_legenda = 10;

// Splits a text into lines of at most `larghezza` pixels, at blanks when it can.
std::vector<std::string> a_capo(const std::string& testo, int larghezza, int punti) {
  // Characters per line come from the same per-character estimate as larghezza_testo_mappa, at
  // least 4; e.g. 200 px at a 14 px font gives 200 / 7.84 = 25 characters.
  const std::size_t max_car = std::max<std::size_t>(
      4, static_cast<std::size_t>(larghezza / (0.56 * pixel_font(punti))));
  std::vector<std::string> righe;
  std::string resto = testo;
  while (n_caratteri(resto) > max_car) {
    std::string testa = taglia(resto, max_car);
    const auto blank = testa.find_last_of(' ');
    // A line is cut at its last blank unless that blank is at the start; with no usable blank, the
    // text is split at max_car characters.
    if (blank != std::string::npos && blank > 0) testa = testa.substr(0, blank);
    righe.push_back(testa);
    // Leading blanks of the rest are dropped so the next line does not start with one; an empty
    // text gives no lines at all.
    resto = resto.substr(testa.size());
    while (!resto.empty() && resto.front() == ' ') resto.erase(0, 1);
  }
  if (!resto.empty()) righe.push_back(resto);
  return righe;
}

// The title in lines of at most `larghezza` pixels, measured, broken at blanks: two lines at
// most, the second cut with "…" only when even two are too few.
std::vector<std::string> righe_titolo(const Mappa& m, int larghezza) {
  // An empty custom title falls back to the quantity's own title.
  const std::string titolo = m.titolo.empty() ? descrizione(m.grandezza).titolo : m.titolo;
  const auto largo = [](const std::string& s) { return larghezza_testo(s, punti_titolo); };
  // Starts with one empty line, so even an empty title counts as one line in disponi_mappa's title
  // height.
  std::vector<std::string> righe(1);
  std::size_t i = 0;
  while (i < titolo.size()) {
    std::size_t j = titolo.find(' ', i);
    if (j == std::string::npos) j = titolo.size();
    const std::string parola = titolo.substr(i, j - i);
    std::string& r = righe.back();
    // Greedy packing by measured width: a word opens a new line only when the current line is
    // non-empty and would overflow, so a single over-wide word stays alone on its line until the
    // cut below.
    if (!r.empty() && largo(r + " " + parola) > larghezza) righe.push_back(parola);
    else r += (r.empty() ? "" : " ") + parola;
    i = j + 1;
  }
  // Lines beyond the second are joined back into the second, which the next loop then cuts to fit.
  if (righe.size() > 2) {
    std::string resto = righe[1];
    for (std::size_t k = 2; k < righe.size(); ++k) resto += " " + righe[k];
    righe.resize(2);
    righe[1] = resto;
  }
  // Any line still too wide is rebuilt character by character, keeping whole UTF-8 characters, as
  // the longest prefix that still fits with '…' appended.
  for (std::string& r : righe) {
    if (largo(r) <= larghezza) continue;
    std::string corto;
    for (std::size_t k = 0; k < r.size();) {
      std::string piu = corto;
      aggiungi_utf8(piu, prossimo_carattere(r, k));
      if (largo(piu + "…") > larghezza) break;
      corto = std::move(piu);
    }
    r = corto + "…";
  }
  return righe;
}

// Bounding box in plane coordinates; the inverted start keeps vuoto true until the first point and
// lets that point set all four bounds.
struct Limiti {
  double x_min = std::numeric_limits<double>::max(), x_max = -std::numeric_limits<double>::max();
  double y_min = std::numeric_limits<double>::max(), y_max = -std::numeric_limits<double>::max();
  bool vuoto() const { return x_min > x_max; }
  void aggiungi(PuntoPiano p) {
    x_min = std::min(x_min, p.x);
    x_max = std::max(x_max, p.x);
    y_min = std::min(y_min, p.y);
    y_max = std::max(y_max, p.y);
  }
};

std::string con_unita(const Mappa& m, double v) {
  const DescrizioneGrandezza& d = descrizione(m.grandezza);
  // The unit is appended after a blank only when its string is non-empty.
  return testo_valore(m, v) + (d.unita[0] ? std::string(" ") + d.unita : "");
}

// Lines across a disc at 45°, for "no value".
void tratteggia(Tela& t, int cx, int cy, int r) {
  t.colore_penna(tratteggio);
  // s is cos 45°: each chord's centre is shifted by d along one diagonal, and the chord runs along
  // the other.
  const double s = std::sqrt(0.5);
  for (double d : {-0.5 * r, 0.0, 0.5 * r}) {
    // Half the chord of a circle at distance d from its centre, less 1 px so the lines stay inside
    // the border; e.g. r = 8 and d = 4 give sqrt(48) − 1 ≈ 5.9.
    const double mezza = std::sqrt(std::max(0.0, r * r - d * d)) - 1;
    if (mezza <= 0) continue;
    const double px = cx + d * s, py = cy + d * s;
    t.muovi(static_cast<int>(std::lround(px - mezza * s)), static_cast<int>(std::lround(py + mezza * s)));
    t.traccia(static_cast<int>(std::lround(px + mezza * s)), static_cast<int>(std::lround(py - mezza * s)));
  }
}

void disco_provincia(Tela& t, const Mappa& m, const EstremiMappa& e, const ValoreMappa& v,
                     int cx, int cy, int r) {
  t.spessore_penna(1);
  t.colore_penna(bordo_disco);
  // Without a value the disc is white and hatched, and its border is drawn again afterwards
  // because tratteggia leaves its own pen colour set.
  if (!v.ha_valore) {
    t.disco(cx - r, cy - r, cx + r, cy + r, {255, 255, 255});
    tratteggia(t, cx, cy, r);
    t.colore_penna(bordo_disco);
    t.ellisse(cx - r, cy - r, cx + r, cy + r);
    return;
  }
  // Valued provinces are grey when valore_neutro says so, and otherwise take the ramp colour of
  // their position between the extremes.
  const Colore c = valore_neutro(m, v) ? colore_neutro : colore_rampa(posizione_rampa(e, v.valore));
  t.disco(cx - r, cy - r, cx + r, cy + r, c);
  t.colore_penna(bordo_disco);
  t.ellisse(cx - r, cy - r, cx + r, cy + r);
}

}  // namespace

int larghezza_testo_mappa(const std::string& s, int punti) {
  // Uses the same per-character estimate as a_capo, rounded up, so by this measure lines wrapped
  // by a_capo at a width stay within it.
  return static_cast<int>(std::ceil(0.56 * pixel_font(punti) * n_caratteri(s)));
}

Colore colore_rampa(double t) {
  // The negated test sends NaN to 0 along with negatives.
  if (!(t >= 0)) t = 0;
  if (t > 1) t = 1;
  const double p = t * (viridis.size() - 1);
  // Index of the lower sample, capped at 7 so that t = 1 uses the last segment with f = 1; e.g. t
  // = 0.3 gives p = 2.4, i = 2, f = 0.4 and red 59 + (44 − 59) · 0.4 = 53.
  const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(p), viridis.size() - 2);
  const double f = p - static_cast<double>(i);
  auto mescola = [&](std::uint8_t a, std::uint8_t b) {
    // The uint8 operands promote to int, so b − a may be negative.
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
  };
  const Colore a = viridis[i], b = viridis[i + 1];
  return {mescola(a.r, b.r), mescola(a.g, b.g), mescola(a.b, b.b)};
}

double posizione_rampa(const EstremiMappa& e, double valore) {
  // Returns 0.5 without extremes or when they coincide or compare false; otherwise the result is
  // not clamped here, colore_rampa does that.
  if (!e.ok || !(e.massimo > e.minimo)) return 0.5;
  return (valore - e.minimo) / (e.massimo - e.minimo);
}

std::string testo_valore(const Mappa& m, double valore) {
  return fr_virgola(valore, descrizione(m.grandezza).decimali);
}

std::pair<int, int> DisposizioneMappa::pixel(PuntoGeo p) const {
  const PuntoPiano q = proietta(p);
  // Screen y grows downward, so plane y is subtracted.
  return {static_cast<int>(std::lround(x0 + scala * q.x)),
          static_cast<int>(std::lround(y0 - scala * q.y))};
}

DisposizioneMappa disponi_mappa(const DatiMappa& d, const Mappa& m, int larghezza, int altezza) {
  DisposizioneMappa disp;
  // This must equal the margin disegna_mappa computes for its title and warnings.
  const int margine = std::max(8, larghezza / 150);
  // Each title line takes 5/4 of the font's pixel height, plus a quarter below; righe_titolo gets
  // the same width disegna_mappa gives it, so the line counts agree.
  const int titolo = pixel_font(punti_titolo) * 5 / 4 *
                         static_cast<int>(righe_titolo(m, larghezza - 2 * margine).size()) +
                     pixel_font(punti_titolo) / 4;
  // 28 % of the width held to 240..440 px, but never more than half the page; e.g. 1600 px gives
  // 448, held to 440.
  const int l_legenda = std::min(larghezza / 2, std::clamp(larghezza * 28 / 100, 240, 440));
  disp.legenda = {larghezza - margine - l_legenda, margine + titolo, larghezza - margine,
                  altezza - margine};
  // Provisional map area: everything left of the legend less a margin; it is narrowed and
  // recentred below.
  disp.area_mappa = {margine, margine + titolo, disp.legenda.x1 - margine, altezza - margine};
  const int aw = std::max(10, disp.area_mappa.x2 - disp.area_mappa.x1);
  const int ah = std::max(10, disp.area_mappa.y2 - disp.area_mappa.y1);

  Limiti lim;
  for (const auto& anello : d.contorno)
    for (const PuntoGeo& p : anello) lim.aggiungi(proietta(p));
  for (const ValoreMappa& v : m.valori)
    if (v.ha_posizione) lim.aggiungi(proietta(v.punto));
  if (lim.vuoto()) {  // nothing to place: the frame of Italy all the same
    lim.aggiungi(proietta({6.6, 35.5}));
    lim.aggiungi(proietta({18.6, 47.1}));
  }
  // The floors avoid dividing by zero when all points share an x or a y.
  const double bw = std::max(1e-6, lim.x_max - lim.x_min);
  const double bh = std::max(1e-6, lim.y_max - lim.y_min);
  // A disc radius of about 12 km: the dense north stays readable.
  const double scala_prova = std::min(aw / bw, ah / bh);
  // The trial scale fits the whole box and is used only for the radius, which is 0.11 of it,
  // rounded and held to 5..9 px.
  disp.raggio = std::clamp(static_cast<int>(std::lround(scala_prova * 0.11)), 5, 9);
  const int bordo = disp.raggio + 2;  // discs at the edge stay inside the area
  const double uw = std::max(1, aw - 2 * bordo), uh = std::max(1, ah - 2 * bordo);
  // The final scale fits the box into the area less a border of radius + 2 on each side, keeping
  // the aspect ratio.
  disp.scala = std::min(uw / bw, uh / bh);
  // Map and legend side by side, the pair centred on the page.
  const int usata = static_cast<int>(std::ceil(bw * disp.scala)) + 2 * bordo;
  // Half the unused width shifts the map right; the legend is then moved to sit one margin right
  // of it, keeping its width.
  const int spazio = std::max(0, aw - usata) / 2;
  disp.area_mappa.x1 += spazio;
  disp.area_mappa.x2 = disp.area_mappa.x1 + usata;
  disp.legenda.x1 = disp.area_mappa.x2 + margine;
  disp.legenda.x2 = disp.legenda.x1 + l_legenda;
  // x0 and y0 put the box's left edge and its top (y_max) at the inner corner of the area, centred
  // in any slack; y_max is added because y is flipped.
  disp.x0 = disp.area_mappa.x1 + bordo + (usata - 2 * bordo - bw * disp.scala) / 2 -
            lim.x_min * disp.scala;
  disp.y0 = disp.area_mappa.y1 + bordo + (uh - bh * disp.scala) / 2 + lim.y_max * disp.scala;

  // Centres are indexed like m.valori; {-1, -1} marks a missing position, which provincia_sotto
  // skips.
  disp.centri.assign(m.valori.size(), {-1, -1});
  for (std::size_t i = 0; i < m.valori.size(); ++i)
    if (m.valori[i].ha_posizione) disp.centri[i] = disp.pixel(m.valori[i].punto);
  return disp;
}

int provincia_sotto(const DisposizioneMappa& disp, int x, int y) {
  int migliore = -1;
  // The acceptance radius is raggio + 2, squared; e.g. raggio 7 accepts points within 9 px, a
  // squared distance of 81.
  long long d_min = static_cast<long long>(disp.raggio + 2) * (disp.raggio + 2);
  for (std::size_t i = 0; i < disp.centri.size(); ++i) {
    const auto [cx, cy] = disp.centri[i];
    if (cx < 0) continue;
    const long long dx = x - cx, dy = y - cy;
    // d_min shrinks with each hit, so the nearest centre wins; on equal distance the later index
    // wins because of <=.
    if (dx * dx + dy * dy <= d_min) {
      d_min = dx * dx + dy * dy;
      migliore = static_cast<int>(i);
    }
  }
  return migliore;
}

void disegna_mappa(Tela& t, const DatiMappa& d, const Mappa& m, int larghezza, int altezza) {
  // The layout is recomputed here from the same inputs, so a caller that hit-tests with
  // disponi_mappa sees the same positions.
  const DisposizioneMappa disp = disponi_mappa(d, m, larghezza, altezza);
  const DescrizioneGrandezza& descr = descrizione(m.grandezza);
  const EstremiMappa e = estremi(m);
  const int margine = std::max(8, larghezza / 150);
  t.nome_font(font_mappa);

  // Title over the whole width.
  t.colore_font(nero);
  t.dimensione_font(punti_titolo);
  int y_titolo = margine;
  // Same width as in disponi_mappa, so the lines drawn are the ones whose count set the title
  // height.
  for (const std::string& r : righe_titolo(m, larghezza - 2 * margine)) {
    t.testo(margine, y_titolo, r);
    y_titolo += pixel_font(punti_titolo) * 5 / 4;
  }

  // Land and coast.
  t.spessore_penna(1);
  for (const auto& anello : d.contorno) {
    std::vector<std::pair<int, int>> punti;
    punti.reserve(anello.size());
    for (const PuntoGeo& p : anello) {
      const auto q = disp.pixel(p);
      // Consecutive points that round to the same pixel are merged, and rings left with fewer than
      // 3 points are not drawn.
      if (punti.empty() || punti.back() != q) punti.push_back(q);
    }
    if (punti.size() < 3) continue;
    t.colore_penna(costa);
    t.poligono(punti, terra);
  }

  // What is missing, at the top of the map area (the legend's column stays clear).
  int y_avviso = disp.area_mappa.y1;
  t.dimensione_font(9);
  t.colore_font(avviso);
  for (const std::string& a : d.avvisi)
    for (const std::string& r :
         a_capo(a, disp.area_mappa.x2 - disp.area_mappa.x1, 9)) {
      // A line that would pass the bottom of the map area ends that warning; each later warning
      // still tries its own first line.
      if (y_avviso + pixel_font(9) > disp.area_mappa.y2) break;
      t.testo(disp.area_mappa.x1, y_avviso, r);
      y_avviso += pixel_font(9) * 5 / 4;
    }

  // Discs: the problem provinces last, so a neighbour cannot hide them.
  const int r = disp.raggio;
  auto disegna_se = [&](bool in_evidenza) {
    for (std::size_t i = 0; i < m.valori.size(); ++i) {
      const ValoreMappa& v = m.valori[i];
      if (!v.ha_posizione) continue;
      // Highlighted means valued and not neutral: unvalued and neutral provinces go in the first
      // pass, the rest on top in the second.
      const bool evidenza = v.ha_valore && !valore_neutro(m, v);
      if (evidenza != in_evidenza) continue;
      disco_provincia(t, m, e, v, disp.centri[i].first, disp.centri[i].second, r);
    }
  };
  disegna_se(false);
  disegna_se(true);

  // Legend.
  const Rettangolo& L = disp.legenda;
  const int lw = L.x2 - L.x1;
  const int h = pixel_font(punti_legenda) * 5 / 4;
  int y = L.y1;
  t.colore_font(nero);
  t.dimensione_font(punti_legenda + 1);
  // Writes wrapped text from the current y, advancing 5/4 of a line each time, and stops,
  // returning false, at the first line that would cross the legend's bottom.
  auto scrivi = [&](const std::string& s, int x, int punti) {
    for (const std::string& riga : a_capo(s, L.x2 - x, punti)) {
      if (y + pixel_font(punti) > L.y2) return false;
      t.testo(x, y, riga);
      y += pixel_font(punti) * 5 / 4;
    }
    return true;
  };
  scrivi((m.titolo_grandezza.empty() ? std::string(descr.titolo) : m.titolo_grandezza) +
             std::string(descr.unita[0] ? std::string(" (") + descr.unita + ")" : ""),
         L.x1, punti_legenda + 1);
  y += h / 2;
  t.dimensione_font(punti_legenda);

  if (e.ok) {
    const int barra = 22;
    // The colour bar is 36 % of the legend height, held to 60..300 px, and is drawn only if it
    // fits with one line below it.
    const int alta = std::clamp((L.y2 - L.y1) * 36 / 100, 60, 300);
    const int x = L.x1 + 2;
    const int cima = y + pixel_font(punti_legenda) / 2;
    if (cima + alta + h <= L.y2) {
      t.spessore_penna(1);
      for (int k = 0; k < alta; ++k) {
        // Row k from the top maps to p from 1 down to 0, so the highest value is at the top;
        // coinciding extremes give one uniform middle colour.
        const double p = alta > 1 ? 1.0 - static_cast<double>(k) / (alta - 1) : 0.5;
        t.colore_penna(colore_rampa(e.massimo > e.minimo ? p : 0.5));
        t.muovi(x, cima + k);
        t.traccia(x + barra, cima + k);
      }
      t.colore_penna(nero);
      t.muovi(x, cima);
      t.traccia(x + barra, cima);
      t.traccia(x + barra, cima + alta - 1);
      t.traccia(x, cima + alta - 1);
      t.traccia(x, cima);
      // Ticks: the ends are the data's lowest and highest values.
      const int n_tacche = e.massimo > e.minimo ? 5 : 1;
      // Five ticks run from the maximum at the top to the minimum at the bottom, or one in the
      // middle when the extremes coincide; e.g. 0..200 gives 200, 150, 100, 50, 0.
      for (int k = 0; k < n_tacche; ++k) {
        const double f = n_tacche > 1 ? static_cast<double>(k) / (n_tacche - 1) : 0.5;
        const double v = e.massimo > e.minimo ? e.massimo - f * (e.massimo - e.minimo) : e.minimo;
        const int yt = cima + static_cast<int>(std::lround(f * (alta - 1)));
        t.muovi(x + barra, yt);
        t.traccia(x + barra + 5, yt);
        t.testo(x + barra + 8, yt - pixel_font(punti_legenda) / 2, con_unita(m, v));
      }
      y = cima + alta + h;
    }
    // The names and values of the extremes are written even when the bar did not fit.
    const ValoreMappa& alto = m.valori[e.i_massimo];
    const ValoreMappa& basso = m.valori[e.i_minimo];
    scrivi("Più alto: " + alto.nome + ", " + con_unita(m, alto.valore), L.x1, punti_legenda);
    scrivi("Più basso: " + basso.nome + ", " + con_unita(m, basso.valore), L.x1, punti_legenda);
    y += h / 2;
  } else {
    scrivi("Nessuna provincia ha un valore.", L.x1, punti_legenda);
    y += h / 2;
  }

  std::size_t neutri = 0;
  std::vector<std::string> senza_valore, senza_posizione;
  // A province can land in both lists, without value and without position.
  for (const ValoreMappa& v : m.valori) {
    if (valore_neutro(m, v)) ++neutri;
    if (!v.ha_valore) senza_valore.push_back(v.nome);
    if (!v.ha_posizione) senza_posizione.push_back(v.nome);
  }
  // Legend sample discs are 1 px larger than the map's but no taller than half a line; xt is where
  // the text beside them starts.
  const int rl = std::min(r + 1, h / 2);
  const int xt = L.x1 + 2 * rl + 8;
  if (neutri > 0 && y + h <= L.y2) {
    t.spessore_penna(1);
    t.colore_penna(bordo_disco);
    t.disco(L.x1 + 2, y + h / 2 - rl, L.x1 + 2 + 2 * rl, y + h / 2 + rl, colore_neutro);
    t.colore_penna(bordo_disco);
    t.ellisse(L.x1 + 2, y + h / 2 - rl, L.x1 + 2 + 2 * rl, y + h / 2 + rl);
    scrivi("0 ore sotto la banda: " + std::to_string(neutri) + " province", xt, punti_legenda);
  }
  auto elenco = [&](const std::vector<std::string>& nomi, const std::string& intestazione,
                    bool con_disco) {
    // Nothing is written for an empty list or when no line is left.
    if (nomi.empty() || y + h > L.y2) return;
    if (con_disco) {
      // A default-constructed ValoreMappa drawn as the legend's sample of the no-value style.
      ValoreMappa vuoto;
      disco_provincia(t, m, e, vuoto, L.x1 + 2 + rl, y + h / 2, rl);
    }
    scrivi(intestazione + " (" + std::to_string(nomi.size()) + "):", con_disco ? xt : L.x1,
           punti_legenda);
    // The names, as many as fit; the rest counted.
    std::string righe;
    for (std::size_t k = 0; k < nomi.size(); ++k) righe += (k ? ", " : "") + nomi[k];
    const auto lines = a_capo(righe, lw - 4, punti_legenda);
    // How many whole lines are left between y and the legend's bottom.
    const int liberi = (L.y2 - y) / h;
    if (static_cast<int>(lines.size()) <= liberi) {
      for (const auto& l : lines) scrivi(l, L.x1 + 4, punti_legenda);
    } else if (liberi > 0) {
      // Whole names only, then how many are left.
      std::size_t mostrati = 0;
      std::string testo;
      for (std::size_t k = 0; k < nomi.size(); ++k) {
        std::string prova = testo + (k ? ", " : "") + nomi[k];
        const std::string coda = " e altre " + std::to_string(nomi.size() - k - 1);
        // Each candidate is tried with its ' e altre N' tail, N counting the names after it, and
        // the loop stops at the first that needs more lines than are left; e.g. 10 names of which
        // 6 fit end with ' e altre 4'.
        if (static_cast<int>(a_capo(prova + coda, lw - 4, punti_legenda).size()) > liberi) break;
        testo = prova;
        mostrati = k + 1;
      }
      scrivi(testo + " e altre " + std::to_string(nomi.size() - mostrati), L.x1 + 4,
             punti_legenda);
    }
    y += h / 2;
  };
  elenco(senza_valore, "Nessun valore", true);
  elenco(senza_posizione, "Senza posizione sulla mappa", false);
}

ProceduraDisegno procedura_mappa(std::shared_ptr<const DatiMappa> d,
                                 std::shared_ptr<const Mappa> m) {
  // The shared pointers are moved into the lambda, which keeps the outline data and the values
  // alive as long as the procedure exists.
  return [d = std::move(d), m = std::move(m)](Grafico& g) {
    disegna_mappa(*g.tela, *d, *m, g.larghezza_schermo, g.altezza_schermo);
  };
}

}  // namespace quintaro
