// lobex-export: the viewer's exports from the command line.
#include "ExportOptions.h"
#include "ExportRunner.h"
#include "text/MessageText.h"
#include "core/NumberText.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef LOBEX_WITH_SHEET
#include <QGuiApplication>
#endif

namespace {

#ifdef LOBEX_WITH_SHEET
// Qt's notes about the desktop session (no runtime folder, and the like)
// mean nothing to a program that only draws into files; real warnings pass.
void filterQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    std::cerr << "lobex-export: " << lobex::safeMessageText(message.toStdString()) << "\n";
}
#endif

int run(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const lobex::ParsedCommandLine parsed = lobex::parseExportArguments(arguments);
    switch (parsed.action) {
    case lobex::ParsedCommandLine::Action::help:
        std::cout << lobex::usageText();
        return std::cout.good() ? 0 : 1;
    case lobex::ParsedCommandLine::Action::version:
        std::cout << lobex::versionText();
        return std::cout.good() ? 0 : 1;
    case lobex::ParsedCommandLine::Action::usageError:
        std::cerr << "lobex-export: " << parsed.error << "\n" << lobex::shortUsageText();
        return 2;
    case lobex::ParsedCommandLine::Action::run:
        break;
    }

    // Messages in the user's language; the numbers' separator comes from the
    // one source the viewer asks as well.
    std::setlocale(LC_ALL, "");
    const char decimalPoint = lobex::userDecimalSeparator();

#ifdef LOBEX_WITH_SHEET
    // The sheet is drawn with Qt's fonts but never shown: no display needed.
    std::optional<QGuiApplication> application;
    int qtArgc = 3;
    char programName[] = "lobex-export";
    char platformOption[] = "-platform";
    char platformName[] = "offscreen";
    char* qtArgv[] = {programName, platformOption, platformName, nullptr};
    if (lobex::needsSheetLibrary(parsed.options.format)) {
        qInstallMessageHandler(filterQtMessages);
        application.emplace(qtArgc, qtArgv);
    }
#endif

    lobex::ExportRunner runner(parsed.options, std::cout, std::cerr, decimalPoint);
    return runner.run();
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing may leave main as an exception: whatever escapes the work is a
    // message and status 1.
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "lobex-export: " << lobex::safeMessageText(error.what()) << "\n";
    } catch (...) {
        std::cerr << "lobex-export: an unexpected error stopped the run\n";
    }
    return 1;
}
