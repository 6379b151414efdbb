// The texts of the association files: Exec quoting by the Desktop Entry
// rules, the MIME package's glob, and mimeapps.list keeping the user's lines.

#include "assoc/FreedesktopFiles.h"
#include "tests/support/TestCaseNames.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace lobex {
namespace {

struct QuoteCase {
    const char* argument;
    const char* quoted;
};

// Names the case in test listings.
void PrintTo(const QuoteCase& c, std::ostream* os)
{
    *os << c.argument;
}

class QuoteExecArgument : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteExecArgument, FollowsDesktopEntryRules)
{
    EXPECT_EQ(quoteExecArgument(QString::fromUtf8(GetParam().argument)), QString::fromUtf8(GetParam().quoted));
}

INSTANTIATE_TEST_SUITE_P(Paths, QuoteExecArgument,
                         ::testing::Values(QuoteCase{"/usr/bin/lobex", "/usr/bin/lobex"},
                                           QuoteCase{"/opt/my apps/lobex", "\"/opt/my apps/lobex\""},
                                           QuoteCase{"/opt/a\"b/lobex", "\"/opt/a\\\"b/lobex\""},
                                           QuoteCase{"/opt/a$b/lobex", "\"/opt/a\\$b/lobex\""},
                                           QuoteCase{"/opt/a\\b/lobex", "\"/opt/a\\\\b/lobex\""},
                                           QuoteCase{"/opt/a`b/lobex", "\"/opt/a\\`b/lobex\""},
                                           QuoteCase{"/opt/it's/lobex", "\"/opt/it's/lobex\""},
                                           QuoteCase{"/opt/a;b&c|d/lobex", "\"/opt/a;b&c|d/lobex\""},
                                           QuoteCase{"/opt/100%/lobex", "/opt/100%%/lobex"},
                                           QuoteCase{"/opt/50% off/lobex", "\"/opt/50%% off/lobex\""},
                                           QuoteCase{"", "\"\""}),
                         [](const ::testing::TestParamInfo<QuoteCase>& testCase) {
                             return testName::spelled(testCase.param.argument);
                         });

TEST(ExecValue, EscapesBackslashesAgainForTheFileAndPassesOneFile)
{
    EXPECT_EQ(execValue(QStringLiteral("/usr/bin/lobex")), QStringLiteral("/usr/bin/lobex %f"));
    // The path's one backslash is escaped for the quotes, then both are
    // doubled by the file's own string escaping.
    EXPECT_EQ(execValue(QStringLiteral("/opt/a\\b/lobex")), QStringLiteral("\"/opt/a\\\\\\\\b/lobex\" %f"));
    EXPECT_EQ(execValue(QStringLiteral("/opt/a b\"c$d/lobex")), QStringLiteral("\"/opt/a b\\\\\"c\\\\$d/lobex\" %f"));
}

TEST(EscapeDesktopValue, EscapesControlCharactersAndBackslash)
{
    EXPECT_EQ(escapeDesktopValue(QStringLiteral("a\\b\nc\td\re")), QStringLiteral("a\\\\b\\nc\\td\\re"));
    EXPECT_EQ(escapeDesktopValue(QStringLiteral("plain name")), QStringLiteral("plain name"));
}

// What a MIME package says, read back with an XML reader.
struct MimePackage {
    QString namespaceUri;
    QString type;
    QString comment;
    QString glob;
    int weight = 0;
    QString caseSensitive;
    QString icon;
    QString parent;
    int magicPriority = 0;
    QString magicValue;
    QString magicOffset;
    bool wellFormed = false;
};

MimePackage readPackage(const QByteArray& text)
{
    MimePackage package;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"mime-info")
            package.namespaceUri = xml.namespaceUri().toString();
        else if (xml.name() == u"mime-type")
            package.type = attributes.value(QLatin1String("type")).toString();
        else if (xml.name() == u"comment")
            package.comment = xml.readElementText();
        else if (xml.name() == u"icon")
            package.icon = attributes.value(QLatin1String("name")).toString();
        else if (xml.name() == u"glob") {
            package.glob = attributes.value(QLatin1String("pattern")).toString();
            package.weight = attributes.value(QLatin1String("weight")).toInt();
            package.caseSensitive = attributes.value(QLatin1String("case-sensitive")).toString();
        } else if (xml.name() == u"sub-class-of")
            package.parent = attributes.value(QLatin1String("type")).toString();
        else if (xml.name() == u"magic")
            package.magicPriority = attributes.value(QLatin1String("priority")).toInt();
        else if (xml.name() == u"match") {
            package.magicValue = attributes.value(QLatin1String("value")).toString();
            package.magicOffset = attributes.value(QLatin1String("offset")).toString();
        }
    }
    package.wellFormed = !xml.hasError();
    return package;
}

