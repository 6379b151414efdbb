// The SVG sheet read by a renderer that is not ours (librsvg's rsvg-convert):
// its texts land where the PNG of the same sheet draws them, at every
// resolution, since the file declares the font sizes its texts were
// measured and placed with.

#include "sheet/qt/SheetRender.h"

#include "core/PatternLoader.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace {

using lobex::LoadSuccess;
using lobex::PatternDocument;
using lobex::SheetFileFormat;
using lobex::SheetRenderOptions;

PatternDocument harborLeg()
{
    lobex::LoadResult result = lobex::loadPatternFile(std::string(LOBEX_SHEET_TEST_DATA) + "/harbor-leg.fig", {});
    auto* loaded = std::get_if<LoadSuccess>(&result);
    EXPECT_NE(loaded, nullptr);
    return loaded != nullptr ? loaded->document : PatternDocument();
}

using Ink = std::function<bool(QRgb)>;

bool red(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 140 && qBlue(c) < 140;
}

bool blue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 140 && qGreen(c) < 140;
}

bool dark(QRgb c)
{
    return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}

// The columns from the first to the last pixel of one ink within a band of
// rows; nothing when the band holds none.
std::optional<std::pair<int, int>> inkColumns(const QImage& image, int top, int bottom, const Ink& ink)
{
    std::optional<std::pair<int, int>> columns;
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!ink(image.pixel(x, y)))
                continue;
            if (!columns)
                columns = std::pair{x, x};
            columns->first = std::min(columns->first, x);
            columns->second = std::max(columns->second, x);
        }
    }
    return columns;
}

// A text of the sheet: a band of rows in sheet units (the sheet's height is
// 16965 units) and the ink it is drawn in.
struct TextBand {
    const char* name;
    double topUnits;
    double bottomUnits;
    Ink ink;
};

struct SvgCase {
    const char* name;
    double dpi;
};

void PrintTo(const SvgCase& c, std::ostream* out)
{
    *out << c.name;
}

class SvgSecondRenderer : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgSecondRenderer, TextsStandWhereThePngDrawsThem)
{
    if (std::string(LOBEX_RSVG_CONVERT).empty())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const SvgCase& c = GetParam();
    SheetRenderOptions options;
    options.dpi = c.dpi;
    PatternDocument forPng = harborLeg();
    PatternDocument forSvg = harborLeg();
    const lobex::RenderedSheet png = lobex::renderSheet(forPng, SheetFileFormat::png, options);
    const lobex::RenderedSheet svg = lobex::renderSheet(forSvg, SheetFileFormat::svg, options);
    ASSERT_TRUE(png.ok) << png.error;
    ASSERT_TRUE(svg.ok) << svg.error;

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile svgFile(folder.filePath(QStringLiteral("sheet.svg")));
    ASSERT_TRUE(svgFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(svgFile.write(svg.bytes.data(), static_cast<qint64>(svg.bytes.size())),
              static_cast<qint64>(svg.bytes.size()));
    svgFile.close();

    const QImage ours = QImage::fromData(reinterpret_cast<const uchar*>(png.bytes.data()),
                                         static_cast<int>(png.bytes.size()), "PNG")
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(ours.isNull());
    // The SVG drawn at as many pixels across as the PNG has.
    const QString rendered = folder.filePath(QStringLiteral("rsvg.png"));
    QProcess rsvg;
    rsvg.start(QStringLiteral(LOBEX_RSVG_CONVERT),
               {QStringLiteral("--width"), QString::number(ours.width()), QStringLiteral("--background-color"),
                QStringLiteral("white"), QStringLiteral("-o"), rendered, svgFile.fileName()});
    ASSERT_TRUE(rsvg.waitForFinished(60000));
    ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
    const QImage theirs = QImage(rendered).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(theirs.width(), ours.width());

    const double rowsPerUnit = ours.height() / 16965.2;
    const TextBand bands[] = {
        {"title", 0, 800, dark},
        {"address line", 15450, 15950, red},
        {"contact line", 15950, 16400, red},
        {"web address label", 15950, 16400, blue},
        {"horizontal statistics", 12300, 13500, red},
    };
    // Glyphs are smoothed differently by the two renderers: a pixel either
    // way is the same place.
    const int tolerance = std::max(1, static_cast<int>(std::lround(c.dpi / 96.0)));
    for (const TextBand& band : bands) {
        const int top = static_cast<int>(band.topUnits * rowsPerUnit);
        const int bottom = static_cast<int>(band.bottomUnits * rowsPerUnit);
        const auto expected = inkColumns(ours, top, bottom, band.ink);
        const auto found = inkColumns(theirs, top, bottom, band.ink);
        ASSERT_TRUE(expected.has_value()) << band.name << ": nothing drawn in the PNG";
        ASSERT_TRUE(found.has_value()) << band.name << ": nothing drawn by librsvg";
        EXPECT_NEAR(found->first, expected->first, tolerance) << band.name << " starts elsewhere";
        EXPECT_NEAR(found->second, expected->second, tolerance) << band.name << " ends elsewhere";
    }
}

INSTANTIATE_TEST_SUITE_P(Sheet, SvgSecondRenderer,
                         ::testing::Values(SvgCase{"At96Dpi", 96}, SvgCase{"At150Dpi", 150},
                                           SvgCase{"At192Dpi", 192}),
                         [](const ::testing::TestParamInfo<SvgCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace
