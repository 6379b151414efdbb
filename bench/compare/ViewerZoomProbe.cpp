// The viewer's Zoom In, as a program: the viewer's own main window on the
// platform's dialogs, shell and printer, started with the command line's
// file, then Zoom In (Ctrl++) step by step until the sheet shows at 400 %,
// each step drawn on the screen, then the end. bench/compare/run.sh times it
// from process start to exit, a far-out pattern against a normal one.
#include "services/Dialogs.h"
#include "services/PrintModule.h"
#include "services/Shell.h"
#include "viewer/app/mainform.h"

#include <QAction>
#include <QApplication>
#include <QSize>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lobex"));

    lobex::QtViewerDialogs dialogs;
    lobex::DesktopShell shell;
    lobex::ModulePrintDevices printDevices;
    lobex::mainform window(dialogs, shell, printDevices);
    // Room for the largest zoom, whatever the screen.
    window.setAvailableArea([] { return QSize(20000, 20000); });

    auto* zoomIn = window.findChild<QAction*>(QStringLiteral("zoomIn"));
    auto* sheet = window.findChild<QWidget*>(QStringLiteral("Picture1"));
    if (zoomIn == nullptr || sheet == nullptr) {
        std::fputs("lobex_zoom_probe: the main window has no Zoom In or no sheet\n", stderr);
        return 2;
    }
    window.startUp(QApplication::arguments().mid(1));
    window.show();
    QApplication::processEvents();
    while (window.zoomPercent() < 400) {
        const int before = window.zoomPercent();
        zoomIn->trigger();
        if (window.zoomPercent() == before) {
            std::fprintf(stderr, "lobex_zoom_probe: Zoom In stopped at %d %%\n", before);
            return 1;
        }
        sheet->repaint();
        QApplication::processEvents();
    }
    return 0;
}
