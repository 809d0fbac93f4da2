/*
 * Gathers the device-independent parts of the canvas: colour and font-name conversions,
 * point-to-pixel sizing, and text widths summed from a fixed table of advance widths, so that
 * every canvas measures text alike. It also gives the plain canvas fallback filled shapes, built
 * from a subclass's pen primitives. The recording canvas appends one Chiamata per call to
 * chiamate, and it tracks pen position, colour, width and font so each drawing record carries the
 * state in effect at that moment. Callers filter the record with di_tipo.
 */
#include "graphs/tela.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>

#include "common/testo.h"

namespace quintaro {

// Eight bytes hold '#', six hex digits and the terminator; for example {255, 128, 0} gives
// "#FF8000".
std::string colore_esadecimale(Colore c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
  return s;
}

// Matching ignores case, so "TIMES NEW ROMAN" also maps to Liberation Serif. Any other name comes
// back unchanged, in its own case.
std::string famiglia_font(const std::string& nome) {
  std::string m;
  for (unsigned char ch : nome) m += static_cast<char>(std::tolower(ch));
  if (m == "times new roman") return "Liberation Serif";
  return nome;
}

// Example: 8 points give 8 × 96 / 72 = 10.67, rounded to 11 pixels; 12 points give exactly 16.
int pixel_font(int punti) {
  // Windows rounds points × 96 / 72 to whole pixels.
  return static_cast<int>(std::lround(punti * 96.0 / 72.0));
}

namespace {

// Advance widths of Liberation Serif Regular in units of 1/2048 em, U+0020 to U+00FF
// (0 for the control characters U+007F to U+009F).
constexpr unsigned short avanzamenti[224] = {
    512,  682,  836,  1024, 1024, 1706, 1593, 369,  682,  682,  1024, 1155, 512,  682,  512,  569,
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 569,  569,  1155, 1155, 1155, 909,
    1886, 1479, 1366, 1366, 1479, 1251, 1139, 1479, 1479, 682,  797,  1479, 1251, 1821, 1479, 1479,
    1139, 1479, 1366, 1139, 1251, 1479, 1479, 1933, 1479, 1479, 1251, 682,  569,  682,  961,  1024,
    682,  909,  1024, 909,  1024, 909,  682,  1024, 1024, 569,  569,  1024, 569,  1593, 1024, 1024,
    1024, 1024, 682,  797,  569,  1024, 1024, 1479, 1024, 1024, 909,  983,  410,  983,  1108, 0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    512,  682,  1024, 1024, 1024, 1024, 410,  1024, 682,  1556, 565,  1024, 1155, 682,  1556, 1024,
    819,  1124, 614,  614,  682,  1180, 928,  512,  682,  614,  635,  1024, 1536, 1536, 1536, 909,
    1479, 1479, 1479, 1479, 1479, 1479, 1821, 1366, 1251, 1251, 1251, 1251, 682,  682,  682,  682,
    1479, 1479, 1479, 1479, 1479, 1479, 1479, 1155, 1479, 1479, 1479, 1479, 1479, 1479, 1139, 1024,
    909,  909,  909,  909,  909,  909,  1366, 909,  909,  909,  909,  909,  569,  569,  569,  569,
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1124, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024};

// Code points U+0020 to U+00FF index the table directly. Anything else takes one of the few listed
// widths or, failing that, 1024.
unsigned avanzamento(char32_t c) {
  if (c >= 0x20 && c <= 0xFF) return avanzamenti[c - 0x20];
  switch (c) {
    case U'θ': return 981;
    case U'λ': return 993;
    case U'—': case U'…': return 2048;
    case U'’': return 682;
    default: return 1024;  // a digit's width: other letters are rare in the charts
  }
}

}  // namespace

// prossimo_carattere decodes one character and moves i past it; each advance adds in 1/2048 em,
// and the sum is scaled to the em height. Example: "10" at 11 pixels is (1024 + 1024) × 11 / 2048
// = 11 pixels.
double larghezza_testo_pixel(const std::string& utf8, int pixel) {
  unsigned long unita = 0;
  for (std::size_t i = 0; i < utf8.size();) unita += avanzamento(prossimo_carattere(utf8, i));
  return static_cast<double>(unita) * pixel / 2048.0;
}

double larghezza_testo(const std::string& utf8, int punti) {
  return larghezza_testo_pixel(utf8, pixel_font(punti));
}

void Tela::disco(int x1, int y1, int x2, int y2, Colore riempimento) {
  // Concentric outlines in the fill colour, then the outline with the pen; the pen's
  // colour is not known here, so the caller sets it again afterwards if it matters.
  const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  // Radii come from integer halves of the box sides, and step k scales both radii by k/n. Example:
  // a box 0..10 by 0..6 gives centre (5,3), radii 5 and 3, n = 5; k = 1 yields radii 1 and 0
  // (integer division).
  const int rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
  const int n = std::max(rx, ry);
  colore_penna(riempimento);
  for (int k = 1; k < n; ++k)
    ellisse(cx - rx * k / n, cy - ry * k / n, cx + rx * k / n, cy + ry * k / n);
}

// The fill colour is ignored. The outline is traced with the current pen from the first point
// through the rest and back to the first.
void Tela::poligono(const std::vector<std::pair<int, int>>& punti, Colore) {
  if (punti.empty()) return;
  muovi(punti[0].first, punti[0].second);
  for (std::size_t i = 1; i < punti.size(); ++i) traccia(punti[i].first, punti[i].second);
  traccia(punti[0].first, punti[0].second);
}

// The initialiser fills the leading fields in order (type, box, text, colour, number); fill and
// points come last, so they are set afterwards.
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

// Records no pen state: the colour is empty and the number zero.
void TelaRegistro::pulisci(int larghezza, int altezza) {
  chiamate.push_back({Tipo::pulisci, 0, 0, larghezza, altezza, {}, {}, 0});
}

// A move is recorded as a zero-length box at the new position, with the pen of the moment.
void TelaRegistro::muovi(int x, int y) {
  px_ = x;
  py_ = y;
  chiamate.push_back({Tipo::muovi, x, y, x, y, {}, penna_, spessore_});
}

// The line starts at the last position set by muovi or traccia, which is (0, 0) before either is
// called.
void TelaRegistro::traccia(int x, int y) {
  chiamate.push_back({Tipo::traccia, px_, py_, x, y, {}, penna_, spessore_});
  px_ = x;
  py_ = y;
}

void TelaRegistro::ellisse(int x1, int y1, int x2, int y2) {
  chiamate.push_back({Tipo::ellisse, x1, y1, x2, y2, {}, penna_, spessore_});
}

// The fill goes in the colour field, and the width is 0 since no pen is used.
void TelaRegistro::rettangolo_pieno(int x1, int y1, int x2, int y2, Colore riempimento) {
  chiamate.push_back({Tipo::rettangolo_pieno, x1, y1, x2, y2, {}, riempimento, 0});
}

// Texts record the font colour and size in effect, not the pen's.
void TelaRegistro::testo(int x, int y, const std::string& utf8) {
  chiamate.push_back({Tipo::testo, x, y, x, y, utf8, font_, dimensione_});
}

// Each setter both updates the state that later records copy and logs itself, so a replay sees
// every change in order.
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

// Returns copies in recording order; a type never recorded gives an empty list.
std::vector<TelaRegistro::Chiamata> TelaRegistro::di_tipo(Tipo t) const {
  std::vector<Chiamata> r;
  for (const auto& ch : chiamate)
    if (ch.tipo == t) r.push_back(ch);
  return r;
}

}  // namespace quintaro
