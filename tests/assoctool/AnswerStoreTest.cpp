// The recorded answer of the association tool: three typed values in one
// INI key, read back, deleted one by one or as a whole key.

#include "assoctool/AnswerStore.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lobex::bindwell {
namespace {

using lobex::test::readAll;

// Runs IniAnswerStore against a real INI file below a temporary folder. GoogleTest builds a new
// fixture for each test, so no test sees another's file. The path lies in a subfolder that the
// fixture does not create, so the first write has to make it. Results are checked through the
// store's own reads, through the raw file text and through a second store on the same path.
class IniAnswerStoreTest : public ::testing::Test {
protected:
    QString storePath() const { return folder.filePath(QStringLiteral("Marlo/Lobex.ini")); }

    QTemporaryDir folder;
};

TEST_F(IniAnswerStoreTest, WritesTheThreeValuesAndReadsTheTextBack)
{
    IniAnswerStore store(storePath());
    EXPECT_TRUE(store.writeString(QStringLiteral("StringValue"), QStringLiteral("Associated")));
    EXPECT_TRUE(store.writeDword(QStringLiteral("Dword"), 1));
    EXPECT_TRUE(store.writeBinary(QStringLiteral("Binary"), QByteArray(1, '\x01')));

    const QByteArray text = readAll(storePath());
    EXPECT_TRUE(text.contains("StringValue=Associated")) << text.toStdString();
    EXPECT_TRUE(text.contains("Dword=1")) << text.toStdString();
    // QSettings writes a byte array in this form and byte 1 as \x1, so the line checks the stored
    // type as well as the value.
    EXPECT_TRUE(text.contains("Binary=@ByteArray(\\x1)")) << text.toStdString();

    // A second store on the same file, as at the tool's next start.
    IniAnswerStore later(storePath());
    EXPECT_EQ(later.readString(QStringLiteral("StringValue")), u"Associated");
}

TEST_F(IniAnswerStoreTest, MissingValueReadsAsNothingAndCannotBeDeleted)
{
    IniAnswerStore store(storePath());
    EXPECT_FALSE(store.readString(QStringLiteral("StringValue")).has_value());
    EXPECT_FALSE(store.removeValue(QStringLiteral("StringValue")));
    EXPECT_FALSE(store.removeKey());
}

TEST_F(IniAnswerStoreTest, DeletesAValueThenTheKeyWithTheRest)
{
    IniAnswerStore store(storePath());
    ASSERT_TRUE(store.writeString(QStringLiteral("StringValue"), QStringLiteral("Not Associated")));
    ASSERT_TRUE(store.writeDword(QStringLiteral("Dword"), 1));

    EXPECT_TRUE(store.removeValue(QStringLiteral("StringValue")));
    EXPECT_FALSE(store.readString(QStringLiteral("StringValue")).has_value());
    // Removing one value must leave its neighbours in the file.
    EXPECT_TRUE(readAll(storePath()).contains("Dword=1"));

    EXPECT_TRUE(store.removeKey());
    // The key is the whole file, so removing it takes the file away too.
    EXPECT_FALSE(QFileInfo::exists(storePath()));
    EXPECT_FALSE(IniAnswerStore(storePath()).readString(QStringLiteral("Dword")).has_value());
}

TEST_F(IniAnswerStoreTest, UnwritableStoreReportsFailure)
{
    // The key's folder is a regular file: no write can succeed, even as root.
    QFile blocker(folder.filePath(QStringLiteral("Marlo")));
    // Opening for writing creates the file, which then occupies the name the store needs for its
    // folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    IniAnswerStore store(storePath());
    EXPECT_FALSE(store.writeString(QStringLiteral("StringValue"), QStringLiteral("Associated")));
}

TEST_F(IniAnswerStoreTest, MachineStoreIsTheSystemScopeFileOfMarloLobex)
{
    // This has to come before the store is made: setPath does not reach QSettings objects that
    // already exist.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder.path());
    IniAnswerStore store;
    EXPECT_EQ(QFileInfo(store.filePath()).absoluteFilePath(), QFileInfo(storePath()).absoluteFilePath());
    EXPECT_TRUE(store.writeString(QStringLiteral("StringValue"), QStringLiteral("Associated")));
    EXPECT_TRUE(readAll(storePath()).contains("StringValue=Associated"));
}

} // namespace
} // namespace lobex::bindwell
