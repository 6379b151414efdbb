#pragma once
// File > Save Exhibit... and Print Exhibit...: the FCC exhibit (the printed
// sheet with the reference when one is loaded, then the rules, the
// comparison and the tabulation; see sheet/Exhibit.h) written whole to a PDF
// file, or printed as one job of all its pages per copy. The document does
// not change but for the closing copies drawing makes.

#include "core/FccChecks.h"
#include "core/PatternDocument.h"
#include "sheet/Exhibit.h"

class QWidget;

namespace lobex {

class PrintDevices;
struct PrintState;
class ViewerDialogs;

// What the exhibit is made of besides the document.
class MessageBoxes;

struct ExhibitInput {
    const FieldArray* reference = nullptr; // as loaded, when one is
    CheckOptions checkOptions;
    ExhibitFacts facts;
};

// Asks for a file name ("...exhibit.pdf" proposed), then writes the whole
// exhibit or nothing; a failure is told in a message box. False when nothing
// was written.
bool runSaveExhibitCommand(ViewerDialogs& dialogs, QWidget* parent, PatternDocument& document,
                           const ExhibitInput& input);

// The print dialog, then each copy as one job of every page. A printer that
// cannot start a new page within a job is told in a warning box.
bool runPrintExhibitCommand(QWidget* parent, PatternDocument& document, PrintState& state, PrintDevices& devices,
                            MessageBoxes& messages, const ExhibitInput& input);

} // namespace lobex
