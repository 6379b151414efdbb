// What the exchange-format writers write reads back to the same 360 values
// within the format's precision, for every format and the example patterns,
// at absolute levels; the antenna facts travel through the formats that hold
// them, and what a format cannot hold is named.
#include "core/PatternLoader.h"
#include "export/ExportContent.h"
#include "export/FormatWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace lobex {
namespace {

struct WriterCase {
    const char* name;
    ExportFormat format;
    const char* fileName;       // the name the written file gets
    bool normalized;            // the format holds values relative to the common maximum of both polarizations
    double tolerance;           // of relative field
    bool marksPolarization;     // else what is written reads back as horizontal
};

const WriterCase writerCases[] = {
    {"Nsma", ExportFormat::nsma, "out.adf", true, 0.0007, true},
    {"Msi", ExportFormat::msi, "out.msi", true, 0.0007, true},
    {"Edx", ExportFormat::edx, "out-edx.pat", false, 0.00005, false},
    {"FccCsv", ExportFormat::fccCsv, "out-fcc.csv", false, 0.00005, false},
    {"SplatAz", ExportFormat::splatAz, "out.az", true, 0.00005, false},
};

struct PatternCase {
    const char* name;
    std::string path;
};

std::vector<PatternCase> patterns()
{
    const std::string examples = LOBEX_EXAMPLES;
    const std::string data = LOBEX_TEST_DATA;
    return {{"FaceMount", examples + "/face-mount.fig"},      {"LegMount", examples + "/leg-mount.fig"},
            {"RidgeSite", examples + "/ridge-site.pat"},      {"NsmaFixture", data + "/formats/cardioid.adf"},
            {"MsiFixture", data + "/formats/cardioid.msi"},   {"EdxFixture", data + "/formats/cardioid-edx.pat"},
            {"ComStudyFixture", data + "/formats/cardioid-comstudy.pat"},
            {"FccFixture", data + "/formats/cardioid-fcc.csv"},
            {"ColumnsFixture", data + "/formats/cardioid-columns.txt"},
            {"SplatFixture", data + "/formats/cardioid.az"}};
}

double maximumOf(const FieldArray& field)
{
    return *std::max_element(field.begin(), field.begin() + 360);
}

// The larger maximum of the polarizations the file held: the formats that
// count from a maximum count both polarizations from this one.
double commonMaximum(const LoadSuccess& loaded)
{
    double maximum = maximumOf(loaded.document.horizontalField);
    if (loaded.source.verticalFound || maximumOf(loaded.document.verticalField) > 1e-9)
        maximum = std::max(maximum, maximumOf(loaded.document.verticalField));
    return maximum;
}

class RoundTrip : public testing::TestWithParam<std::tuple<WriterCase, PatternCase>> {};

TEST_P(RoundTrip, ReadsBackTheSameValues)
{
    const auto& [writer, pattern] = GetParam();
    LoadResult loaded = loadPatternFile(pattern.path, PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(loaded)) << std::get<LoadError>(loaded).message;
    const LoadSuccess& original = std::get<LoadSuccess>(loaded);
    const std::vector<Polarization> polarizations =
        original.source.verticalFound ? std::vector<Polarization>{Polarization::horizontal, Polarization::vertical}
                                      : std::vector<Polarization>{Polarization::horizontal};
    for (Polarization polarization : polarizations) {
        const ExportContent written = buildExportContent(original.document, writer.format, polarization, ',');
        ASSERT_TRUE(written.ok()) << written.error;
        LoadResult back = loadPatternBytes(written.content, writer.fileName, PatternDocument());
        ASSERT_TRUE(std::holds_alternative<LoadSuccess>(back)) << std::get<LoadError>(back).message;
        const LoadSuccess& read = std::get<LoadSuccess>(back);
        EXPECT_EQ(read.kind, PatternFileKind::imported);
        // NSMA and MSI say which polarization they hold; EDX, FCC CSV and
        // SPLAT! files hold one pattern, read as the horizontal one.
        const bool inVertical = polarization == Polarization::vertical && writer.marksPolarization;
        EXPECT_TRUE(inVertical ? read.source.verticalFound : read.source.horizontalFound);
        const FieldArray& expected = original.document.field(polarization);
        const FieldArray& actual = read.document.field(inVertical ? Polarization::vertical : Polarization::horizontal);
        // Absolute levels: V read back keeps its level against H.
        const double scale = writer.normalized ? commonMaximum(original) : 1;
        for (std::size_t a = 0; a < 360; ++a)
            ASSERT_NEAR(actual[a], std::max(expected[a] / scale, writer.normalized ? 1e-5 : -1e300), writer.tolerance)
                << writer.name << " " << pattern.name << (inVertical ? " vertical" : " horizontal") << " azimuth "
                << a;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, testing::Combine(testing::ValuesIn(writerCases), testing::ValuesIn(patterns())),
                         [](const testing::TestParamInfo<std::tuple<WriterCase, PatternCase>>& param) {
                             return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

TEST(NsmaWriter, WritesBothCutsOnlyWhenTheVerticalIsThere)
{
    PatternDocument document;
    for (std::size_t a = 0; a < 360; ++a) {
        document.horizontalField[a] = 1;
        document.verticalField[a] = 1e-9;
    }
    const std::string onlyHorizontal = buildExportContent(document, ExportFormat::nsma, Polarization::horizontal, '.').content;
    EXPECT_NE(onlyHorizontal.find("NUMCUT:,1,\r\nPATCUT:,AZ,\r\nPOLARI:,H/H,"), std::string::npos);
    EXPECT_EQ(onlyHorizontal.find("V/V"), std::string::npos);
    document.verticalField[90] = 0.5;
    const std::string both = buildExportContent(document, ExportFormat::nsma, Polarization::horizontal, '.').content;
    EXPECT_NE(both.find("NUMCUT:,2,"), std::string::npos);
    EXPECT_NE(both.find("POLARI:,V/V,"), std::string::npos);
}

} // namespace
} // namespace lobex

namespace lobex {
namespace {

LoadSuccess loaded(const std::string& path)
{
    LoadResult result = loadPatternFile(path, PatternDocument());
    EXPECT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
    return std::get<LoadSuccess>(std::move(result));
}

LoadSuccess throughFormat(const PatternDocument& document, ExportFormat format, const char* fileName,
                          Polarization polarization = Polarization::horizontal)
{
    const ExportContent written = buildExportContent(document, format, polarization, '.');
    EXPECT_TRUE(written.ok()) << written.error;
    LoadResult back = loadPatternBytes(written.content, fileName, PatternDocument());
    EXPECT_TRUE(std::holds_alternative<LoadSuccess>(back)) << std::get<LoadError>(back).message;
    return std::get<LoadSuccess>(std::move(back));
}

const std::string panelFixture = std::string(LOBEX_TEST_DATA) + "/formats/panel-tilt.msi";

// The fixture: Marlo Test Antennas FMP-8, 98.1 MHz, 10.0 dBd, tilt 3, and
// an elevation cut of 360 points whose maximum lies at 3 degrees down.
void expectPanelFacts(const PatternDocument& document, const std::string& route)
{
    const AntennaFacts& facts = document.antennaFacts;
    EXPECT_EQ(facts.maker, "Marlo Test Antennas") << route;
    EXPECT_EQ(facts.model, "FMP-8") << route;
    ASSERT_TRUE(facts.gain.has_value()) << route;
    EXPECT_DOUBLE_EQ(facts.gain->value, 10) << route;
    EXPECT_EQ(facts.gain->unit, GainUnit::dBd) << route;
    EXPECT_NEAR(facts.gain->dBi(), 12.15, 1e-12) << route;
    EXPECT_EQ(facts.electricalTilt, 3.0) << route;
    EXPECT_EQ(facts.lowFrequency, 98.1) << route;
    EXPECT_TRUE(facts.hasComments) << route;
    EXPECT_EQ(document.header.comments(), "Eight-bay panel test fixture") << route;
    ASSERT_EQ(facts.elevationCuts.size(), 1u) << route;
    const ElevationCut& cut = facts.elevationCuts.front();
    ASSERT_EQ(cut.points.size(), 360u) << route;
    EXPECT_FALSE(cut.vertical) << route;
    for (std::size_t i = 0; i < cut.points.size(); ++i) {
        const double angle = static_cast<double>(i);
        const double distance = std::min(std::abs(angle - 3), 360 - std::abs(angle - 3));
        const double expectedDb = -std::min(40.0, 0.08 * distance * distance);
        EXPECT_DOUBLE_EQ(cut.points[i].angle, angle) << route;
        // Two decimals of dB, rounded once or twice on the way.
        EXPECT_NEAR(20 * std::log10(cut.points[i].field), expectedDb, 0.0101) << route << " angle " << angle;
    }
}

TEST(AntennaFactsRoundTrip, MsiThroughEveryFormatThatHoldsThem)
{
    const LoadSuccess original = loaded(panelFixture);
    expectPanelFacts(original.document, "read");
    const LoadSuccess viaMsi = throughFormat(original.document, ExportFormat::msi, "back.msi");
    expectPanelFacts(viaMsi.document, "MSI");
    const LoadSuccess viaNsma = throughFormat(original.document, ExportFormat::nsma, "back.adf");
    expectPanelFacts(viaNsma.document, "MSI to NSMA");
    const LoadSuccess chain = throughFormat(viaNsma.document, ExportFormat::msi, "again.msi");
    expectPanelFacts(chain.document, "MSI to NSMA to MSI");
    for (std::size_t a = 0; a < 360; ++a)
        EXPECT_NEAR(chain.document.horizontalField[a], original.document.horizontalField[a], 0.0007) << a;
}

// EDX holds the antenna's maximum gain in dBi on its first line: read from
// it, written to it (dBd as dBi), 0 standing for a gain not given.
struct EdxGainCase {
    const char* name;
    std::optional<AntennaGain> gain; // the document's
    const char* firstLine;           // what EDX writes
    std::optional<double> readBackDbi;
};

class EdxGain : public testing::TestWithParam<EdxGainCase> {};

TEST_P(EdxGain, TravelsInDbi)
{
    const EdxGainCase& c = GetParam();
    PatternDocument document;
    document.horizontalField.fill(1);
    document.verticalField.fill(1e-9);
    document.antennaFacts.gain = c.gain;
    const ExportContent written = buildExportContent(document, ExportFormat::edx, Polarization::horizontal, '.');
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_EQ(written.content.substr(0, written.content.find("\r\n")), c.firstLine);
    EXPECT_TRUE(written.leftOut.empty()) << leftOutNote(written, ExportFormat::edx);
    const LoadSuccess back = throughFormat(document, ExportFormat::edx, "back.pat");
    ASSERT_EQ(back.document.antennaFacts.gain.has_value(), c.readBackDbi.has_value());
    if (c.readBackDbi) {
        EXPECT_EQ(back.document.antennaFacts.gain->unit, GainUnit::dBi);
        EXPECT_NEAR(back.document.antennaFacts.gain->value, *c.readBackDbi, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gains, EdxGain,
    testing::Values(EdxGainCase{"Dbd", AntennaGain{10, GainUnit::dBd}, "'pattern', 12.15, 1", 12.15},
                    EdxGainCase{"Dbi", AntennaGain{8.5, GainUnit::dBi}, "'pattern', 8.5, 1", 8.5},
                    EdxGainCase{"BelowIsotropic", AntennaGain{-3, GainUnit::dBi}, "'pattern', -3, 1", -3.0},
                    EdxGainCase{"NotKnown", std::nullopt, "'pattern', 0, 1", std::nullopt}),
    [](const testing::TestParamInfo<EdxGainCase>& param) { return std::string(param.param.name); });

// MSI to EDX and back keeps the gain (EDX's dBi), and says what EDX left
// out on the way.
TEST(EdxGain, MsiThroughEdxKeepsTheGain)
{
    const LoadSuccess original = loaded(panelFixture);
    const LoadSuccess viaEdx = throughFormat(original.document, ExportFormat::edx, "panel.pat");
    ASSERT_TRUE(viaEdx.document.antennaFacts.gain.has_value());
    EXPECT_NEAR(viaEdx.document.antennaFacts.gain->dBi(), 12.15, 1e-12);
    const ExportContent msi = buildExportContent(viaEdx.document, ExportFormat::msi, Polarization::horizontal, '.');
    EXPECT_NE(msi.content.find("\r\nGAIN 12.15 dBi\r\n"), std::string::npos) << msi.content.substr(0, 200);
}

// Each conversion keeps what the target holds and names the rest.
struct LeftOutCase {
    const char* name;
    ExportFormat format;
    Polarization polarization;
    std::vector<std::string> leftOut;
};

class LeftOut : public testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOut, NamesWhatTheTargetCannotHold)
{
    const LeftOutCase& c = GetParam();
    const LoadSuccess original = loaded(panelFixture);
    PatternDocument document = original.document;
    // The fixture holds H; a V pattern of the same shape for the -p v cases.
    document.verticalField = document.horizontalField;
    const ExportContent written = buildExportContent(document, c.format, c.polarization, '.');
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_EQ(written.leftOut, c.leftOut);
    EXPECT_EQ(leftOutNote(written, c.format).empty(), c.leftOut.empty());
}

const std::vector<std::string> azimuthOnly = {
    "the maker",     "the model",     "the gain (10 dBd)", "the electrical tilt (3 degrees)",
    "the frequency", "the comments",  "the elevation cut"};

std::vector<std::string> without(std::vector<std::string> list, const std::string& less)
{
    list.erase(std::find(list.begin(), list.end(), less));
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, LeftOut,
    testing::Values(
        LeftOutCase{"Nsma", ExportFormat::nsma, Polarization::horizontal, {}},
        LeftOutCase{"MsiHorizontal", ExportFormat::msi, Polarization::horizontal, {}},
        // The fixture's elevation cut is the horizontal polarization's.
        LeftOutCase{"MsiVertical", ExportFormat::msi, Polarization::vertical, {"the elevation cut"}},
        LeftOutCase{"Edx", ExportFormat::edx, Polarization::horizontal,
                    without(without(azimuthOnly, "the model"), "the gain (10 dBd)")},
        LeftOutCase{"EdxVertical", ExportFormat::edx, Polarization::vertical,
                    {"the maker", "the electrical tilt (3 degrees)", "the frequency",
                     "the comments", "the polarization (the pattern reads back as horizontal)", "the elevation cut"}},
        LeftOutCase{"FccCsv", ExportFormat::fccCsv, Polarization::horizontal, azimuthOnly},
        LeftOutCase{"SplatAz", ExportFormat::splatAz, Polarization::horizontal, azimuthOnly},
        LeftOutCase{"ComStudy", ExportFormat::comstudy, Polarization::horizontal, azimuthOnly},
        LeftOutCase{"Text", ExportFormat::text, Polarization::horizontal, without(azimuthOnly, "the comments")},
        // The fixture's cut goes round the circle: half of it is beyond 90
        // degrees from the horizon.
        LeftOutCase{"FccElevationXml", ExportFormat::fccElevationXml, Polarization::horizontal,
                    {"the maker", "the model", "the gain (10 dBd)", "the electrical tilt (3 degrees)", "the frequency",
                     "the comments", "the azimuth patterns",
                     "the 179 cut points more than 90 degrees from the horizon"}}),
    [](const testing::TestParamInfo<LeftOutCase>& param) { return std::string(param.param.name); });

TEST(LeftOut, NothingToSayForTheViewersOwnFile)
{
    const LoadSuccess original = loaded(std::string(LOBEX_EXAMPLES) + "/leg-mount.fig");
    for (ExportFormat format : {ExportFormat::nsma, ExportFormat::msi, ExportFormat::edx, ExportFormat::fccCsv,
                                ExportFormat::splatAz, ExportFormat::text, ExportFormat::csv}) {
        const ExportContent written = buildExportContent(original.document, format, Polarization::horizontal, '.');
        EXPECT_TRUE(written.leftOut.empty()) << leftOutNote(written, format);
    }
}

// The elevation cut as CSV: depression angles in order, above the horizon
// negative, the field as read; refused for a polarization without a cut.
TEST(ElevationCsv, TheCutAtItsOwnAngles)
{
    const LoadSuccess panel = loaded(panelFixture);
    const ElevationCsv csv = elevationCsvContent(panel.document, Polarization::horizontal);
    ASSERT_TRUE(csv.ok()) << csv.error;
    EXPECT_EQ(csv.content.rfind("Depression angle,Relative field\r\n-179,0.01000\r\n", 0), 0u);
    EXPECT_NE(csv.content.find("\r\n-1,0.8630\r\n0,0.9204\r\n"), std::string::npos) << csv.content.substr(0, 400);
    EXPECT_NE(csv.content.find("\r\n3,1.0000\r\n"), std::string::npos);
    EXPECT_EQ(std::count(csv.content.begin(), csv.content.end(), '\n'), 361);
    const ElevationCsv none = elevationCsvContent(panel.document, Polarization::vertical);
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.error, "the pattern holds no vertical elevation cut (the file gave none), so there is nothing "
                          "to write");
}

// The FCC elevation XML of small cuts: the file's angles (MSI 0..359,
// NSMA -180..180) as depression angles from -90 to 90 in order, the field
// never below 0.001; what the cut loses is named, a cut with nothing to
// write is refused.
struct FccXmlCase {
    const char* name;
    std::vector<ElevationCut> cuts;
    Polarization polarization;
    std::vector<std::pair<const char*, const char*>> written; // depressionAgle, fieldValue
    std::vector<std::string> cutLeftOut;                       // after the azimuth pattern
    const char* error;                                         // empty when written
};

std::string fccXml(const std::vector<std::pair<const char*, const char*>>& points)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<elevationPattern xmlns=\"http://mb.fcc.gov/elevationPattern\">\r\n";
    for (const auto& [angle, field] : points)
        out += std::string("  <elevationData>\r\n    <depressionAgle>") + angle +
               "</depressionAgle>\r\n    <fieldValue>" + field + "</fieldValue>\r\n  </elevationData>\r\n";
    return out + "</elevationPattern>\r\n";
}

class FccElevationXmlCuts : public testing::TestWithParam<FccXmlCase> {};

TEST_P(FccElevationXmlCuts, WritesTheCutWithinNinetyDegrees)
{
    const FccXmlCase& c = GetParam();
    PatternDocument document;
    document.horizontalField.fill(1);
    document.verticalField.fill(1e-9);
    document.antennaFacts.elevationCuts = c.cuts;
    const ExportContent written = buildExportContent(document, ExportFormat::fccElevationXml, c.polarization, '.');
    if (*c.error != '\0') {
        EXPECT_EQ(written.error, c.error);
        EXPECT_TRUE(written.content.empty());
        return;
    }
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_EQ(written.content, fccXml(c.written));
    std::vector<std::string> leftOut = {"the azimuth pattern"};
    if (c.polarization == Polarization::vertical)
        leftOut.insert(leftOut.begin(), "the polarization (the file does not say the cut is the vertical one)");
    leftOut.insert(leftOut.end(), c.cutLeftOut.begin(), c.cutLeftOut.end());
    EXPECT_EQ(written.leftOut, leftOut);
    EXPECT_EQ(leftOutNote(written, ExportFormat::fccElevationXml).rfind("the FCC elevation XML holds no place for ", 0),
              0u);
}

ElevationCut cutOf(double azimuth, bool vertical, std::vector<ElevationPoint> points)
{
    ElevationCut cut;
    cut.azimuth = azimuth;
    cut.vertical = vertical;
    cut.points = std::move(points);
    return cut;
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, FccElevationXmlCuts,
    testing::Values(
        // MSI counts 0..359: 270 is 90 above the horizon, 350 is 10 above.
        FccXmlCase{"MsiAngles",
                   {cutOf(0, false, {{0, 1}, {10, 0.5}, {90, 0.1}, {91, 0.2}, {180, 0.3}, {270, 0.05}, {350, 0.9}})},
                   Polarization::horizontal,
                   {{"-90.000", "0.0500"}, {"-10.000", "0.9000"}, {"0.000", "1.0000"}, {"10.000", "0.5000"},
                    {"90.000", "0.1000"}},
                   {"the 2 cut points more than 90 degrees from the horizon"},
                   ""},
        // NSMA counts -180..180 (here positive down); a null below the
        // FCC's least field is raised to it and said so.
        FccXmlCase{"NsmaAnglesAndADeepNull",
                   {cutOf(0, false, {{-180, 0.1}, {-2.5, 0.7}, {0, 1}, {1.25, 0.0004}, {45.0625, 0.2}})},
                   Polarization::horizontal,
                   {{"-2.500", "0.7000"}, {"0.000", "1.0000"}, {"1.250", "0.0010"}, {"45.063", "0.2000"}},
                   {"the cut point more than 90 degrees from the horizon",
                    "the depth of 1 cut value below 0.001 (written as 0.001)"},
                   ""},
        // The cut of the polarization asked for, the first of two; its
        // azimuth has no place, nor has the other cut.
        FccXmlCase{"FirstVerticalCut",
                   {cutOf(0, false, {{0, 1}, {5, 0.5}}), cutOf(45, true, {{0, 0.8}, {2, 1}}),
                    cutOf(90, true, {{0, 1}, {1, 1}})},
                   Polarization::vertical,
                   {{"0.000", "0.8000"}, {"2.000", "1.0000"}},
                   {"the 2 other elevation cuts", "the cut's azimuth (45 degrees)"},
                   ""},
        // -180 and 180 are one direction; so are 0 and 360.
        FccXmlCase{"RepeatedAngles",
                   {cutOf(0, false, {{0, 1}, {360, 0.9}, {4, 0.5}})},
                   Polarization::horizontal,
                   {{"0.000", "1.0000"}, {"4.000", "0.5000"}},
                   {"the repeated cut angle"},
                   ""},
        // Above 1 (positive dB in NSMA): relative to the cut's maximum.
        FccXmlCase{"AboveOne",
                   {cutOf(0, false, {{-1, 1}, {0, 2}, {1, 0.5}})},
                   Polarization::horizontal,
                   {{"-1.000", "0.5000"}, {"0.000", "1.0000"}, {"1.000", "0.2500"}},
                   {"the cut's level (its maximum, 2, written as 1)"},
                   ""},
        FccXmlCase{"NoCutOfThePolarization",
                   {cutOf(0, false, {{0, 1}, {5, 0.5}})},
                   Polarization::vertical,
                   {},
                   {},
                   "the pattern holds no vertical elevation cut (the file gave none), so there is nothing to write"},
        FccXmlCase{"OnePointWithinNinety",
                   {cutOf(0, false, {{0, 1}, {120, 0.5}, {200, 0.3}})},
                   Polarization::horizontal,
                   {},
                   {},
                   "the horizontal elevation cut has 1 point within 90 degrees of the horizon; the FCC's elevation "
                   "pattern needs 2 or more"}),
    [](const testing::TestParamInfo<FccXmlCase>& param) { return std::string(param.param.name); });

// A polarization the file did not hold is refused, never written as an
// omni pattern or zeros.
TEST(ExchangeWriters, RefuseAPolarizationTheFileDidNotHold)
{
    const LoadSuccess plain = loaded(std::string(LOBEX_EXAMPLES) + "/ridge-site.pat");
    for (ExportFormat format : {ExportFormat::msi, ExportFormat::edx, ExportFormat::fccCsv, ExportFormat::splatAz}) {
        const ExportContent written = buildExportContent(plain.document, format, Polarization::vertical, '.');
        EXPECT_FALSE(written.ok());
        EXPECT_TRUE(written.content.empty());
        EXPECT_NE(written.error.find("holds no vertical polarization (the file gave none)"), std::string::npos)
            << written.error;
        EXPECT_TRUE(buildExportContent(plain.document, format, Polarization::horizontal, '.').ok());
    }
    PatternDocument empty;
    empty.horizontalField.fill(1e-9);
    empty.verticalField.fill(1e-9);
    EXPECT_NE(buildExportContent(empty, ExportFormat::nsma, Polarization::horizontal, '.').error.find("neither"),
              std::string::npos);
}

// V keeps its level against H in NSMA: the leg-mount pattern's vertical
// field at 210 degrees is 0.350 of the horizontal maximum.
TEST(ExchangeWriters, NsmaKeepsTheVerticalLevel)
{
    const LoadSuccess original = loaded(std::string(LOBEX_EXAMPLES) + "/leg-mount.fig");
    const LoadSuccess back = throughFormat(original.document, ExportFormat::nsma, "leg.adf");
    EXPECT_NEAR(original.document.verticalField[210], 0.350, 0.0005);
    for (std::size_t a = 0; a < 360; ++a) {
        EXPECT_NEAR(back.document.verticalField[a], original.document.verticalField[a], 0.0007) << a;
        EXPECT_NEAR(back.document.horizontalField[a], original.document.horizontalField[a], 0.0007) << a;
    }
}

// Deep nulls survive the formats that write relative field: -95 dB is not
// written as 0, and -70 dB reads back as -70 dB.
TEST(ExchangeWriters, DeepNullsSurvive)
{
    PatternDocument document;
    document.horizontalField.fill(1);
    document.verticalField.fill(1e-9);
    document.horizontalField[90] = std::pow(10.0, -95.0 / 20);
    document.horizontalField[180] = std::pow(10.0, -70.0 / 20);
    document.horizontalField[270] = std::pow(10.0, -40.0 / 20);
    for (auto [format, name] : {std::pair{ExportFormat::splatAz, "a.az"}, std::pair{ExportFormat::edx, "a.pat"},
                                std::pair{ExportFormat::nsma, "a.adf"}, std::pair{ExportFormat::msi, "a.msi"}}) {
        const LoadSuccess back = throughFormat(document, format, name);
        for (std::size_t a : {90u, 180u, 270u}) {
            EXPECT_NEAR(20 * std::log10(back.document.horizontalField[a]),
                        20 * std::log10(document.horizontalField[a]), 0.01)
                << name << " azimuth " << a;
        }
    }
}

} // namespace
} // namespace lobex
