#include "SheetRender.h"

#include "LobexSettings.h"
#include "PainterSheetSurface.h"
#include "PngEncoding.h"
#include "sheet/PatternSheet.h"
#include "sheet/Exhibit.h"
#include "sheet/PrintedSheet.h"
#include "sheet/PrinterFont.h"
#include "sheet/SheetText.h"
#include "geometry/Twips.h"
#include "sheet/AngleTables.h"
#include "text/MessageText.h"
#include "core/MountingNote.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <array>
#include <cmath>

namespace lobex {
namespace {

constexpr double pdfResolution = 1200;

// The two labels that stand on the screen sheet, as the window shows them
// after a load: the mounting note and the underlined web address. The note
// is built with only as much of the comment as its box can show.
void drawSheetLabels(PainterSheetSurface& surface, const PatternDocument& document)
{
    const auto toUnits = [](const screenSheet::TwipsRect& r) {
        using screenSheet::unitsPerTwipX, screenSheet::unitsPerTwipY;
        return std::array<double, 4>{r.x * unitsPerTwipX, r.y * unitsPerTwipY, r.width * unitsPerTwipX,
                                     r.height * unitsPerTwipY};
    };

    SheetFont noteFont{"Arial", screenSheet::mountingNoteFontPoints, true, false, false};
    const auto note = toUnits(screenSheet::mountingNoteLabel);
    const std::string mountingNote = buildMountingNote(
        document, surface.textBoxReach(note[2], note[3], noteFont, PainterSheetSurface::Wrap::words));
    surface.drawTextBox({note[0], note[1]}, note[2], note[3], mountingNote, noteFont, sheetColors::navy,
                        sheetColors::white, PainterSheetSurface::Wrap::words);

    SheetFont linkFont{"Arial", screenSheet::webAddressFontPoints, false, false, true};
    const auto link = toUnits(screenSheet::webAddressLabel);
    // Like the window's label, the box widens to show a long host name, up to
    // the sheet's edge.
    surface.setFontName(linkFont.name);
    surface.setFontSize(linkFont.sizePoints);
    surface.setBold(linkFont.bold);
    surface.setItalic(linkFont.italic);
    surface.setUnderline(linkFont.underline);
    const double textWidth = surface.textWidth(settings::hostLabel);
    const double linkWidth = screenSheet::webLabelWidth(link[2], textWidth, link[0], screenSheet::widthUnits);
    surface.drawTextBox({link[0], link[1]}, linkWidth, link[3], settings::hostLabel, linkFont, SheetColor{0, 0, 255},
                        sheetColors::white, PainterSheetSurface::Wrap::none);
}

void drawScreenSheet(QPainter& painter, double dpi, char decimalPoint, const PatternDocument& document,
                     const FieldArray* reference)
{
    const AngleTables tables = AngleTables::build();
    PainterSheetSurface surface(painter, SheetDevice::screenSheet(dpi));
    surface.clear();
    drawPatternSheetContent(surface, document, tables, decimalPoint, reference);
    drawSheetLabels(surface, document);
}

QImage screenSheetImage(const PatternDocument& document, double dpi, char decimalPoint, const FieldArray* reference)
{
    QImage image(twipsToPixels(screenSheet::widthTwips, dpi), twipsToPixels(screenSheet::heightTwips, dpi),
                 QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    drawScreenSheet(painter, dpi, decimalPoint, document, reference);
    return image;
}

bool writePng(const PatternDocument& document, QIODevice& file, const SheetRenderOptions& options,
              const FieldArray* reference)
{
    return writePngImage(screenSheetImage(document, options.dpi, options.decimalPoint, reference), file);
}

// The SVG as well-formed XML whatever a header text held, and with nothing
// a terminal would take for a command: the C0 control characters that XML
// forbids (all but tab, line feed and carriage return), DEL and the C1
// controls (C2 80..9F in UTF-8) are dropped. None of these bytes can be part
// of another UTF-8 sequence, and the generator writes none of them itself.
std::string withoutForbiddenXmlCharacters(const std::string& svg)
{
    std::string out;
    out.reserve(svg.size());
    for (std::size_t i = 0; i < svg.size(); ++i) {
        const auto byte = static_cast<unsigned char>(svg[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F)
            continue;
        if (byte == 0xC2 && i + 1 < svg.size() && static_cast<unsigned char>(svg[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(svg[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        out.push_back(svg[i]);
    }
    return out;
}

bool writeSvg(const PatternDocument& document, QIODevice& file, const SheetRenderOptions& options,
              const FieldArray* reference)
{
    const double dpi = options.dpi;
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    const QSize size(twipsToPixels(screenSheet::widthTwips, dpi), twipsToPixels(screenSheet::heightTwips, dpi));
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(static_cast<int>(std::lround(dpi)));
    generator.setTitle(QString::fromUtf8(sheetTitle));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    drawScreenSheet(painter, dpi, options.decimalPoint, document, reference);
    return painter.end();
}

bool writePdf(const PatternDocument& document, QIODevice& file, const SheetRenderOptions& options,
              const FieldArray* reference)
{
    // The printed sheet's mounting note is the one the screen shows for the
    // document as it stands.
    const std::string mountingNote = buildMountingNote(document, printedNoteReach());

    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(options.paper == PaperSize::a4 ? QPageSize::A4 : QPageSize::Letter));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(static_cast<int>(pdfResolution));
    writer.setCreator(QString::fromUtf8(sheetCreator));
    writer.setTitle(QString::fromStdString(sheetDocumentTitle(document.header, document.sourceFileName, sheetTitle)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;

    const SheetStatistics statistics = sheetStatistics(document, options.decimalPoint);
    const AngleTables tables = AngleTables::build();
    int fontIndex = 0;
    const PrinterFontChoice font = choosePrinterFont(installedFontFaces(), fontIndex);
    PainterSheetSurface surface(painter, SheetDevice::pdfPage(writer.resolution()));
    printPatternPage(surface, document, statistics, tables, font.face, mountingNote, reference);
    return painter.end();
}

} // namespace

bool paintExhibit(QPainter& painter, double resolution, const std::function<bool()>& newPage,
                  const PatternDocument& document, char decimalPoint, const CheckOptions& checkOptions,
                  const FieldArray* reference, const ExhibitFacts& facts)
{
    const std::string mountingNote = buildMountingNote(document, printedNoteReach());
    const SheetStatistics statistics = sheetStatistics(document, decimalPoint);
    const AngleTables tables = AngleTables::build();
    int fontIndex = 0;
    const PrinterFontChoice font = choosePrinterFont(installedFontFaces(), fontIndex);
    const FccCheck check = checkPattern(document.horizontalField, document.verticalField, reference, checkOptions);
    PainterSheetSurface surface(painter, SheetDevice::pdfPage(static_cast<int>(resolution)));
    return printExhibit(
        surface,
        [&] {
            surface.flush();
            return newPage();
        },
        document, statistics, tables, font.face, mountingNote, check, reference, facts);
}

RenderedSheet renderExhibit(const PatternDocument& document, const SheetRenderOptions& options,
                            const CheckOptions& checkOptions, const FieldArray* reference, const ExhibitFacts& facts)
{
    if (QGuiApplication::instance() == nullptr)
        return {false, {}, "Drawing the exhibit needs a running Qt application."};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(options.paper == PaperSize::a4 ? QPageSize::A4 : QPageSize::Letter));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(static_cast<int>(pdfResolution));
        writer.setCreator(QString::fromUtf8(sheetCreator));
        const std::string name = facts.patternFile.empty() ? document.sourceFileName : facts.patternFile;
        writer.setTitle(QString::fromStdString(sheetDocumentTitle(document.header, name, "FCC Exhibit")));
        QPainter painter;
        if (painter.begin(&writer)) {
            drawn = paintExhibit(painter, writer.resolution(), [&writer] { return writer.newPage(); }, document,
                                 options.decimalPoint, checkOptions, reference, facts);
            drawn = painter.end() && drawn;
        }
    }
    buffer.close();
    if (!drawn)
        return {false, {}, "The exhibit could not be drawn."};
    return {true, bytes.toStdString(), {}};
}

RenderedSheet renderSheet(const PatternDocument& document, SheetFileFormat format, const SheetRenderOptions& options,
                          const FieldArray* reference)
{
    if (format != SheetFileFormat::pdf && !(options.dpi >= minimumSheetDpi && options.dpi <= maximumSheetDpi))
        return {false, {}, "The resolution must be from " + std::to_string(static_cast<int>(minimumSheetDpi)) +
                               " to " + std::to_string(static_cast<int>(maximumSheetDpi)) + " dpi."};
    if (QGuiApplication::instance() == nullptr)
        return {false, {}, "Drawing the sheet needs a running Qt application."};

    // The whole file is made in memory, so that writing it is one checked
    // step that either reaches the target whole or leaves it as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    switch (format) {
    case SheetFileFormat::png:
        drawn = writePng(document, buffer, options, reference);
        break;
    case SheetFileFormat::svg:
        drawn = writeSvg(document, buffer, options, reference);
        break;
    case SheetFileFormat::pdf:
        drawn = writePdf(document, buffer, options, reference);
        break;
    }
    buffer.close();
    if (!drawn)
        return {false, {}, "The sheet could not be drawn."};
    if (format == SheetFileFormat::svg)
        return {true, withoutForbiddenXmlCharacters(bytes.toStdString()), {}};
    return {true, bytes.toStdString(), {}};
}

WriteResult renderSheetToFile(const PatternDocument& document, SheetFileFormat format, const std::string& path,
                              const SheetRenderOptions& options, const FieldArray* reference)
{
    if (path.empty())
        return {false, "No output file name given."};
    const RenderedSheet sheet = renderSheet(document, format, options, reference);
    if (!sheet.ok)
        return {false, sheet.error};
    return writeFileAtomically(path, sheet.bytes);
}

} // namespace lobex
