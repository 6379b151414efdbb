#pragma once
// Documents and lookups shared by the sheet tests.

#include "core/PatternDocument.h"
#include "sheet/RecordingSheetSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace lobex::test {

// A pattern with every horizontal value h and every vertical value v.
inline PatternDocument flatDocument(double h, double v)
{
    PatternDocument document;
    for (int i = 0; i < 360; ++i) {
        document.horizontalField[static_cast<std::size_t>(i)] = h;
        document.verticalField[static_cast<std::size_t>(i)] = v;
    }
    return document;
}

// A piece of text `times` times over.
inline std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

inline void expectNear(SheetPoint actual, SheetPoint expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline double distance(SheetPoint a, SheetPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

using Segment = RecordingSheetSurface::Segment;

inline std::vector<Segment> segmentsWhere(const RecordingSheetSurface& surface,
                                          const std::function<bool(const Segment&)>& keep)
{
    std::vector<Segment> result;
    for (const Segment& s : surface.segments())
        if (keep(s))
            result.push_back(s);
    return result;
}

} // namespace lobex::test
