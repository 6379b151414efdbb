// The sheet's PNG writer: every pixel of the image comes back as it was, in
// any image format, with the image's resolution; a device that does not take
// the bytes, and an empty image, are reported.

#include "sheet/qt/PngEncoding.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace {

// Many colours and half-covered edges, as the antialiased sheet has them.
QImage sampleImage(QImage::Format format)
{
    QImage image(97, 61, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 7 + y) % 256, (x * y) % 256, (255 - y * 3) % 256));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 2.5));
    painter.drawEllipse(QRectF(10.3, 5.7, 60.1, 40.9));
    painter.end();
    image.setDotsPerMeterX(7559);
    image.setDotsPerMeterY(3780);
    return image;
}

QImage written(const QImage& image, bool* ok)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    *ok = lobex::writePngImage(image, buffer);
    return QImage::fromData(bytes, "PNG");
}

TEST(PngEncodingTest, EveryPixelComesBackAsItWas)
{
    const QImage image = sampleImage(QImage::Format_RGB32);
    bool ok = false;
    const QImage back = written(image, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
}

TEST(PngEncodingTest, OtherFormatsAreWrittenAsTheirRgbPixels)
{
    const QImage image = sampleImage(QImage::Format_ARGB32_Premultiplied);
    bool ok = false;
    const QImage back = written(image, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(back.hasAlphaChannel());
}

TEST(PngEncodingTest, TheResolutionIsKept)
{
    bool ok = false;
    const QImage back = written(sampleImage(QImage::Format_RGB32), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.dotsPerMeterX(), 7559);
    EXPECT_EQ(back.dotsPerMeterY(), 3780);
}

TEST(PngEncodingTest, ADeviceThatTakesNoBytesIsAFailure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(lobex::writePngImage(sampleImage(QImage::Format_RGB32), buffer));
}

TEST(PngEncodingTest, AnEmptyImageIsAFailure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(lobex::writePngImage(QImage(), buffer));
    EXPECT_TRUE(bytes.isEmpty());
}

} // namespace
