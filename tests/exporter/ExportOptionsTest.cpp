// The command line of lobex-export: formats, repeated operations in order,
// output choices, and what counts as a usage error.
#include "exporter/ExportOptions.h"
#include "core/formats/PatternFormats.h"

#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lobex {
namespace {

using Arguments = std::vector<std::string>;

ParsedCommandLine parse(const Arguments& arguments)
{
    return parseExportArguments(arguments);
}

TEST(ExportOptions, FullLine)
{
    const ParsedCommandLine parsed = parse({"--format", "csv", "--polarization", "v", "--rotate", "-90", "--scale",
                                            "max", "--rotate=45", "--scale", "rms", "--output", "out.csv", "a.fig"});
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
    const ExportOptions& options = parsed.options;
    EXPECT_EQ(options.format, OutputFormat::csv);
    EXPECT_EQ(options.polarization, Polarization::vertical);
    ASSERT_EQ(options.operations.size(), 4u);
    EXPECT_EQ(options.operations[0].kind, DocumentOperation::Kind::rotate);
    EXPECT_EQ(options.operations[0].degrees, -90);
    EXPECT_EQ(options.operations[1].kind, DocumentOperation::Kind::scale);
    EXPECT_EQ(options.operations[1].mode, ScaleMode::maximum);
    EXPECT_EQ(options.operations[2].degrees, 45);
    EXPECT_EQ(options.operations[3].mode, ScaleMode::rms);
    EXPECT_EQ(options.output, "out.csv");
    EXPECT_EQ(options.files, Arguments{"a.fig"});
}

TEST(ExportOptions, DefaultsAndSeveralFiles)
{
    const ParsedCommandLine parsed =
        parse({"a.fig", "--format=text", "b.pat", "--kind", "fig", "--", "--odd-name.fig", "-"});
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
    EXPECT_EQ(parsed.options.format, OutputFormat::text);
    EXPECT_EQ(parsed.options.polarization, Polarization::horizontal);
    EXPECT_TRUE(parsed.options.operations.empty());
    EXPECT_FALSE(parsed.options.output.has_value());
    EXPECT_EQ(parsed.options.files, (Arguments{"a.fig", "b.pat", "--odd-name.fig", "-"}));
}

TEST(ExportOptions, EveryFormatName)
{
    const std::pair<const char*, OutputFormat> names[] = {
        {"text", OutputFormat::text}, {"csv", OutputFormat::csv}, {"comstudy", OutputFormat::comstudy},
        {"stats", OutputFormat::stats}, {"fcc-table", OutputFormat::fccTable}, {"check", OutputFormat::check},

        {"nsma", OutputFormat::nsma}, {"msi", OutputFormat::msi},
        {"edx", OutputFormat::edx}, {"fcc-csv", OutputFormat::fccCsv}, {"splat-az", OutputFormat::splatAz},
        {"elevation-csv", OutputFormat::elevationCsv},
        {"fcc-elevation-xml", OutputFormat::fccElevationXml}};
    for (const auto& [name, format] : names) {
        const ParsedCommandLine parsed = parse({"--format", name, "a.fig"});
        ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << name;
        EXPECT_EQ(parsed.options.format, format) << name;
    }
}

TEST(ExportOptions, CompareNamesTheReference)
{
    const ParsedCommandLine parsed = parse({"--format", "check", "--compare", "authorized.pat", "a.fig"});
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
    EXPECT_EQ(parsed.options.compare, "authorized.pat");
    EXPECT_EQ(parsed.options.files, Arguments{"a.fig"});
    EXPECT_FALSE(parse({"--format", "stats", "a.fig"}).options.compare.has_value());
}

// --frequency chooses the frequency group of an NSMA file, in MHz.
TEST(ExportOptions, FrequencyInMegahertz)
{
    EXPECT_FALSE(parse({"--format", "csv", "a.adf"}).options.frequency.has_value());
    const ParsedCommandLine parsed = parse({"--format", "csv", "--frequency", "101.1", "a.adf"});
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
    EXPECT_EQ(parsed.options.frequency, 101.1);
}

// --kind names the input format and skips the detection.
TEST(ExportOptions, KindNamesEveryReader)
{
    EXPECT_FALSE(parse({"--format", "csv", "a.fig"}).options.kind.has_value());
    for (SourceFormat format : allSourceFormats) {
        const ParsedCommandLine parsed = parse({"--format", "csv", "--kind", sourceFormatName(format), "a.txt"});
        ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
        EXPECT_EQ(parsed.options.kind, format) << sourceFormatName(format);
    }
}

// How the check, the tabulation and the exhibit tabulate.
struct CheckOptionCase {
    const char* name;
    std::vector<std::string> arguments;
    TabulationStart start;
    double threshold;
};

class CheckOptionLine : public ::testing::TestWithParam<CheckOptionCase> {};

TEST_P(CheckOptionLine, SetsTheStartAndTheThreshold)
{
    const CheckOptionCase& c = GetParam();
    const ParsedCommandLine parsed = parse(c.arguments);
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
    EXPECT_EQ(parsed.options.check.tabulationStart, c.start);
    EXPECT_DOUBLE_EQ(parsed.options.check.extremumThreshold, c.threshold);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckOptionLine,
    ::testing::Values(
        CheckOptionCase{"Defaults", {"--format", "check", "a.fig"}, TabulationStart::north, 0.001},
        CheckOptionCase{"FromTheMaximum", {"--format", "fcc-table", "--tabulation-start", "MAX", "a.fig"},
                        TabulationStart::maximum, 0.001},
        CheckOptionCase{"FromNorth", {"--format", "check", "--tabulation-start=north", "a.fig"},
                        TabulationStart::north, 0.001},
        CheckOptionCase{"AnotherThreshold", {"--format", "check", "--extremum-threshold", "0.01", "a.fig"},
                        TabulationStart::north, 0.01}),
    [](const ::testing::TestParamInfo<CheckOptionCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ExportOptions, TheExhibitTakesThePaperTheReferenceAndTheCheckOptions)
{
    const ParsedCommandLine parsed = parse({"--format", "exhibit", "--paper", "a4", "--compare", "r.pat",
                                            "--tabulation-start", "max", "a.fig"});
    if (!sheetFormatsAvailable()) {
        EXPECT_EQ(parsed.error,
                  "format exhibit is not built into this lobex-export (built without the Qt sheet library)");
        return;
    }
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
    EXPECT_EQ(parsed.options.format, OutputFormat::exhibit);
    EXPECT_EQ(parsed.options.sheet.paper, PaperSize::a4);
    EXPECT_EQ(parsed.options.compare, "r.pat");
    EXPECT_EQ(parsed.options.check.tabulationStart, TabulationStart::maximum);
}

TEST(ExportOptions, CompareDrawsOnTheSheetFormats)
{
    if (!sheetFormatsAvailable())
        GTEST_SKIP() << "built without the sheet formats";
    for (const char* format : {"png", "svg", "pdf"}) {
        const ParsedCommandLine parsed = parse({"--format", format, "--compare", "authorized.pat", "a.fig"});
        ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << format << ": " << parsed.error;
        EXPECT_EQ(parsed.options.compare, "authorized.pat") << format;
    }
}

TEST(ExportOptions, SheetFormatsFollowTheBuild)
{
    const ParsedCommandLine parsed = parse({"--format", "png", "--dpi", "150", "a.fig"});
    if (sheetFormatsAvailable()) {
        ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
        EXPECT_EQ(parsed.options.sheet.dpi, 150);
        const ParsedCommandLine pdf = parse({"--format", "pdf", "--paper", "a4", "a.fig"});
        ASSERT_EQ(pdf.action, ParsedCommandLine::Action::run) << pdf.error;
        EXPECT_EQ(pdf.options.sheet.paper, PaperSize::a4);
    } else {
        EXPECT_EQ(parsed.action, ParsedCommandLine::Action::usageError);
        EXPECT_EQ(parsed.error, "format png is not built into this lobex-export (built without the Qt sheet library)");
    }
}

TEST(ExportOptions, HelpAndVersionWin)
{
    EXPECT_EQ(parse({"--help"}).action, ParsedCommandLine::Action::help);
    EXPECT_EQ(parse({"--format", "nonsense", "--help"}).action, ParsedCommandLine::Action::help);
    EXPECT_EQ(parse({"--version"}).action, ParsedCommandLine::Action::version);
    EXPECT_EQ(parse({"--", "--help"}).action, ParsedCommandLine::Action::usageError);
    EXPECT_EQ(versionText().rfind("lobex-export ", 0), 0u);
    EXPECT_NE(usageText().find("--rotate DEG"), std::string::npos);
}

// Short options, values in any case, --kind and the report level: each line
// and what it amounts to.
struct AcceptedCase {
    const char* label;
    Arguments arguments;
    OutputFormat format;
    Polarization polarization;
    std::optional<std::string> output;
    std::optional<SourceFormat> kind;
    ExportOptions::Verbosity verbosity;
    Arguments files;
};

void PrintTo(const AcceptedCase& c, std::ostream* out)
{
    *out << c.label;
}

class AcceptedLineTest : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedLineTest, MeansWhatItSays)
{
    const AcceptedCase& c = GetParam();
    const ParsedCommandLine parsed = parse(c.arguments);
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
    EXPECT_EQ(parsed.options.format, c.format);
    EXPECT_EQ(parsed.options.polarization, c.polarization);
    EXPECT_EQ(parsed.options.output, c.output);
    EXPECT_EQ(parsed.options.kind, c.kind);
    EXPECT_EQ(parsed.options.verbosity, c.verbosity);
    EXPECT_EQ(parsed.options.files, c.files);
}

using V = ExportOptions::Verbosity;
constexpr Polarization H = Polarization::horizontal;
constexpr Polarization Vp = Polarization::vertical;

INSTANTIATE_TEST_SUITE_P(
    Lines, AcceptedLineTest,
    testing::Values(
        AcceptedCase{"ShortOptions", {"-f", "csv", "-p", "v", "-o", "x.csv", "-q", "a.fig"}, OutputFormat::csv, Vp,
                     "x.csv", std::nullopt, V::quiet, {"a.fig"}},
        AcceptedCase{"AttachedShortValues", {"-fstats", "-o-", "-v", "a.fig"}, OutputFormat::stats, H, "-",
                     std::nullopt, V::verbose, {"a.fig"}},
        AcceptedCase{"CapitalValues", {"--format", "CSV", "--polarization", "H", "--kind", "Pat", "x"},
                     OutputFormat::csv, H, std::nullopt, SourceFormat::pat, V::normal, {"x"}},
        AcceptedCase{"MixedCaseEquals", {"--format=Text", "--polarization=V", "--kind=FIG", "/dev/stdin"},
                     OutputFormat::text, Vp, std::nullopt, SourceFormat::fig, V::normal, {"/dev/stdin"}},
        AcceptedCase{"StandardInputWithKind", {"-f", "csv", "--kind", "fig", "-"}, OutputFormat::csv, H,
                     std::nullopt, SourceFormat::fig, V::normal, {"-"}},
        AcceptedCase{"OutputToStandardOutput", {"-f", "csv", "-o", "-", "a.fig"}, OutputFormat::csv, H, "-",
                     std::nullopt, V::normal, {"a.fig"}},
        AcceptedCase{"NegativeRotationIsAValue", {"-r", "-90", "-f", "csv", "a.fig"}, OutputFormat::csv, H,
                     std::nullopt, std::nullopt, V::normal, {"a.fig"}},
        AcceptedCase{"BundledFlagsAndValue", {"-qfcsv", "-pv", "a.fig"}, OutputFormat::csv, Vp, std::nullopt,
                     std::nullopt, V::quiet, {"a.fig"}},
        AcceptedCase{"BundledOutputToStandardOutput", {"-qo-", "-fmsi", "a.fig"}, OutputFormat::msi, H, "-",
                     std::nullopt, V::quiet, {"a.fig"}},
        AcceptedCase{"BundledValueFromTheNextArgument", {"-vf", "edx", "-ox.pat", "b.fig"}, OutputFormat::edx, H,
                     "x.pat", std::nullopt, V::verbose, {"b.fig"}},
        AcceptedCase{"ValueThatBeginsWithADash", {"-f", "csv", "--output=-odd.csv", "a.fig"}, OutputFormat::csv, H,
                     "-odd.csv", std::nullopt, V::normal, {"a.fig"}}),
    [](const testing::TestParamInfo<AcceptedCase>& testCase) { return std::string(testCase.param.label); });

TEST(ExportOptions, ShortRotateAndScaleInOrder)
{
    const ParsedCommandLine parsed = parse({"-r", "-90", "-s", "MAX", "-r45", "-sRms", "-f", "csv", "a.fig"});
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
    const std::vector<DocumentOperation>& operations = parsed.options.operations;
    ASSERT_EQ(operations.size(), 4u);
    EXPECT_EQ(operations[0].degrees, -90);
    EXPECT_EQ(operations[1].mode, ScaleMode::maximum);
    EXPECT_EQ(operations[2].degrees, 45);
    EXPECT_EQ(operations[3].mode, ScaleMode::rms);
}

TEST(ExportOptions, ShortHelpAndVersion)
{
    EXPECT_EQ(parse({"-h"}).action, ParsedCommandLine::Action::help);
    EXPECT_EQ(parse({"-V"}).action, ParsedCommandLine::Action::version);
    EXPECT_EQ(parse({"-f", "csv", "-V", "a.fig"}).action, ParsedCommandLine::Action::version);
    EXPECT_EQ(inputKindNamed("FIG"), SourceFormat::fig);
    EXPECT_EQ(inputKindNamed("gif"), std::nullopt);
}

struct UsageCase {
    Arguments arguments;
    const char* error;
};

void PrintTo(const UsageCase& c, std::ostream* out)
{
    *out << c.error;
}

class UsageErrorTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, IsRefusedWithAReason)
{
    const ParsedCommandLine parsed = parse(GetParam().arguments);
    EXPECT_EQ(parsed.action, ParsedCommandLine::Action::usageError);
    EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UsageErrorTest,
    testing::Values(
        UsageCase{{}, "--format is required"}, UsageCase{{"a.fig"}, "--format is required"},
        UsageCase{{"--format", "csv"}, "no pattern file given"},
        UsageCase{{"--format", "xls", "a.fig"},
                  "unknown format \"xls\" (text, csv, comstudy, stats, png, svg, pdf, nsma, msi, edx, fcc-csv, "
                  "splat-az, fcc-table, check, exhibit, elevation-csv or fcc-elevation-xml)"},
        UsageCase{{"--format", "csv", "--kind", "xls", "a.fig"},
                  "--kind must be fig, pat, nsma, msi, edx, comstudy, fcc-csv, columns or splat-az, not \"xls\""},
        UsageCase{{"--format", "csv", "--kind", "fig", "--kind=pat", "a.fig"}, "--kind given twice"},
        UsageCase{{"--format", "csv", "--frequency", "FM", "a.adf"},
                  "--frequency must be a frequency in MHz, not \"FM\""},
        UsageCase{{"--format", "csv", "--frequency=-98", "a.adf"},
                  "--frequency must be a frequency in MHz, not \"-98\""},
        UsageCase{{"--format", "csv", "--frequency=98", "--frequency", "99", "a.adf"}, "--frequency given twice"},
        UsageCase{{"--format", "csv", "--format", "text", "a.fig"}, "--format given twice"},
        UsageCase{{"--format"}, "--format needs a value"},
        UsageCase{{"--format", "csv", "--rotate", "360", "a.fig"},
                  "--rotate takes whole degrees from -359 to 359, not \"360\""},
        UsageCase{{"--format", "csv", "--rotate", "-360", "a.fig"},
                  "--rotate takes whole degrees from -359 to 359, not \"-360\""},
        UsageCase{{"--format", "csv", "--rotate", "10.5", "a.fig"},
                  "--rotate takes whole degrees from -359 to 359, not \"10.5\""},
        UsageCase{{"--format", "csv", "--rotate", "ten", "a.fig"},
                  "--rotate takes whole degrees from -359 to 359, not \"ten\""},
        UsageCase{{"--format", "csv", "--rotate", "", "a.fig"}, "--rotate takes whole degrees from -359 to 359, not \"\""},
        UsageCase{{"--format", "csv", "--scale", "peak", "a.fig"}, "--scale must be rms or max, not \"peak\""},
        UsageCase{{"--format", "csv", "--polarization", "x", "a.fig"}, "--polarization must be h or v, not \"x\""},
        UsageCase{{"--format", "csv", "--output", "a", "--output", "b", "a.fig"}, "--output given twice"},
        UsageCase{{"--format", "csv", "--output", "", "a.fig"}, "--output needs a file or folder name"},
        UsageCase{{"--format", "csv", "--output", "-", "a.fig", "b.fig"}, "--output - takes a single FILE, not 2"},
        UsageCase{{"--format", "stats", "--output", "-", "a.fig", "b.fig", "c.pat"},
                  "--output - takes a single FILE, not 3"},
        UsageCase{{"--format", "csv", "--dpi", "150", "a.fig"}, "--dpi applies to the png and svg formats only"},
        UsageCase{{"--format", "csv", "--paper", "a4", "a.fig"}, "--paper applies to the pdf and exhibit formats only"},
        UsageCase{{"--format", "csv", "--colour", "a.fig"}, "unknown option --colour"},
        UsageCase{{"--format", "csv", "--output", "--help", "a.fig"},
                  "--output needs a value, not the option \"--help\" (--output=VALUE gives a value that begins with -)"},
        UsageCase{{"-f", "csv", "-o", "-q", "a.fig"},
                  "-o needs a value, not the option \"-q\" (--output=VALUE gives a value that begins with -)"},
        UsageCase{{"--format", "--version", "a.fig"},
                  "--format needs a value, not the option \"--version\" (--format=VALUE gives a value that begins with -)"},
        UsageCase{{"-f", "csv", "-r", "-x", "a.fig"},
                  "-r needs a value, not the option \"-x\" (--rotate=VALUE gives a value that begins with -)"},
        UsageCase{{"-f"}, "-f needs a value"},
        UsageCase{{"-f", "csv", "-qv", "a.fig"}, "--quiet and --verbose exclude each other"},
        UsageCase{{"-f", "csv", "-qx", "a.fig"}, "unknown option -x in -qx"},
        UsageCase{{"-qf"}, "-f needs a value"},
        UsageCase{{"-f", "csv", "-qo", "-v", "a.fig"},
                  "-o needs a value, not the option \"-v\" (--output=VALUE gives a value that begins with -)"},
        UsageCase{{"--format", "png", "--dpi", "96.5", "a.fig"}, "--dpi takes a whole number from 24 to 1200, not \"96.5\""},
        UsageCase{{"--format", "svg", "--dpi", "1e3", "a.fig"}, "--dpi takes a whole number from 24 to 1200, not \"1e3\""},
        UsageCase{{"--format", "png", "--dpi=23", "a.fig"}, "--dpi takes a whole number from 24 to 1200, not \"23\""},
        UsageCase{{"--format", "png", "--dpi", "1201", "a.fig"}, "--dpi takes a whole number from 24 to 1200, not \"1201\""},
        UsageCase{{"--format", "png", "--dpi=", "a.fig"}, "--dpi takes a whole number from 24 to 1200, not \"\""},
        UsageCase{{"-f", "stats", "-p", "h", "a.fig"},
                  "--polarization applies to the text, csv, comstudy, msi, edx, fcc-csv, splat-az, elevation-csv and fcc-elevation-xml formats only"},
        UsageCase{{"-f", "nsma", "-pv", "a.fig"},
                  "--polarization applies to the text, csv, comstudy, msi, edx, fcc-csv, splat-az, elevation-csv and fcc-elevation-xml formats only"},
        UsageCase{{"-f", "check", "--polarization=v", "a.fig"},
                  "--polarization applies to the text, csv, comstudy, msi, edx, fcc-csv, splat-az, elevation-csv and fcc-elevation-xml formats only"},
        UsageCase{{"-f", "fcc-table", "-p", "h", "a.fig"},
                  "--polarization applies to the text, csv, comstudy, msi, edx, fcc-csv, splat-az, elevation-csv and fcc-elevation-xml formats only"},
        UsageCase{{"-f", "csv", "-p", "x\xE2\x80\xAE" "v", "a.fig"}, "--polarization must be h or v, not \"x\\u202ev\""},
        UsageCase{{"-f", "csv", "-x", "a.fig"}, "unknown option -x"},
        UsageCase{{"-f", "csv", "--quiet=yes", "a.fig"}, "--quiet takes no value"},
        UsageCase{{"-f", "csv", "-q", "-v", "a.fig"}, "--quiet and --verbose exclude each other"},
        UsageCase{{"-f", "csv", "-"}, "- (standard input) needs --kind fig, pat, nsma, msi, edx, comstudy, fcc-csv, columns or splat-az"},
        UsageCase{{"-f", "csv", "--kind", "fig", "-", "-"}, "- (standard input) given more than once"},
        UsageCase{{"-f", "XLS", "a.fig"},
                  "unknown format \"XLS\" (text, csv, comstudy, stats, png, svg, pdf, nsma, msi, edx, fcc-csv, "
                  "splat-az, fcc-table, check, exhibit, elevation-csv or fcc-elevation-xml)"},
        UsageCase{{"-f", "csv", "-p", "x", "a.fig"}, "--polarization must be h or v, not \"x\""},
        UsageCase{{"--format", "check", "--compare", "r.pat", "--compare", "s.pat", "a.fig"}, "--compare given twice"},
        UsageCase{{"--format", "stats", "--compare", "", "a.fig"}, "--compare needs a pattern file name"},
        UsageCase{{"--format", "check", "--tabulation-start", "east", "a.fig"},
                  "--tabulation-start must be max or north, not \"east\""},
        UsageCase{{"--format", "check", "--tabulation-start", "max", "--tabulation-start", "north", "a.fig"},
                  "--tabulation-start given twice"},
        UsageCase{{"--format", "csv", "--tabulation-start", "max", "a.fig"},
                  "--tabulation-start applies to the fcc-table, check and exhibit formats only"},
        UsageCase{{"--format", "check", "--extremum-threshold", "0", "a.fig"},
                  "--extremum-threshold must be a relative field above 0 and at most 1, not \"0\""},
        UsageCase{{"--format", "check", "--extremum-threshold", "x", "a.fig"},
                  "--extremum-threshold must be a relative field above 0 and at most 1, not \"x\""},
        UsageCase{{"--format", "stats", "--extremum-threshold", "0.01", "a.fig"},
                  "--extremum-threshold applies to the fcc-table, check and exhibit formats only"},
        UsageCase{{"--format", "csv", "--compare", "r.pat", "a.fig"},
                  "--compare applies to the stats, check, png, svg, pdf and exhibit formats only"},
        UsageCase{{"--format", "fcc-table", "--compare=r.pat", "a.fig"},
                  "--compare applies to the stats, check, png, svg, pdf and exhibit formats only"}),
    [](const testing::TestParamInfo<UsageCase>& testCase) {
        std::string name;
        for (const std::string& argument : testCase.param.arguments)
            name += (name.empty() ? "" : "_") + testName::text(argument);
        return name.empty() ? std::string("NoArguments") : name;
    });

} // namespace
} // namespace lobex
