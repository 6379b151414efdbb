// The viewer program: the main window on the platform's dialogs, shell and
// printer, started with the command line's file name.

#include "desktop/WindowFrame.h"
#include "text/TerminalAnswer.h"
#include "desktop/EmptyCaption.h"
#include "viewer/app/mainform.h"
#include "services/Dialogs.h"
#include "services/PrintModule.h"
#include "services/Shell.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace {

constexpr const char* helpText =
    "Usage: lobex [FILE]\n"
    "Show the pattern sheet of an antenna pattern file: .fig, .pat, NSMA\n"
    "(.adf), MSI/Planet (.msi, .pln), EDX, ComStudy, FCC CSV, plain columns\n"
    "(.csv, .txt, .tsv) or SPLAT! (.az). The viewer zooms, lists, rescales,\n"
    "rotates, compares with a reference, checks against the FCC rules,\n"
    "prints and saves the pattern.\n"
    "\n"
    "The whole command line is taken as one file name, blanks included.\n"
    "On its first start the viewer asks whether .fig files shall open with it.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "--help and --version count only as the one argument; a file of that\n"
    "name opens as ./--help.\n";

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = lobex::answerHelpOrVersion(argc, argv, helpText, "lobex", LOBEX_VERSION))
        return *status;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lobex"));
    QApplication::setApplicationVersion(QStringLiteral(LOBEX_VERSION));

    // Said once on a display that is not X11, not for the test platforms.
    if (const QString note = lobex::notOnX11Note(QStringLiteral("lobex"));
        !note.isEmpty() && QGuiApplication::platformName() != QStringLiteral("offscreen"))
        std::fputs(note.toLocal8Bit().constData(), stderr);

    lobex::QtViewerDialogs dialogs;
    lobex::DesktopShell shell;
    lobex::ModulePrintDevices printDevices;
    lobex::mainform window(dialogs, shell, printDevices);
    window.startUp(QApplication::arguments().mid(1));
    lobex::clearEmptyCaption(window);
    return QApplication::exec();
}
