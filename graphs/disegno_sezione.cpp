#include "graphs/disegno_sezione.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/trasmittanza.h"
#include "common/formato.h"
#include "common/testo.h"

namespace quintaro {

namespace {

int arrotonda(double v) { return static_cast<int>(std::lround(v)); }

// Measured in the face's advance widths, rounded up: a name must never run past its room.
int largo(const std::string& s, int px) {
  return static_cast<int>(std::ceil(larghezza_testo_pixel(s, px)));
}

// A name in at most `l` pixels: whole, else its beginning and "…"; `con_fine` keeps its end
// too ("FIBRA DI…160 KG/M3"), where only the end tells two layers apart.
std::string adatta(const std::string& nome, int px, int l, bool con_fine) {
  if (largo(nome, px) <= l) return nome;
  std::vector<char32_t> c;
  for (std::size_t i = 0; i < nome.size();) c.push_back(prossimo_carattere(nome, i));
  auto testo = [&](std::size_t testa, std::size_t coda) {
    std::string r;
    for (std::size_t i = 0; i < testa; ++i) aggiungi_utf8(r, c[i]);
    r += "…";
    for (std::size_t i = c.size() - coda; i < c.size(); ++i) aggiungi_utf8(r, c[i]);
    return r;
  };
  std::size_t testa = 0, coda = 0;
  while (testa + coda < c.size()) {
    const bool in_coda = con_fine && coda < testa;
    const std::string prova = in_coda ? testo(testa, coda + 1) : testo(testa + 1, coda);
    if (largo(prova, px) > l) break;
    (in_coda ? coda : testa) += 1;
  }
  return testo(testa, coda);
}

Colore scurisci(Colore c, double f) {
  return {static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f),
          static_cast<std::uint8_t>(c.b * f)};
}

void linea(Tela& t, int x1, int y1, int x2, int y2) {
  t.muovi(x1, y1);
  t.traccia(x2, y2);
}

void contorno(Tela& t, int x1, int y1, int x2, int y2) {
  t.muovi(x1, y1);
  t.traccia(x2, y1);
  t.traccia(x2, y2);
  t.traccia(x1, y2);
  t.traccia(x1, y1);
}

// Diagonal lines at 45° clipped to the box (brick courses in section).
void tratteggio(Tela& t, int x1, int y1, int x2, int y2, int passo) {
  for (int k = x1 - (y2 - y1); k < x2; k += passo) {
    // Line x - k = y2 - y (rising to the right), clipped.
    int ax = k, ay = y2;
    int bx = k + (y2 - y1), by = y1;
    if (ax < x1) { ay -= x1 - ax; ax = x1; }
    if (bx > x2) { by += bx - x2; bx = x2; }
    if (ax >= bx) continue;
    linea(t, ax, ay, bx, by);
  }
}

// Zigzags in columns across the box, the insulation symbol of section drawings.
void zigzag(Tela& t, int x1, int y1, int x2, int y2) {
  constexpr int colonna = 18;
  for (int a = x1; a + 3 < x2; a += colonna) {
    const int b = std::min(a + colonna, x2);
    const int passo = std::max(3, (b - a) / 2);
    t.muovi(a + 1, y1);
    bool destra = true;
    for (int y = y1 + passo; y <= y2; y += passo) {
      t.traccia(destra ? b - 1 : a + 1, y);
      destra = !destra;
    }
  }
}

void riempi(Tela& t, const StratoSezione& st, int x1, int y1, int x2, int y2) {
  const Colore c = colore_genere(st.genere);
  t.rettangolo_pieno(x1, y1, x2, y2, c);
  t.colore_penna(scurisci(c, 0.7));
  t.spessore_penna(1);
  switch (st.genere) {
    case GenereStrato::muratura: tratteggio(t, x1, y1, x2, y2, 12); break;
    case GenereStrato::calcestruzzo:
      for (int y = y1 + 8; y < y2 - 4; y += 16)
        for (int x = x1 + ((y / 16) % 2 ? 4 : 10); x < x2 - 3; x += 14) t.ellisse(x - 2, y - 2, x + 2, y + 2);
      break;
    case GenereStrato::isolante: zigzag(t, x1, y1, x2, y2); break;
    case GenereStrato::legno:
      for (int x = x1 + 5; x < x2 - 2; x += 7) linea(t, x, y1, x, y2);
      break;
    case GenereStrato::intonaco:
      for (int y = y1 + 6; y < y2; y += 9)
        for (int x = x1 + 2 + (y / 9) % 3; x < x2 - 1; x += 5) linea(t, x, y, x + 1, y);
      break;
    default: break;
  }
}

std::string numero(double v, int decimali) { return fr(v, 0, decimali); }

}  // namespace

