// What the exchange-format writers write reads back to the same 360 values
// within the format's precision, for every format and the example patterns.
#include "core/PatternLoader.h"
#include "export/ExportContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lobex {
namespace {

struct WriterCase {
    const char* name;
    ExportFormat format;
    const char* fileName;       // the name the written file gets
    bool normalized;            // the format holds values relative to the maximum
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
        const double scale = writer.normalized ? maximumOf(expected) : 1;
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
