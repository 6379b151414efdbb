/*
 * Cuts lines to a rectangle in two ways. clipPolyline walks a whole line, asks clipSegment for the
 * visible parameter range of each segment and joins neighbouring parts until the line leaves the
 * rectangle. cutSegment handles a single segment and works from its crossings with the four edges
 * instead, which keeps precision when an end lies extremely far out. Both reject points that are
 * not finite before doing any arithmetic on them.
 */
#include "PolylineClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // Each index is one edge: left, right, top, bottom. From (-10, 5) to (10, 5) in a rectangle
    // from (0, 0) to (5, 10), the left edge gives t0 = 10/20 = 0.5 and the right edge t1 = 15/20 =
    // 0.75.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly beyond it or not limited by
        // it, and dividing by zero is avoided.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, a positive one that it leaves.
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

// Where the segment a–b crosses the vertical line x = edge (vertical true)
// or the horizontal line y = edge, worked out from the end nearer to it.
QPointF crossing(const QPointF& a, const QPointF& b, double edge, bool vertical)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    if (vertical) {
        // Starting from the nearer end keeps the offset multiplied by the slope small, and with it
        // the rounding error. The caller makes sure that the divisor is not zero.
        const QPointF& from = std::abs(edge - a.x()) <= std::abs(edge - b.x()) ? a : b;
        return {edge, from.y() + (edge - from.x()) * (dy / dx)};
    }
    const QPointF& from = std::abs(edge - a.y()) <= std::abs(edge - b.y()) ? a : b;
    return {from.x() + (edge - from.y()) * (dx / dy), edge};
}

} // namespace

std::optional<std::pair<QPointF, QPointF>> cutSegment(QPointF a, QPointF b, const QRectF& rect)
{
    if (!isFinite(a) || !isFinite(b))
        return std::nullopt;
    const bool aInside = rect.contains(a);
    const bool bInside = rect.contains(b);
    if (aInside && bInside)
        return std::pair{a, b};
    // The crossings of the rectangle's edges, ordered by how far along the
    // segment each lies, measured from the rectangle's centre so that a far
    // end costs no precision.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    // Both a zero length and one that overflows to infinity would spoil the division by length
    // below.
    if (!(length > 0) || !std::isfinite(length))
        return std::nullopt;
    const QPointF centre = rect.center();
    std::optional<QPointF> first;
    std::optional<QPointF> last;
    double firstAlong = 0;
    double lastAlong = 0;
    const auto consider = [&](double edge, bool vertical) {
        const double from = vertical ? a.x() : a.y();
        const double to = vertical ? b.x() : b.y();
        // A positive product means both ends lie on the same side of the edge. An end exactly on
        // the edge gives 0 and still counts as a crossing.
        if (from == to || (edge - from) * (edge - to) > 0)
            return;
        QPointF p = crossing(a, b, edge, vertical);
        const double other = vertical ? p.y() : p.x();
        const double low = vertical ? rect.top() : rect.left();
        const double high = vertical ? rect.bottom() : rect.right();
        // Rounding may put a crossing at a corner just outside both edges that meet there. The
        // slack accepts it, and the clamp then moves it back onto the rectangle.
        const double slack = 1e-9 * std::max(1.0, high - low);
        if (other < low - slack || other > high + slack)
            return;
        p = {std::clamp(p.x(), rect.left(), rect.right()), std::clamp(p.y(), rect.top(), rect.bottom())};
        const double along = ((p.x() - centre.x()) * dx + (p.y() - centre.y()) * dy) / length;
        // Through a corner, two edges yield the same point. A segment that only touches the corner
        // therefore has equal first and last points and comes back with no length.
        if (!first || along < firstAlong) {
            first = p;
            firstAlong = along;
        }
        if (!last || along > lastAlong) {
            last = p;
            lastAlong = along;
        }
    };
    consider(rect.left(), true);
    consider(rect.right(), true);
    consider(rect.top(), false);
    consider(rect.bottom(), false);
    if (!first)
        return std::nullopt;
    // An end inside is returned unchanged; only an end outside is replaced by the crossing on its
    // side.
    return std::pair{aInside ? a : *first, bInside ? b : *last};
}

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
        // While the line stays inside, current already ends with a, so only b is added. A t0 above
        // 0 means the line has just come in and a new piece starts at the crossing.
        if (current.isEmpty() || t0 > 0) {
            endPiece();
            current.append(t0 > 0 ? pointAt(a, b, t0) : a);
        }
        current.append(t1 < 1 ? pointAt(a, b, t1) : b);
        // The line leaves the rectangle within this segment, so whatever comes back later must not
        // be joined to this piece.
        if (t1 < 1)
            endPiece();
    }
    endPiece();
    return pieces;
}

QRectF generousClipRect(const QRectF& visible)
{
    // A visible area of 200 by 100 gets a margin of 20 on every side and becomes 240 by 140.
    const double margin = 0.1 * std::max(visible.width(), visible.height());
    return visible.adjusted(-margin, -margin, margin, margin);
}

} // namespace lobex
