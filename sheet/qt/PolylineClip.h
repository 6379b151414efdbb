#pragma once
// Cutting polylines to a rectangle before they reach a painter: a pattern's
// values may lie any distance outside the chart, and the raster engine
// strokes a line whose points lie far outside its image for minutes.

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <optional>
#include <utility>
#include <vector>

namespace lobex {

// The parts of line that lie inside rect, in order. A segment inside keeps
// its exact end points; one that crosses the edge ends at the crossing, and
// the line breaks there; a segment wholly outside (or with an end point that
// is not finite) is left out. A lone point is kept when it lies inside.
std::vector<QPolygonF> clipPolyline(const QPolygonF& line, const QRectF& rect);

// The part of the segment from a to b that lies in rect, or none. An end
// inside keeps its exact point; where the segment crosses an edge its new
// end lies on that edge, computed from the end nearer to it, so that an end
// point a million times further out than the rectangle is wide still leaves
// the crossing on the true line. None for a segment with an end that is not
// finite.
std::optional<std::pair<QPointF, QPointF>> cutSegment(QPointF a, QPointF b, const QRectF& rect);

// The rectangle lines are cut to for a painter whose visible area is
// visible: that area grown by a tenth of its larger side on every side (tens
// of pen widths on every output), so that the caps and joins at the cuts
// never reach what can show, while the lines left to stroke stay short.
QRectF generousClipRect(const QRectF& visible);

} // namespace lobex
