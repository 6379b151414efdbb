#include "SheetSvg.h"

#include "LobexSettings.h"
#include "PatternSheet.h"
#include "PrintedSheet.h"
#include "PrinterFont.h"
#include "SheetText.h"
#include "core/MountingNote.h"
#include "geometry/Twips.h"
#include "sheet/AngleTables.h"

namespace lobex {
namespace {

constexpr double cssPixelsPerInch = 96;
constexpr double pointsPerInch = 72;

// The two labels that stand on the screen sheet: the mounting note and the
// underlined web address, whose box widens to show a long host name, up to
// the sheet's edge.
void drawSheetLabels(SvgSheetSurface& surface, const std::string& mountingNote)
{
    using screenSheet::unitsPerTwipX, screenSheet::unitsPerTwipY;
    const screenSheet::TwipsRect& note = screenSheet::mountingNoteLabel;
    const SheetFont noteFont{"Arial", screenSheet::mountingNoteFontPoints, true, false, false};
    surface.drawTextBox({note.x * unitsPerTwipX, note.y * unitsPerTwipY}, note.width * unitsPerTwipX,
                        note.height * unitsPerTwipY, mountingNote, noteFont, sheetColors::navy, sheetColors::white,
                        SvgSheetSurface::Wrap::words);

    const screenSheet::TwipsRect& link = screenSheet::webAddressLabel;
    const SheetFont linkFont{"Arial", screenSheet::webAddressFontPoints, false, false, true};
    surface.setFontName(linkFont.name);
    surface.setFontSize(linkFont.sizePoints);
    surface.setBold(linkFont.bold);
    surface.setItalic(linkFont.italic);
    surface.setUnderline(linkFont.underline);
    const double textWidth = surface.textWidth(settings::hostLabel);
    const double linkWidth = screenSheet::webLabelWidth(link.width * unitsPerTwipX, textWidth,
                                                        link.x * unitsPerTwipX, screenSheet::widthUnits);
    surface.drawTextBox({link.x * unitsPerTwipX, link.y * unitsPerTwipY}, linkWidth, link.height * unitsPerTwipY,
                        settings::hostLabel, linkFont, SheetColor{0, 0, 255}, sheetColors::white,
                        SvgSheetSurface::Wrap::none);
}

} // namespace

std::string screenSheetSvg(PatternDocument& document, double dpi, char decimalPoint, const FieldArray* reference,
                           const SvgSheetSurface::TextMeasure& measure)
{
    const std::string mountingNote = buildMountingNote(document);
    const AngleTables tables = AngleTables::build();
    SvgSheetSurface surface(SheetDevice::screenSheet(dpi), twipsToPixels(screenSheet::widthTwips, dpi),
                            twipsToPixels(screenSheet::heightTwips, dpi), dpi / pointsPerInch, measure);
    surface.clear();
    drawPatternSheetContent(surface, document, tables, decimalPoint, reference);
    drawSheetLabels(surface, mountingNote);
    return surface.svg(sheetTitle);
}

std::string printedPageSvg(PatternDocument& document, PaperSize paper, char decimalPoint, const FieldArray* reference,
                           const SvgSheetSurface::TextMeasure& measure, const SvgSheetSurface::PictureSource& pictures)
{
    const std::string mountingNote = buildMountingNote(document);
    // Letter is 8.5 x 11 inches, A4 210 x 297 millimetres.
    const double width = paper == PaperSize::a4 ? 210 / 25.4 * cssPixelsPerInch : 8.5 * cssPixelsPerInch;
    const double height = paper == PaperSize::a4 ? 297 / 25.4 * cssPixelsPerInch : 11 * cssPixelsPerInch;
    closeTraces(document);
    const SheetStatistics statistics = sheetStatistics(document, decimalPoint);
    const AngleTables tables = AngleTables::build();
    int fontIndex = 0;
    const PrinterFontChoice font = choosePrinterFont({printerFontFace}, fontIndex);
    SvgSheetSurface surface(SheetDevice::pdfPage(cssPixelsPerInch), width, height, cssPixelsPerInch / pointsPerInch,
                            measure, pictures);
    printPatternPage(surface, document, statistics, tables, font.face, mountingNote, reference);
    return surface.svg(sheetTitle);
}

} // namespace lobex
