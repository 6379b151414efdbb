// The SVG sheet that lobex-export draws without Qt against the one Qt's
// painter drew on its SVG writer: the fonts measured through fontconfig,
// FreeType and HarfBuzz give the sizes QFontMetricsF gives, glyph outlines
// the points of Qt's own, and the whole sheet holds the same texts (words,
// positions, fonts, colours), lines, points and boxes, element for element.

#include "sheet/SheetFileSvg.h"
#include "sheet/fonts/FontMetrics.h"
#include "sheet/qt/SheetRender.h"
#include "core/PatternLoader.h"
#include "core/PatternComparison.h"
#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace lobex {
namespace {

PatternDocument loadSample(const std::string& name)
{
    const LoadResult result = loadPatternFile(std::string(LOBEX_TEST_DATA) + "/" + name, {});
    if (const auto* error = std::get_if<LoadError>(&result))
        ADD_FAILURE() << error->message;
    const auto* loaded = std::get_if<LoadSuccess>(&result);
    return loaded != nullptr ? loaded->document : PatternDocument{};
}

QFont qtFont(const SheetFont& font, int pixels)
{
    QFont result(QString::fromStdString(font.name));
    result.setPixelSize(pixels);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}

// The sheet's fonts (Arial regular for the chart and statistics, bold for
// the note, underlined regular for the title and address) in every style.
const SheetFont sheetFonts[] = {
    {"Arial", 8.25, false, false, false},
    {"Arial", 8.25, true, false, false},
    {"Arial", 8.25, false, true, false},
    {"Arial", 8.25, true, true, false},
};

// Pixel sizes of the sheet's fonts (6.75 to 14 points) from 24 to 300 dpi.
const int pixelSizes[] = {2, 3, 5, 7, 9, 10, 11, 12, 16, 19, 22, 28, 33, 58};

const char* const texts[] = {
    "Horizontal Plane Relative Field Pattern",
    "0123456789 .5 -12.75",
    " 120\xC2\xB0",
    "Maximum: .35 @ 210\xC2\xB0",
    "AVAWTo Ty fi ffl",
    "\xC3\x84rger \xC3\xA9t\xC3\xA9 \xC3\x9F\xC3\xB8 \xC2\xBD \xC2\xA9",
    "KWXYZ-FM Saint-Jean-sur-Richelieu Transmitter Site No. 3 (Mont Saint-Gr\xC3\xA9goire)",
    " WWW.MARLO.INVALID",
};

struct MeasureCase {
    SheetFont font;
    int pixels;
};

std::vector<MeasureCase> measureCases()
{
    std::vector<MeasureCase> cases;
    for (const SheetFont& font : sheetFonts)
        for (int pixels : pixelSizes)
            cases.push_back({font, pixels});
    return cases;
}

class FontMeasure : public testing::TestWithParam<MeasureCase> {
protected:
    static FontMetrics& fonts()
    {
        static FontMetrics metrics;
        return metrics;
    }
};

TEST_P(FontMeasure, SizesAreQtsToTheLast64thOfAPixel)
{
    const MeasureCase& c = GetParam();
    const QFontMetricsF qt(qtFont(c.font, c.pixels));
    const FontLineMetrics ours = fonts().lineMetrics(c.font, c.pixels);
    EXPECT_EQ(ours.ascent, qt.ascent());
    EXPECT_EQ(ours.descent, qt.descent());
    EXPECT_EQ(ours.leading, qt.leading());
    EXPECT_EQ(ours.height(), qt.height());
    EXPECT_EQ(ours.lineSpacing(), qt.lineSpacing());
    EXPECT_EQ(ours.underlinePosition, qt.underlinePos());
    EXPECT_EQ(ours.lineWidth, qt.lineWidth());
    for (const char* text : texts)
        EXPECT_EQ(fonts().advance(text, c.font, c.pixels), qt.horizontalAdvance(QString::fromUtf8(text))) << text;
}

// Qt's glyph paths of a line of text, glyph by glyph where Qt's layout puts
// the glyphs, as SVG path data; only the glyphs that start at most an em
// right of `right`.
std::string qtOutline(const QString& text, const QFont& font, int pixels, QPointF origin, double& ascent,
                      double right)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    ascent = line.ascent();
    QPainterPath qt;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (origin.x() + positions[i].x() - pixels > right)
                continue;
            qt.addPath(run.rawFont().pathForGlyph(glyphs[i]).translated(origin + positions[i]));
        }
    }
    std::string expected;
    for (int i = 0; i < qt.elementCount(); ++i) {
        const QPainterPath::Element e = qt.elementAt(i);
        if (e.type == QPainterPath::MoveToElement)
            expected += expected.empty() ? "M" : " M";
        else if (e.type == QPainterPath::LineToElement)
            expected += " L";
        else if (e.type == QPainterPath::CurveToElement)
            expected += " C";
        else
            expected += ' ';
        appendSheetFileNumber(expected, e.x);
        expected += ',';
        appendSheetFileNumber(expected, e.y);
    }
    return expected;
}

