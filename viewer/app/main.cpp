// The viewer program: the main window on the platform's dialogs, shell and
// printer, started with the command line's file name.

#include "viewer/app/EmptyCaption.h"
#include "viewer/app/mainform.h"
#include "viewer/services/ViewerServices.h"
#include "viewer/sheet/qt/QtPrintDevices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lobex"));
    QApplication::setApplicationVersion(QStringLiteral(LOBEX_VERSION));

    lobex::QtViewerDialogs dialogs;
    lobex::DesktopShell shell;
    lobex::QtPrintDevices printDevices;
    lobex::mainform window(dialogs, shell, printDevices);
    window.startUp(QApplication::arguments().mid(1));
    lobex::clearEmptyCaption(window);
    return QApplication::exec();
}
