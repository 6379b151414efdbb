// The sheets as files: the screen sheet as PNG and SVG at a chosen DPI (the
// SVG's labels cut to their boxes as the PNG's are), the printed page as a
// one-page PDF whose texts pdftotext reads back, each file written whole or
// not at all; a reference pattern drawn on every one of them, its legend
// line clear of every other text in the fonts the files are drawn with.

#include "sheet/qt/SheetRender.h"
#include "core/PatternComparison.h"
#include "core/PatternStatistics.h"

#include "sheet/AngleTables.h"
#include "core/PatternLoader.h"
#include "sheet/qt/PainterSheetSurface.h"
#include "sheet/PatternSheet.h"
#include "sheet/PrintedSheet.h"
#include "sheet/SheetDevice.h"
#include "LobexSettings.h"
#include "tests/support/ImagePixels.h"
#include "tests/support/PdfBytes.h"
#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <variant>

namespace lobex {
namespace {

PatternDocument loadFixture()
{
    const LoadResult result = loadPatternFile(std::string(LOBEX_SHEET_TEST_DATA) + "/harbor-leg.fig", {});
    if (const auto* error = std::get_if<LoadError>(&result))
        ADD_FAILURE() << error->message;
    const auto* loaded = std::get_if<LoadSuccess>(&result);
    return loaded != nullptr ? loaded->document : PatternDocument{};
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

int nonWhitePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isWhite(image.pixel(x, y)) ? 0 : 1;
    return count;
}

bool hasReddish(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 120 && c.blue() < 120)
                return true;
        }
    return false;
}

class SheetRenderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    std::string path(const char* name) const { return folder.filePath(name).toStdString(); }

    QTemporaryDir folder;
    PatternDocument document = loadFixture();
};

struct PngCase {
    double dpi;
    QSize size;
};

class PngRenderTest : public SheetRenderTest, public testing::WithParamInterface<PngCase> {};

TEST_P(PngRenderTest, ScreenSheetAtTheChosenDpi)
{
    const std::string file = path("sheet.png");
    document.justRotated = true;
    const PatternDocument before = document;
    const WriteResult result = renderSheetToFile(document, SheetFileFormat::png, file, {GetParam().dpi, {}});
    ASSERT_TRUE(result.ok) << result.error;
    // Rendering reads the document and leaves it as it was.
    EXPECT_TRUE(document.justRotated);
    EXPECT_EQ(document.horizontalField, before.horizontalField);

    const QImage image(QString::fromStdString(file));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), GetParam().size);

    // The chart fills the middle: ink around the centre and at the top of
    // the outer ring, where the horizontal trace (1.0 at north) runs red.
    const double scale = GetParam().dpi / 96;
    const QPoint centre(static_cast<int>(197 * scale), static_cast<int>(175 * scale));
    EXPECT_GT(nonWhitePixels(image, QRect(centre - QPoint(30, 30) * scale, QSize(60, 60) * scale)), 100 * scale);
    EXPECT_TRUE(hasReddish(image, QRect(QPoint(185, 36) * scale, QSize(24, 12) * scale)));
    // The title sits above the chart, the blank margin to its left stays white.
    EXPECT_GT(nonWhitePixels(image, QRect(QPoint(110, 4) * scale, QSize(200, 12) * scale)), 50);
    EXPECT_EQ(nonWhitePixels(image, QRect(QPoint(2, 150) * scale, QSize(20, 40) * scale)), 0);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PngRenderTest,
                         testing::Values(PngCase{96, {419, 457}}, PngCase{192, {838, 914}}),
                         [](const testing::TestParamInfo<PngCase>& testCase) {
                             return "Dpi" + testName::number(testCase.param.dpi);
                         });

