/*
 * Builds an SVG document as text. Each drawing call appends an element to corpo_, and documento
 * wraps the body in the svg root sized to the page. Consecutive traccia segments collect in
 * tracciato_ as one path, which is written only when another element must follow or the pen
 * changes, so a curve of many segments becomes one element. Every other element and every pen
 * change therefore call chiudi_tracciato first. pulisci drops the pending path and restarts the
 * body with a white background.
 */
#include "graphs/tela_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/testo.h"

namespace quintaro {

namespace {

std::string n(int v) { return std::to_string(v); }

}  // namespace

TelaSvg::TelaSvg(int larghezza, int altezza) : larghezza_(larghezza), altezza_(altezza) {}

// The pending path takes the pen colour and width of the moment, which is why pen changes close it
// first; an empty path writes nothing.
void TelaSvg::chiudi_tracciato() {
  if (tracciato_.empty()) return;
  corpo_ += "<path d=\"" + tracciato_ + "\" fill=\"none\" stroke=\"" +
            colore_esadecimale(penna_) + "\" stroke-width=\"" + n(spessore_) +
            "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  tracciato_.clear();
}

// Replaces the whole body, so anything drawn earlier is discarded; the pending path is dropped
// without being written.
void TelaSvg::pulisci(int larghezza, int altezza) {
  tracciato_.clear();
  corpo_ = "<rect x=\"0\" y=\"0\" width=\"" + n(larghezza) + "\" height=\"" + n(altezza) +
           "\" fill=\"#FFFFFF\"/>\n";
}

// Only moves the pen; the next traccia sees that the position differs from the path's end and
// starts a subpath there.
void TelaSvg::muovi(int x, int y) {
  px_ = x;
  py_ = y;
}

// A new M is written when the path is empty or the pen no longer sits where the last segment
// ended. Example: muovi(0,0), traccia(10,0), traccia(10,5) gives "M0 0 L10 0 L10 5".
void TelaSvg::traccia(int x, int y) {
  if (tracciato_.empty() || fine_x_ != px_ || fine_y_ != py_)
    tracciato_ += (tracciato_.empty() ? "M" : " M") + n(px_) + " " + n(py_);
  tracciato_ += " L" + n(x) + " " + n(y);
  px_ = fine_x_ = x;
  py_ = fine_y_ = y;
}

void TelaSvg::ellisse(int x1, int y1, int x2, int y2) {
  chiudi_tracciato();
  // Centre and radii are halves printed to one decimal: a box from 0 to 5 gives cx 2.5 and rx 2.5.
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = std::abs(x2 - x1) / 2.0, ry = std::abs(y2 - y1) / 2.0;
  char s[200];
  std::snprintf(s, sizeof s,
                "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"none\" "
                "stroke=\"%s\" stroke-width=\"%d\"/>\n",
                cx, cy, rx, ry, colore_esadecimale(penna_).c_str(), spessore_);
  corpo_ += s;
}

void TelaSvg::rettangolo_pieno(int x1, int y1, int x2, int y2, Colore riempimento) {
  chiudi_tracciato();
  // Width and height are the corner differences, so the far edge is excluded, as in the Qt canvas.
  corpo_ += "<rect x=\"" + n(std::min(x1, x2)) + "\" y=\"" + n(std::min(y1, y2)) +
            "\" width=\"" + n(std::abs(x2 - x1)) + "\" height=\"" + n(std::abs(y2 - y1)) +
            "\" fill=\"" + colore_esadecimale(riempimento) + "\"/>\n";
}

void TelaSvg::disco(int x1, int y1, int x2, int y2, Colore riempimento) {
  chiudi_tracciato();
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = std::abs(x2 - x1) / 2.0, ry = std::abs(y2 - y1) / 2.0;
  char s[220];
  std::snprintf(s, sizeof s,
                "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\" "
                "stroke=\"%s\" stroke-width=\"%d\"/>\n",
                cx, cy, rx, ry, colore_esadecimale(riempimento).c_str(),
                colore_esadecimale(penna_).c_str(), spessore_);
  corpo_ += s;
}

// Any pending path is closed even when there are no points. The polygon is written as a closed
// path (Z) with the fill and a pen outline.
void TelaSvg::poligono(const std::vector<std::pair<int, int>>& punti, Colore riempimento) {
  chiudi_tracciato();
  if (punti.empty()) return;
  std::string d;
  for (std::size_t i = 0; i < punti.size(); ++i)
    d += (i == 0 ? "M" : " L") + n(punti[i].first) + " " + n(punti[i].second);
  corpo_ += "<path d=\"" + d + " Z\" fill=\"" + colore_esadecimale(riempimento) +
            "\" stroke=\"" + colore_esadecimale(penna_) + "\" stroke-width=\"" + n(spessore_) +
            "\" stroke-linejoin=\"round\"/>\n";
}

void TelaSvg::testo(int x, int y, const std::string& utf8) {
  chiudi_tracciato();
  const int px = pixel_font(dimensione_);
  // The canvas places the top of the text cell; SVG places the baseline.
  // Liberation Serif's ascent is 0.891 of the em.
  const int base = y + static_cast<int>(std::lround(0.891 * px));
  // When the name was replaced, the given name follows as a second choice, then generic serif; all
  // names and the text are escaped for XML.
  const std::string famiglia = famiglia_font(nome_);
  corpo_ += "<text x=\"" + n(x) + "\" y=\"" + n(base) + "\" font-family=\"" +
            testo_xml(famiglia) + (famiglia == nome_ ? "" : ", " + testo_xml(nome_)) +
            ", serif\" font-size=\"" + n(px) + "\" fill=\"" + colore_esadecimale(font_) +
            "\" xml:space=\"preserve\">" + testo_xml(utf8) + "</text>\n";
}

// An unchanged colour keeps the path open, so its segments stay in one element.
void TelaSvg::colore_penna(Colore c) {
  if (c == penna_) return;
  chiudi_tracciato();
  penna_ = c;
}

void TelaSvg::spessore_penna(int pixel) {
  if (pixel == spessore_) return;
  chiudi_tracciato();
  spessore_ = pixel;
}

// Font settings leave the path alone; text elements read them when written.
void TelaSvg::nome_font(const std::string& nome) { nome_ = nome; }
void TelaSvg::dimensione_font(int punti) { dimensione_ = punti; }
void TelaSvg::colore_font(Colore c) { font_ = c; }

// Flushes the pending path first. The body is kept, so a later call returns the same document plus
// anything drawn since.
std::string TelaSvg::documento() {
  chiudi_tracciato();
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(larghezza_) +
         "\" height=\"" + n(altezza_) + "\" viewBox=\"0 0 " + n(larghezza_) + " " +
         n(altezza_) + "\">\n" + corpo_ + "</svg>\n";
}

}  // namespace quintaro
