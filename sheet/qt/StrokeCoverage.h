#pragma once
// Antialiased coverage of straight strokes on a band of pixel rows, for lines
// that run far off an image: the painter's own rasterizer walks every row of
// every edge of a path once per band it renders, so a few hundred long lines
// stroked as one path cost seconds, where their pixels cost milliseconds.
// Coverage adds up over the strokes and stops at full, as the painter's
// non-zero fill of overlapping outlines does.

#include <cstdint>
#include <vector>

namespace lobex {

struct CoveragePoint {
    double x = 0;
    double y = 0;
};

class StrokeCoverage {
public:
    // Rows top to top + height - 1 of an image width pixels wide; pixel
    // (x, y) is the square from (x, y) to (x + 1, y + 1).
    StrokeCoverage(int width, int top, int height);

    // A stroke of the given width along a to b. A round end gets a
    // half-disc beyond it; a flat end stops square on its point.
    void addStroke(CoveragePoint a, CoveragePoint b, double width, bool roundStart, bool roundEnd);

    int width() const { return width_; }
    int top() const { return top_; }
    int height() const { return height_; }
    // The coverage of a pixel of the band, 0 (none) to 255 (full).
    std::uint8_t at(int x, int y) const
    {
        const float value = cells_[static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(x)];
        return value >= 1.0F ? 255 : static_cast<std::uint8_t>(value * 255.0F + 0.5F);
    }
    // The columns and rows that have coverage; empty (first > last) when
    // nothing was drawn on the band.
    int firstColumn() const { return firstColumn_; }
    int lastColumn() const { return lastColumn_; }
    int firstRow() const { return firstRow_; }
    int lastRow() const { return lastRow_; }

private:
    void addEnd(CoveragePoint centre, double radius);
    void touch(int x, int y);
    float& cell(int x, int y)
    {
        return cells_[static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

    int width_;
    int top_;
    int height_;
    std::vector<float> cells_;
    int firstColumn_;
    int lastColumn_ = -1;
    int firstRow_;
    int lastRow_;
};

// The area of the unit pixel centred on the origin that lies on the side
// n·q <= t of a line with unit normal n.
double pixelAreaBelow(double nx, double ny, double t);

} // namespace lobex
