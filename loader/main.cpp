// updrake: brings the calculator up to date and starts it: in the loader's
// own folder when it was unpacked beside the calculator, in the user's data
// folder when it is installed.

#include "UpdrakeSettings.h"
#include "loader/CalculatorFolder.h"
#include "loader/CalculatorUpdate.h"
#include "loader/Downloader.h"
#include "loader/TaskKiller.h"

#include <QApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <system_error>

int main(int argc, char* argv[])
{
    using namespace lobex::loader;
    const CurlGlobal curl;
    QApplication application(argc, argv);
    const std::filesystem::path folder =
        calculatorFolderFor(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
                            settings::installedProgramFolder, userDataHome());
    // The user's data folder is made on the first run; a folder that cannot
    // be made shows up as one that cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    CalculatorUpdate steps(folder, settings::downloadAddress, settings::publicKey);
    TaskKiller window(steps, std::chrono::milliseconds(settings::pauseMilliseconds),
                      std::chrono::milliseconds(settings::noticeMilliseconds));
    if constexpr (settings::echoStatus) {
        QObject::connect(&window, &TaskKiller::statusChanged, [](const QString& text) {
            std::fputs((text.toUtf8() + '\n').constData(), stdout);
            std::fflush(stdout);
        });
    }
    QObject::connect(&window, &TaskKiller::finished, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    window.start();
    return QApplication::exec();
}