TEST_F(SheetRenderTest, SvgHoldsTheSheet)
{
    const std::string file = path("sheet.svg");
    const WriteResult result = renderSheetToFile(document, SheetFileFormat::svg, file, {});
    ASSERT_TRUE(result.ok) << result.error;

    QFile svg(QString::fromStdString(file));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray content = svg.readAll();
    EXPECT_TRUE(content.contains("Horizontal Plane Relative Field Pattern"));
    EXPECT_TRUE(content.contains("RMS: .707"));
    EXPECT_TRUE(content.contains("City: Harbor City, ME"));

    QSvgRenderer renderer(content);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 419, 457));
    QImage image(419, 457, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    EXPECT_GT(nonWhitePixels(image, QRect(167, 157, 60, 60)), 100);
    EXPECT_TRUE(hasReddish(image, QRect(185, 36, 24, 12)));
}

// Pixels of a colour where blue stands well above red and green: the navy of
// the mounting note and the blue of the web label, not the red address.
int bluePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.blue() > 90 && c.blue() - c.red() > 60 && c.blue() - c.green() > 60 ? 1 : 0;
        }
    return count;
}

// The pixels a box of twips covers whole at a resolution, and the band of
// whole pixels right below it.
QRect pixelsInside(double x, double y, double width, double height, double dpi)
{
    const double perTwip = dpi / 1440;
    return QRect(QPoint(static_cast<int>(std::ceil(x * perTwip)), static_cast<int>(std::ceil(y * perTwip))),
                 QPoint(static_cast<int>(std::floor((x + width) * perTwip)) - 1,
                        static_cast<int>(std::floor((y + height) * perTwip)) - 1));
}

QRect pixelsBelow(double x, double y, double width, double height, double bandTwips, double dpi)
{
    const double perTwip = dpi / 1440;
    const int top = static_cast<int>(std::floor((y + height) * perTwip)) + 1;
    return QRect(QPoint(static_cast<int>(std::ceil(x * perTwip)), top),
                 QPoint(static_cast<int>(std::floor((x + width) * perTwip)) - 1,
                        static_cast<int>(std::floor((y + height + bandTwips) * perTwip))));
}

class SvgLabelsTest : public SheetRenderTest, public testing::WithParamInterface<double> {};

// A mounting note of more lines than its box holds: the screen sheet (PNG)
// shows three lines and nothing below the box, and the web label's underline
// falls below its box and is cut away. The SVG, drawn, shows the same: the
// note and the label inside their boxes, no ink of theirs below.
TEST_P(SvgLabelsTest, NoteAndWebLabelAreCutToTheirBoxes)
{
    const double dpi = GetParam();
    document.header[HeaderSlot::mountNote] = "n";
    document.header.flags = parseMountingFlags(document.header);
    document.header[HeaderSlot::comments] =
        "First line of a long note about the mounting of this antenna on its tower section. "
        "Second line of the same note, still inside the box of the mounting note label. "
        "Third line of the note, the last one that the box of the label shows in full. "
        "Fourth line of the note, which the screen cuts away below the bottom of the box. "
        "Fifth line of the note, never shown.";
    SheetRenderOptions options;
    options.dpi = dpi;
    const RenderedSheet png = renderSheet(document, SheetFileFormat::png, options);
    const RenderedSheet svg = renderSheet(document, SheetFileFormat::svg, options);
    ASSERT_TRUE(png.ok) << png.error;
    ASSERT_TRUE(svg.ok) << svg.error;

    const QImage screen = QImage::fromData(QByteArray::fromStdString(png.bytes), "PNG");
    ASSERT_FALSE(screen.isNull());
    QSvgRenderer renderer(QByteArray::fromStdString(svg.bytes));
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(screen.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();

    // The note's box is 45, 5700, 5895 x 555 twips; below it, down to the web
    // label's top at 6421, only the red address stands.
    const QRect noteBox = pixelsInside(45, 5700, 5895, 555, dpi);
    const QRect belowNote = pixelsBelow(45, 5700, 5895, 555, 6421 - 5700 - 555 - 20, dpi);
    // The web label's box is 4143, 6421, 1470 x 162 twips.
    const QRect labelBox = pixelsInside(4143, 6421, 1470, 162, dpi);
    const QRect belowLabel = pixelsBelow(4143, 6421, 1470, 162, 90, dpi);
    for (const QImage* image : std::array<const QImage*, 2>{&screen, &drawn}) {
        const char* which = image == &screen ? "png" : "svg";
        EXPECT_GT(bluePixels(*image, noteBox), 100) << which;
        EXPECT_EQ(bluePixels(*image, belowNote), 0) << which;
        EXPECT_GT(bluePixels(*image, labelBox), 50) << which;
        EXPECT_EQ(bluePixels(*image, belowLabel), 0) << which;
    }
    // The lines wholly inside the box stay text in the SVG.
    EXPECT_TRUE(QByteArray::fromStdString(svg.bytes).contains("First line of a long note"));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, SvgLabelsTest, testing::Values(96.0, 192.0),
                         [](const testing::TestParamInfo<double>& testCase) {
                             return "Dpi" + testName::number(testCase.param);
                         });

// A painter surface that notes every text it prints, where and in which
// font, and measures texts as it draws them.
class NotingSurface final : public PainterSheetSurface {
public:
    using PainterSheetSurface::PainterSheetSurface;
    struct Printed {
        SheetPoint topLeft;
        std::string text;
        SheetFont font;
    };
    std::vector<Printed> printed;

    const Printed* find(const std::string& text) const
    {
        for (const Printed& p : printed)
            if (p.text == text)
                return &p;
        return nullptr;
    }
    double width(const std::string& text, const SheetFont& font) const { return measureText(text, font).width; }

protected:
    void drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font, SheetColor color) override
    {
        printed.push_back({topLeft, utf8, font});
        PainterSheetSurface::drawText(topLeft, utf8, font, color);
    }
};

