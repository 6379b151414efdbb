// bindwell: asks whether .FIG pattern files shall open with the viewer beside
// it, and records the answer.

#include "assoctool/AnswerStore.h"
#include "assoctool/Dialog.h"
#include "services/MessageBoxes.h"
#include "text/TerminalAnswer.h"

#include <QApplication>

#include <cstdio>
#include <optional>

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
    if (const std::optional<int> status = lobex::answerHelpOrVersion(argc, argv, helpText, "bindwell", LOBEX_VERSION))
        return *status;

    QApplication application(argc, argv);
    lobex::QtMessageBoxes messages;
    lobex::bindwell::IniAnswerStore store;
    lobex::bindwell::Dialog dialog(messages, store, lobex::bindwell::ToolSetup::forRunningTool());
    dialog.show();
    return QApplication::exec();
}