// The glob weighs as much as the system's XFig glob, so that the content
// decides between the two types (an XFig drawing's "#FIG", a pattern file's
// header end, code 3); a pattern file is text.
TEST(MimePackageText, MapsTheLowerCaseGlobToTheTypeAndLetsTheContentDecide)
{
    const MimePackage package = readPackage(mimePackageText(
        QStringLiteral("application/x-lobex"), QStringLiteral("lobex file"), QStringLiteral("*.FIG"), QStringLiteral("lobex")));
    ASSERT_TRUE(package.wellFormed);
    EXPECT_EQ(package.namespaceUri, u"http://www.freedesktop.org/standards/shared-mime-info");
    EXPECT_EQ(package.type, u"application/x-lobex");
    EXPECT_EQ(package.comment, u"lobex file");
    EXPECT_EQ(package.glob, u"*.fig");
    EXPECT_EQ(package.weight, 50);
    EXPECT_NE(package.caseSensitive, u"true");
    EXPECT_EQ(package.icon, u"lobex");
    EXPECT_EQ(package.parent, u"text/plain");
    EXPECT_EQ(package.magicPriority, 80);
    EXPECT_EQ(package.magicValue, u"\\x03");
    EXPECT_EQ(package.magicOffset, u"0:4096");
}

TEST(MimePackageText, MarkupInTheTextsStaysText)
{
    const MimePackage package = readPackage(mimePackageText(
        QStringLiteral("application/x-lobex"), QStringLiteral("a <b> & c"), QStringLiteral("*.a&\"b"), QStringLiteral("lobex")));
    ASSERT_TRUE(package.wellFormed);
    EXPECT_EQ(package.comment, u"a <b> & c");
    EXPECT_EQ(package.glob, u"*.a&\"b");
}

TEST(DesktopEntryText, HoldsTheKeysOfAnApplicationForTheTypes)
{
    const QByteArray text = desktopEntryText({QStringLiteral("lobex"), QStringLiteral("/opt/my apps/lobex"),
                                              QStringLiteral("lobex"),
                                              {QStringLiteral("application/x-lobex"), QStringLiteral("image/x-xfig")}});
    EXPECT_EQ(text, QByteArray("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=lobex\n"
                               "Exec=\"/opt/my apps/lobex\" %f\n"
                               "Icon=lobex\n"
                               "MimeType=application/x-lobex;image/x-xfig;\n"
                               "NoDisplay=true\n"
                               "Terminal=false\n"));
}

// An entry the writer made reads back as the fields it was made of, whatever
// the program path or name holds; that is how the association knows the
// entries older versions wrote.
TEST(ReadDesktopEntryText, GivesBackTheFieldsTheWriterWasGiven)
{
    const QStringList types{QStringLiteral("application/x-lobex"), QStringLiteral("image/x-xfig")};
    const DesktopEntryFields cases[] = {
        {QStringLiteral("lobex"), QStringLiteral("/usr/bin/lobex"), QStringLiteral("lobex"), types},
        {QStringLiteral("lobex"), QStringLiteral("/opt/my apps/lobex"), QStringLiteral("lobex"), {types.first()}},
        {QStringLiteral("lobex"), QStringLiteral("/opt/say \"hi\"/lobex"), QStringLiteral("lobex"), types},
        {QStringLiteral("lobex"), QStringLiteral("/opt/$HOME/`x`/lobex"), QStringLiteral("lobex"), types},
        {QStringLiteral("lobex"), QStringLiteral("/opt/a\\b/lobex"), QStringLiteral("lobex"), types},
        {QStringLiteral("My Viewer"), QStringLiteral("/opt/tools/My Viewer"), QStringLiteral("my-viewer"), types},
        {QStringLiteral("lobex"), QStringLiteral("lobex"), QStringLiteral("lobex"), types},
    };
    for (const DesktopEntryFields& fields : cases) {
        SCOPED_TRACE(fields.programPath.toStdString());
        const std::optional<DesktopEntryFields> read = readDesktopEntryText(desktopEntryText(fields));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->name, fields.name);
        EXPECT_EQ(read->programPath, fields.programPath);
        EXPECT_EQ(read->iconName, fields.iconName);
        EXPECT_EQ(read->mimeTypes, fields.mimeTypes);
    }
}

TEST(ReadDesktopEntryText, RefusesEveryTextTheWriterDidNotMake)
{
    const QByteArray written = desktopEntryText(
        {QStringLiteral("lobex"), QStringLiteral("/usr/bin/lobex"), QStringLiteral("lobex"), {QStringLiteral("application/x-lobex")}});
    const struct {
        const char* from;
        const char* to;
    } edits[] = {{"NoDisplay=true", "NoDisplay=false"}, {"Terminal=false\n", "Terminal=false\nCategories=Science;\n"},
                 {"Name=lobex\n", ""}, {"\n", "\r\n"}, {" %f", " %F"}, {"/usr/bin/lobex", "/usr/bin/lo\\qbex"},
                 {"application/x-lobex;", "application/x-lobex"}, {"[Desktop Entry]", "[Desktop Action]"}};
    ASSERT_TRUE(readDesktopEntryText(written).has_value());
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.from);
        QByteArray text = written;
        text.replace(edit.from, edit.to);
        ASSERT_NE(text, written);
        EXPECT_FALSE(readDesktopEntryText(text).has_value());
    }
}

