// bindwell: asks whether .FIG pattern files shall open with the viewer beside
// it, and records the answer.

#include "assoctool/AnswerStore.h"
#include "assoctool/Dialog.h"
#include "services/MessageBoxes.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* helpText =
    "Usage: bindwell\n"
    "Ask whether .fig pattern files shall open with the Lobex viewer (lobex)\n"
    "beside this program, make the association for the user, and record the\n"
    "answer.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

} // namespace

int main(int argc, char** argv)
{
    // --help or --version as the only argument is answered on the terminal
    // before any window or display connection exists.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return std::fputs(helpText, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("bindwell %s\n", LOBEX_VERSION) > 0 && std::fflush(stdout) == 0 ? 0 : 1;

    QApplication application(argc, argv);
    lobex::QtMessageBoxes messages;
    lobex::bindwell::IniAnswerStore store;
    lobex::bindwell::Dialog dialog(messages, store, lobex::bindwell::ToolSetup::forRunningTool());
    dialog.show();
    return QApplication::exec();
}
