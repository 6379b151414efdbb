// updrake: brings the calculator in its own folder up to date and starts it.

#include "UpdrakeSettings.h"
#include "loader/CalculatorUpdate.h"
#include "loader/Downloader.h"
#include "loader/TaskKiller.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    using namespace lobex::loader;
    const CurlGlobal curl;
    QApplication application(argc, argv);
    CalculatorUpdate steps(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
                           settings::downloadAddress, settings::publicKey);
    TaskKiller window(steps);
    QObject::connect(&window, &TaskKiller::finished, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    window.start();
    return QApplication::exec();
}
