#pragma once
// Counting the pixels of a colour in a drawn sheet.

#include <QColor>
#include <QImage>

namespace lobex::test {

// Pixels where green stands well above red and blue: the reference
// pattern's green, which nothing else on a sheet is drawn in.
inline int greenPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.green() > c.red() + 40 && c.green() > c.blue() + 40 ? 1 : 0;
        }
    return count;
}

} // namespace lobex::test
