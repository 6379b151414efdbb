// Pattern formats are told by content first and by name second; each
// format's fixture loads with what the file held; a file no reader
// recognizes is an error naming the formats tried; a reader's error names
// the line.
#include "core/PatternLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace lobex {
namespace {

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(LOBEX_TEST_DATA) + "/formats/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}


std::string plainPat()
{
    std::string out;
    for (int i = 0; i < 360; ++i)
        out += "0.5\r\n";
    return out;
}

std::string csvRows(const char* separator)
{
    std::string out;
    for (int a = 0; a < 360; ++a)
        out += std::to_string(a) + separator + "0.5\r\n";
    return out;
}

struct DetectionCase {
    const char* name;
    std::string bytes;
    const char* fileName;
    std::optional<SourceFormat> expected;
};

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, ByContentThenName)
{
    const DetectionCase& c = GetParam();
    EXPECT_EQ(detectSourceFormat(c.bytes, c.fileName), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Detection,
    testing::Values(
        DetectionCase{"FigByItsHeaderEnd", "a~b~\x03\r\n1\r\n", "x.txt", SourceFormat::fig},
        DetectionCase{"PlainPat", plainPat(), "x.pat", SourceFormat::pat},
        DetectionCase{"PlainValuesUnderAnyName", plainPat(), "x.dat", SourceFormat::pat},
        DetectionCase{"NsmaWhateverTheName", fixture("cardioid.adf"), "pattern", SourceFormat::nsma},
        DetectionCase{"Msi", fixture("cardioid.msi"), "a.pln", SourceFormat::msi},
        DetectionCase{"EdxInAPatFile", fixture("cardioid-edx.pat"), "a.pat", SourceFormat::edx},
        DetectionCase{"ComStudyInAPatFile", fixture("cardioid-comstudy.pat"), "a.pat", SourceFormat::comstudy},
        DetectionCase{"SplatAz", fixture("cardioid.az"), "a.az", SourceFormat::splatAz},
        DetectionCase{"FccCsv", fixture("cardioid-fcc.csv"), "a.csv", SourceFormat::fccCsv},
        DetectionCase{"ColumnsWithHeader", fixture("cardioid-columns.txt"), "a.txt", SourceFormat::columns},
        // 360 "azimuth,value" rows are also 720 plain items: the name decides.
        DetectionCase{"CsvRowsNamedPatStayPlainPat", csvRows(","), "a.pat", SourceFormat::pat},
        DetectionCase{"CsvRowsNamedCsv", csvRows(","), "a.csv", SourceFormat::fccCsv},
        DetectionCase{"CsvRowsNamedTxt", csvRows(","), "a.txt", SourceFormat::columns},
        DetectionCase{"CsvRowsUnknownName", csvRows(","), "a.dat", SourceFormat::fccCsv},
        DetectionCase{"TabRows", csvRows("\t"), "a.tsv", SourceFormat::columns},
        // Nothing in the content: the name's reader runs and says what is wrong.
        DetectionCase{"BrokenFigByName", "no header end", "a.FIG", SourceFormat::fig},
        DetectionCase{"ShortPatByName", "1\r\n2\r\n", "a.pat", SourceFormat::pat},
        DetectionCase{"Picture", "GIF89a\x01\x02", "picture.gif", std::nullopt},
        DetectionCase{"Empty", "", "empty", std::nullopt}),
    [](const testing::TestParamInfo<DetectionCase>& param) { return std::string(param.param.name); });

struct FixtureCase {
    const char* file;
    SourceFormat format;
    bool horizontal;
    bool vertical;
    SourceUnits units;
    double step;
    const char* antenna;   // header slot antenna
    const char* frequency; // header slot frequency
};

class Fixtures : public testing::TestWithParam<FixtureCase> {};

// The fixtures hold one cardioid: 0.5 + 0.5 cos(azimuth), never below 0.05;
// the vertical one 0.3 times that plus 0.1.
double cardioid(int azimuth)
{
    return std::max(0.05, 0.5 + 0.5 * std::cos(azimuth * 3.14159265358979 / 180));
}

TEST_P(Fixtures, LoadWithWhatTheFileHeld)
{
    const FixtureCase& c = GetParam();
    PatternDocument previous;
    previous.header[HeaderSlot::city] = "Stale City";
    previous.header[HeaderSlot::callSign] = "WOLD";
    LoadResult result = loadPatternBytes(fixture(c.file), c.file, previous);
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
    const LoadSuccess& loaded = std::get<LoadSuccess>(result);
    EXPECT_EQ(loaded.kind, PatternFileKind::imported);
    EXPECT_TRUE(loaded.enablesMenus);
    EXPECT_EQ(loaded.source.format, c.format);
    EXPECT_EQ(loaded.source.horizontalFound, c.horizontal);
    EXPECT_EQ(loaded.source.verticalFound, c.vertical);
    EXPECT_EQ(loaded.source.units, c.units);
    EXPECT_DOUBLE_EQ(loaded.source.step, c.step);
    EXPECT_EQ(loaded.source.interpolated, c.step != 1);
    // No stale header text from the previous document.
    EXPECT_EQ(loaded.document.header.city(), "");
    EXPECT_EQ(loaded.document.header.callSign(), "");
    EXPECT_EQ(loaded.document.header.antenna(), c.antenna);
    EXPECT_EQ(loaded.document.header.frequency(), c.frequency);
    const double rotation = c.format == SourceFormat::splatAz ? 30 : 0;
    for (int a = 0; a < 360; a += 30) {
        const int source = ((a - static_cast<int>(rotation)) % 360 + 360) % 360;
        EXPECT_NEAR(loaded.document.horizontalField[static_cast<std::size_t>(a)], cardioid(source), 0.002)
            << c.file << " azimuth " << a;
        if (c.vertical)
            EXPECT_NEAR(loaded.document.verticalField[static_cast<std::size_t>(a)],
                        (0.3 * cardioid(source) + 0.1) / 0.4, 0.002)
                << c.file << " vertical azimuth " << a;
        else
            EXPECT_EQ(loaded.document.verticalField[static_cast<std::size_t>(a)], 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Fixtures,
    testing::Values(
        FixtureCase{"cardioid.adf", SourceFormat::nsma, true, true, SourceUnits::dB, 10,
                    "Marlo Test Antennas CARD-10", "98.5"},
        FixtureCase{"cardioid.msi", SourceFormat::msi, true, false, SourceUnits::attenuation, 1,
                    "Marlo Test Antennas CARD-1", "98.5"},
        FixtureCase{"cardioid-edx.pat", SourceFormat::edx, true, false, SourceUnits::relativeField, 5, "CARD-5", ""},
        FixtureCase{"cardioid-comstudy.pat", SourceFormat::comstudy, true, false, SourceUnits::relativeField, 5, "",
                    ""},
        FixtureCase{"cardioid-fcc.csv", SourceFormat::fccCsv, true, false, SourceUnits::relativeField, 2.5, "", ""},
        FixtureCase{"cardioid-columns.txt", SourceFormat::columns, true, true, SourceUnits::dB, 10, "", ""},
        FixtureCase{"cardioid.az", SourceFormat::splatAz, true, false, SourceUnits::relativeField, 5, "", ""}),
    [](const testing::TestParamInfo<FixtureCase>& param) {
        std::string name;
        for (char ch : std::string(sourceFormatName(param.param.format)))
            if (ch != '-')
                name.push_back(ch);
        return name;
    });

struct ReaderErrorCase {
    const char* name;
    std::string bytes;
    const char* fileName;
    const char* expected;
};

class ReaderErrors : public testing::TestWithParam<ReaderErrorCase> {};

TEST_P(ReaderErrors, SayWhatAndWhere)
{
    const ReaderErrorCase& c = GetParam();
    PatternDocument previous;
    previous.horizontalField[0] = 0.25;
    LoadResult result = loadPatternBytes(c.bytes, c.fileName, previous);
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
    EXPECT_NE(std::get<LoadError>(result).message.find(c.expected), std::string::npos)
        << std::get<LoadError>(result).message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderErrors,
    testing::Values(
        ReaderErrorCase{"Unrecognized", "GIF89a", "picture.gif",
                        "\"picture.gif\": no reader recognizes the file's content; tried .fig pattern file, plain .pat "
                        "(360 values), NSMA WG16.99.050, MSI / Planet, EDX, ComStudy, FCC / TVStudy CSV, plain "
                        "columns, SPLAT! azimuth file"},
        ReaderErrorCase{"FccRepeatedAzimuth", "0,1\r\n5,0.9\r\n10,0.8\r\n5,0.7\r\n15,0.6\r\n", "a.csv",
                        "FCC / TVStudy CSV: line 4: azimuth 5 is given again with another value (first on line 2)"},
        ReaderErrorCase{"FccNotANumber", "0,1\r\n5,0.9\r\n10,x\r\n", "a.csv", "line 3: expected \"azimuth,relative field\""},
        ReaderErrorCase{"EdxWithout999", "'A', 0, 1\r\n0, 1\r\n10, 1\r\n", "a.pat",
                        "EDX: the azimuth values do not end with 999"},
        ReaderErrorCase{"MsiShortBlock", "NAME A\r\nHORIZONTAL 360\r\n0 0\r\n1 0\r\n", "a.msi",
                        "MSI / Planet: line 2: the block announces 360 points and the file ends after 2"},
        ReaderErrorCase{"NsmaNoCut", "REVNUM:,NSMA WG16.99.050,\r\nGUNITS:,DBI/DBR,\r\n", "a.adf",
                        "no azimuth cut with polarization H/H or V/V"},
        ReaderErrorCase{"SplatCoarseStep", "0\n0 1\n20 1\n30 1\n40 1\n", "a.az",
                        "line 3: 20 degrees lie between azimuth 0 and 20"}),
    [](const testing::TestParamInfo<ReaderErrorCase>& param) { return std::string(param.param.name); });

TEST(ForcedFormat, SkipsTheDetection)
{
    // 360 "azimuth,value" rows read as plain values by their name, and as
    // FCC CSV when the caller says so.
    std::string rows;
    for (int a = 0; a < 360; ++a)
        rows += std::to_string(a) + ",0.5\r\n";
    LoadResult plain = loadPatternBytes(rows, "a.pat", PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(plain));
    EXPECT_EQ(std::get<LoadSuccess>(plain).kind, PatternFileKind::pat);
    EXPECT_EQ(std::get<LoadSuccess>(plain).document.horizontalField[1], 0.5);

    LoadResult forced = loadPatternBytes(rows, "a.pat", PatternDocument(), SourceFormat::fccCsv);
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(forced));
    EXPECT_EQ(std::get<LoadSuccess>(forced).source.format, SourceFormat::fccCsv);
    EXPECT_EQ(std::get<LoadSuccess>(forced).document.horizontalField[1], 0.5);
    EXPECT_EQ(std::get<LoadSuccess>(forced).document.horizontalField[2], 0.5);
}

} // namespace
} // namespace lobex
