// The table of pattern formats and what is derived from it: every format has
// one row with a name of its own, the endings a name suggests a format by,
// the open dialog's filters, the exporter's sentence on what it reads, and
// the message for a file no reader recognizes.
#include "core/PatternLoader.h"
#include "core/formats/PatternFormats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lobex {
namespace {

TEST(PatternFormats, EveryFormatHasOneRowWithItsOwnNameAndAnEnding)
{
    // The enum's values, counted from its last one.
    const int count = static_cast<int>(SourceFormat::splatAz) + 1;
    ASSERT_EQ(std::size(patternFormats), static_cast<std::size_t>(count));
    std::set<std::string_view> names;
    for (int i = 0; i < count; ++i) {
        const auto format = static_cast<SourceFormat>(i);
        const PatternFormat& row = patternFormat(format);
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(row.format, format);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_EQ(sourceFormatFromName(row.name), format);
        EXPECT_FALSE(formatEndings(row).empty());
        EXPECT_FALSE(row.filterLabel.empty());
    }
}

TEST(PatternFormats, ReadableEndingsAreEachEndingOnce)
{
    const std::vector<std::string_view> expected{"fig", "pat", "adf", "msi", "pln", "csv", "txt", "tsv", "az"};
    EXPECT_EQ(readableEndings(), expected);
}

// Which formats a file's ending suggests, the likeliest first.
struct EndingCase {
    const char* ending;
    std::vector<SourceFormat> formats;
};

TEST(PatternFormats, AnEndingSuggestsItsFormatsLikeliestFirst)
{
    const EndingCase cases[] = {
        {"fig", {SourceFormat::fig}},
        {"pat", {SourceFormat::pat, SourceFormat::edx, SourceFormat::comstudy}},
        {"adf", {SourceFormat::nsma}},
        {"msi", {SourceFormat::msi}},
        {"pln", {SourceFormat::msi}},
        {"csv", {SourceFormat::fccCsv, SourceFormat::columns}},
        {"txt", {SourceFormat::columns}},
        {"tsv", {SourceFormat::columns}},
        {"az", {SourceFormat::splatAz}},
        {"doc", {}},
        {"", {}},
    };
    for (const EndingCase& c : cases)
        EXPECT_EQ(formatsWithEnding(c.ending), c.formats) << c.ending;
}

TEST(PatternFormats, OpenDialogFiltersShowEveryFormat)
{
    const std::vector<FormatFilter> filters = openDialogFilters();
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Marlo Pattern Files *.fig", "*.fig"},
        {"All pattern files (*.fig *.pat *.adf *.msi *.pln *.csv *.txt *.tsv *.az)",
         "*.fig *.pat *.adf *.msi *.pln *.csv *.txt *.tsv *.az"},
        {"Plain Pattern Files *.pat", "*.pat"},
        {"NSMA Files (*.adf)", "*.adf"},
        {"MSI Planet Files (*.msi *.pln)", "*.msi *.pln"},
        {"EDX and ComStudy Files (*.pat)", "*.pat"},
        {"FCC CSV and Column Files (*.csv *.txt *.tsv)", "*.csv *.txt *.tsv"},
        {"SPLAT! Azimuth Files (*.az)", "*.az"},
        {"All files (*)", "*"},
    };
    ASSERT_EQ(filters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(filters[i].label, expected[i].first);
        EXPECT_EQ(filters[i].patterns, expected[i].second);
    }
    // Every format has a filter of its own besides the two that show all:
    // its label, with every ending of the format.
    for (const PatternFormat& format : patternFormats) {
        bool shown = false;
        for (std::size_t i = 0; i < filters.size(); ++i) {
            if (i == 1 || i + 1 == filters.size() || !filters[i].label.starts_with(format.filterLabel))
                continue;
            shown = true;
            for (std::string_view ending : formatEndings(format))
                EXPECT_NE(filters[i].patterns.find("*." + std::string(ending)), std::string::npos) << ending;
        }
        EXPECT_TRUE(shown) << format.name;
    }
}

TEST(PatternFormats, TheExportersSentenceNamesEveryFormatWithItsEndings)
{
    EXPECT_EQ(readableFormatsSentence(84),
              "Reads .fig, plain .pat, NSMA (.adf), MSI/Planet (.msi, .pln), EDX (.pat),\n"
              "ComStudy (.pat), FCC CSV (.csv), plain columns (.csv, .txt, .tsv) and SPLAT! (.az).\n");
    // Narrower, it breaks between the phrases only, "and" with the last.
    EXPECT_EQ(readableFormatsSentence(40), "Reads .fig, plain .pat, NSMA (.adf),\n"
                                           "MSI/Planet (.msi, .pln), EDX (.pat),\n"
                                           "ComStudy (.pat), FCC CSV (.csv),\n"
                                           "plain columns (.csv, .txt, .tsv)\n"
                                           "and SPLAT! (.az).\n");
}

TEST(PatternFormats, AFileNoReaderRecognizesNamesEveryFormatTried)
{
    const LoadResult result = loadPatternBytes("neither a pattern nor anything else", "x.doc", PatternDocument());
    const auto* error = std::get_if<LoadError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, "\"x.doc\": no reader recognizes the file's content; tried .fig pattern file, "
                              "plain .pat (360 values), NSMA WG16.99.050, MSI / Planet, EDX, ComStudy, "
                              "FCC / TVStudy CSV, plain columns, SPLAT! azimuth file");
}

} // namespace
} // namespace lobex
