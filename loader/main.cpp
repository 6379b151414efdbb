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
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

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

// Qt ends a program that can open no display with an abort and a core
// dump. Seen while the application is made, that end is a plain message
// and exit status 1 instead; Qt's own messages of that time are held back
// and passed on once the application stands.
QStringList heldMessages;

void refuseWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        heldMessages.append(message);
        return;
    }
    std::fputs("updrake: a display is needed to show the update; none could be opened\n", stderr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = lobex::answerHelpOrVersion(argc, argv, helpText, "updrake", LOBEX_VERSION))
        return *status;
    // The loader takes no other argument: anything else is answered with the
    // usage text, and nothing is updated.
    if (argc > 1) {
        std::fprintf(stderr, "updrake: unknown argument: %s\n%s", argv[1], helpText);
        return 2;
    }

    using namespace lobex::loader;
    const CurlGlobal curl;
    const QtMessageHandler usual = qInstallMessageHandler(refuseWithoutDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(usual);
    for (const QString& message : std::exchange(heldMessages, {})) {
        qWarning("%s", qPrintable(message));
    }
    const std::filesystem::path folder =
        calculatorFolderFor(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
                            settings::installedProgramFolder, userDataHome());
    // The user's data folder is made on the first run; a folder that cannot
    // be made shows up as one that cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    DownloadLimits limits;
    limits.lowSpeedTime = std::chrono::seconds(settings::lowSpeedSeconds);
    CalculatorUpdate steps(folder, settings::downloadAddress, settings::publicKey, limits);
    StatusPauses pauses;
    pauses.betweenSteps = std::chrono::milliseconds(settings::pauseMilliseconds);
    pauses.failureNotice = std::chrono::milliseconds(settings::noticeMilliseconds);
    pauses.lastStatus = std::chrono::milliseconds(settings::lastStatusMilliseconds);
    TaskKiller window(steps, pauses);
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
