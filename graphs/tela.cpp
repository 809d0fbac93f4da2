#include "graphs/tela.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>

namespace quintaro {

std::string colore_esadecimale(Colore c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
  return s;
}

std::string famiglia_font(const std::string& nome) {
  std::string m;
  for (unsigned char ch : nome) m += static_cast<char>(std::tolower(ch));
  if (m == "times new roman") return "Liberation Serif";
  return nome;
}

int pixel_font(int punti) {
  // Windows rounds points × 96 / 72 to whole pixels.
  return static_cast<int>(std::lround(punti * 96.0 / 72.0));
}

void Tela::disco(int x1, int y1, int x2, int y2, Colore riempimento) {
  // Concentric outlines in the fill colour, then the outline with the pen; the pen's
  // colour is not known here, so the caller sets it again afterwards if it matters.
  const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const int rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
  const int n = std::max(rx, ry);
  colore_penna(riempimento);
  for (int k = 1; k < n; ++k)
    ellisse(cx - rx * k / n, cy - ry * k / n, cx + rx * k / n, cy + ry * k / n);
}

void Tela::poligono(const std::vector<std::pair<int, int>>& punti, Colore) {
  if (punti.empty()) return;
  muovi(punti[0].first, punti[0].second);
  for (std::size_t i = 1; i < punti.size(); ++i) traccia(punti[i].first, punti[i].second);
  traccia(punti[0].first, punti[0].second);
}

void TelaRegistro::disco(int x1, int y1, int x2, int y2, Colore riempimento) {
  Chiamata ch{Tipo::disco, x1, y1, x2, y2, {}, penna_, spessore_};
  ch.riempimento = riempimento;
  chiamate.push_back(std::move(ch));
}

void TelaRegistro::poligono(const std::vector<std::pair<int, int>>& punti, Colore riempimento) {
  Chiamata ch{Tipo::poligono, 0, 0, 0, 0, {}, penna_, spessore_};
  ch.riempimento = riempimento;
  ch.punti = punti;
  chiamate.push_back(std::move(ch));
}

void TelaRegistro::pulisci(int larghezza, int altezza) {
  chiamate.push_back({Tipo::pulisci, 0, 0, larghezza, altezza, {}, {}, 0});
}

void TelaRegistro::muovi(int x, int y) {
  px_ = x;
  py_ = y;
  chiamate.push_back({Tipo::muovi, x, y, x, y, {}, penna_, spessore_});
}

void TelaRegistro::traccia(int x, int y) {
  chiamate.push_back({Tipo::traccia, px_, py_, x, y, {}, penna_, spessore_});
  px_ = x;
  py_ = y;
}

void TelaRegistro::ellisse(int x1, int y1, int x2, int y2) {
  chiamate.push_back({Tipo::ellisse, x1, y1, x2, y2, {}, penna_, spessore_});
}

void TelaRegistro::rettangolo_pieno(int x1, int y1, int x2, int y2, Colore riempimento) {
  chiamate.push_back({Tipo::rettangolo_pieno, x1, y1, x2, y2, {}, riempimento, 0});
}

void TelaRegistro::testo(int x, int y, const std::string& utf8) {
  chiamate.push_back({Tipo::testo, x, y, x, y, utf8, font_, dimensione_});
}

void TelaRegistro::colore_penna(Colore c) {
  penna_ = c;
  chiamate.push_back({Tipo::colore_penna, 0, 0, 0, 0, {}, c, 0});
}

void TelaRegistro::spessore_penna(int pixel) {
  spessore_ = pixel;
  chiamate.push_back({Tipo::spessore_penna, 0, 0, 0, 0, {}, {}, pixel});
}

void TelaRegistro::nome_font(const std::string& nome) {
  nome_ = nome;
  chiamate.push_back({Tipo::nome_font, 0, 0, 0, 0, nome, {}, 0});
}

void TelaRegistro::dimensione_font(int punti) {
  dimensione_ = punti;
  chiamate.push_back({Tipo::dimensione_font, 0, 0, 0, 0, {}, {}, punti});
}

void TelaRegistro::colore_font(Colore c) {
  font_ = c;
  chiamate.push_back({Tipo::colore_font, 0, 0, 0, 0, {}, c, 0});
}

std::vector<TelaRegistro::Chiamata> TelaRegistro::di_tipo(Tipo t) const {
  std::vector<Chiamata> r;
  for (const auto& ch : chiamate)
    if (ch.tipo == t) r.push_back(ch);
  return r;
}

}  // namespace quintaro
