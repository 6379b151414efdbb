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
#include <cstring>
#include <system_error>

namespace {

constexpr const char* helpText =
    "Usage: updrake\n"
    "Bring the calculator program Korvan.exe up to date and start it: download\n"
    "the newest one, check its signature, replace the old one safely, stamp\n"
    "its date and start it.\n"
    "\n"
    "Run from a folder that holds Korvan.exe, it works in that folder;\n"
    "installed, in the user's data folder ($XDG_DATA_HOME/Marlo/Korvan).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

} // namespace

int main(int argc, char* argv[])
{
    // --help or --version as the only argument is answered on the terminal
    // before any window or display connection exists.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return std::fputs(helpText, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("updrake %s\n", LOBEX_VERSION) > 0 && std::fflush(stdout) == 0 ? 0 : 1;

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
