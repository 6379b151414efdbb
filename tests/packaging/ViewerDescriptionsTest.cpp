// The descriptions a user reads before and after installing (the Debian
// package's description, the AppStream metainfo, lobex(1) and lobex --help)
// say what the viewer does now: every pattern format it reads, by its file
// endings, and the comparison and the checks; lobex(1) names the user's
// settings file.

#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The text a roff page shows, near enough: font requests joined to their
// words.
std::string withoutRoff(std::string text)
{
    std::string plain;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0)
            line = line.substr(3);
        else if (line.rfind(".RB ", 0) == 0 || line.rfind(".BR ", 0) == 0)
            line = line.substr(4);
        std::string kept;
        for (char c : line) {
            if (c != '"' && c != '\\')
                kept += c;
        }
        plain += kept + "\n";
    }
    return plain;
}

std::string viewerHelp()
{
    QProcess viewer;
    viewer.start(QStringLiteral(LOBEX_VIEWER), {QStringLiteral("--help")});
    viewer.waitForFinished(30000);
    return viewer.readAllStandardOutput().toStdString();
}

class ViewerDescriptions : public testing::TestWithParam<const char*> {
protected:
    static std::string text(const std::string& name)
    {
        const std::string packaging = LOBEX_PACKAGING;
        if (name == "DebianDescription") {
            const std::string cmake = read(std::string(LOBEX_CMAKE) + "/LobexPackage.cmake");
            const auto start = cmake.find("CPACK_PACKAGE_DESCRIPTION \"");
            return start == std::string::npos ? std::string() : cmake.substr(start, cmake.find("\")", start) - start);
        }
        if (name == "Metainfo")
            return read(packaging + "/invalid.marlo.lobex.metainfo.xml.in");
        if (name == "ManualPage")
            return withoutRoff(read(packaging + "/man/lobex.1.in"));
        return viewerHelp();
    }
};

TEST_P(ViewerDescriptions, NameEveryFormatTheComparisonAndTheChecks)
{
    const std::string description = text(GetParam());
    ASSERT_FALSE(description.empty());
    for (const char* named : {".fig", ".pat", "NSMA", ".adf", "MSI", ".msi", ".pln", "EDX", "ComStudy", "FCC CSV",
                              ".csv", ".txt", ".tsv", "SPLAT!", ".az"})
        EXPECT_NE(description.find(named), std::string::npos) << GetParam() << " does not name " << named;
    for (const char* named : {"compare", "FCC"})
        EXPECT_NE(description.find(named), std::string::npos) << GetParam() << " does not name " << named;
    EXPECT_EQ(description.find("text, CSV or ComStudy"), std::string::npos) << GetParam() << " still names only three";
}

INSTANTIATE_TEST_SUITE_P(Package, ViewerDescriptions,
                         testing::Values("DebianDescription", "Metainfo", "ManualPage", "Help"),
                         [](const testing::TestParamInfo<const char*>& testCase) { return std::string(testCase.param); });

TEST(ViewerManualPage, NamesTheUsersSettingsFile)
{
    const std::string page = withoutRoff(read(std::string(LOBEX_PACKAGING) + "/man/lobex.1.in"));
    const auto files = page.find(".SH FILES");
    ASSERT_NE(files, std::string::npos);
    EXPECT_NE(page.find("Marlo/Lobex.ini", files), std::string::npos);
}

} // namespace
