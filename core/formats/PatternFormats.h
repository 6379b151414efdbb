#pragma once
// The one table of the pattern file formats the suite reads: each format's
// short name, its title, the endings of its file names and the open
// dialog's filter that shows it. The name rules of detection, the open and
// compare dialogs' filters, the exporter's help, the unknown-format message
// and the shell completion all come from it.

#include "core/formats/SourceFacts.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lobex {

struct PatternFormat {
    SourceFormat format;
    std::string_view name;  // --kind and JSON: "fig", "fcc-csv", ...
    std::string_view title; // what a person reads: "NSMA WG16.99.050", ...
    // How the exporter's help names it, before its endings: "NSMA" gives
    // "NSMA (.adf)". The suite's own formats are named with the ending
    // itself: "plain" gives "plain .pat".
    std::string_view helpName;
    bool ownFormat;
    // The lower-case endings of its file names, blank-separated. Where
    // formats share an ending, the one earlier in the table is the likelier.
    std::string_view endings;
    // The open dialog's filter that shows it; formats with the same label
    // share one filter.
    std::string_view filterLabel;
};

// Every format, in the order the messages and the Information window list
// them.
inline constexpr PatternFormat patternFormats[] = {
    {SourceFormat::fig, "fig", ".fig pattern file", "", true, "fig", "Marlo Pattern Files"},
    {SourceFormat::pat, "pat", "plain .pat (360 values)", "plain", true, "pat", "Plain Pattern Files"},
    {SourceFormat::nsma, "nsma", "NSMA WG16.99.050", "NSMA", false, "adf", "NSMA Files"},
    {SourceFormat::msi, "msi", "MSI / Planet", "MSI/Planet", false, "msi pln", "MSI Planet Files"},
    {SourceFormat::edx, "edx", "EDX", "EDX", false, "pat", "EDX and ComStudy Files"},
    {SourceFormat::comstudy, "comstudy", "ComStudy", "ComStudy", false, "pat", "EDX and ComStudy Files"},
    {SourceFormat::fccCsv, "fcc-csv", "FCC / TVStudy CSV", "FCC CSV", false, "csv", "FCC CSV and Column Files"},
    {SourceFormat::columns, "columns", "plain columns", "plain columns", false, "csv txt tsv",
     "FCC CSV and Column Files"},
    {SourceFormat::splatAz, "splat-az", "SPLAT! azimuth file", "SPLAT!", false, "az", "SPLAT! Azimuth Files"},
};

// The formats alone, in the table's order.
inline constexpr auto allSourceFormats = [] {
    std::array<SourceFormat, std::size(patternFormats)> formats{};
    for (std::size_t i = 0; i < formats.size(); ++i)
        formats[i] = patternFormats[i].format;
    return formats;
}();

const PatternFormat& patternFormat(SourceFormat format);

// The endings of one format, in the table's order.
std::vector<std::string_view> formatEndings(const PatternFormat& format);

// Every ending the suite reads, once each, in the table's order: "fig",
// "pat", "adf", "msi", "pln", "csv", "txt", "tsv", "az".
std::vector<std::string_view> readableEndings();

// The formats whose files end in ending (lower case, without the dot), the
// likeliest first.
std::vector<SourceFormat> formatsWithEnding(std::string_view ending);

// One filter of the open dialog: what it shows and the name patterns it
// matches ("*.msi *.pln").
struct FormatFilter {
    std::string label;
    std::string patterns;
};

// The open and compare dialogs' filters: the first format's own, then all
// pattern files together, then one for each filter label of the table, and
// any file last (the content decides). The suite's own formats show their
// pattern after the label ("Marlo Pattern Files *.fig"), the others in
// parentheses ("NSMA Files (*.adf)").
std::vector<FormatFilter> openDialogFilters();

// The exporter's help sentence on what it reads, wrapped to width columns:
// "Reads .fig, plain .pat, NSMA (.adf), ... and SPLAT! (.az).\n".
std::string readableFormatsSentence(std::size_t width);

} // namespace lobex
