#pragma once
// The Print command: the print dialog, then the printed pattern sheet, one
// print job per copy, always portrait, with the orientation the user chose
// put back on the printer afterwards. The dialog and the printer sit behind
// PrintDevices, the warning box behind MessageBoxes (services/).

#include "core/PatternDocument.h"
#include "services/PrintDevices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace lobex {

class MessageBoxes;

// What the main window keeps for the Print command from print to print.
struct PrintState {
    std::int16_t printCopies = 0;                                 // copies chosen in the last dialog
    PageOrientation printOrientation = PageOrientation::portrait; // orientation right after the dialog
    int printerFontIndex = 0; // where "Arial" was last found in the printer's face list
};

// The Print menu command. The jobs are named like the Save commands' files:
// the document's proposed base name. Cancel ends it silently; so does a printer
// failure without a known reason, which leaves the printer in portrait. A
// page that could not be written to its file is told in a warning box
// (caption "Print"). The mouse pointer is busy while pages are drawn and
// back to normal afterwards.
// Numbers are printed with the user's decimal separator. A reference
// pattern, when given, is printed under the traces with its legend line.
void runPrintCommand(QWidget* parent, const PatternDocument& document, PrintState& state,
                     const std::string& mountingNote, PrintDevices& devices, MessageBoxes& messages,
                     const FieldArray* reference = nullptr);

// The printing after the dialog: state.printCopies pages, each its own job,
// then state.printOrientation set back. False when the printer failed.
bool printPatternSheet(const PatternDocument& document, PrintState& state, const std::string& mountingNote,
                       PrintDevices& devices, char decimalPoint = '.', const FieldArray* reference = nullptr);

} // namespace lobex
