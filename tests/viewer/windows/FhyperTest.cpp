// The download window: every element of its table with its text, font and
// colour, no window icon, the link handing the download page address to the
// shell on each click, and the maker's logo shown in its box.

#include "tests/support/WidgetEvents.h"
#include "LobexSettings.h"
#include "geometry/Twips.h"
#include "services/Shell.h"
#include "viewer/windows/Fhyper.h"
#include "viewer/windows/HyperJump.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace lobex {
namespace {

class RecordingShell final : public Shell {
public:
    bool answer = true;
    QStringList opened;

    bool openUrl(const QString& address) override
    {
        opened.append(address);
        return answer;
    }
};

QLabel* label(const Fhyper& window, const char* name)
{
    auto* found = window.findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

using test::click;

QString downloadAddress()
{
    return QString::fromUtf8(settings::downloadPageAddress);
}

TEST(HyperJump, HandsTheAddressToTheShell)
{
    RecordingShell shell;
    EXPECT_TRUE(HyperJump(shell, QStringLiteral("https://example.org/a page")));
    EXPECT_EQ(shell.opened, QStringList{QStringLiteral("https://example.org/a page")});
}

TEST(HyperJump, ReportsAFailingShell)
{
    RecordingShell shell;
    shell.answer = false;
    EXPECT_FALSE(HyperJump(shell, downloadAddress()));
    EXPECT_EQ(shell.opened.size(), 1);
}

TEST(Fhyper, WindowHasItsCaptionBorderAndClientArea)
{
    RecordingShell shell;
    Fhyper window(shell);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Download Latest Version"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_GE(window.width(), twipsToPixels(5220, window.logicalDpiX()));
    EXPECT_EQ(window.height(), twipsToPixels(2460, window.logicalDpiY()));
}

TEST(Fhyper, WindowIconIsClearedOfTheProgramIcon)
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/lobex.png")));
    RecordingShell shell;
    Fhyper window(shell);
    const QImage icon = window.windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << "," << y;
    }
    QApplication::setWindowIcon(QIcon());
}

struct TextCase {
    const char* name;
    QString text;
    QString family; // empty: the desktop's own sans-serif
    double points;
    bool bold;
    bool italic;
    QColor colour;
};

TEST(Fhyper, ElementsHaveTheirTextsFontsAndColours)
{
    RecordingShell shell;
    Fhyper window(shell);
    const QColor darkRed(128, 0, 0);
    const QColor black(0, 0, 0);
    const TextCase cases[] = {
        {"registeredSign", QString(QChar(0xAE)), QStringLiteral("Arial"), 14.25, true, false, darkRed},
        {"programName", QStringLiteral("Lobex"), QStringLiteral("Arial"), 32.25, true, true, darkRed},
        {"Label3", QStringLiteral("Lobex Version 7.03  June 2003"), QStringLiteral("Arial"), 9.75, false, false,
         black},
        {"Label1", QStringLiteral("Click on link to see if a newer version "), QString(), 12, false, false, black},
        {"Label2", QStringLiteral("of this program is available"), QString(), 12, false, false, black},
        {"lblLink", downloadAddress(), QString(), 12, true, false, QColor(0, 0, 255)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* found = label(window, c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), c.text);
        if (!c.family.isEmpty()) {
            EXPECT_EQ(found->font().family(), c.family);
        }
        EXPECT_DOUBLE_EQ(found->font().pointSizeF(), c.points);
        EXPECT_EQ(found->font().bold(), c.bold);
        EXPECT_EQ(found->font().italic(), c.italic);
        EXPECT_EQ(found->palette().color(QPalette::WindowText), c.colour);
    }
}

TEST(Fhyper, LinkIsUnderlinedWithItsOwnCursor)
{
    RecordingShell shell;
    Fhyper window(shell);
    QLabel* link = label(window, "lblLink");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(link->cursor().pixmap().size(), QSize(32, 32));
    EXPECT_EQ(link->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(Fhyper, LogoStripSitsAtItsPlace)
{
    RecordingShell shell;
    Fhyper window(shell);
    auto* strip = window.findChild<QWidget*>(QStringLiteral("logoStrip"));
    ASSERT_NE(strip, nullptr);
    const double dpiX = window.logicalDpiX();
    const double dpiY = window.logicalDpiY();
    EXPECT_EQ(strip->y(), twipsToPixels(120, dpiY));
    EXPECT_EQ(strip->height(), twipsToPixels(120 + 735, dpiY) - twipsToPixels(120, dpiY));
    EXPECT_GE(strip->width(), twipsToPixels(3510, dpiX) - 1);
    QLabel* logo = label(window, "logoPicture");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());
    QLabel* sign = label(window, "registeredSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->parentWidget(), strip);
    EXPECT_EQ(sign->pos(), QPoint(twipsToPixels(1440, dpiX), twipsToPixels(40, dpiY)));
}

TEST(Fhyper, ProgramNameIsNeverCut)
{
    RecordingShell shell;
    Fhyper window(shell);
    QLabel* name = label(window, "programName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x(), twipsToPixels(1680, window.logicalDpiX()));
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()));
    EXPECT_LE(name->geometry().right(), name->parentWidget()->width() - 1);
    EXPECT_LE(name->parentWidget()->geometry().right(), window.width() - 1);
}

// Whatever the address, the whole link stays readable inside the window.
TEST(Fhyper, LinkLiesInsideTheWindow)
{
    RecordingShell shell;
    Fhyper window(shell);
    QLabel* link = label(window, "lblLink");
    ASSERT_NE(link, nullptr);
    EXPECT_GE(link->x(), 0);
    EXPECT_LE(link->geometry().right(), window.width() - 1);
    EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
    EXPECT_EQ(link->y(), twipsToPixels(1920, window.logicalDpiY()));
}

TEST(Fhyper, EachLinkClickOpensTheDownloadPage)
{
    RecordingShell shell;
    Fhyper window(shell);
    QLabel* link = label(window, "lblLink");
    ASSERT_NE(link, nullptr);
    click(link);
    click(link);
    EXPECT_EQ(shell.opened, (QStringList{downloadAddress(), downloadAddress()}));

    // Other labels are no links; a failing shell changes nothing.
    shell.answer = false;
    click(label(window, "Label1"));
    click(link);
    EXPECT_EQ(shell.opened.size(), 3);
}

TEST(Fhyper, ShowsTheMakersLogoScaledIntoItsBox)
{
    RecordingShell shell;
    Fhyper window(shell);
    QLabel* picture = label(window, "logoPicture");
    ASSERT_NE(picture, nullptr);
    const QImage resource(QStringLiteral(":/images/marlo-logo.png"));
    ASSERT_EQ(resource.size(), QSize(476, 141));
    const qreal ratio = window.devicePixelRatioF();
    const QImage expected =
        resource.scaled(picture->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage shown = picture->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

} // namespace
} // namespace lobex
