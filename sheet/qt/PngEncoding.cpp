/*
 * Turns an image into a complete PNG byte stream on a device. The pixels are first repacked into
 * one buffer of unfiltered RGB scanlines, which deflateScanlines compresses whole, so the raw rows
 * and the compressed stream are both held in memory. The signature and the chunks then go out in
 * the order PNG demands, each framed by writeChunk. The first failed write ends the work with
 * false, and the bytes already written stay on the device.
 */
#include "PngEncoding.h"

#include "ScanlineDeflate.h"

#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lobex {

namespace {

// Most significant byte first, as PNG stores its integers: 0x01020304 is appended as 1, 2, 3, 4.
void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// One chunk: its length, type, data and the CRC of type and data.
bool writeChunk(QIODevice& file, std::string_view type, const unsigned char* data, std::size_t size)
{
    std::vector<unsigned char> head;
    appendBigEndian(head, static_cast<std::uint32_t>(size));
    head.insert(head.end(), type.begin(), type.end());
    // zlib restarts a CRC given no data, so an empty chunk adds none.
    uLong crc = crc32_z(0, nullptr, 0);
    // The CRC leaves out the length, so it starts after the first four bytes of head, at the type.
    crc = crc32_z(crc, head.data() + 4, 4);
    if (size > 0)
        crc = crc32_z(crc, data, size);
    std::vector<unsigned char> tail;
    appendBigEndian(tail, static_cast<std::uint32_t>(crc));
    // A short write counts as a failure. A count of 0 succeeds without touching the device, which
    // lets IEND pass a null pointer.
    const auto put = [&file](const unsigned char* bytes, std::size_t count) {
        return count == 0 || file.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(count)) ==
                                 static_cast<qint64>(count);
    };
    return put(head.data(), head.size()) && put(data, size) && put(tail.data(), tail.size());
}

} // namespace

bool writePngImage(const QImage& image, QIODevice& file)
{
    if (image.isNull())
        return false;
    // The loop below reads each pixel as a 32-bit QRgb, so any other format must be converted
    // first.
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::size_t>(rgb.width());
    const auto height = static_cast<std::size_t>(rgb.height());

    // The scanlines as PNG has them: filter byte 0 (none), then red, green
    // and blue of each pixel.
    const std::size_t rowBytes = 1 + 3 * width;
    // An image 2 pixels wide and 2 high gives rows of 7 bytes and a size of 14.
    const std::size_t size = rowBytes * height;
    const auto rows = std::make_unique_for_overwrite<unsigned char[]>(size);
    for (std::size_t y = 0; y < height; ++y) {
        unsigned char* out = rows.get() + y * rowBytes;
        *out++ = 0;
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            *out++ = static_cast<unsigned char>(qRed(pixel));
            *out++ = static_cast<unsigned char>(qGreen(pixel));
            *out++ = static_cast<unsigned char>(qBlue(pixel));
        }
    }
    // The row length and the 3 bytes of a pixel are the two distances at which the compressor
    // looks for repeats.
    const std::vector<unsigned char> stream = deflateScanlines(rows.get(), size, rowBytes, 3);

    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.write(reinterpret_cast<const char*>(signature.data()), signature.size()) !=
        static_cast<qint64>(signature.size()))
        return false;
    // 8 bits a sample, colour type 2 (RGB), deflate, adaptive filtering,
    // no interlace.
    std::vector<unsigned char> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    if (!writeChunk(file, "IHDR", header.data(), header.size()))
        return false;
    // The resolution is written only when both directions are positive, and it has to come before
    // the first IDAT.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        std::vector<unsigned char> resolution;
        appendBigEndian(resolution, static_cast<std::uint32_t>(image.dotsPerMeterX()));
        appendBigEndian(resolution, static_cast<std::uint32_t>(image.dotsPerMeterY()));
        resolution.push_back(1); // per metre
        if (!writeChunk(file, "pHYs", resolution.data(), resolution.size()))
            return false;
    }
    // Chunks of at most 1 GiB, far within the 2 GiB a chunk may hold.
    constexpr std::size_t chunkLimit = std::size_t{1} << 30;
    // The chunks split one continuous zlib stream, so they must follow each other directly: 2.5
    // GiB would go out as 1, 1 and 0.5 GiB.
    for (std::size_t at = 0; at < stream.size(); at += chunkLimit)
        if (!writeChunk(file, "IDAT", stream.data() + at, std::min(chunkLimit, stream.size() - at)))
            return false;
    return writeChunk(file, "IEND", nullptr, 0);
}

} // namespace lobex