const QList<DefaultApplication> lobexDefaults{{QStringLiteral("application/x-lobex"), QStringLiteral("lobex-association.desktop")},
                                             {QStringLiteral("image/x-xfig"), QStringLiteral("lobex-association.desktop")}};

struct MergeCase {
    const char* name;
    QByteArray before;
    QByteArray after;
};

// Names the case in test listings.
void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MergeDefaultApplications : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeDefaultApplications, SetsOurDefaultsAndKeepsTheRest)
{
    EXPECT_EQ(mergeDefaultApplications(GetParam().before, lobexDefaults).toStdString(), GetParam().after.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MergeDefaultApplications,
    ::testing::Values(
        MergeCase{"NoFile", "",
                  "[Default Applications]\napplication/x-lobex=lobex-association.desktop;\nimage/x-xfig=lobex-association.desktop;\n"},
        MergeCase{"OnlyOtherSections", "[Added Associations]\ntext/plain=gedit.desktop;",
                  "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                  "application/x-lobex=lobex-association.desktop;\nimage/x-xfig=lobex-association.desktop;\n"},
        MergeCase{"SectionAtTheEnd", "[Default Applications]\ntext/plain=gedit.desktop;\n",
                  "[Default Applications]\ntext/plain=gedit.desktop;\n"
                  "application/x-lobex=lobex-association.desktop;\nimage/x-xfig=lobex-association.desktop;\n"},
        MergeCase{"AlreadyOurs", "[Default Applications]\napplication/x-lobex=lobex-association.desktop;\nimage/x-xfig=lobex-association.desktop;\n",
                  "[Default Applications]\napplication/x-lobex=lobex-association.desktop;\nimage/x-xfig=lobex-association.desktop;\n"},
        MergeCase{"CrLfAndBlanksAroundTheKey",
                  "[Default Applications]\r\nimage/x-xfig = xfig.desktop;\r\n# image/x-xfig=commented.desktop;\r\n",
                  "[Default Applications]\r\nimage/x-xfig=lobex-association.desktop;\r\n# image/x-xfig=commented.desktop;\r\n"
                  "application/x-lobex=lobex-association.desktop;\n"},
        MergeCase{"KeyOnlyInAnotherSection", "[Added Associations]\nimage/x-xfig=xfig.desktop;\n[Default Applications]\n",
                  "[Added Associations]\nimage/x-xfig=xfig.desktop;\n[Default Applications]\n"
                  "application/x-lobex=lobex-association.desktop;\nimage/x-xfig=lobex-association.desktop;\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(LOBEX_ASSOC_TEST_DATA "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST(MergeDefaultApplications, UserFileKeepsCommentsOtherDefaultsAndOtherSections)
{
    EXPECT_EQ(mergeDefaultApplications(fixture("mimeapps-before.list"), lobexDefaults).toStdString(),
              fixture("mimeapps-after.list").toStdString());
}

// Claims of an ID on other types go; the kept type, other IDs, other
// sections and the file's bytes elsewhere stay.
TEST(WithoutDefaultApplication, DropsTheIdFromEveryTypeButTheKeptOne)
{
    const QByteArray before = "# mine\n[Default Applications]\r\n"
                              "application/x-lobex=lobex.desktop;\r\n"
                              "image/x-xfig=lobex.desktop;xfig.desktop;\r\n"
                              "application/x-old-fig=lobex.desktop;\n"
                              "text/plain=gedit.desktop;\n"
                              "\n"
                              "[Added Associations]\n"
                              "image/x-xfig=lobex.desktop;\n";
    EXPECT_EQ(withoutDefaultApplication(before, QStringLiteral("lobex.desktop"), QStringLiteral("application/x-lobex"))
                  .toStdString(),
              "# mine\n[Default Applications]\r\n"
              "application/x-lobex=lobex.desktop;\r\n"
              "image/x-xfig=xfig.desktop;\r\n"
              "text/plain=gedit.desktop;\n"
              "\n"
              "[Added Associations]\n"
              "image/x-xfig=lobex.desktop;\n");
    EXPECT_EQ(withoutDefaultApplication(before, QStringLiteral("other.desktop"), QStringLiteral("application/x-lobex")),
              before);
}

// The package installs the same definition of the type system-wide as the
// association writes for the user.
TEST(MimePackageText, IsWhatThePackageInstalls)
{
    QFile packaged(QStringLiteral(LOBEX_PACKAGING "/mime/lobex.xml"));
    ASSERT_TRUE(packaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(packaged.readAll().toStdString(),
              mimePackageText(QStringLiteral("application/x-lobex"), QStringLiteral("lobex file"),
                              QStringLiteral("*.FIG"), QStringLiteral("lobex"))
                  .toStdString());
}

} // namespace
} // namespace lobex
