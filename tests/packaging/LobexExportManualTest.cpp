// The manual page and the bash completion of lobex-export name every option
// and every format that the program's help names, and every file ending of
// the table of formats; the completion offers those files in any case.
#include "core/formats/PatternFormats.h"
#include "exporter/ExportOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace lobex {
namespace {

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// "--format" and the like, as the help lists them.
std::set<std::string> longOptionsOfTheHelp()
{
    std::set<std::string> options;
    const std::string help = usageText();
    const std::regex option("--[a-z][a-z-]*");
    for (auto match = std::sregex_iterator(help.begin(), help.end(), option); match != std::sregex_iterator(); ++match)
        options.insert(match->str());
    return options;
}

// The names of the help's "Formats:" block.
std::set<std::string> formatsOfTheHelp()
{
    std::set<std::string> formats;
    const std::string help = usageText();
    const auto start = help.find("Formats:\n");
    const auto end = help.find("\n\n", start);
    std::istringstream block(help.substr(start, end - start));
    std::string line;
    std::getline(block, line);
    while (std::getline(block, line)) {
        if (line.size() < 3 || line[2] == ' ')
            continue; // a continued description
        std::istringstream names(line.substr(2, line.find("   ") - 2));
        std::string name;
        while (std::getline(names, name, ','))
            formats.insert(name.substr(name.find_first_not_of(' ')));
    }
    return formats;
}

TEST(LobexExportManual, TheHelpListsOptionsAndFormats)
{
    EXPECT_EQ(longOptionsOfTheHelp().count("--format"), 1u);
    EXPECT_EQ(longOptionsOfTheHelp().count("--version"), 1u);
    const std::set<std::string> formats = formatsOfTheHelp();
    for (const char* format : {"text", "csv", "comstudy", "stats", "png", "svg", "pdf"})
        EXPECT_EQ(formats.count(format), 1u) << format;
}

TEST(LobexExportManual, PageNamesEveryOptionAndFormat)
{
    const std::string page = read(LOBEX_PACKAGING "/man/lobex-export.1.in");
    ASSERT_FALSE(page.empty());
    // The tagged lines of the option list: each follows a .TP request.
    std::set<std::string> tags;
    std::istringstream lines(page);
    std::string previous;
    std::string line;
    while (std::getline(lines, line)) {
        if (previous == ".TP")
            tags.insert(line);
        previous = line;
    }
    for (const std::string& option : longOptionsOfTheHelp()) {
        // roff writes a minus as \-.
        const std::regex roff("\\\\-\\\\-" + option.substr(2) + "( |$)");
        bool found = false;
        for (const std::string& tag : tags)
            found = found || std::regex_search(tag, roff);
        EXPECT_TRUE(found) << option << " has no entry of its own";
    }
    for (const std::string& format : formatsOfTheHelp())
        EXPECT_NE(page.find(".B " + format + "\n"), std::string::npos) << format;
}

TEST(LobexExportManual, CompletionOffersEveryOptionAndFormat)
{
    const std::string completion = read(LOBEX_PACKAGING "/completion/lobex-export");
    ASSERT_FALSE(completion.empty());
    for (const std::string& option : longOptionsOfTheHelp())
        EXPECT_NE(completion.find(option), std::string::npos) << option;
    const auto formats = completion.find("-f | --format)");
    ASSERT_NE(formats, std::string::npos);
    const std::string formatLine = completion.substr(formats, completion.find('\n', completion.find("compgen", formats)) - formats);
    for (const std::string& format : formatsOfTheHelp())
        EXPECT_TRUE(std::regex_search(formatLine, std::regex("['\\s]" + format + "['\\s]"))) << format;
}

// "[fF][iI][gG]" for "fig": the ending in any case, as a glob.
std::string anyCase(std::string_view ending)
{
    std::string glob;
    for (char c : ending)
        glob += std::string("[") + c + static_cast<char>(c - 'a' + 'A') + "]";
    return glob;
}

TEST(LobexExportManual, CompletionPatternIsEveryReadableEndingInAnyCase)
{
    const std::string completion = read(LOBEX_PACKAGING "/completion/lobex-export");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(completion, match, std::regex("_filedir '@\\(([^)]*)\\)'")));
    std::string expected;
    for (std::string_view ending : readableEndings())
        expected += (expected.empty() ? "" : "|") + anyCase(ending);
    EXPECT_EQ(match[1].str(), expected);
}

TEST(LobexExportManual, PageNamesEveryReadableEnding)
{
    const std::string page = read(LOBEX_PACKAGING "/man/lobex-export.1.in");
    for (std::string_view ending : readableEndings()) {
        const std::regex named("(^|\n)\\.BR? \\." + std::string(ending) + "( |\n)");
        EXPECT_TRUE(std::regex_search(page, named)) << ending;
    }
}

// The completion run by bash itself, with the bash-completion library it
// builds on, in a folder of pattern files and others.
TEST(LobexExportManual, CompletionOffersPatternFilesInAnyCaseAndFolders)
{
    const char* library = "/usr/share/bash-completion/bash_completion";
    if (!std::filesystem::exists(library))
        GTEST_SKIP() << "bash-completion is not installed (scripts/install-deps.sh installs it)";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lobex-completion-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "sub");
    const std::set<std::string> offered{"a.fig", "B.Fig", "c.PAT", "d.adf", "e.Msi", "f.pln",
                                        "g.csv", "h.TXT", "i.tsv", "j.az", "sub"};
    for (const char* name : {"a.fig", "B.Fig", "c.PAT", "d.adf", "e.Msi", "f.pln", "g.csv", "h.TXT", "i.tsv",
                             "j.az", "k.doc", "l.png", "mfig"})
        std::ofstream(folder / name) << "x";
    const std::string script = "source " + std::string(library) + "; source '" LOBEX_PACKAGING
                               "/completion/lobex-export'; cd '" + folder.string() +
                               "'; COMP_WORDS=(lobex-export -f csv ''); COMP_CWORD=3; COMP_LINE='lobex-export -f csv ';"
                               " COMP_POINT=${#COMP_LINE}; _lobex_export; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const std::string command = "bash -c \"" + std::regex_replace(script, std::regex("([\"$`])"), "\\$1") + "\"";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = ::pclose(pipe);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(status, 0) << output;
    std::set<std::string> replies;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        replies.insert(line);
    EXPECT_EQ(replies, offered) << output;
}

} // namespace
} // namespace lobex
