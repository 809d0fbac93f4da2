#include "graphs/qt/png_rapido.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quintaro {

namespace {

void scrivi_u32(std::string& s, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 8), static_cast<char>(v)};
  s.append(b, 4);
}

void blocco(std::string& out, const char* tipo, const std::string& dati) {
  scrivi_u32(out, static_cast<std::uint32_t>(dati.size()));
  const std::size_t inizio = out.size();
  out.append(tipo, 4);
  out += dati;
  const auto* p = reinterpret_cast<const Bytef*>(out.data() + inizio);
  scrivi_u32(out, static_cast<std::uint32_t>(crc32(0, p, static_cast<uInt>(out.size() - inizio))));
}

// Filter "Up" (the difference from the row above): a white page and vertical lines become
// runs of zeros, which the run-length strategy of deflate packs at once.
constexpr int filtro_su = 2;

}  // namespace

std::string codifica_png(const QImage& sorgente) {
  // Transparency would be lost in RGB: such an image is not one of ours.
  if (sorgente.isNull() || sorgente.hasAlphaChannel()) return {};
  const QImage img = sorgente.format() == QImage::Format_RGB32
                         ? sorgente
                         : sorgente.convertToFormat(QImage::Format_RGB32);
  const int w = img.width(), h = img.height();
  const std::size_t riga = static_cast<std::size_t>(w) * 3;

  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
  std::string idat;
  unsigned char uscita[1 << 16];
  // Feeds one filtered row (or the end) and collects what deflate gives out.
  auto comprimi = [&](unsigned char* dati, std::size_t n, int flush) {
    z.next_in = dati;
    z.avail_in = static_cast<uInt>(n);
    int r = Z_OK;
    do {
      z.next_out = uscita;
      z.avail_out = sizeof uscita;
      r = deflate(&z, flush);
      if (r == Z_STREAM_ERROR) return false;
      idat.append(reinterpret_cast<const char*>(uscita), sizeof uscita - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
    return z.avail_in == 0;
  };

  std::vector<unsigned char> prima(riga, 0), adesso(riga), filtrata(riga + 1);
  bool ok = true;
  for (int y = 0; y < h && ok; ++y) {
    const auto* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      adesso[3 * x] = static_cast<unsigned char>(qRed(px[x]));
      adesso[3 * x + 1] = static_cast<unsigned char>(qGreen(px[x]));
      adesso[3 * x + 2] = static_cast<unsigned char>(qBlue(px[x]));
    }
    filtrata[0] = filtro_su;
    for (std::size_t i = 0; i < riga; ++i)
      filtrata[i + 1] = static_cast<unsigned char>(adesso[i] - prima[i]);
    ok = comprimi(filtrata.data(), filtrata.size(), Z_NO_FLUSH);
    prima.swap(adesso);
  }
  ok = ok && comprimi(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  if (!ok) return {};

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  scrivi_u32(ihdr, static_cast<std::uint32_t>(w));
  scrivi_u32(ihdr, static_cast<std::uint32_t>(h));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace
  blocco(out, "IHDR", ihdr);
  if (img.dotsPerMeterX() > 0 && img.dotsPerMeterY() > 0) {
    std::string phys;
    scrivi_u32(phys, static_cast<std::uint32_t>(img.dotsPerMeterX()));
    scrivi_u32(phys, static_cast<std::uint32_t>(img.dotsPerMeterY()));
    phys += '\x01';  // metres
    blocco(out, "pHYs", phys);
  }
  blocco(out, "IDAT", idat);
  blocco(out, "IEND", {});
  return out;
}

}  // namespace quintaro
