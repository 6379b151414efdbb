// The manual page and the bash completion of lobex-export name every option
// and every format that the program's help names.
#include "exporter/ExportOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

} // namespace
} // namespace lobex
