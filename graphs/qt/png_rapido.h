// PNG encoding of the chart images, written for speed: the charts are large white pages
// with thin lines, so a fixed row filter and a fast deflate level lose little in size and
// spare most of the time the general encoder spends trying filters.
#pragma once
#include <QImage>
#include <string>

namespace quintaro {

// The bytes of a PNG file of `img` (8-bit RGB, its resolution kept); empty when the image
// is null, has an alpha channel, or the compressor fails. Decoding gives back the very
// pixels of the image.
std::string codifica_png(const QImage& img);

}  // namespace quintaro
