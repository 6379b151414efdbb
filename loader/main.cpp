// updrake: brings the calculator up to date and starts it: in the loader's
// own folder when it was unpacked beside the calculator, in the user's data
// folder when it is installed.

#include "UpdrakeSettings.h"
#include "loader/CalculatorFolder.h"
#include "loader/CalculatorUpdate.h"
#include "loader/Downloader.h"
#include "loader/TaskKiller.h"
#include "text/TerminalAnswer.h"

#include <QApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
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
    if (const std::optional<int> status = lobex::answerHelpOrVersion(argc, argv, helpText, "updrake", LOBEX_VERSION))
        return *status;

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
