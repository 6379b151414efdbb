#include "PolylineClip.h"

#include <algorithm>
#include <cmath>

namespace lobex {

namespace {

bool isFinite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Liang-Barsky: the parameter range [t0, t1] of a + t (b - a) that lies in
// rect; false when none does.
bool clipSegment(const QPointF& a, const QPointF& b, const QRectF& rect, double& t0, double& t1)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

QPointF pointAt(const QPointF& a, const QPointF& b, double t)
{
    return {a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y())};
}

} // namespace

std::vector<QPolygonF> clipPolyline(const QPolygonF& line, const QRectF& rect)
{
    std::vector<QPolygonF> pieces;
    if (line.size() == 1) {
        if (isFinite(line.front()) && rect.contains(line.front()))
            pieces.push_back(line);
        return pieces;
    }
    QPolygonF current;
    const auto endPiece = [&] {
        if (current.size() >= 2)
            pieces.push_back(current);
        current.clear();
    };
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF& a = line[i - 1];
        const QPointF& b = line[i];
        double t0 = 0;
        double t1 = 1;
        if (!isFinite(a) || !isFinite(b) || !clipSegment(a, b, rect, t0, t1)) {
            endPiece();
            continue;
        }
        if (current.isEmpty() || t0 > 0) {
            endPiece();
            current.append(t0 > 0 ? pointAt(a, b, t0) : a);
        }
        current.append(t1 < 1 ? pointAt(a, b, t1) : b);
        if (t1 < 1)
            endPiece();
    }
    endPiece();
    return pieces;
}

QRectF generousClipRect(const QRectF& visible)
{
    const double margin = 0.1 * std::max(visible.width(), visible.height());
    return visible.adjusted(-margin, -margin, margin, margin);
}

} // namespace lobex
