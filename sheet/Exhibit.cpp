#include "Exhibit.h"

#include "LobexSettings.h"
#include "PrintedSheet.h"
#include "SheetText.h"
#include "core/PatternComparison.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace lobex {
namespace {

// The printed sheet's page: text from x 1000 to 11200, below the top at
// 1000, above the page number at 14700.
constexpr double leftEdge = 1000;
constexpr double rightEdge = 11200;
constexpr double topEdge = 1000;
constexpr double bottomEdge = 14300;
constexpr double pageNumberY = 14700;

class Layout {
public:
    Layout(SheetSurface& measuring, const std::string& fontFace) : surface_(measuring)
    {
        surface_.setFontName(fontFace);
        surface_.setBold(true);
        surface_.setItalic(false);
        surface_.setUnderline(false);
        pages_.emplace_back();
    }

    // One line of cells at the given x positions; a new page when it does
    // not fit.
    void row(const std::vector<std::pair<double, std::string>>& cells, double points,
             SheetColor color = sheetColors::black)
    {
        surface_.setFontSize(points);
        const double height = surface_.textHeight("Ag");
        if (y_ + height > bottomEdge)
            newPage();
        for (const auto& [x, text] : cells)
            pages_.back().push_back({{x, y_}, text, points, color});
        y_ += height;
    }

    // Text wrapped at word boundaries between x and the right edge.
    void paragraph(const std::string& text, double points, SheetColor color = sheetColors::black,
                   double x = leftEdge)
    {
        surface_.setFontSize(points);
        std::string line;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(start, end - start);
            const std::string tried = line.empty() ? word : line + " " + word;
            if (!line.empty() && x + surface_.textWidth(tried) > rightEdge) {
                row({{x, line}}, points, color);
                surface_.setFontSize(points);
                line = word;
            } else {
                line = tried;
            }
            start = end + 1;
        }
        if (!line.empty())
            row({{x, line}}, points, color);
    }

    void gap(double twips) { y_ += twips; }

    void heading(const std::string& text)
    {
        // A heading does not stand alone at the foot of a page.
        if (y_ + 1200 > bottomEdge)
            newPage();
        gap(160);
        paragraph(text, 12, sheetColors::navy);
        gap(60);
    }

    std::vector<ExhibitPage> pages() { return pages_; }

private:
    void newPage()
    {
        pages_.emplace_back();
        y_ = topEdge;
    }

    SheetSurface& surface_;
    std::vector<ExhibitPage> pages_;
    double y_ = topEdge;
};

std::string degrees(int azimuth)
{
    return std::to_string(azimuth) + degreeSign;
}

std::string withUnit(double value, const std::string& unit, char decimalPoint)
{
    std::string text = checkFigureText(value, decimalPoint);
    if (!unit.empty())
        text += " " + unit;
    return text;
}

std::string orNone(const std::string& text)
{
    return text.empty() ? std::string("(none given)") : text;
}

void identification(Layout& layout, const PatternHeader& header, const ExhibitFacts& facts)
{
    layout.heading("Station and antenna");
    const std::pair<const char*, std::string> fields[] = {
        {"Call:", header.callSign()},         {"Figure No:", header.figureNumber()},
        {"City:", header.city()},             {"Frequency:", header.frequency().empty() ? "" : header.frequency() + " MHz"},
        {"Antenna:", header.antenna()},       {"Date of the pattern:", header.date()},
        {"Tower:", header.tower()},           {"Orientation:", header.orientation()},
    };
    for (const auto& [label, value] : fields)
        layout.row({{leftEdge, label}, {leftEdge + 2600, orNone(value)}}, 10);
    layout.heading("Files read");
    layout.row({{leftEdge, "Pattern:"}, {leftEdge + 2600, facts.patternFile}}, 10);
    layout.row({{leftEdge, "Reference:"},
                {leftEdge + 2600, facts.referenceFile.empty() ? std::string("none") : facts.referenceFile}},
               10);
    layout.row({{leftEdge, "Made:"}, {leftEdge + 2600, facts.date + " by " + sheetCreator + " " + settings::versionText}}, 10);
}

