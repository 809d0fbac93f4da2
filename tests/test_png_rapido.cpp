// The fast PNG writer of the charts: what a decoder reads back is the image, pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "graphs/qt/png_rapido.h"

using quintaro::codifica_png;

namespace {

QImage riletta(const QImage& img) {
  const std::string png = codifica_png(img);
  QImage r;
  EXPECT_FALSE(png.empty());
  EXPECT_TRUE(r.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                             static_cast<int>(png.size()), "PNG"));
  return r;
}

}  // namespace

TEST(PngRapido, StessiPixelDiUnGraficoEDiUnRumore) {
  QImage grafico(1600, 900, QImage::Format_RGB32);
  grafico.setDotsPerMeterX(3780);
  grafico.setDotsPerMeterY(3780);
  grafico.fill(Qt::white);
  {
    QPainter p(&grafico);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor colori[] = {Qt::black, Qt::blue, Qt::red, QColor(0, 128, 0)};
    for (int k = 0; k < 40; ++k) {
      p.setPen(QPen(colori[k % 4], 1 + k % 3));
      p.drawLine(10 + 37 * k, 880 - 13 * k, 1590 - 11 * k, 20 + 19 * k);
    }
  }
  // Every byte value in every channel, and rows that differ everywhere from the row above.
  QImage rumore(257, 31, QImage::Format_RGB32);
  std::mt19937 g(7);
  for (int y = 0; y < rumore.height(); ++y)
    for (int x = 0; x < rumore.width(); ++x) rumore.setPixel(x, y, 0xff000000u | (g() & 0xffffffu));

  for (const QImage* img : {&grafico, &rumore}) {
    const QImage r = riletta(*img);
    EXPECT_EQ(r.size(), img->size());
    EXPECT_EQ(r.convertToFormat(QImage::Format_RGB32), *img);
  }
  EXPECT_EQ(riletta(grafico).dotsPerMeterX(), 3780);
}

TEST(PngRapido, FormatiEMisureLimite) {
  QImage uno(1, 1, QImage::Format_RGB32);
  uno.fill(QColor(1, 2, 3));
  EXPECT_EQ(riletta(uno).pixel(0, 0), QColor(1, 2, 3).rgb());
  // Other formats without transparency are written as their RGB pixels.
  QImage rgb888(5, 3, QImage::Format_RGB888);
  rgb888.fill(QColor(200, 100, 50));
  EXPECT_EQ(riletta(rgb888).convertToFormat(QImage::Format_RGB32),
            rgb888.convertToFormat(QImage::Format_RGB32));
  // Nothing for an image that is not there or that RGB could not hold.
  EXPECT_TRUE(codifica_png(QImage()).empty());
  QImage trasparente(4, 4, QImage::Format_ARGB32);
  trasparente.fill(Qt::transparent);
  EXPECT_TRUE(codifica_png(trasparente).empty());
}
