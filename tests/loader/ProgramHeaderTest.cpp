// Whether a download can be the calculator: the system starts an ELF program
// for this machine (executable or position-independent) or a script whose
// "#!" line names an interpreter; an empty file, text, a Windows program, an
// object file or an ELF program for another machine is refused.

#include "loader/ProgramHeader.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>

namespace lobex::loader {
namespace {

using lobex::test::readFile;
using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

// The first bytes of this test program: an ELF program for this machine.
std::string ownHeader()
{
    return readFile("/proc/self/exe").substr(0, 256);
}

// The header with one 16-bit field of the ELF header (e_type at 16,
// e_machine at 18) set, in the header's own byte order.
std::string withField(std::string header, std::size_t at, std::uint16_t value)
{
    const bool bigEndian = header[EI_DATA] == ELFDATA2MSB;
    header[at] = static_cast<char>(bigEndian ? value >> 8 : value & 0xff);
    header[at + 1] = static_cast<char>(bigEndian ? value & 0xff : value >> 8);
    return header;
}

struct HeaderCase {
    const char* name;
    std::function<std::string()> bytes;
    bool accepted;
};

void PrintTo(const HeaderCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class ProgramHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ProgramHeaderTest, AcceptsOnlyWhatTheSystemStarts)
{
    const HeaderCase& c = GetParam();
    const StepResult result = checkProgramHeader(c.bytes());
    if (c.accepted) {
        EXPECT_TRUE(result.ok()) << result.error();
    } else {
        EXPECT_EQ(result.kind(), Failure::NotAProgram) << result.error();
        EXPECT_FALSE(result.error().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramHeaderTest,
    ::testing::Values(
        HeaderCase{"ThisMachinesProgram", ownHeader, true},
        HeaderCase{"PositionIndependent", [] { return withField(ownHeader(), 16, ET_DYN); }, true},
        HeaderCase{"Executable", [] { return withField(ownHeader(), 16, ET_EXEC); }, true},
        HeaderCase{"ShellScript", [] { return std::string("#!/bin/sh\necho hello\n"); }, true},
        HeaderCase{"ScriptThroughEnv", [] { return std::string("#! /usr/bin/env python3\r\nprint(1)\r\n"); }, true},
        HeaderCase{"Empty", [] { return std::string(); }, false},
        HeaderCase{"ScriptWithoutInterpreter", [] { return std::string("#!  \nexit 0\n"); }, false},
        HeaderCase{"Text", [] { return std::string("Marlo calculator test payload\r\n"); }, false},
        HeaderCase{"WindowsProgram", [] { return std::string("MZ\x90\x00\x03\x00\x00\x00", 8) + std::string(120, '\0'); },
                   false},
        HeaderCase{"ObjectFile", [] { return withField(ownHeader(), 16, ET_REL); }, false},
        HeaderCase{"CoreDump", [] { return withField(ownHeader(), 16, ET_CORE); }, false},
        HeaderCase{"OtherMachine",
                   [] {
                       const std::string own = ownHeader();
                       const bool arm = static_cast<unsigned char>(own[18]) == EM_AARCH64 && own[19] == 0;
                       return withField(own, 18, arm ? EM_X86_64 : EM_AARCH64);
                   },
                   false},
        HeaderCase{"OtherWordSize",
                   [] {
                       std::string header = ownHeader();
                       header[EI_CLASS] = header[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
                       return header;
                   },
                   false},
        HeaderCase{"TruncatedElfHeader", [] { return ownHeader().substr(0, 10); }, false}),
    [](const ::testing::TestParamInfo<HeaderCase>& testCase) { return std::string(testCase.param.name); });

// The check of an open file reads from its start, whatever the descriptor's
// offset.
TEST(ProgramFileTest, ReadsTheOpenFileFromItsStart)
{
    TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string content;
        bool accepted;
    };
    for (const Case& c : {Case{"Program", ownHeader() + std::string(4096, 'x'), true}, Case{"Empty", "", false},
                          Case{"Text", std::string(4096, 't'), false}}) {
        SCOPED_TRACE(c.name);
        const auto path = folder.path() / c.name;
        writeFile(path, c.content);
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        ::lseek(descriptor, 0, SEEK_END);

        const StepResult result = checkProgramFile(descriptor);

        ::close(descriptor);
        EXPECT_EQ(result.ok(), c.accepted) << result.error();
    }
}

}
}