void rules(Layout& layout, const FccCheck& check, char decimalPoint)
{
    layout.heading("Rules of 47 CFR 73.316 (FM directional antennas)");
    layout.paragraph("Verdict: " + std::string(verdictText(check.verdict)) + ". " + checkSummary(check), 10,
                     check.verdict == RuleVerdict::fail ? sheetColors::darkRed : sheetColors::black);
    for (const RuleResult& rule : check.rules) {
        layout.gap(120);
        layout.paragraph(rule.paragraph + "  " + rule.rule, 10, sheetColors::navy);
        std::string azimuth = "none";
        if (rule.azimuth) {
            azimuth = degrees(*rule.azimuth);
            if (rule.secondAzimuth)
                azimuth += " / " + degrees(*rule.secondAzimuth);
        }
        layout.row({{leftEdge + 200, "Limit: " + (rule.limit ? withUnit(*rule.limit, rule.unit, decimalPoint)
                                                              : std::string("none"))},
                    {leftEdge + 3400, "Measured: " + (rule.measured ? withUnit(*rule.measured, rule.unit, decimalPoint)
                                                                     : std::string("none"))}},
                   9);
        layout.row({{leftEdge + 200, "Azimuth: " + azimuth},
                    {leftEdge + 3400, "Verdict: " + std::string(verdictText(rule.verdict))}},
                   9);
        layout.paragraph("Applies to: " + rule.appliesTo + ".", 9, sheetColors::black, leftEdge + 200);
        if (!rule.note.empty())
            layout.paragraph(rule.note, 9, sheetColors::black, leftEdge + 200);
    }
}

void comparison(Layout& layout, const FccCheck& check, const ExhibitFacts& facts, char decimalPoint)
{
    if (!check.comparison)
        return;
    const PatternComparison& c = *check.comparison;
    layout.heading("Comparison with the reference " + facts.referenceFile);
    layout.paragraph(comparisonNormalizationText(c, decimalPoint), 10);
    if (!c.comparable)
        return;
    const auto ratio = [&](const std::optional<double>& value) {
        return value ? checkFigureText(*value, decimalPoint) : std::string("none");
    };
    layout.paragraph("RMS ratio to the reference: horizontal " + ratio(c.horizontalRmsRatio) + ", vertical " +
                         ratio(c.verticalRmsRatio) + ".",
                     10);
    layout.paragraph("Largest excess over the reference: " + checkFigureText(c.largestExcess, decimalPoint) +
                         " relative field (" + checkFigureText(c.largestExcessDb, decimalPoint) + " dB) at " +
                         degrees(c.largestExcessAzimuth) +
                         (c.largestExcessPolarization == Polarization::horizontal ? " (horizontal)." : " (vertical)."),
                     10);
    layout.paragraph(c.exceedsReference ? "The pattern exceeds the reference." : "The pattern stays within the reference.",
                     10, c.exceedsReference ? sheetColors::darkRed : sheetColors::black);
}

void method(Layout& layout, const FccCheck& check, char decimalPoint)
{
    layout.heading("How the figures were reached");
    layout.paragraph(checkNormalizationText(check, decimalPoint), 10);
    layout.paragraph(toleranceText(decimalPoint), 10);
    layout.paragraph(extremumRuleText(check, decimalPoint), 10);
    layout.paragraph(tabulationStartText(check), 10);
    layout.paragraph("Composite: the larger of the horizontal and vertical field at each azimuth.", 10);
}

