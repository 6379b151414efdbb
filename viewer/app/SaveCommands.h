#pragma once
// The Save menu's commands: Text, Spread Sheet, ComStudy and Other Formats for either
// polarization. Each asks for a file name (ComStudy first asks to confirm the
// normalization), builds the content with the export writers and writes the
// whole file or nothing. Cancel writes nothing and says nothing.

#include "core/PatternDocument.h"
#include "export/PatternExport.h"

class QWidget;

namespace lobex {

class ViewerDialogs;

enum class SaveOutcome { written, cancelled, failed };

// Runs one Save command; the document does not change.
SaveOutcome runSaveCommand(ViewerDialogs& dialogs, QWidget* parent, const PatternDocument& document,
                           ExportFormat format, Polarization polarization);

} // namespace lobex
