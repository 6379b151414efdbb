// The association tool's existence test: blanks and one trailing slash
// ignored, an empty path false, files and folders found.

#include "assoctool/ItemExist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lobex::bindwell {
namespace {

struct ItemCase {
    const char* name;
    const char* before;   // blanks before the path
    const char* relative; // inside a folder holding "file.txt" and "folder/"
    const char* after;    // blanks after the path
    bool exists;
};

// Names the case in test listings.
void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << c.name;
}

class ItemExistTest : public ::testing::TestWithParam<ItemCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("folder")));
        QFile file(root.filePath(QStringLiteral("file.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
};

TEST_P(ItemExistTest, FindsFilesAndFolders)
{
    const ItemCase& item = GetParam();
    const QString path = QString::fromUtf8(item.before) + root.path() + u'/' + QString::fromUtf8(item.relative) +
                         QString::fromUtf8(item.after);
    EXPECT_EQ(ItemExist(path), item.exists) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, ItemExistTest,
                         ::testing::Values(ItemCase{"File", "", "file.txt", "", true},
                                           ItemCase{"FileWithBlanksAround", "  ", "file.txt", "  ", true},
                                           ItemCase{"Folder", "", "folder", "", true},
                                           ItemCase{"FolderWithTrailingSlash", "", "folder/", "", true},
                                           ItemCase{"FolderWithBlanksAndSlash", " ", "folder/", " ", true},
                                           ItemCase{"Missing", "", "missing.txt", "", false},
                                           ItemCase{"MissingInFolder", "", "folder/missing.txt", "", false},
                                           ItemCase{"MissingWithSlash", "", "missing/", "", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ItemExist, EmptyPathIsFalseAndTheRootExists)
{
    EXPECT_FALSE(ItemExist(QString()));
    EXPECT_FALSE(ItemExist(QStringLiteral("   ")));
    // The root's only slash is not dropped.
    EXPECT_TRUE(ItemExist(QStringLiteral("/")));
    EXPECT_TRUE(ItemExist(QStringLiteral(" / ")));
}

} // namespace
} // namespace lobex::bindwell