Colore colore_genere(GenereStrato g) {
  switch (g) {
    case GenereStrato::muratura: return {222, 140, 104};
    case GenereStrato::calcestruzzo: return {184, 184, 184};
    case GenereStrato::isolante: return {250, 226, 110};
    case GenereStrato::intonaco: return {238, 228, 206};
    case GenereStrato::legno: return {204, 160, 104};
    case GenereStrato::intercapedine: return {205, 232, 252};
    case GenereStrato::resistenza: return {214, 208, 244};
    case GenereStrato::altro: return {214, 214, 214};
  }
  return {214, 214, 214};
}

LarghezzeSezione larghezze_sezione(const Sezione& s, double larghezza, double minima) {
  LarghezzeSezione l;
  const std::size_t n = s.strati.size();
  l.larghezza.assign(n, minima);
  l.a_scala.assign(n, false);
  for (std::size_t k = 0; k < n; ++k) l.a_scala[k] = s.strati[k].spessore_mm > 0;
  // The scale of the layers that keep it, given the room the enlarged ones take; a layer
  // that falls under the minimum leaves the scale and the rest is shared again.
  for (bool cambiato = true; cambiato;) {
    cambiato = false;
    double spessore = 0;
    std::size_t fuori = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (l.a_scala[k]) spessore += s.strati[k].spessore_mm;
      else ++fuori;
    }
    l.scala = spessore > 0 ? (larghezza - minima * static_cast<double>(fuori)) / spessore : 0;
    for (std::size_t k = 0; k < n; ++k)
      if (l.a_scala[k] && s.strati[k].spessore_mm * l.scala < minima) {
        l.a_scala[k] = false;
        cambiato = true;
      }
  }
  for (std::size_t k = 0; k < n; ++k)
    l.larghezza[k] = l.a_scala[k] ? s.strati[k].spessore_mm * l.scala : minima;
  return l;
}

