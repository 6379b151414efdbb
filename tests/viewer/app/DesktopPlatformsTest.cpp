// The viewer beyond X11 at 96 dpi. Under a Wayland compositor (weston's
// headless backend, started by run-under-weston.sh) the main window opens,
// shows the sheet and prints it to a PDF file, and the X11-only parts say
// that they are the compositor's. At a scale factor of 2 (HiDPI) the sheet,
// the values window and the check window draw at twice the pixels, their
// texts whole. With LOBEX_SHOTS naming a folder, each case leaves its
// screenshots there.

#include "viewer/app/mainform.h"

#include "assoc/AssocMarker.h"
#include "core/PatternLoader.h"
#include "desktop/WindowFrame.h"
#include "tests/services/FakeServices.h"
#include "viewer/check/PatternCheckWindow.h"
#include "services/QtPrintDevices.h"
#include "viewer/values/scroller.h"
#include "viewer/windows/Dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <chrono>
#include <memory>

namespace lobex {
namespace {

using namespace std::chrono_literals;

template <typename Condition>
bool waitFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (condition())
            return true;
        QThread::msleep(20);
    }
    return condition();
}

int redPixels(const QImage& image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80)
                ++red;
        }
    }
    return red;
}

void keep(const QImage& image, const char* name)
{
    const QByteArray folder = qgetenv("LOBEX_SHOTS");
    if (!folder.isEmpty())
        image.save(QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name));
}

class DesktopPlatforms : public testing::Test {
protected:
    void start()
    {
        ASSERT_TRUE(folder.isValid());
        const AssocMarker marker(folder.filePath(QStringLiteral("program")), folder.filePath(QStringLiteral("config")));
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("program"))));
        ASSERT_TRUE(marker.write(AssocMarker::associatedLine).has_value());
        window = std::make_unique<mainform>(dialogs, shell, printer);
        window->setPreferences(preferences);
        window->setQuitFunction([] {});
        window->setFirstRunSetup({QStringLiteral("lobex"), marker,
                                  [](const QString&, const QString&) { return AssociationResult(true); }, [] {}});
        window->startUp({QStringLiteral(LOBEX_EXAMPLES "/leg-mount.fig")});
        ASSERT_TRUE(waitFor([this] { return window->windowHandle() != nullptr && window->windowHandle()->isExposed(); }))
            << "the main window did not show";
    }

    QTemporaryDir folder;
    test::FakeDialogs dialogs;
    test::FakeShell shell;
    test::FakePreferences preferences;
    QtPrintDevices printer;
    std::unique_ptr<mainform> window;
};

TEST_F(DesktopPlatforms, UnderWaylandTheViewerOpensDrawsAndPrintsToFile)
{
    if (QGuiApplication::platformName() != QStringLiteral("wayland"))
        GTEST_SKIP() << "not on Wayland: tests/viewer/app/run-under-weston.sh runs this case";
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WXYZ#1234"));
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    keep(shown, "wayland-main-window.png");
    EXPECT_GT(redPixels(shown), 1000) << "no sheet on the window";

    // Print to a file, as the print dialog's "Print to File" does.
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(pdf);
    PatternDocument document = window->document();
    PrintState state;
    state.printCopies = 1;
    ASSERT_TRUE(printPatternSheet(document, state, "Note.", printer, '.'));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(5), QByteArray("%PDF-"));
    EXPECT_GT(file.size(), 10000);

    // What only X11 does says so, and asks nothing of the compositor.
    const QString note = notOnX11Note(QStringLiteral("lobex"));
    EXPECT_TRUE(note.contains(QStringLiteral("not on X11 (wayland)"))) << note.toStdString();
    QWidget probe;
    EXPECT_FALSE(askFixedFrame(probe, FrameButtons::closeOnly, TaskbarEntry::shown));
}

TEST_F(DesktopPlatforms, AtScaleFactorTwoTheWindowsDrawAtTwiceThePixels)
{
    if (qgetenv("QT_SCALE_FACTOR") != "2")
        GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2 (its CTest entry sets it)";
    start();
    const QImage sheet = window->grab().toImage();
    keep(sheet, "hidpi-main-window.png");
    EXPECT_EQ(sheet.devicePixelRatio(), 2.0);
    EXPECT_EQ(sheet.size(), window->size() * 2);
    EXPECT_GT(redPixels(sheet.convertToFormat(QImage::Format_RGB32)), 4 * 1000) << "no sheet at twice the pixels";

    // The values window: every cell's text fits its cell.
    window->findChild<QAction*>(QStringLiteral("lst"))->trigger();
    scroller* values = window->valuesWindow();
    ASSERT_NE(values, nullptr);
    ASSERT_TRUE(waitFor([values] { return values->isVisible(); }));
    const QImage valuesShot = values->grab().toImage();
    keep(valuesShot, "hidpi-values-window.png");
    EXPECT_EQ(valuesShot.size(), values->size() * 2);
    for (const QLabel* label : values->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString() << " is cut";
    }

    // The check window.
    window->findChild<QAction*>(QStringLiteral("fccCheck"))->trigger();
    PatternCheckWindow* check = window->patternCheckWindow();
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(waitFor([check] { return check->isVisible(); }));
    const QImage checkShot = check->grab().toImage();
    keep(checkShot, "hidpi-pattern-check.png");
    EXPECT_EQ(checkShot.size(), check->size() * 2);
}

} // namespace
} // namespace lobex
