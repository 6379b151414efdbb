#include "StrokeCoverage.h"

#include <algorithm>
#include <cmath>

namespace lobex {

namespace {

// Half the diagonal of a pixel: a pixel whose centre lies this far inside
// (outside) a shape is wholly inside (outside) it.
constexpr double halfDiagonal = 0.7071067811865476;

} // namespace

double pixelAreaBelow(double nx, double ny, double t)
{
    double a = std::abs(nx);
    double b = std::abs(ny);
    if (a < b)
        std::swap(a, b);
    const double half = (a + b) / 2;
    if (t <= -half)
        return 0;
    if (t >= half)
        return 1;
    const double u = t + half;
    if (b < 1e-12)
        return u / a;
    if (u <= b)
        return u * u / (2 * a * b);
    if (u <= a)
        return (u - b / 2) / a;
    const double v = a + b - u;
    return 1 - v * v / (2 * a * b);
}

StrokeCoverage::StrokeCoverage(int width, int top, int height)
    : width_(std::max(0, width)), top_(top), height_(std::max(0, height)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0F), firstColumn_(width_),
      firstRow_(top + height_), lastRow_(top - 1)
{
}

void StrokeCoverage::touch(int x, int y)
{
    firstColumn_ = std::min(firstColumn_, x);
    lastColumn_ = std::max(lastColumn_, x);
    firstRow_ = std::min(firstRow_, y);
    lastRow_ = std::max(lastRow_, y);
}

void StrokeCoverage::addStroke(CoveragePoint a, CoveragePoint b, double width, bool roundStart, bool roundEnd)
{
    const double radius = width / 2;
    if (!(radius > 0) || width_ == 0 || height_ == 0)
        return;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 1e-9)) {
        if (roundStart || roundEnd)
            addEnd(a, radius);
        return;
    }
    // Unit direction along the stroke and unit normal across it.
    const double ux = dx / length;
    const double uy = dy / length;
    const double nx = -uy;
    const double ny = ux;
    const double reach = radius + halfDiagonal;
    const int firstRow = std::max(top_, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int lastRow = std::min(top_ + height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    const double minX = std::min(a.x, b.x) - reach;
    const double maxX = std::max(a.x, b.x) + reach;
    for (int y = firstRow; y <= lastRow; ++y) {
        const double cy = y + 0.5;
        // The pixel centres of this row within reach of the infinite line.
        double from = minX;
        double to = maxX;
        if (std::abs(nx) > 1e-12) {
            const double x1 = a.x + (-reach - ny * (cy - a.y)) / nx;
            const double x2 = a.x + (reach - ny * (cy - a.y)) / nx;
            from = std::max(from, std::min(x1, x2));
            to = std::min(to, std::max(x1, x2));
        } else if (std::abs(cy - a.y) > reach) {
            continue;
        }
        const int firstX = std::max(0, static_cast<int>(std::floor(from - 0.5)));
        const int lastX = std::min(width_ - 1, static_cast<int>(std::ceil(to - 0.5)));
        int rowFirst = width_;
        int rowLast = -1;
        for (int x = firstX; x <= lastX; ++x) {
            const double px = x + 0.5 - a.x;
            const double py = cy - a.y;
            const double along = px * ux + py * uy;
            const double across = px * nx + py * ny;
            if (along < -halfDiagonal || along > length + halfDiagonal || std::abs(across) > reach)
                continue;
            // The strip across the line, then cut square at either end that
            // the pixel straddles; a pixel well inside is simply covered.
            double value = 1;
            if (std::abs(across) > radius - halfDiagonal) {
                value = pixelAreaBelow(nx, ny, radius - across) - pixelAreaBelow(nx, ny, -radius - across);
            }
            if (along < halfDiagonal)
                value *= pixelAreaBelow(-ux, -uy, along);
            if (along > length - halfDiagonal)
                value *= pixelAreaBelow(ux, uy, length - along);
            if (value > 0) {
                cell(x, y) += static_cast<float>(value);
                rowFirst = std::min(rowFirst, x);
                rowLast = x;
            }
        }
        if (rowFirst <= rowLast) {
            touch(rowFirst, y);
            touch(rowLast, y);
        }
    }
    if (roundStart)
        addEnd(a, radius);
    if (roundEnd)
        addEnd(b, radius);
}

// A disc of the stroke's width on an end point, merged with what is already
// there by the larger coverage: a round cap, or a round join where strokes
// meet. The disc's edge is taken as straight within a pixel.
void StrokeCoverage::addEnd(CoveragePoint centre, double radius)
{
    const int firstRow = std::max(top_, static_cast<int>(std::floor(centre.y - radius - 1)));
    const int lastRow = std::min(top_ + height_ - 1, static_cast<int>(std::ceil(centre.y + radius + 1)));
    const int firstX = std::max(0, static_cast<int>(std::floor(centre.x - radius - 1)));
    const int lastX = std::min(width_ - 1, static_cast<int>(std::ceil(centre.x + radius + 1)));
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            const double px = x + 0.5 - centre.x;
            const double py = y + 0.5 - centre.y;
            const double distance = std::hypot(px, py);
            if (distance > radius + halfDiagonal)
                continue;
            const double disc = distance > 1e-12 ? pixelAreaBelow(px / distance, py / distance, radius - distance)
                                                  : std::min(1.0, radius * radius * 3.14159265358979);
            if (disc > 0) {
                float& value = cell(x, y);
                value = std::max(value, static_cast<float>(disc));
                touch(x, y);
            }
        }
    }
}

} // namespace lobex