void disegna_sezione(Tela& t, int W, int H, const Sezione& s) {
  t.pulisci(W, H);
  t.nome_font("TIMES NEW ROMAN");
  t.colore_font({0, 0, 0});
  // Font sized to the page, as a chart's.
  const int punti = std::clamp(std::min(W / 75, H / 45), 8, 12);
  const int px = pixel_font(punti);
  const int riga = arrotonda(px * 1.35);
  const int m = std::max(6, px / 2);
  t.dimensione_font(punti);

  // Title.
  t.dimensione_font(punti + 2);
  std::string titolo = "Sezione della parete";
  if (s.parete > 0) titolo += " " + std::to_string(s.parete);
  titolo += ": " + s.nome_parete;
  const int px_titolo = pixel_font(punti + 2);
  // A long name wraps between words (at most three lines, the last one shortened), never
  // cut inside a word.
  std::vector<std::string> righe_titolo(1);
  {
    std::size_t i = 0;
    while (i < titolo.size()) {
      std::size_t j = titolo.find(' ', i);
      if (j == std::string::npos) j = titolo.size();
      const std::string parola = titolo.substr(i, j - i);
      std::string& r = righe_titolo.back();
      const std::string prova = r.empty() ? parola : r + " " + parola;
      if (!r.empty() && largo(prova, px_titolo) > W - 2 * m)
        righe_titolo.push_back(parola);
      else
        r = prova;
      i = j + 1;
    }
  }
  if (righe_titolo.size() > 3) {
    righe_titolo.resize(3);
    righe_titolo.back() += " …";
  }
  int y_titolo = m;
  for (const std::string& r : righe_titolo) {
    t.testo(m, y_titolo, adatta(r, px_titolo, W - 2 * m, false));
    y_titolo += arrotonda(px_titolo * 1.25);
  }
  t.dimensione_font(punti);
  // U says the surface resistances it was computed with; the pieces share a line while
  // they fit the width.
  const std::vector<std::string> pezzi = {
      testo_u(s.trasmittanza, s.rsi, s.rse),
      "θe = " + numero(s.t_esterna, 1) + " °C" +
          (s.luogo.empty() ? "" : " (progetto, " + s.luogo + ")") + "    θi = " +
          numero(s.t_interna, 1) + " °C",
      "fRsi = (θsi − θe)/(θi − θe) = " + numero(s.f_rsi, 3)};
  int alto = y_titolo + arrotonda(px_titolo * 0.15);
  std::string in_testa;
  for (const std::string& pezzo : pezzi) {
    if (!in_testa.empty() && largo(in_testa + "    " + pezzo, px) > W - 2 * m) {
      t.testo(m, alto, in_testa);
      alto += riga;
      in_testa.clear();
    }
    in_testa += (in_testa.empty() ? "" : "    ") + pezzo;
  }
  t.testo(m, alto, in_testa);
  alto += riga + riga / 2;

  // Legend below: one line a layer.
  const int n = static_cast<int>(s.strati.size());
  const int legenda = (n + 1) * riga + m;
  const int basso = H - legenda;
  // Drawing box: temperature axis on the left, outdoor air, wall, room air.
  const int asse = m + largo("-20.0 °C", px) + 4;
  const int y_num = alto;                // layer numbers above the bands
  const int y1 = alto + riga;            // top of the bands
  const int y2 = basso - 2 * riga;       // bottom of the bands (thickness and scale below)
  const int x_sin = asse, x_des = W - m;
  const int aria = std::max(largo("θse = -20.0 °C", px) + 6, (x_des - x_sin) / 8);
  const int xm1 = x_sin + aria, xm2 = x_des - aria;
  // Five rows of bands are enough: the air's two labels, the room's, and two of the scale
  // (a panel at scale factor 2 has no more for a wall of six layers).
  if (y2 - y1 < 5 * riga || xm2 - xm1 < 20) {
    t.testo(m, alto, "spazio insufficiente per la sezione");
    return;
  }
  const double minima = std::max(7.0, (xm2 - xm1) / 90.0);
  const LarghezzeSezione l = larghezze_sezione(s, xm2 - xm1, minima);
  std::vector<int> bordo(static_cast<std::size_t>(n) + 1);
  double cum = xm1;
  bordo[0] = xm1;
  for (int k = 0; k < n; ++k) {
    cum += l.larghezza[static_cast<std::size_t>(k)];
    bordo[static_cast<std::size_t>(k) + 1] = k + 1 == n ? xm2 : arrotonda(cum);
  }

  // Temperature scale: whole steps of 1, 2, 5, 10 or 20 °C, one label a row at least apart,
  // under the two rows of air labels and the room temperature's label.
  const int y_scala = y1 + 3 * riga;
  const double tmin0 = std::min(s.t_esterna, s.t_interna), tmax0 = std::max(s.t_esterna, s.t_interna);
  double passo = 20, tmin = 0, tmax = 0;
  for (double p : {1.0, 2.0, 5.0, 10.0, 20.0}) {
    tmin = std::floor(tmin0 / p) * p - p;
    tmax = std::ceil(tmax0 / p) * p;
    passo = p;
    if ((tmax - tmin) / p * riga * 1.3 <= y2 - y_scala) break;
  }
  const auto y_di = [&](double temp) {
    return arrotonda(y2 - (temp - tmin) / (tmax - tmin) * (y2 - y_scala));
  };

  // Air zones and layers.
  t.rettangolo_pieno(x_sin, y1, xm1, y2, {236, 246, 255});
  t.rettangolo_pieno(xm2, y1, x_des, y2, {255, 246, 236});
  for (int k = 0; k < n; ++k) {
    const auto& st = s.strati[static_cast<std::size_t>(k)];
    const int a = bordo[static_cast<std::size_t>(k)], b = bordo[static_cast<std::size_t>(k) + 1];
    riempi(t, st, a, y1, b, y2);
    if (st.genere == GenereStrato::resistenza || st.genere == GenereStrato::intercapedine) {
      t.colore_font({60, 60, 120});
      if (b - a >= px) t.testo((a + b) / 2 - px / 3, (y1 + y2) / 2 - px, "R");
      t.colore_font({0, 0, 0});
    }
  }
  // Layer outlines, numbers above (a "*" for a layer drawn wider than the scale).
  t.colore_penna({0, 0, 0});
  t.spessore_penna(1);
  for (int k = 0; k < n; ++k) {
    const int a = bordo[static_cast<std::size_t>(k)], b = bordo[static_cast<std::size_t>(k) + 1];
    contorno(t, a, y1, b, y2);
    const std::string num = std::to_string(k + 1) + (l.a_scala[static_cast<std::size_t>(k)] ? "" : "*");
    const int w = largo(num, px);
    // Numbers of narrow neighbours alternate in height so they do not overlap.
    const bool stretto = b - a < w + 2;
    t.testo((a + b) / 2 - w / 2, y_num - (stretto && k % 2 ? riga / 2 + 2 : 0), num);
    const std::string mm = numero(s.strati[static_cast<std::size_t>(k)].spessore_mm, 0);
    if (b - a >= largo(mm, px) + 4 && s.strati[static_cast<std::size_t>(k)].spessore_mm > 0)
      t.testo((a + b) / 2 - largo(mm, px) / 2, y2 + 3, mm);
  }
  t.spessore_penna(2);
  linea(t, xm1, y1 - 2, xm1, y2 + 2);
  linea(t, xm2, y1 - 2, xm2, y2 + 2);

  // Temperature grid and axis.
  t.spessore_penna(1);
  for (double temp = tmin; temp <= tmax + 1e-9; temp += passo) {
    const int y = y_di(temp);
    t.colore_penna({160, 160, 160});
    for (int x = x_sin; x < x_des; x += 8) linea(t, x, y, std::min(x + 3, x_des), y);
    t.colore_penna({0, 0, 0});
    linea(t, x_sin - 4, y, x_sin, y);
    const std::string e = numero(temp, 0) + " °C";
    t.testo(x_sin - 6 - largo(e, px), y - px / 2, e);
  }
  linea(t, x_sin, y1, x_sin, y2);

  // Air sides: name, air temperature, surface resistance.
  t.testo(x_sin + 4, y1 + 2, "esterno");
  const bool stretto = W < 900;
  // The surface resistances stay inside their air zone, clear of the wall's faces: without
  // their unit where the zone is narrow.
  const auto resistenza = [&](const std::string& nome, double r) {
    const std::string intera = nome + " = " + numero(r, 3) + " m²K/W";
    return largo(intera, px) + 8 <= aria ? intera : nome + " = " + numero(r, 3);
  };
  t.testo(x_sin + 4, y1 + 2 + riga, resistenza("Rse", s.rse));
  const std::string interno = "interno";
  t.testo(x_des - 4 - largo(interno, px), y1 + 2, interno);
  const std::string rsi = resistenza("Rsi", s.rsi);
  t.testo(x_des - 4 - largo(rsi, px), y1 + 2 + riga, rsi);

  // Steady profile: air at θe, the drop across Rse, the layers, the drop across Rsi, θi.
  const int ye = y_di(s.t_esterna), yi = y_di(s.t_interna);
  t.colore_penna({200, 0, 0});
  t.spessore_penna(3);
  t.muovi(x_sin, ye);
  t.traccia((x_sin + xm1) / 2, ye);
  t.traccia(xm1, y_di(s.t_superficie_esterna));
  for (int k = 0; k < n; ++k)
    t.traccia(bordo[static_cast<std::size_t>(k) + 1], y_di(s.strati[static_cast<std::size_t>(k)].t_interna));
  t.traccia((xm2 + x_des) / 2, yi);
  t.traccia(x_des, yi);
  t.spessore_penna(1);
  for (int k = 0; k <= n; ++k) {
    const double temp = k == 0 ? s.t_superficie_esterna : s.strati[static_cast<std::size_t>(k) - 1].t_interna;
    const int x = bordo[static_cast<std::size_t>(k)], y = y_di(temp);
    t.ellisse(x - 3, y - 3, x + 3, y + 3);
  }
  t.colore_font({170, 0, 0});
  const std::string te = "θe = " + numero(s.t_esterna, 1) + " °C";
  t.testo(x_sin + 4, ye + 3, te);
  const std::string ti = "θi = " + numero(s.t_interna, 1) + " °C";
  t.testo(x_des - 4 - largo(ti, px), yi - riga, ti);
  const std::string tse = "θse = " + numero(s.t_superficie_esterna, 1) + " °C";
  const int yse = y_di(s.t_superficie_esterna);
  // Above the point: the line comes up to it from the air below.
  t.testo(xm1 - 4 - largo(tse, px), std::max(yse - riga - 2, y1 + 2 * riga), tse);
  const std::string tsi = "θsi = " + numero(s.t_superficie_interna, 1) + " °C";
  const int ysi = y_di(s.t_superficie_interna);
  t.testo(xm2 + 4, std::min(ysi + 4, y2 - riga), tsi);
  t.colore_font({0, 0, 0});

  // Scale bar under the wall: 1, 2, 5, 10, 20 or 50 cm, at most a third of the wall.
  if (l.scala > 0) {
    double cm = 1;
    for (double c : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
      if (c * 10 * l.scala <= (xm2 - xm1) / 3.0) cm = c;
    const int lungo = arrotonda(cm * 10 * l.scala);
    const int yb = y2 + riga + riga / 2;
    t.colore_penna({0, 0, 0});
    t.spessore_penna(2);
    linea(t, xm1, yb, xm1 + lungo, yb);
    linea(t, xm1, yb - 3, xm1, yb + 3);
    linea(t, xm1 + lungo, yb - 3, xm1 + lungo, yb + 3);
    t.testo(xm1 + lungo + 6, yb - px / 2,
            numero(cm, 0) + (stretto ? " cm (mm; * fuori scala)"
                                     : " cm (spessori in mm; * strato sottile o senza spessore, "
                                       "disegnato più largo della scala)"));
  }

  // Legend: swatch and number, name, then as much of the layer's figures as the page holds.
  int y = basso + m / 2;
  const int col_nome = m + 2 * px + 4 + largo("8 ", px);
  int largo_nome = largo("strato (dall'esterno)", px);
  for (const auto& st : s.strati) largo_nome = std::max(largo_nome, largo(st.nome, px));
  largo_nome = std::min(largo_nome, W * 45 / 100);
  const int col_dati = col_nome + largo_nome + px;
  const int spazio = W - m - col_dati;
  t.testo(m, y, "n.");
  t.testo(col_nome, y, "strato (dall'esterno)");
  const std::string testa = "genere, spessore, λ o conduttanza, R, temperature delle facce";
  t.testo(col_dati, y, largo(testa, px) <= spazio ? testa : "spessore, R [m²K/W]");
  for (int k = 0; k < n; ++k) {
    y += riga;
    const auto& st = s.strati[static_cast<std::size_t>(k)];
    riempi(t, st, m, y + 1, m + 2 * px, y + riga - 3);
    t.colore_penna({0, 0, 0});
    t.spessore_penna(1);
    contorno(t, m, y + 1, m + 2 * px, y + riga - 3);
    t.testo(m + 2 * px + 3, y, std::to_string(k + 1));
    // Two layers whose names begin alike keep their ends, so they still read apart.
    bool gemello = false;
    for (int j = 0; j < n; ++j)
      gemello |= j != k && s.strati[static_cast<std::size_t>(j)].nome != st.nome &&
                 adatta(s.strati[static_cast<std::size_t>(j)].nome, px, largo_nome, false) ==
                     adatta(st.nome, px, largo_nome, false);
    t.testo(col_nome, y, adatta(st.nome, px, largo_nome, gemello));
    std::string spessore;
    if (st.genere == GenereStrato::resistenza)
      spessore = "senza spessore, R digitata";
    else if (st.spessore_mm == 0)
      spessore = "senza spessore, conduttanza " + numero(st.lambda, 2) + " W/m²K";
    else
      spessore = numero(st.spessore_mm, st.spessore_mm < 10 ? 1 : 0) + " mm, λ " + numero(st.lambda, 3);
    std::string dati = std::string(nome_genere(st.genere)) + ", " + spessore + ", R " +
                       numero(st.resistenza, 3) + " m²K/W, " + numero(st.t_esterna, 1) + " → " +
                       numero(st.t_interna, 1) + " °C";
    if (largo(dati, px) > spazio)
      dati = (st.spessore_mm > 0 ? numero(st.spessore_mm, st.spessore_mm < 10 ? 1 : 0) + " mm"
                                 : std::string(st.genere == GenereStrato::resistenza
                                                   ? "R digitata"
                                                   : "conduttanza " + numero(st.lambda, 2))) +
             ", R " + numero(st.resistenza, 3);
    t.testo(col_dati, y, dati);
  }
}

ProceduraDisegno procedura_sezione(const Sezione& s) {
  return [s](Grafico& g) { disegna_sezione(*g.tela, g.larghezza_schermo, g.altezza_schermo, s); };
}

}  // namespace quintaro
