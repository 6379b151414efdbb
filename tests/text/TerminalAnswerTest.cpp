// The early answer to --help and --version: only as the one argument, the
// texts written whole, and a write that fails gives exit status 1.
#include "text/TerminalAnswer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lobex {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string contentOf(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    return text;
}

struct AnswerCase {
    const char* name;
    std::vector<const char*> arguments; // after the program's name
    std::optional<int> status;
    const char* output;
};

TEST(TerminalAnswer, OnlyTheOneArgumentIsAnswered)
{
    const AnswerCase cases[] = {
        {"help", {"--help"}, 0, "Usage: prog\n"},
        {"version", {"--version"}, 0, "prog 1.2.3\n"},
        {"no argument", {}, std::nullopt, ""},
        {"a file", {"site.fig"}, std::nullopt, ""},
        {"help and a file", {"--help", "site.fig"}, std::nullopt, ""},
        {"short option", {"-h"}, std::nullopt, ""},
        {"capitals", {"--HELP"}, std::nullopt, ""},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv{"prog"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const File out(std::tmpfile());
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(answerHelpOrVersion(static_cast<int>(argv.size()), argv.data(), "Usage: prog\n", "prog", "1.2.3",
                                      out.get()),
                  c.status);
        EXPECT_EQ(contentOf(out.get()), c.output);
    }
}

TEST(TerminalAnswer, AWriteThatFailsGivesStatusOne)
{
    const File full(std::fopen("/dev/full", "w"));
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    for (const char* argument : {"--help", "--version"}) {
        const char* argv[] = {"prog", argument};
        EXPECT_EQ(answerHelpOrVersion(2, argv, "Usage: prog\n", "prog", "1.2.3", full.get()), 1) << argument;
    }
}

} // namespace
} // namespace lobex
