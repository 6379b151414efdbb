// bindwell: asks whether .FIG pattern files shall open with the viewer beside
// it, and records the answer.

#include "assoctool/AnswerStore.h"
#include "assoctool/Dialog.h"
#include "assoctool/MessageBoxes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    lobex::bindwell::QtMessageBoxes messages;
    lobex::bindwell::IniAnswerStore store;
    lobex::bindwell::Dialog dialog(messages, store, lobex::bindwell::ToolSetup::forRunningTool());
    dialog.show();
    return QApplication::exec();
}
