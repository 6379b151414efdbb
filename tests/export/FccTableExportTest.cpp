// The FCC tabulation file: every 10 degrees and every maximum and minimum of
// the composite, 1.0 at the maximum, three decimals, as standard CSV
// (RFC 4180: CR LF, no blank after a separator, plain column names), ";"
// between fields in a decimal-comma locale, from true north or from the
// maximum; and an error when there is nothing to tabulate. Python's csv
// module reads what we write.
#include "export/FccTableExport.h"
#include "tests/support/FieldPatterns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lobex {
namespace {

using test::constant;

FieldArray twoExtrema()
{
    FieldArray horizontal = constant(0.4);
    horizontal[10] = 0.8;
    horizontal[123] = 0.1;
    return horizontal;
}

// What Python's csv.DictReader makes of the content: the field names, then
// each row's values, '|'-joined, one line each.
std::string readByPython(const std::string& content, char delimiter)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lobex-fcc-table-" + std::to_string(::getpid()) + ".csv");
    std::ofstream(file, std::ios::binary) << content;
    const std::string command = "python3 -c \"import csv,sys\n"
                                "with open(sys.argv[1], newline='') as f:\n"
                                "  r = csv.DictReader(f, delimiter=sys.argv[2])\n"
                                "  print('|'.join(r.fieldnames))\n"
                                "  for row in r: print('|'.join(row[k] for k in r.fieldnames))\" " +
                                file.string() + " '" + delimiter + "'";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    std::filesystem::remove(file);
    return out;
}

struct TableCase {
    const char* name;
    TabulationStart start;
    char decimalPoint;
    char delimiter;
    const char* firstLines;   // what our file begins with
    const char* parsedStart;  // what Python reads first
    const char* minimumRow;   // Python's row of the minimum at true azimuth 123
};

class FccTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(FccTable, StandardCsvThatPythonReads)
{
    const TableCase& c = GetParam();
    CheckOptions options;
    options.tabulationStart = c.start;
    const ExportContent table = fccTableContent(checkPattern(twoExtrema(), constant(1e-9), nullptr, options),
                                                c.decimalPoint);
    ASSERT_TRUE(table.ok()) << table.error;
    EXPECT_EQ(table.content.rfind(c.firstLines, 0), 0u) << table.content.substr(0, 200);
    std::size_t lines = 0;
    for (char ch : table.content)
        lines += ch == '\n';
    EXPECT_EQ(lines, 1u + 36u + 1u); // the heading, 36 steps and the minimum (the maximum is a step)
    EXPECT_EQ(table.content.find(std::string(1, c.delimiter) + " "), std::string::npos);

    const std::string parsed = readByPython(table.content, c.delimiter);
    EXPECT_EQ(parsed.rfind(c.parsedStart, 0), 0u) << parsed.substr(0, 200);
    EXPECT_NE(parsed.find(std::string("\n") + c.minimumRow + "\n"), std::string::npos) << parsed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FccTable,
    ::testing::Values(
        TableCase{"TrueNorth", TabulationStart::north, '.', ',',
                  "Azimuth,Relative Field,Extremum\r\n0,0.500,\r\n10,1.000,maximum\r\n20,0.500,\r\n",
                  "Azimuth|Relative Field|Extremum\n0|0.500|\n10|1.000|maximum\n", "123|0.125|minimum"},
        TableCase{"TrueNorthDecimalComma", TabulationStart::north, ',', ';',
                  "Azimuth;Relative Field;Extremum\r\n0;0,500;\r\n10;1,000;maximum\r\n",
                  "Azimuth|Relative Field|Extremum\n0|0,500|\n10|1,000|maximum\n", "123|0,125|minimum"},
        TableCase{"FromTheMaximum", TabulationStart::maximum, '.', ',',
                  "Angle From Maximum,True Azimuth,Relative Field,Extremum\r\n0,10,1.000,maximum\r\n10,20,0.500,\r\n",
                  "Angle From Maximum|True Azimuth|Relative Field|Extremum\n0|10|1.000|maximum\n",
                  "113|123|0.125|minimum"}),
    [](const ::testing::TestParamInfo<TableCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(FccTableFile, NothingToTabulateIsAnErrorWithTheReason)
{
    const ExportContent table = fccTableContent(checkPattern(constant(0), constant(0)));
    EXPECT_FALSE(table.ok());
    EXPECT_TRUE(table.content.empty());
    EXPECT_EQ(table.error, "Nothing to tabulate: no value of the pattern is above 0.");
}

} // namespace
} // namespace lobex
