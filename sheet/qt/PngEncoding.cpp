#include "PngEncoding.h"

#include <QIODevice>
#include <QSysInfo>

#include <png.h>

#include <csetjmp>

namespace lobex {

namespace {

// zlib level 2: as fast as level 1 on the sheet, a little smaller.
constexpr int compressionLevel = 2;

struct Sink {
    QIODevice* device;
    bool failed = false;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->failed)
        return;
    const auto size = static_cast<qint64>(length);
    if (sink->device->write(reinterpret_cast<const char*>(data), size) != size)
        sink->failed = true;
}

void flushNothing(png_structp)
{
}

// libpng reports its errors by a long jump back into writeRows; its
// warnings (none for what is written here) are left unprinted.
[[noreturn]] void failWrite(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp)
{
}

// The rows of image into png; false when libpng gave up. Kept apart from
// writePngImage so that no object with a destructor lives across setjmp.
bool writeRows(png_structp png, png_infop info, const QImage& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, compressionLevel);
    png_write_info(png, info);
    // A 32-bit RGB pixel is 0xffRRGGBB in native order: on a little-endian
    // machine blue, green, red and the unused byte in memory.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, info);
    return true;
}

} // namespace

bool writePngImage(const QImage& image, QIODevice& file)
{
    if (image.isNull())
        return false;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failWrite, ignoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    Sink sink{&file};
    png_set_write_fn(png, &sink, writeBytes, flushNothing);
    const bool written = writeRows(png, info, rgb);
    png_destroy_write_struct(&png, &info);
    return written && !sink.failed;
}

} // namespace lobex
