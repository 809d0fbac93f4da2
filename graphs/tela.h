// The canvas the charts draw on: the few operations of a window canvas (pen, font,
// move, line, ellipse, text). Coordinates are whole device pixels, y growing downwards;
// texts hang from their top-left corner. Pen and font state persist between calls.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quintaro {

struct Colore {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colore&) const = default;
};

// "#RRGGBB"
std::string colore_esadecimale(Colore c);

// The face that stands for a font name on this machine: "Times New Roman" (any case)
// is not installed on Linux, Liberation Serif has the same metrics.
std::string famiglia_font(const std::string& nome);

// Pixel height of the em square of a font size in points on a 96 dpi screen.
int pixel_font(int punti);

// Width in pixels of a text written in the charts' face (Liberation Serif, with the metrics
// of Times New Roman) at a size in points, from the face's advance widths: the same on every
// canvas, so that a layout measured with it holds on the screen, in PNG and in SVG.
double larghezza_testo(const std::string& utf8, int punti);
// The same for a font `pixel` pixels high (its em).
double larghezza_testo_pixel(const std::string& utf8, int pixel);

class Tela {
 public:
  virtual ~Tela() = default;
  // White page of the given size; pen and font keep their settings.
  virtual void pulisci(int larghezza, int altezza) = 0;
  virtual void muovi(int x, int y) = 0;
  // Line from the pen position to (x, y), which becomes the pen position.
  virtual void traccia(int x, int y) = 0;
  // Outline of the ellipse inscribed in the box.
  virtual void ellisse(int x1, int y1, int x2, int y2) = 0;
  // The box with corners (x1, y1) and (x2, y2) filled with a colour, no outline; pen and
  // font are unchanged.
  virtual void rettangolo_pieno(int x1, int y1, int x2, int y2, Colore riempimento) = 0;
  virtual void testo(int x, int y, const std::string& utf8) = 0;
  virtual void colore_penna(Colore c) = 0;
  virtual void spessore_penna(int pixel) = 0;
  virtual void nome_font(const std::string& nome) = 0;
  virtual void dimensione_font(int punti) = 0;
  virtual void colore_font(Colore c) = 0;
  // The ellipse inscribed in the box filled with `riempimento` and outlined with the pen.
  // The plain canvas fills it with concentric outlines.
  virtual void disco(int x1, int y1, int x2, int y2, Colore riempimento);
  // Closed polygon filled with `riempimento` and outlined with the pen; the plain canvas
  // draws the outline only.
  virtual void poligono(const std::vector<std::pair<int, int>>& punti, Colore riempimento);
};

// Keeps every call, with the pen or font in effect for the drawing ones.
class TelaRegistro : public Tela {
 public:
  enum class Tipo { pulisci, muovi, traccia, ellisse, rettangolo_pieno, testo, colore_penna, spessore_penna,
                    nome_font, dimensione_font, colore_font, disco, poligono };
  struct Chiamata {
    Tipo tipo;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // traccia: from (x1,y1) to (x2,y2)
    std::string testo;                   // testo, nome_font
    Colore colore;  // pen colour for lines, font colour for texts, fill of a filled box
    int numero = 0;  // pen width for lines, font size for texts, the value for setters
    Colore riempimento{};                       // disco, poligono
    std::vector<std::pair<int, int>> punti{};  // poligono
  };

  void pulisci(int larghezza, int altezza) override;
  void muovi(int x, int y) override;
  void traccia(int x, int y) override;
  void ellisse(int x1, int y1, int x2, int y2) override;
  void rettangolo_pieno(int x1, int y1, int x2, int y2, Colore riempimento) override;
  void testo(int x, int y, const std::string& utf8) override;
  void colore_penna(Colore c) override;
  void spessore_penna(int pixel) override;
  void nome_font(const std::string& nome) override;
  void dimensione_font(int punti) override;
  void colore_font(Colore c) override;
  void disco(int x1, int y1, int x2, int y2, Colore riempimento) override;
  void poligono(const std::vector<std::pair<int, int>>& punti, Colore riempimento) override;

  std::vector<Chiamata> chiamate;
  std::vector<Chiamata> di_tipo(Tipo t) const;
  std::vector<Chiamata> testi() const { return di_tipo(Tipo::testo); }
  std::vector<Chiamata> linee() const { return di_tipo(Tipo::traccia); }

 private:
  int px_ = 0, py_ = 0;
  Colore penna_{}, font_{};
  int spessore_ = 1, dimensione_ = 8;
  std::string nome_;
};

}  // namespace quintaro
