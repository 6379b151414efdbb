// What the viewer keeps for its user between runs: the sheet's zoom and the
// folder of the last pattern chosen in the user's own INI file (Marlo/Lobex.ini in the XDG config folder), read back
// as kept, nothing when none was kept or it is not a whole number, and a
// write that cannot reach the disk reported as failed; beside it the places
// where the user left the side windows, by window. The real input box is
// wide enough for its whole caption.

#include "services/Dialogs.h"
#include "services/Preferences.h"

#include "desktop/WindowFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace lobex {
namespace {

class IniViewerPreferencesTest : public testing::Test {
protected:
    QString path() const { return folder.filePath(QStringLiteral("Marlo/Lobex.ini")); }
    void writeRaw(const QByteArray& content) const
    {
        QFile file(path());
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Marlo"))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir folder;
};

TEST_F(IniViewerPreferencesTest, ZoomIsKeptAndReadBack)
{
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(IniViewerPreferences(path()).sheetZoomPercent(), std::nullopt);
    EXPECT_TRUE(IniViewerPreferences(path()).setSheetZoomPercent(150));
    EXPECT_EQ(IniViewerPreferences(path()).sheetZoomPercent(), 150);
}

TEST_F(IniViewerPreferencesTest, WhatIsNotAWholeNumberReadsAsNothing)
{
    ASSERT_TRUE(folder.isValid());
    const struct {
        QByteArray content;
        std::optional<int> percent;
    } cases[] = {
        {"[Sheet]\nZoomPercent=200\n", 200},
        {"[Sheet]\nZoomPercent=large\n", std::nullopt},
        {"[Sheet]\nZoomPercent=\n", std::nullopt},
        {"[Sheet]\nZoomPercent=1.5\n", std::nullopt},
        {"[Other]\nZoomPercent=200\n", std::nullopt},
    };
    for (const auto& c : cases) {
        writeRaw(c.content);
        EXPECT_EQ(IniViewerPreferences(path()).sheetZoomPercent(), c.percent) << c.content.toStdString();
    }
}

TEST_F(IniViewerPreferencesTest, PatternFolderIsKeptBesideTheZoom)
{
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(IniViewerPreferences(path()).patternFolder(), std::nullopt);
    EXPECT_TRUE(IniViewerPreferences(path()).setSheetZoomPercent(150));
    EXPECT_TRUE(IniViewerPreferences(path()).setPatternFolder(QStringLiteral("/srv/patterns/site a")));
    EXPECT_EQ(IniViewerPreferences(path()).patternFolder(), QStringLiteral("/srv/patterns/site a"));
    EXPECT_EQ(IniViewerPreferences(path()).sheetZoomPercent(), 150);
    // In the file as a plain INI key, so that a user can read and edit it.
    QSettings file(path(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Dialogs/PatternFolder")).toString(), QStringLiteral("/srv/patterns/site a"));
}

TEST_F(IniViewerPreferencesTest, WindowPlacesAreKeptByWindow)
{
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(IniViewerPreferences(path()).windowPlace(QStringLiteral("PatternCheck")), std::nullopt);
    EXPECT_TRUE(IniViewerPreferences(path()).setWindowPlace(QStringLiteral("PatternCheck"), QPoint(430, -5)));
    EXPECT_TRUE(IniViewerPreferences(path()).setWindowPlace(QStringLiteral("Comparison"), QPoint(12, 640)));
    EXPECT_TRUE(IniViewerPreferences(path()).setSheetZoomPercent(150));
    EXPECT_EQ(IniViewerPreferences(path()).windowPlace(QStringLiteral("PatternCheck")), QPoint(430, -5));
    EXPECT_EQ(IniViewerPreferences(path()).windowPlace(QStringLiteral("Comparison")), QPoint(12, 640));
    EXPECT_EQ(IniViewerPreferences(path()).sheetZoomPercent(), 150);
}

TEST_F(IniViewerPreferencesTest, APlaceThatIsNotTwoWholeNumbersReadsAsNothing)
{
    ASSERT_TRUE(folder.isValid());
    const struct {
        QByteArray content;
        std::optional<QPoint> place;
    } cases[] = {
        {"[Windows]\nPatternCheck=\"430,12\"\n", QPoint(430, 12)},
        {"[Windows]\nPatternCheck=430\n", std::nullopt},
        {"[Windows]\nPatternCheck=\"a,b\"\n", std::nullopt},
        {"[Windows]\nPatternCheck=\"1,2,3\"\n", std::nullopt},
        {"[Windows]\nPatternCheck=\"1.5,2\"\n", std::nullopt},
        {"[Windows]\nComparison=\"430,12\"\n", std::nullopt},
    };
    for (const auto& c : cases) {
        writeRaw(c.content);
        EXPECT_EQ(IniViewerPreferences(path()).windowPlace(QStringLiteral("PatternCheck")), c.place)
            << c.content.toStdString();
    }
}

TEST_F(IniViewerPreferencesTest, UnwritableStoreReportsFailure)
{
    ASSERT_TRUE(folder.isValid());
    // The file's folder is a regular file: no write can succeed, even as root.
    QFile blocker(folder.filePath(QStringLiteral("Marlo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(IniViewerPreferences(path()).setSheetZoomPercent(200));
    EXPECT_FALSE(IniViewerPreferences(path()).setPatternFolder(QStringLiteral("/srv")));
    EXPECT_FALSE(IniViewerPreferences(path()).setWindowPlace(QStringLiteral("PatternCheck"), QPoint(1, 2)));
}

TEST_F(IniViewerPreferencesTest, UsersOwnStoreIsTheUserScopeFileOfMarloLobex)
{
    ASSERT_TRUE(folder.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    IniViewerPreferences preferences;
    EXPECT_TRUE(preferences.setSheetZoomPercent(75));
    EXPECT_EQ(IniViewerPreferences(path()).sheetZoomPercent(), 75);
    EXPECT_EQ(preferences.sheetZoomPercent(), 75);
}

TEST(QtViewerDialogs, TheRotationBoxShowsItsWholeCaption)
{
    int width = 0;
    int captionWidth = 0;
    // Looks at the box once it shows, then cancels it.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QInputDialog*>(window);
            if (box == nullptr || !box->isVisible())
                continue;
            captionWidth = widthForWholeCaption(*box);
            width = box->width();
            box->reject();
        }
    });
    QtViewerDialogs dialogs;
    const std::optional<QString> typed = dialogs.inputText(nullptr, QStringLiteral("Pattern Rotation"),
                                                          QStringLiteral("Enter a value from -359 to 359."),
                                                          QStringLiteral("1"));
    EXPECT_EQ(typed, std::nullopt);
    ASSERT_GT(captionWidth, 0) << "the box did not show";
    EXPECT_GE(width, captionWidth);
}

} // namespace
} // namespace lobex
