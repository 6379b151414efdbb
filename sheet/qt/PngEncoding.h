#pragma once
// The sheet's image as a PNG. Qt's PNG writer lets libpng try every row
// filter on every row, which costs more than drawing the sheet; the sheet's
// flat areas compress well unfiltered, and its repeats are the pixel to the
// left and the row above, which ScanlineDeflate finds in a third of zlib's
// time. The pixels are the image's, byte for byte.

#include <QImage>

class QIODevice;

namespace lobex {

// Writes image (any format; converted to 32-bit RGB first when it is not)
// as an 8-bit RGB PNG with the image's resolution (pHYs) to file. False when
// the image is empty or the device takes not every byte.
bool writePngImage(const QImage& image, QIODevice& file);

} // namespace lobex