// The screen sheet's paint devices: the image behind the window and the PNG,
// and the SVG writer.
enum class SheetPaintDevice { image, svg };

class WebLabelTest : public SheetRenderTest, public testing::WithParamInterface<SheetPaintDevice> {};

// The web-address label stands over the right-hand end of the contact line,
// where the web address is printed: with the default texts "Web:" ends left
// of the label's left edge, the printed address starts at or right of it and
// ends inside the label, so no part of the address shows beside the label
// and nothing before it is covered.
TEST_P(WebLabelTest, LabelLiesOverThePrintedWebAddress)
{
    constexpr double dpi = 96;
    const QSize size(419, 457);
    QImage image(size, QImage::Format_RGB32);
    QByteArray svgBytes;
    QBuffer svgBuffer(&svgBytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&svgBuffer);
    svg.setSize(size);
    svg.setResolution(static_cast<int>(dpi));
    QPaintDevice* device = &image;
    if (GetParam() == SheetPaintDevice::svg)
        device = &svg;
    else
        image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());

    QPainter painter;
    ASSERT_TRUE(painter.begin(device));
    NotingSurface surface(painter, SheetDevice::screenSheet(dpi));
    drawPatternSheetContent(surface, document, AngleTables::build());

    const std::string contactLine = settings::contactLine;
    const NotingSurface::Printed* contact = surface.find(contactLine);
    ASSERT_NE(contact, nullptr);
    const std::size_t web = contactLine.rfind("Web: ");
    ASSERT_NE(web, std::string::npos);
    const double scale = surface.device().scaleX;
    const double webEnd = (contact->topLeft.x + surface.width(contactLine.substr(0, web + 4), contact->font)) * scale;
    const double addressStart = (contact->topLeft.x + surface.width(contactLine.substr(0, web + 5), contact->font)) * scale;
    const double addressEnd = (contact->topLeft.x + surface.width(contactLine, contact->font)) * scale;

    // The label's place and size in twips, widened to its text when that is
    // wider, as it shows on the sheet.
    const SheetFont linkFont{"Arial", screenSheet::webAddressFontPoints, false, false, true};
    const double pixelsPerTwip = dpi / 1440;
    const double labelLeft = screenSheet::webAddressLabel.x * pixelsPerTwip;
    const double labelRight =
        labelLeft + std::max(screenSheet::webAddressLabel.width * pixelsPerTwip,
                             surface.width(settings::hostLabel, linkFont) * scale);
    painter.end();

    EXPECT_LE(webEnd, labelLeft) << contactLine;
    EXPECT_GE(addressStart, labelLeft) << contactLine;
    EXPECT_LE(addressEnd, labelRight) << contactLine;

    // On the sheet as drawn, no red of the address shows over the label's
    // columns, in its rows or just below them; "Web:" shows left of it.
    SheetRenderOptions options;
    options.dpi = dpi;
    const SheetFileFormat format = GetParam() == SheetPaintDevice::svg ? SheetFileFormat::svg : SheetFileFormat::png;
    const RenderedSheet sheet = renderSheet(document, format, options);
    ASSERT_TRUE(sheet.ok) << sheet.error;
    QImage drawn;
    if (format == SheetFileFormat::png) {
        drawn = QImage::fromData(QByteArray::fromStdString(sheet.bytes), "PNG");
    } else {
        QSvgRenderer renderer(QByteArray::fromStdString(sheet.bytes));
        drawn = QImage(size, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter svgPainter(&drawn);
        renderer.render(&svgPainter);
    }
    ASSERT_EQ(drawn.size(), size);
    const int labelTop = static_cast<int>(std::floor(screenSheet::webAddressLabel.y * pixelsPerTwip));
    const int labelBottom = static_cast<int>(
        std::floor((screenSheet::webAddressLabel.y + screenSheet::webAddressLabel.height) * pixelsPerTwip));
    const QRect overLabel(QPoint(static_cast<int>(std::floor(labelLeft)), labelTop),
                          QPoint(static_cast<int>(std::ceil(labelRight)), labelBottom + 4));
    EXPECT_FALSE(hasReddish(drawn, overLabel)) << contactLine;
    EXPECT_TRUE(hasReddish(drawn, QRect(QPoint(static_cast<int>(labelLeft) - 20, labelTop), overLabel.bottomLeft())));
}

