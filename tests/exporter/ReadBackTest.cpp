// Every pattern file the suite writes, the suite reads back: a value near
// the largest double is written so that it reads back, and a file that
// would be larger than the loader takes is refused, with the reason, before
// anything is written.
#include "tests/support/ProgramAsUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;

enum class Input { largestValue, nearlyTheLargestFile };

struct ReadBackCase {
    const char* name;
    Input input;
    const char* format;
    const char* kind; // --kind for reading it back
    bool written;     // whole and read back, or refused
};

void PrintTo(const ReadBackCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadBack : public testing::TestWithParam<ReadBackCase> {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("lobex-readback-" + std::to_string(::getpid()) + "-" +
                                               std::string(GetParam().name));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    test::ProgramResult run(const std::vector<std::string>& arguments) const
    {
        test::ProgramSetup program;
        program.arguments = {LOBEX_EXPORT_PROGRAM};
        program.arguments.insert(program.arguments.end(), arguments.begin(), arguments.end());
        program.folder = folder_.string();
        program.errorFile = (folder_ / "stderr").string();
        return test::runProgram(program);
    }

    fs::path folder_;
};

TEST_P(ReadBack, WhatIsWrittenIsRead)
{
    const ReadBackCase& c = GetParam();
    std::string fig = test::readWhole(std::string(LOBEX_TEST_DATA) + "/exporter/example-rows.fig");
    if (c.input == Input::largestValue) {
        // One value of the horizontal field is the largest double.
        std::size_t at = fig.find('\x03') + 3; // past the header block and its line end
        for (int line = 0; line < 11; ++line)
            at = fig.find('\n', at) + 1;
        fig.replace(at, fig.find('\r', at) - at, "1.7976931348623157e308");
    } else {
        // A comment that brings the file to just below the loader's 16 MiB.
        const std::string comment = "Rows of the examples.";
        fig.replace(fig.find(comment), comment.size(), std::string(16 * 1024 * 1024 - 6000, 'C'));
    }
    std::ofstream(folder_ / "in.fig", std::ios::binary) << fig;

    const test::ProgramResult written = run({"-q", "-f", c.format, "-o", "out", "in.fig"});
    ASSERT_TRUE(written.failure.empty()) << written.failure;
    if (!c.written) {
        EXPECT_EQ(written.status, 1);
        EXPECT_NE(written.err.find("more than the 16 MiB a pattern file may have, so it is not written"),
                  std::string::npos)
            << written.err;
        EXPECT_FALSE(fs::exists(folder_ / "out"));
        return;
    }
    ASSERT_EQ(written.status, 0) << written.err;
    const test::ProgramResult read = run({"-q", "-f", "stats", "--kind", c.kind, "-o", "-", "out"});
    EXPECT_EQ(read.status, 0) << read.err;
    // EDX and FCC CSV carry the field itself, so the value comes back.
    const std::string format = c.format;
    if (c.input == Input::largestValue && (format == "edx" || format == "fcc-csv"))
        EXPECT_NE(read.piped.find("1.79769313486231e+308"), std::string::npos) << read.piped.substr(0, 3000);
}

const ReadBackCase readBackCases[] = {
    {"LargestValueInEdx", Input::largestValue, "edx", "edx", true},
    {"LargestValueInFccCsv", Input::largestValue, "fcc-csv", "fcc-csv", true},
    {"LargestValueInCsv", Input::largestValue, "csv", "columns", true},
    {"LargestValueInComStudy", Input::largestValue, "comstudy", "comstudy", true},
    {"LargestValueInNsma", Input::largestValue, "nsma", "nsma", true},
    {"LargestValueInMsi", Input::largestValue, "msi", "msi", true},
    {"LargestValueInSplat", Input::largestValue, "splat-az", "splat-az", true},
    {"LargestFileAsNsma", Input::nearlyTheLargestFile, "nsma", "nsma", false},
    {"LargestFileAsMsi", Input::nearlyTheLargestFile, "msi", "msi", true},
    {"LargestFileAsEdx", Input::nearlyTheLargestFile, "edx", "edx", true},
};

INSTANTIATE_TEST_SUITE_P(Formats, ReadBack, testing::ValuesIn(readBackCases),
                         [](const testing::TestParamInfo<ReadBackCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace lobex