// The outline of a line of text: the same points as Qt's own glyph paths;
// with a right edge, only the glyphs that can reach a box ending there, so
// that a line of thousands of glyphs cut by its box costs a box's worth.
TEST_P(FontMeasure, OutlinesAreQtsGlyphPaths)
{
    const MeasureCase& c = GetParam();
    const QPointF origin(3.5, 20.25);
    const double unlimited = std::numeric_limits<double>::infinity();
    struct Line {
        QString text;
        double right;
    };
    const QString longLine = QString::fromUtf8("Wg\xC2\xB0 AVAWTo 0.8 ").repeated(200);
    for (const Line& line : {Line{QString::fromUtf8("Wg\xC2\xB0 AVAWTo 0.8"), unlimited},
                             Line{longLine, unlimited}, Line{longLine, origin.x() + 40.0 * c.pixels},
                             Line{longLine, origin.x()}, Line{longLine, origin.x() - 5.0 * c.pixels}}) {
        double ascent = 0;
        const std::string expected = qtOutline(line.text, qtFont(c.font, c.pixels), c.pixels, origin, ascent,
                                               line.right);
        const std::string ours = fonts().outline(line.text.toStdString(), c.font, c.pixels, origin.x(),
                                                 origin.y() + ascent, line.right);
        EXPECT_EQ(ours, expected) << "right edge " << line.right;
        if (line.right < unlimited) {
            EXPECT_LT(ours.size() * 20, qtOutline(line.text, qtFont(c.font, c.pixels), c.pixels, origin, ascent,
                                                  unlimited).size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SheetFonts, FontMeasure, testing::ValuesIn(measureCases()),
                         [](const testing::TestParamInfo<MeasureCase>& testCase) {
                             const SheetFont& f = testCase.param.font;
                             return std::string(f.bold ? "Bold" : "Regular") + (f.italic ? "Italic" : "") +
                                    std::to_string(testCase.param.pixels) + "px";
                         });

// What an SVG draws, one line per element in document order, with every
// style it inherits spelled out: "text fill family size weight style x y
// words", "line stroke width cap join dashes points", "dot fill cx cy r",
// "box fill x y w h", "cut line stroke width M x y x y ... M ..."; glyph
// outlines (a line that its box cuts) are left out. Colours as #rrggbb,
// numbers as read.
std::vector<std::string> drawnElements(const std::string& svg)
{
    std::vector<std::string> drawn;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<std::map<std::string, std::string>> styles{{}};
    const auto number = [](const QString& text) {
        std::string out;
        appendSheetFileNumber(out, text.toDouble());
        return out;
    };
    const auto colour = [](std::string c) {
        if (c.size() == 4 && c[0] == '#')
            c = std::string("#") + c[1] + c[1] + c[2] + c[2] + c[3] + c[3];
        return c;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            styles.pop_back();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        std::map<std::string, std::string> style = styles.back();
        for (const QXmlStreamAttribute& a : xml.attributes())
            style[a.name().toString().toStdString()] = a.value().toString().toStdString();
        styles.push_back(style);
        const auto get = [&](const char* name, const char* otherwise = "") {
            const auto found = style.find(name);
            return found != style.end() ? found->second : std::string(otherwise);
        };
        const QString tag = xml.name().toString();
        if (tag == "text") {
            const std::string weight = get("font-weight", "normal");
            const std::string slant = get("font-style", "normal");
            drawn.push_back("text " + colour(get("fill")) + " " + get("font-family") + " " + get("font-size") + " " +
                            (weight == "700" || weight == "bold" ? "bold" : "normal") + " " + slant + " " +
                            number(QString::fromStdString(get("x"))) + " " + number(QString::fromStdString(get("y"))) +
                            " [" + xml.readElementText().toStdString() + "]");
            styles.pop_back();
        } else if (tag == "polyline") {
            std::string points;
            for (const QString& pair : QString::fromStdString(get("points")).split(' ', Qt::SkipEmptyParts)) {
                const QStringList xy = pair.split(',');
                points += " " + number(xy.value(0)) + "," + number(xy.value(1));
            }
            drawn.push_back("line " + colour(get("stroke")) + " " + number(QString::fromStdString(get("stroke-width"))) +
                            " " + get("stroke-linecap") + " " + get("stroke-linejoin") + " " +
                            get("stroke-dasharray", "none") + points);
        } else if (tag == "circle") {
            drawn.push_back("dot " + colour(get("fill")) + " " + number(QString::fromStdString(get("cx"))) + " " +
                            number(QString::fromStdString(get("cy"))) + " " + get("r"));
        } else if (tag == "path" && get("stroke") != "" && get("stroke") != "none") {
            // A line cut to the sheet, in pieces.
            std::string steps;
            const QString data = QString::fromStdString(get("d"));
            qsizetype i = 0;
            while (i < data.size()) {
                if (data[i] == 'M') {
                    // A piece starts; L and its repetitions run on.
                    steps += " M";
                    ++i;
                } else if (data[i] == '-' || data[i] == '.' || data[i].isDigit()) {
                    qsizetype end = i + 1;
                    while (end < data.size() && (data[end].isDigit() || data[end] == '.' || data[end] == 'e' ||
                                                 (data[end] == '-' && data[end - 1] == 'e')))
                        ++end;
                    steps += " " + number(data.mid(i, end - i));
                    i = end;
                } else {
                    ++i;
                }
            }
            drawn.push_back("cut line " + colour(get("stroke")) + " " +
                            number(QString::fromStdString(get("stroke-width"))) + steps);
        } else if (tag == "rect") {
            drawn.push_back("box " + colour(get("fill")) + " " + get("x", "0") + " " + get("y", "0") + " " +
                            get("width") + " " + get("height"));
        } else if (tag == "clipPath") {
            xml.skipCurrentElement();
            styles.pop_back();
        }
    }
    return drawn;
}

struct SheetCase {
    const char* name;
    const char* pattern;
    double dpi;
    bool withReference;
    const char* city; // the station's city, when the case sets it
};

const SheetCase sheetCases[] = {
    {"LegMount96", "../../examples/leg-mount.fig", 96, false, nullptr},
    {"LegMount192", "../../examples/leg-mount.fig", 192, false, nullptr},
    {"LegMount150WithReference", "../../examples/leg-mount.fig", 150, true, nullptr},
    {"RidgeSite72", "../../examples/ridge-site.pat", 72, false, nullptr},
    {"Cardioid300WithReference", "exporter/cardioid.pat", 300, true, nullptr},
    {"OddStationName", "sheet/harbor-leg.fig", 96, false,
     "Saint-Jean & <Richelieu> \"Mont\" \x01\x7F\xC2\x85 \xC3\xA9t\xC3\xA9 caf\xC3\xA9 \xE2\x82\xAC 120\xC2\xB0"},
    {"FarOutValues", "../../bench/data/far-half.pat", 96, false, nullptr},
};

class SheetFileSvgAgainstQt : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetFileSvgAgainstQt, DrawsWhatQtsWriterDrew)
{
    const SheetCase& c = GetParam();
    PatternDocument document = loadSample(c.pattern);
    if (c.city != nullptr)
        document.header[HeaderSlot::city] = c.city;
    std::optional<FieldArray> reference;
    if (c.withReference) {
        const PatternDocument authorized = loadSample("exporter/authorized.pat");
        reference = authorized.horizontalField;
    }
    SheetRenderOptions options;
    options.dpi = c.dpi;
    const RenderedSheet qt = renderSheet(document, SheetFileFormat::svg, options, reference ? &*reference : nullptr);
    ASSERT_TRUE(qt.ok) << qt.error;
    static FontMetrics fonts;
    const RenderedSheet ours = screenSheetFileSvg(document, options, reference ? &*reference : nullptr, fonts);
    ASSERT_TRUE(ours.ok) << ours.error;

    // The same size, in millimetres, and the same view box.
    const auto root = [](const std::string& svg) {
        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        while (!xml.isStartElement() && !xml.atEnd())
            xml.readNext();
        return xml.attributes().value("width").toString().toStdString() + " " +
               xml.attributes().value("height").toString().toStdString() + " " +
               xml.attributes().value("viewBox").toString().simplified().toStdString();
    };
    EXPECT_EQ(root(ours.bytes), root(qt.bytes));

    // The cut lines are glyph outlines in both; the rest element for element.
    std::vector<std::string> expected = drawnElements(qt.bytes);
    std::vector<std::string> drawn = drawnElements(ours.bytes);
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], expected[i]) << "element " << i;
    EXPECT_NE(ours.bytes.find("<title>Horizontal Plane Relative Field Pattern</title>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetFileSvgAgainstQt, testing::ValuesIn(sheetCases),
                         [](const testing::TestParamInfo<SheetCase>& testCase) { return testCase.param.name; });

} // namespace
} // namespace lobex
