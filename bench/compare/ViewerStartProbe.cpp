// The viewer's start to a drawn sheet, as a program: the viewer's own main
// (main window on the platform's dialogs, shell and printer, started with the
// command line's file) that ends once the sheet has been painted on the
// screen the first time. bench/compare/run.sh times it from process start to
// exit under a real X server.
#include "services/Dialogs.h"
#include "services/Shell.h"
#include "viewer/app/mainform.h"
#include "services/PrintModule.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Quits the event loop right after the watched widget's first paint.
class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
    bool seen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lobex"));

    lobex::QtViewerDialogs dialogs;
    lobex::DesktopShell shell;
    lobex::ModulePrintDevices printDevices;
    lobex::mainform window(dialogs, shell, printDevices);

    QWidget* sheet = window.findChild<QWidget*>(QStringLiteral("Picture1"));
    if (sheet == nullptr) {
        std::fputs("lobex_start_probe: the main window has no sheet\n", stderr);
        return 2;
    }
    FirstPaint firstPaint;
    sheet->installEventFilter(&firstPaint);
    window.startUp(QApplication::arguments().mid(1));
    QApplication::exec();
    if (!firstPaint.seen) {
        std::fputs("lobex_start_probe: the sheet was never painted\n", stderr);
        return 1;
    }
    return 0;
}