void tabulation(Layout& layout, const FccCheck& check, char decimalPoint)
{
    layout.heading("Tabulation: composite pattern every 10 degrees, 1.0 at the maximum, with every maximum and minimum");
    if (check.tabulation.empty()) {
        layout.paragraph("Nothing to tabulate: no value of the pattern is above 0.", 10, sheetColors::darkRed);
        return;
    }
    const bool fromMaximum = check.options.tabulationStart == TabulationStart::maximum;
    // Two columns of rows side by side keep the table on one page.
    const std::size_t count = check.tabulation.size();
    const std::size_t half = (count + 1) / 2;
    const double second = 5300;
    const auto cells = [&](double x, const TabulationRow& row) {
        std::vector<std::pair<double, std::string>> out;
        if (fromMaximum) {
            out.push_back({x, degrees(row.angle)});
            out.push_back({x + 1100, degrees(row.azimuth)});
            out.push_back({x + 2300, checkFigureText(row.relativeField, decimalPoint)});
            out.push_back({x + 3400, tabulationKindText(row.kind)});
        } else {
            out.push_back({x, degrees(row.azimuth)});
            out.push_back({x + 1200, checkFigureText(row.relativeField, decimalPoint)});
            out.push_back({x + 2600, tabulationKindText(row.kind)});
        }
        return out;
    };
    std::vector<std::pair<double, std::string>> head;
    for (const double x : {leftEdge, leftEdge + second}) {
        if (fromMaximum) {
            head.insert(head.end(), {{x, "Angle"}, {x + 1100, "True Az."}, {x + 2300, "Field"}, {x + 3400, "Extremum"}});
        } else {
            head.insert(head.end(), {{x, "Azimuth"}, {x + 1200, "Relative Field"}, {x + 2600, "Extremum"}});
        }
    }
    layout.row(head, 9, sheetColors::navy);
    for (std::size_t i = 0; i < half; ++i) {
        std::vector<std::pair<double, std::string>> line = cells(leftEdge, check.tabulation[i]);
        if (i + half < count) {
            const auto right = cells(leftEdge + second, check.tabulation[i + half]);
            line.insert(line.end(), right.begin(), right.end());
        }
        layout.row(line, 9);
    }
}

} // namespace

std::vector<ExhibitPage> layoutExhibitPages(SheetSurface& measuring, const std::string& fontFace,
                                            const PatternDocument& document, const FccCheck& check,
                                            const ExhibitFacts& facts, char decimalPoint)
{
    Layout layout(measuring, fontFace);
    layout.row({{leftEdge, "FCC exhibit: " + sheetDocumentTitle(document.header, facts.patternFile, sheetTitle)}}, 14,
               sheetColors::navy);
    identification(layout, document.header, facts);
    rules(layout, check, decimalPoint);
    comparison(layout, check, facts, decimalPoint);
    method(layout, check, decimalPoint);
    tabulation(layout, check, decimalPoint);
    return layout.pages();
}

bool printExhibit(SheetSurface& surface, const std::function<bool()>& newPage, const PatternDocument& document,
                  const SheetStatistics& statistics, const AngleTables& tables, const std::string& fontFace,
                  const std::string& mountingNote, const FccCheck& check, const FieldArray* reference,
                  const ExhibitFacts& facts)
{
    const std::vector<ExhibitPage> pages =
        layoutExhibitPages(surface, fontFace, document, check, facts, statistics.decimalPoint);
    const int pageCount = 1 + static_cast<int>(pages.size());
    printPatternPage(surface, document, statistics, tables, fontFace, mountingNote, reference);
    printPageNumber(surface, 1, pageCount, fontFace);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!newPage())
            return false;
        printExhibitPage(surface, pages[i], fontFace);
        printPageNumber(surface, static_cast<int>(i) + 2, pageCount, fontFace);
    }
    surface.flush();
    return true;
}

void printExhibitPage(SheetSurface& surface, const ExhibitPage& page, const std::string& fontFace)
{
    surface.setFontName(fontFace);
    surface.setBold(true);
    surface.setItalic(false);
    surface.setUnderline(false);
    for (const ExhibitText& text : page) {
        surface.setFontSize(text.points);
        surface.setForeColor(text.color);
        printAt(surface, text.at, text.text);
    }
}

void printPageNumber(SheetSurface& surface, int page, int pageCount, const std::string& fontFace)
{
    surface.setFontName(fontFace);
    surface.setBold(true);
    surface.setItalic(false);
    surface.setUnderline(false);
    surface.setFontSize(9);
    surface.setForeColor(sheetColors::black);
    printCentredOn(surface, "Page " + std::to_string(page) + " of " + std::to_string(pageCount),
                   {(leftEdge + rightEdge) / 2, pageNumberY});
}

std::string sheetDocumentTitle(const PatternHeader& header, const std::string& fileName, const std::string& title)
{
    std::string named = header.callSign();
    if (!header.figureNumber().empty())
        named += (named.empty() ? "Figure " : " Figure ") + header.figureNumber();
    if (named.empty())
        named = fileName;
    return named.empty() ? title : named + ": " + title;
}

std::string exhibitDateToday()
{
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0')
        now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

} // namespace lobex
