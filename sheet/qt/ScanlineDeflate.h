#pragma once
// A zlib stream of PNG scanlines, made for the sheet. A sheet is mostly
// white, and its drawing repeats a pixel along a line or the row above it;
// the rest is antialiased edges and text, which no search finds repeats in.
// So the only repeats looked for are the pixel to the left and the row
// above, each a few comparisons, instead of zlib's hash chain at every
// byte, and the stream is written in one pass: each block of 64 KiB is
// coded with Huffman codes made from the counts of the block before it.
// About a third of zlib's time at its fastest level; the file is about half
// again as large (a sheet: 155 kB instead of 100 kB). Plain C++ on top of
// zlib's checksum.

#include <cstddef>
#include <vector>

namespace lobex {

// data holds rows of rowBytes bytes each (a PNG scanline: the filter byte,
// then the pixels), pixelBytes bytes a pixel; size need not be a whole
// number of rows. Returns the zlib stream (RFC 1950) of data, compressed
// with the deflate method (RFC 1951) as any inflater reads it.
std::vector<unsigned char> deflateScanlines(const unsigned char* data, std::size_t size, std::size_t rowBytes,
                                            std::size_t pixelBytes);

} // namespace lobex
