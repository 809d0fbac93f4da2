// Draws the application icon: a brick wall in section between the cold outdoor side
// (blue) and the warm room (orange), crossed by its temperature profile. Writes an ICO
// with 32x32 and 16x16 32-bit images.
//
// quintaro-genera-icona <uscita.ico>
// quintaro-genera-icona --png <cartella>   quintaro-<n>.png for n = 16, 32, 48, 64, 128, 256
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Colore {
  double r, g, b;
};

Colore mescola(Colore a, Colore b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double distanza_segmento(double x, double y, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double t = std::clamp(((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  const double ex = x1 + t * dx - x, ey = y1 + t * dy - y;
  return std::sqrt(ex * ex + ey * ey);
}

// Colour at a point of the unit square (u to the right, v downwards).
Colore disegno(double u, double v, double lato_pixel) {
  const double muro_a = 0.36, muro_b = 0.64;
  Colore c;
  if (u < muro_a) {
    c = mescola({40, 90, 200}, {140, 190, 245}, u / muro_a);
  } else if (u >= muro_b) {
    c = mescola({255, 200, 90}, {235, 90, 30}, (u - muro_b) / (1 - muro_b));
  } else {
    // Bricks in courses of one sixth, joints offset every other course.
    const int corso = static_cast<int>(v * 6);
    const double fv = v * 6 - corso;
    double fu = (u - muro_a) / (muro_b - muro_a) * 2 + (corso % 2 ? 0.5 : 0);
    fu -= std::floor(fu);
    const bool giunto = fv < 0.12 || fu < 0.08;
    c = giunto ? Colore{225, 215, 200} : Colore{175, 75, 45};
  }
  // Temperature profile: low outside, falling steeply across the wall, high inside.
  const double px[4] = {0.0, muro_a, muro_b, 1.0}, py[4] = {0.80, 0.72, 0.30, 0.24};
  double d = 1e9;
  for (int i = 0; i < 3; ++i) d = std::min(d, distanza_segmento(u, v, px[i], py[i], px[i + 1], py[i + 1]));
  if (d < std::max(0.045, 0.9 * lato_pixel)) c = {20, 20, 30};
  // Dark frame one pixel wide.
  if (u < lato_pixel || v < lato_pixel || u > 1 - lato_pixel || v > 1 - lato_pixel) c = {30, 30, 40};
  return c;
}

// Pixel (x, y) of an n x n image, top row first: the mean of 4 x 4 samples.
Colore pixel(int x, int y, int n) {
  const int ss = 4;
  Colore s{0, 0, 0};
  for (int j = 0; j < ss; ++j)
    for (int i = 0; i < ss; ++i) {
      const Colore c = disegno((x + (i + 0.5) / ss) / n, (y + (j + 0.5) / ss) / n, 1.0 / n);
      s.r += c.r / (ss * ss);
      s.g += c.g / (ss * ss);
      s.b += c.b / (ss * ss);
    }
  return s;
}

std::string immagine_bmp(int n) {
  std::string b;
  auto u32 = [&](std::uint32_t x) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((x >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t x) {
    b.push_back(static_cast<char>(x & 0xFF));
    b.push_back(static_cast<char>(x >> 8));
  };
  const std::uint32_t riga_maschera = ((n + 31) / 32) * 4;
  u32(40);
  u32(n);
  u32(2 * n);  // colour image and AND mask
  u16(1);
  u16(32);
  u32(0);
  u32(n * n * 4 + riga_maschera * n);
  u32(0);
  u32(0);
  u32(0);
  u32(0);
  for (int y = n - 1; y >= 0; --y)  // rows bottom-up
    for (int x = 0; x < n; ++x) {
      const Colore s = pixel(x, y, n);
      b.push_back(static_cast<char>(std::lround(s.b)));
      b.push_back(static_cast<char>(std::lround(s.g)));
      b.push_back(static_cast<char>(std::lround(s.r)));
      b.push_back(static_cast<char>(255));
    }
  b.append(riga_maschera * n, '\0');  // every pixel opaque
  return b;
}

// The same drawing as a PNG of n x n pixels, for the desktop menus.
bool scrivi_png(int n, const std::string& percorso) {
  QImage img(n, n, QImage::Format_ARGB32);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const Colore s = pixel(x, y, n);
      img.setPixel(x, y, qRgb(static_cast<int>(std::lround(s.r)), static_cast<int>(std::lround(s.g)),
                              static_cast<int>(std::lround(s.b))));
    }
  return img.save(QString::fromStdString(percorso), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--png") {
    for (int n : {16, 32, 48, 64, 128, 256}) {
      const std::string p = std::string(argv[2]) + "/quintaro-" + std::to_string(n) + ".png";
      if (!scrivi_png(n, p)) {
        std::cerr << p << ": impossibile scrivere il file\n";
        return 2;
      }
    }
    return 0;
  }
  if (argc != 2) {
    std::cerr << "uso: quintaro-genera-icona <uscita.ico> | --png <cartella>\n";
    return 2;
  }
  const int lati[2] = {32, 16};
  std::string immagini[2] = {immagine_bmp(32), immagine_bmp(16)};
  std::string ico;
  auto u16 = [&](std::uint16_t x) {
    ico.push_back(static_cast<char>(x & 0xFF));
    ico.push_back(static_cast<char>(x >> 8));
  };
  auto u32 = [&](std::uint32_t x) {
    u16(static_cast<std::uint16_t>(x & 0xFFFF));
    u16(static_cast<std::uint16_t>(x >> 16));
  };
  u16(0);
  u16(1);
  u16(2);
  std::uint32_t posizione = 6 + 16 * 2;
  for (int i = 0; i < 2; ++i) {
    ico.push_back(static_cast<char>(lati[i]));
    ico.push_back(static_cast<char>(lati[i]));
    ico.push_back(0);  // no palette
    ico.push_back(0);
    u16(1);
    u16(32);
    u32(static_cast<std::uint32_t>(immagini[i].size()));
    u32(posizione);
    posizione += static_cast<std::uint32_t>(immagini[i].size());
  }
  ico += immagini[0] + immagini[1];
  std::ofstream f(argv[1], std::ios::binary);
  f << ico;
  if (!f) {
    std::cerr << argv[1] << ": impossibile scrivere il file\n";
    return 2;
  }
  return 0;
}