INSTANTIATE_TEST_SUITE_P(Devices, WebLabelTest, testing::Values(SheetPaintDevice::image, SheetPaintDevice::svg),
                         [](const testing::TestParamInfo<SheetPaintDevice>& testCase) {
                             return testCase.param == SheetPaintDevice::svg ? std::string("Svg") : std::string("Image");
                         });

QString pdfText(const QString& file, const QStringList& options = {})
{
    QProcess process;
    process.start(QStringLiteral(LOBEX_PDFTOTEXT), options + QStringList{file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(SheetRenderTest, PdfIsThePrintedPage)
{
    if (std::string(LOBEX_PDFTOTEXT).empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string file = path("sheet.pdf");
    document.totalRotation = 90;
    const WriteResult result = renderSheetToFile(document, SheetFileFormat::pdf, file, {});
    ASSERT_TRUE(result.ok) << result.error;

    const QString text = pdfText(QString::fromStdString(file), {QStringLiteral("-layout")});
    ASSERT_FALSE(text.isEmpty());
    for (const char* expected :
         {"Horizontal Plane Relative Field Pattern", "City: Harbor City, ME", "Call: WXYZ", "Figure No: 1234",
          "Date: May 1, 2024", "Frequency: 98.5 MHz", "Antenna: Marlo HX-4 sidemount", "Orientation: 30\u00B0 True",
          "Mounting: Leg mounted, 180 ft.", "Tower: Triangular 24 in. leg", "VERTICAL", "HORIZONTAL", "RMS: .707",
          "RMS: .635", "Maximum: 1 @ 0\u00B0", "Minimum: 0 @ 90\u00B0", "Minimum: .1 @ 180\u00B0",
          "Comments may not include rotation."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(text.count(QChar(u'\f')), 1) << "one page";
    QFile pdf(QString::fromStdString(file));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_TRUE(content.contains("/Subtype /Image")) << "the logo";
    // The few-coloured logo is kept losslessly, never as a JPEG.
    const std::vector<QByteArray> filters = test::imageFilters(content);
    ASSERT_FALSE(filters.empty());
    for (const QByteArray& filter : filters)
        EXPECT_NE(filter, QByteArray("DCTDecode"));
    // The title names the station's call sign and figure number, so that
    // tabs and file lists tell sheets apart.
    EXPECT_EQ(test::infoText(content, "Title"),
              QStringLiteral("WXYZ Figure 1234: Horizontal Plane Relative Field Pattern"));
    EXPECT_EQ(test::infoText(content, "Creator"), QStringLiteral("Lobex"));

    // Where the title landed: centred on about (6560, 945.5) twips, in points.
    const QString boxes = pdfText(QString::fromStdString(file), {QStringLiteral("-bbox")});
    const qsizetype at = boxes.indexOf(QStringLiteral(">Horizontal<"));
    ASSERT_GE(at, 0);
    const QString line = boxes.mid(boxes.lastIndexOf(QStringLiteral("<word"), at), at - boxes.lastIndexOf(QStringLiteral("<word"), at));
    const auto attribute = [&](const char* name) {
        const QString key = QString::fromLatin1(name) + QStringLiteral("=\"");
        const qsizetype start = line.indexOf(key) + key.size();
        return line.mid(start, line.indexOf(u'"', start) - start).toDouble();
    };
    EXPECT_NEAR((attribute("yMin") + attribute("yMax")) / 2, 945.5 / 20, 4);
    EXPECT_GT(attribute("xMin"), 900 / 20.0);
    EXPECT_LT(attribute("xMin"), 6560 / 20.0);
}

struct PaperCase {
    PaperSize paper;
    const char* mediaBox; // in points
};

class PdfPaperTest : public SheetRenderTest, public testing::WithParamInterface<PaperCase> {};

TEST_P(PdfPaperTest, PaperSizeOfThePage)
{
    const std::string file = path("paper.pdf");
    SheetRenderOptions options;
    options.paper = GetParam().paper;
    ASSERT_TRUE(renderSheetToFile(document, SheetFileFormat::pdf, file, options).ok);
    QFile pdf(QString::fromStdString(file));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains(GetParam().mediaBox));
}

INSTANTIATE_TEST_SUITE_P(Papers, PdfPaperTest,
                         testing::Values(PaperCase{PaperSize::letter, "/MediaBox [0 0 612.000000 792.000000]"},
                                         PaperCase{PaperSize::a4, "/MediaBox [0 0 595.000000 842.000000]"}),
                         [](const testing::TestParamInfo<PaperCase>& testCase) {
                             switch (testCase.param.paper) {
                             case PaperSize::letter:
                                 return std::string("Letter");
                             case PaperSize::a4:
                                 return std::string("A4");
                             }
                             return "Paper" + std::to_string(static_cast<int>(testCase.param.paper));
                         });

TEST_F(SheetRenderTest, FailureLeavesTheOldFileAndNoLeftovers)
{
    const std::string file = path("kept.png");
    {
        QFile old(QString::fromStdString(file));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    const WriteResult tooFine = renderSheetToFile(document, SheetFileFormat::png, file, {5000, {}});
    EXPECT_FALSE(tooFine.ok);
    EXPECT_NE(tooFine.error.find("dpi"), std::string::npos);
    QFile kept(QString::fromStdString(file));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old content"));

    const WriteResult noFolder =
        renderSheetToFile(document, SheetFileFormat::svg, path("missing/folder/sheet.svg"), {});
    EXPECT_FALSE(noFolder.ok);
    EXPECT_NE(noFolder.error.find("missing/folder/sheet.svg"), std::string::npos);

    EXPECT_FALSE(renderSheetToFile(document, SheetFileFormat::pdf, "", {}).ok);

    ASSERT_TRUE(renderSheetToFile(document, SheetFileFormat::png, file, {}).ok);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.png")});
}

// A reference of 0.8 everywhere but 0.3 at azimuth 100.
FieldArray testReference()
{
    FieldArray reference{};
    reference.fill(0.8);
    reference[100] = 0.3;
    return reference;
}

class ReferenceFileTest : public SheetRenderTest, public testing::WithParamInterface<SheetFileFormat> {};

TEST_P(ReferenceFileTest, FileShowsTheReferenceAndIsUnchangedWithoutOne)
{
    const FieldArray reference = testReference();
    PatternDocument plain = document;
    const RenderedSheet without = renderSheet(plain, GetParam(), {});
    PatternDocument again = document;
    const RenderedSheet withoutAgain = renderSheet(again, GetParam(), {}, nullptr);
    PatternDocument compared = document;
    const RenderedSheet with = renderSheet(compared, GetParam(), {}, &reference);
    ASSERT_TRUE(without.ok && withoutAgain.ok && with.ok);
    // The legend gives the RMS of the reference as drawn: normalized, at the
    // pattern's scale.
    const std::string referenceRms =
        "RMS:" + sheetNumber(computeStatistics(overlayReference(reference, document.horizontalField,
                                                                document.verticalField))
                                 .rmsValue);
    EXPECT_NE(with.bytes, without.bytes);

    switch (GetParam()) {
    case SheetFileFormat::svg:
        EXPECT_EQ(withoutAgain.bytes, without.bytes);
        EXPECT_EQ(without.bytes.find("REFERENCE"), std::string::npos);
        EXPECT_NE(with.bytes.find(">REFERENCE<"), std::string::npos);
        EXPECT_NE(with.bytes.find(">" + referenceRms + "<"), std::string::npos) << referenceRms;
        EXPECT_NE(with.bytes.find("stroke-dasharray"), std::string::npos);
        EXPECT_EQ(without.bytes.find("stroke-dasharray"), std::string::npos);
        break;
    case SheetFileFormat::png: {
        EXPECT_EQ(withoutAgain.bytes, without.bytes);
        // The reference's green shows on the chart at azimuth 100, inside
        // the 0.4 ring, and nowhere on the sheet without it.
        const auto greenPixels = [](const std::string& bytes) {
            QImage image;
            image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG");
            return test::greenPixels(image);
        };
        EXPECT_EQ(greenPixels(without.bytes), 0);
        EXPECT_GT(greenPixels(with.bytes), 200);
        break;
    }
    case SheetFileFormat::pdf:
        if (std::string(LOBEX_PDFTOTEXT).empty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        const std::string withFile = path("with.pdf");
        const std::string withoutFile = path("without.pdf");
        ASSERT_TRUE(writeFileAtomically(withFile, with.bytes).ok);
        ASSERT_TRUE(writeFileAtomically(withoutFile, without.bytes).ok);
        const QString withText = pdfText(QString::fromStdString(withFile), {QStringLiteral("-layout")});
        const QString withoutText = pdfText(QString::fromStdString(withoutFile), {QStringLiteral("-layout")});
        EXPECT_TRUE(withText.contains(QStringLiteral("REFERENCE")));
        EXPECT_TRUE(withText.contains(QString::fromStdString(referenceRms))) << referenceRms;
        EXPECT_FALSE(withoutText.contains(QStringLiteral("REFERENCE")));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReferenceFileTest,
                         testing::Values(SheetFileFormat::png, SheetFileFormat::svg, SheetFileFormat::pdf),
                         [](const testing::TestParamInfo<SheetFileFormat>& tested) {
                             switch (tested.param) {
                             case SheetFileFormat::png:
                                 return std::string("Png");
                             case SheetFileFormat::svg:
                                 return std::string("Svg");
                             case SheetFileFormat::pdf:
                                 break;
                             }
                             return std::string("Pdf");
                         });

// The widest figures the statistics blocks show: three decimals and
// three-digit azimuths in both polarizations, and a reference whose RMS has
// four digits.
PatternDocument widestFiguresDocument(PatternDocument document)
{
    for (int i = 0; i < 360; ++i) {
        document.horizontalField[static_cast<std::size_t>(i)] = 0.444;
        document.verticalField[static_cast<std::size_t>(i)] = 0.333;
    }
    document.horizontalField[358] = 0.888;
    document.horizontalField[357] = 0.111;
    document.verticalField[356] = 0.777;
    document.verticalField[355] = 0.222;
    return document;
}

struct LegendLayoutCase {
    const char* name;
    bool printed;
    double dpi;
};

void PrintTo(const LegendLayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReferenceLegendLayoutTest : public SheetRenderTest, public testing::WithParamInterface<LegendLayoutCase> {};

TEST_P(ReferenceLegendLayoutTest, LegendLineMeetsNoOtherText)
{
    const LegendLayoutCase c = GetParam();
    FieldArray reference{};
    reference.fill(1.234);
    PatternDocument widest = widestFiguresDocument(document);
    const AngleTables tables = AngleTables::build();

    QImage image;
    QByteArray pdfBytes;
    QBuffer pdfBuffer(&pdfBytes);
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
    SheetDevice device;
    if (c.printed) {
        pdfBuffer.open(QIODevice::WriteOnly);
        pdf = std::make_unique<QPdfWriter>(&pdfBuffer);
        pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf->setResolution(static_cast<int>(c.dpi));
        ASSERT_TRUE(painter.begin(pdf.get()));
        device = SheetDevice::pdfPage(c.dpi);
    } else {
        device = SheetDevice::screenSheet(c.dpi);
        image = QImage(static_cast<int>(std::ceil(14868 * device.scaleX)),
                       static_cast<int>(std::ceil(16966 * device.scaleY)), QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(std::lround(c.dpi / 0.0254)));
        image.setDotsPerMeterY(image.dotsPerMeterX());
        ASSERT_TRUE(painter.begin(&image));
    }
    NotingSurface surface(painter, device);
    if (c.printed) {
        printPatternPage(surface, widest, sheetStatistics(widest), tables, "Arial",
                         "A mounting note long enough to fill its first line on the printed page, as a long one does "
                         "and then goes on to a second line.",
                         &reference);
    } else {
        drawPatternSheetContent(surface, widest, tables, '.', &reference);
    }

    const NotingSurface::Printed* label = surface.find("REFERENCE");
    const NotingSurface::Printed* rms = surface.find(
        "RMS:" + sheetNumber(computeStatistics(overlayReference(reference, widest.horizontalField, widest.verticalField))
                                 .rmsValue));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(rms, nullptr);
    ASSERT_NE(surface.find("Maximum: .888 @ 358\u00B0"), nullptr);
    ASSERT_NE(surface.find("Minimum: .222 @ 355\u00B0"), nullptr);
    // Where a text's glyphs land on the device: the cell's top-left corner
    // is drawn at the baseline one ascent lower.
    const auto ink = [&](const NotingSurface::Printed& p) {
        const QFontMetricsF metrics(toQFont(p.font), painter.device());
        const QString text = QString::fromStdString(p.text);
        const SheetPoint at = surface.device().toDevice(p.topLeft);
        return metrics.tightBoundingRect(text).translated(at.x, at.y + metrics.ascent());
    };
    const std::vector<QRectF> legend{ink(*label), ink(*rms)};
    // Right of the legend, the page or sheet goes on.
    const double rightEdge = surface.device().toDevice({c.printed ? 12240 : 14867.3, 0}).x;
    EXPECT_LT(legend[1].right(), rightEdge);
    EXPECT_LT(legend[0].right(), legend[1].left());
    if (!c.printed) {
        // The mounting note's label stands under the row.
        const double noteTop = surface.device()
                                   .toDevice({0, screenSheet::mountingNoteLabel.y * screenSheet::unitsPerTwipY})
                                   .y;
        EXPECT_LE(legend[0].bottom(), noteTop);
        EXPECT_LE(legend[1].bottom(), noteTop);
    }
    for (const NotingSurface::Printed& other : surface.printed) {
        if (other.text == label->text || other.text == rms->text || other.text.empty())
            continue;
        const QRectF otherInk = ink(other);
        for (const QRectF& own : legend)
            EXPECT_FALSE(own.intersects(otherInk)) << other.text;
    }
    painter.end();
}

INSTANTIATE_TEST_SUITE_P(Sheets, ReferenceLegendLayoutTest,
                         testing::Values(LegendLayoutCase{"Screen96", false, 96},
                                         LegendLayoutCase{"Screen192", false, 192},
                                         LegendLayoutCase{"PrintedPdf", true, 1200}),
                         [](const testing::TestParamInfo<LegendLayoutCase>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace lobex

namespace lobex {
namespace {

// The FCC exhibit: the printed sheet, then the identification, the files
// read and the date, every rule with its paragraph, limit, measured value,
// azimuth and verdict, the comparison, the method and the tabulation; every
// page numbered "Page N of M"; searchable text, as pdftotext reads it.
struct ExhibitCase {
    const char* name;
    PaperSize paper;
    bool withReference;
    TabulationStart start;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

class ExhibitTest : public SheetRenderTest, public testing::WithParamInterface<ExhibitCase> {};

TEST_P(ExhibitTest, HoldsTheSheetTheRulesAndTheTabulationOnNumberedPages)
{
    if (std::string(LOBEX_PDFTOTEXT).empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const ExhibitCase& c = GetParam();
    FieldArray reference = testReference();
    ExhibitFacts facts{"harbor-leg.fig", c.withReference ? "authorized.pat" : "", "2027-01-02"};
    SheetRenderOptions options;
    options.paper = c.paper;
    CheckOptions check;
    check.tabulationStart = c.start;
    const RenderedSheet exhibit =
        renderExhibit(document, options, check, c.withReference ? &reference : nullptr, facts);
    ASSERT_TRUE(exhibit.ok) << exhibit.error;
    const std::string file = path("exhibit.pdf");
    ASSERT_TRUE(writeFileAtomically(file, exhibit.bytes).ok);

    const QString text = pdfText(QString::fromStdString(file), {QStringLiteral("-layout")});
    ASSERT_FALSE(text.isEmpty());
    const QStringList pages = text.split(QChar(u'\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i) {
        const QString number = QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size());
        EXPECT_TRUE(pages[i].contains(number)) << number.toStdString();
    }
    // The first page is the printed sheet.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Horizontal Plane Relative Field Pattern")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Call: WXYZ")));
    EXPECT_EQ(pages[0].contains(QStringLiteral("REFERENCE")), c.withReference);
    for (const char* expected :
         {"FCC exhibit: WXYZ Figure 1234", "Call:", "WXYZ", "Antenna:", "Marlo HX-4 sidemount", "Pattern:",
          "harbor-leg.fig", "2027-01-02", "73.316(b)(1)", "Ratio of maximum to minimum radiation",
          "Limit: 15.000 dB", "Measured:", "Azimuth:", "Verdict:", "73.316(c)(2)", "Normalized:", "Tolerance:",
          "Maxima and minima: one counts when it stands out", "Tabulation:", "Relative Field"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    for (const char* expected : c.present)
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    for (const char* unexpected : c.absent)
        EXPECT_FALSE(text.contains(QString::fromUtf8(unexpected))) << unexpected;

    const QByteArray content = QByteArray::fromStdString(exhibit.bytes);
    EXPECT_EQ(test::infoText(content, "Title"), QStringLiteral("WXYZ Figure 1234: FCC Exhibit"));
    EXPECT_EQ(content.count("/Type /Page\n") + content.count("/Type /Page "), pages.size())
        << "every page of the text is a page of the file";
    // Every page on the paper asked for, in points.
    const QByteArray mediaBox = c.paper == PaperSize::a4 ? QByteArray("/MediaBox [0 0 595.")
                                                         : QByteArray("/MediaBox [0 0 612.000000 792.000000]");
    EXPECT_EQ(content.count(mediaBox), pages.size()) << mediaBox.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExhibitTest,
    testing::Values(
        ExhibitCase{"LetterWithoutAReference", PaperSize::letter, false, TabulationStart::north,
                    {"Reference:", "none", "Needs the authorized pattern as a reference.",
                     "Tabulated from true north"},
                    {"Comparison with the reference"}},
        ExhibitCase{"A4WithAReferenceFromTheMaximum", PaperSize::a4, true, TabulationStart::maximum,
                    {"authorized.pat", "Comparison with the reference authorized.pat", "RMS ratio to the reference:",
                     "Largest excess over the reference:", "Tabulated from the direction of maximum radiation",
                     "True Az."},
                    {"Needs the authorized pattern as a reference."}}),
    [](const testing::TestParamInfo<ExhibitCase>& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace lobex
