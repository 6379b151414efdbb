// Faults of the exchange-format readers found with files written from the
// public descriptions: V keeps its level against H, a byte-order mark is
// skipped, vendor spellings and spreadsheet habits are read, and what cannot
// be read is refused by the reader that matched, naming the line at fault.
#include "core/PatternLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lobex {
namespace {

const std::string bom = "\xEF\xBB\xBF";

// One NSMA azimuth cut, every 10 degrees from -180 to 180, at one dB level.
std::string nsmaCut(const char* polarization, double db, int announced = 37)
{
    std::string out = std::string("PATCUT:,AZ,\r\nPOLARI:,") + polarization + ",\r\nNUPOIN:," +
                      std::to_string(announced) + ",\r\nFSTLST:,-180.00,180.00,\r\n";
    for (int angle = -180; angle <= 180; angle += 10)
        out += std::to_string(angle) + ".00," + std::to_string(db) + ",\r\n";
    return out;
}

std::string nsmaHeader(const std::string& extra = "")
{
    return "REVNUM:,NSMA WG16.99.050,\r\nANTMAN:,Marlo,\r\nMODNUM:,M-1,\r\nDESCR1:,Test,\r\n" + extra +
           "GUNITS:,DBI/DBR,\r\n";
}

// Rows "azimuth<separator>value" every 10 degrees at one value.
std::string rows(const std::string& separator, const std::string& value)
{
    std::string out;
    for (int a = 0; a < 360; a += 10)
        out += std::to_string(a) + separator + value + "\r\n";
    return out;
}

// The text with its line number (from 1) replaced.
std::string withLine(const std::string& text, int number, const std::string& line)
{
    std::size_t start = 0;
    for (int n = 1; n < number; ++n)
        start = text.find("\r\n", start) + 2;
    return text.substr(0, start) + line + text.substr(text.find("\r\n", start));
}

std::string quotedRows()
{
    std::string out;
    for (int a = 0; a < 360; a += 10)
        out += "\"" + std::to_string(a) + "\",\"0.5\"\r\n";
    return out;
}

std::string msi(const std::string& head, const std::string& value)
{
    std::string out = head + "HORIZONTAL 360\r\n";
    for (int a = 0; a < 360; ++a)
        out += std::to_string(a) + " " + (a == 0 ? std::string("0") : value) + "\r\n";
    return out;
}

std::string edx(const std::string& value)
{
    return "'EDX-1', 2.1, 1\r\n" + rows(", ", value) + "999\r\n";
}

struct ReadCase {
    const char* name;
    std::string bytes;
    const char* fileName;
    std::optional<double> frequency;
    // On success: the format, the field at azimuth 10 of H and V (nothing
    // when the polarization is not in the file), and one source row.
    std::optional<SourceFormat> format;
    std::optional<double> horizontal;
    std::optional<double> vertical;
    std::pair<const char*, const char*> sourceRow;
    const char* comment;
    // On failure: a part of the message.
    const char* error;
};

class Readers : public testing::TestWithParam<ReadCase> {};

TEST_P(Readers, ReadWhatTheFileSaysOrNameTheLine)
{
    const ReadCase& c = GetParam();
    LoadResult result = loadPatternBytes(c.bytes, c.fileName, PatternDocument(), std::nullopt, c.frequency);
    if (c.error != nullptr) {
        ASSERT_TRUE(std::holds_alternative<LoadError>(result));
        EXPECT_NE(std::get<LoadError>(result).message.find(c.error), std::string::npos)
            << std::get<LoadError>(result).message;
        return;
    }
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
    const LoadSuccess& loaded = std::get<LoadSuccess>(result);
    EXPECT_EQ(loaded.source.format, *c.format);
    EXPECT_EQ(loaded.source.horizontalFound, c.horizontal.has_value());
    EXPECT_EQ(loaded.source.verticalFound, c.vertical.has_value());
    if (c.horizontal) {
        EXPECT_NEAR(loaded.document.horizontalField[10], *c.horizontal, 1e-9);
    }
    if (c.vertical) {
        EXPECT_NEAR(loaded.document.verticalField[10], *c.vertical, 1e-9);
    }
    if (c.sourceRow.first != nullptr) {
        const std::pair<std::string, std::string> wanted{c.sourceRow.first, c.sourceRow.second};
        bool found = false;
        for (const auto& row : sourceFactsRows(loaded.source, c.fileName, loaded.document.header.comments()))
            found = found || row == wanted;
        EXPECT_TRUE(found) << c.sourceRow.first << " = " << c.sourceRow.second;
    }
    if (c.comment != nullptr) {
        EXPECT_EQ(loaded.document.header.comments(), c.comment);
    }
}

const double tenDbBelow = std::pow(10.0, -10.0 / 20);
const double sixDbBelow = std::pow(10.0, -6.0 / 20);

// Two frequency groups: H at 0 dB and V at -10 dB at 98.1 MHz, H at -6 dB
// alone at 101.1 MHz.
std::string twoFrequencies()
{
    return nsmaHeader("COMNT1:,Measured on the range,\r\nNOFREQ:,2,\r\n") + "PATFRE:,98.1,\r\nNUMCUT:,2,\r\n" +
           nsmaCut("H/H", 0) + nsmaCut("V/V", -10) + "PATFRE:,101.1,\r\nNUMCUT:,1,\r\n" + nsmaCut("H/H", -6) +
           nsmaCut("V/V", 0) + "ENDFIL:,EOF,\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Readers,
    testing::Values(
        // V keeps its level against H: one reference for both cuts.
        ReadCase{"NsmaVerticalTenDbBelow", nsmaHeader() + nsmaCut("H/H", 0) + nsmaCut("V/V", -10), "a.adf", {},
                 SourceFormat::nsma, 1, tenDbBelow, {}, "Test", nullptr},
        ReadCase{"NsmaBothBelowTheReference", nsmaHeader() + nsmaCut("H/H", -3) + nsmaCut("V/V", -13), "a.adf", {},
                 SourceFormat::nsma, 1, tenDbBelow, {}, nullptr, nullptr},
        ReadCase{"ColumnsDbVerticalTenDbBelow", "Azimuth\tH (dB)\tV (dB)\r\n" + rows("\t", "0\t-10"), "a.txt", {},
                 SourceFormat::columns, 1, tenDbBelow, {}, nullptr, nullptr},
        ReadCase{"ColumnsDbVerticalAbove", "Azimuth\tH (dB)\tV (dB)\r\n" + rows("\t", "-10\t0"), "a.txt", {},
                 SourceFormat::columns, tenDbBelow, 1, {}, nullptr, nullptr},
        // A UTF-8 byte-order mark is skipped by every reader.
        ReadCase{"BomSplat", bom + "12.5\r\n" + rows(" ", "0.5"), "a.az", {}, SourceFormat::splatAz, 0.5, {},
                 {"Bearing", "12.5"}, nullptr, nullptr},
        ReadCase{"BomMsiName", bom + msi("NAME Panel\r\n", "1"), "a.msi", {}, SourceFormat::msi,
                 std::pow(10.0, -1.0 / 20), {}, {"NAME", "Panel"}, nullptr, nullptr},
        ReadCase{"BomNsma", bom + nsmaHeader() + nsmaCut("H/H", 0), "a.adf", {}, SourceFormat::nsma, 1, {},
                 {"REVNUM", "NSMA WG16.99.050"}, nullptr, nullptr},
        ReadCase{"BomFccCsv", bom + rows(",", "0.5"), "a.csv", {}, SourceFormat::fccCsv, 0.5, {}, {}, nullptr,
                 nullptr},
        ReadCase{"BomColumns", bom + rows("\t", "0.5"), "a.txt", {}, SourceFormat::columns, 0.5, {}, {}, nullptr,
                 nullptr},
        // Vendor spellings and spreadsheet habits.
        ReadCase{"MsiPolV", msi("NAME Panel\r\nPOLARIZATION POL_V\r\n", "6"), "a.msi", {}, SourceFormat::msi, {},
                 sixDbBelow, {}, nullptr, nullptr},
        ReadCase{"MsiPolH", msi("NAME Panel\r\nPOLARIZATION POL_H\r\n", "6"), "a.msi", {}, SourceFormat::msi,
                 sixDbBelow, {}, {}, nullptr, nullptr},
        ReadCase{"MsiAllNegative", msi("NAME Panel\r\n", "-6"), "a.msi", {}, SourceFormat::msi, sixDbBelow, {},
                 {"Attenuation sign", "every value written negative; read as dB below the maximum"}, nullptr,
                 nullptr},
        ReadCase{"EdxInATxtFile", edx("0.5"), "a.txt", {}, SourceFormat::edx, 0.5, {}, {}, nullptr, nullptr},
        ReadCase{"EdxInACsvFile", edx("0.5"), "a.csv", {}, SourceFormat::edx, 0.5, {}, {}, nullptr, nullptr},
        ReadCase{"EdxInATsvFile", edx("0.5"), "a.tsv", {}, SourceFormat::edx, 0.5, {}, {}, nullptr, nullptr},
        ReadCase{"SemicolonsAndDecimalCommas", rows(";", "0,5"), "a.csv", {}, SourceFormat::columns, 0.5, {}, {},
                 nullptr, nullptr},
        ReadCase{"SemicolonsWithHeader", "Azimuth;Field\r\n" + rows("; ", "0,25"), "a.csv", {},
                 SourceFormat::columns, 0.25, {}, {}, nullptr, nullptr},
        ReadCase{"QuotedCells", quotedRows(), "a.csv", {}, SourceFormat::fccCsv, 0.5,
                 {}, {}, nullptr, nullptr},
        // Several frequencies: the first unless one is chosen, and said.
        ReadCase{"NsmaFirstFrequency", twoFrequencies(), "a.adf", {}, SourceFormat::nsma, 1, tenDbBelow,
                 {"Frequency used", "98.1 MHz of 2 (98.1, 101.1; lobex-export --frequency chooses)"},
                 "Test; Measured on the range", nullptr},
        ReadCase{"NsmaChosenFrequency", twoFrequencies(), "a.adf", 101.1, SourceFormat::nsma, sixDbBelow, 1,
                 {"Frequency used", "101.1 MHz of 2 (98.1, 101.1; lobex-export --frequency chooses)"}, nullptr,
                 nullptr},
        ReadCase{"NsmaCommentOnly", "REVNUM:,NSMA WG16.99.050,\r\nCOMNT1:,From the range,\r\n" + nsmaCut("H/H", 0),
                 "a.adf", {}, SourceFormat::nsma, 1, {}, {}, "From the range", nullptr},
        // Refused by the reader that matched, naming the line at fault.
        ReadCase{"NsmaFrequencyNotHeld", twoFrequencies(), "a.adf", 105, {}, {}, {}, {}, nullptr,
                 "NSMA WG16.99.050: the file holds no azimuth cut at 105 MHz (PATFRE: 98.1, 101.1)"},
        ReadCase{"NsmaTooFewPoints", nsmaHeader() + nsmaCut("H/H", 0, 38) + "ENDFIL:,EOF,\r\n", "a.adf", {}, {}, {},
                 {}, {}, nullptr,
                 "NSMA WG16.99.050: line 8: NUPOIN announces 38 points and line 47 (ENDFIL) follows after 37"},
        ReadCase{"CsvBadRow16", withLine("Azimuth,Field\r\n" + rows(",", "0.5"), 16, "140,x.5"), "a.csv", {},
                 {}, {}, {}, {}, nullptr, "plain columns: line 16: expected an azimuth and one or two values"},
        ReadCase{"EdxPatternType3", "'EDX-1', 2.1, 3\r\n" + rows(", ", "0.5") + "999\r\n", "a.pat", {}, {}, {}, {},
                 {}, nullptr, "EDX: line 1: pattern type (KYPAT) 3 is neither 1 (relative field) nor 2"},
        ReadCase{"EdxNegativeField", withLine(edx("0.5"), 3, "10, -0.5"), "a.pat", {}, {}, {}, {}, {}, nullptr,
                 "EDX: line 3: relative field -0.5 is negative"},
        ReadCase{"MsiMixedSigns", withLine(msi("NAME Panel\r\n", "3"), 5, "2 -3"), "a.msi", {}, {}, {}, {}, {},
                 nullptr, "MSI / Planet: line 5: attenuation -3 is negative"},
        ReadCase{"FccNegativeField", withLine(rows(",", "0.5"), 3, "20,-0.5"), "a.csv", {}, {}, {}, {}, {}, nullptr,
                 "FCC / TVStudy CSV: line 3: relative field -0.5 is negative"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

// A file of several frequencies lists them, as written and in MHz, with the
// one read, so that a window can offer the others; a file of one lists none.
// The comment is held once, by the document; the header fields it was made
// of still list their own values, in file order, a repeated key each time.
struct CommentFieldsCase {
    const char* name;
    std::string bytes;
    const char* fileName;
    const char* comment;
    std::vector<std::pair<std::string, std::string>> fields;
};

class CommentFields : public testing::TestWithParam<CommentFieldsCase> {};

TEST_P(CommentFields, TheFieldsKeepTheirValues)
{
    const CommentFieldsCase& c = GetParam();
    const LoadResult result = loadPatternBytes(c.bytes, c.fileName, PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
    const LoadSuccess& loaded = std::get<LoadSuccess>(result);
    EXPECT_EQ(loaded.document.header.comments(), c.comment);
    EXPECT_EQ(loaded.document.antennaFacts.hasComments, !std::string(c.comment).empty());
    std::vector<std::pair<std::string, std::string>> fields;
    for (std::size_t i = 0; i < loaded.source.headerFields.size(); ++i)
        fields.emplace_back(loaded.source.headerFields[i].first,
                            headerFieldValue(loaded.source, i, loaded.document.header.comments()));
    EXPECT_EQ(fields, c.fields);
    const auto rows = sourceFactsRows(loaded.source, c.fileName, loaded.document.header.comments());
    ASSERT_GE(rows.size(), c.fields.size());
    EXPECT_TRUE(std::equal(c.fields.begin(), c.fields.end(), rows.end() - static_cast<long>(c.fields.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, CommentFields,
    testing::Values(
        CommentFieldsCase{"NsmaBoth",
                          "REVNUM:,R,\r\nDESCR1:,Panel \x01" "array,\r\nCOMNT1:,Measured,\r\n" + nsmaCut("H/H", 0),
                          "a.adf", "Panel array; Measured",
                          {{"REVNUM", "R"}, {"DESCR1", "Panel array"}, {"COMNT1", "Measured"}}},
        // The last of a repeated key counts; an empty one says nothing.
        CommentFieldsCase{"NsmaRepeatedAndEmpty",
                          "REVNUM:,R,\r\nDESCR1:,First,\r\nCOMNT1:,Old,\r\nDESCR1:,,\r\nCOMNT1:,New,\r\n" +
                              nsmaCut("H/H", 0),
                          "a.adf", "New",
                          {{"REVNUM", "R"}, {"DESCR1", "First"}, {"COMNT1", "Old"}, {"DESCR1", ""}, {"COMNT1", "New"}}},
        CommentFieldsCase{"NsmaNone", "REVNUM:,R,\r\nDESCR1:,,\r\n" + nsmaCut("H/H", 0), "a.adf", "",
                          {{"REVNUM", "R"}, {"DESCR1", ""}}},
        CommentFieldsCase{"MsiTwoComments", msi("NAME Panel\r\nCOMMENT Old\r\nCOMMENT New \xE9t\xE9\r\n", "1"),
                          "a.msi", "New \u00E9t\u00E9",
                          {{"NAME", "Panel"},
                           {"COMMENT", "Old"},
                           {"COMMENT", "New \u00E9t\u00E9"}}}),
    [](const testing::TestParamInfo<CommentFieldsCase>& param) { return std::string(param.param.name); });

TEST(NsmaFrequencies, TheHeldFrequenciesAndTheOneRead)
{
    const struct {
        std::optional<double> chosen;
        std::size_t used;
    } cases[] = {{std::nullopt, 0}, {98.1, 0}, {101.1, 1}};
    for (const auto& c : cases) {
        LoadResult result = loadPatternBytes(twoFrequencies(), "a.adf", PatternDocument(), std::nullopt, c.chosen);
        ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
        const SourceFacts& facts = std::get<LoadSuccess>(result).source;
        ASSERT_EQ(facts.frequencies.size(), 2u);
        EXPECT_EQ(facts.frequencies[0].text, "98.1");
        EXPECT_EQ(facts.frequencies[0].megahertz, 98.1);
        EXPECT_EQ(facts.frequencies[1].text, "101.1");
        EXPECT_EQ(facts.frequencies[1].megahertz, 101.1);
        EXPECT_EQ(facts.frequencyUsed, c.used) << c.chosen.value_or(0);
    }
    LoadResult one = loadPatternBytes(nsmaHeader() + "PATFRE:,98.1,\r\n" + nsmaCut("H/H", 0), "a.adf",
                                      PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(one)) << std::get<LoadError>(one).message;
    EXPECT_TRUE(std::get<LoadSuccess>(one).source.frequencies.empty());
}

// MSI keyword values as vendors write them: a band, a gain without its
// unit, a tilt in words. The numbers go to the antenna facts; a value
// without a number stays text of the source report.
TEST(MsiKeywords, NumbersAsVendorsWriteThem)
{
    LoadResult result = loadPatternBytes(
        msi("NAME Panel\r\nFREQUENCY 470-860 MHz\r\nGAIN 12.5\r\nTILT MECHANICAL\r\n", "3"), "a.msi",
        PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
    const LoadSuccess& loaded = std::get<LoadSuccess>(result);
    const AntennaFacts& facts = loaded.document.antennaFacts;
    EXPECT_EQ(facts.lowFrequency, 470.0);
    EXPECT_EQ(facts.highFrequency, 860.0);
    ASSERT_TRUE(facts.gain.has_value());
    EXPECT_EQ(facts.gain->value, 12.5);
    EXPECT_EQ(facts.gain->unit, GainUnit::dBd);
    EXPECT_FALSE(facts.electricalTilt.has_value());
    const std::pair<std::string, std::string> unit{"Gain unit", "not given; read as dBd"};
    EXPECT_NE(std::find(loaded.source.headerFields.begin(), loaded.source.headerFields.end(), unit),
              loaded.source.headerFields.end());
    EXPECT_EQ(loaded.document.header.frequency(), "470-860 MHz");
}

} // namespace
} // namespace lobex
