#pragma once
// The Print command: the print dialog, then the printed pattern sheet, one
// print job per copy, always portrait, with the orientation the user chose
// put back on the printer afterwards. The dialog and the printer sit behind
// PrintDevices so that tests can count jobs and orientations.

#include "core/PatternDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace lobex {

class SheetSurface;

enum class PageOrientation : std::int16_t { portrait = 1, landscape = 2 };

// What the main window keeps for the Print command from print to print.
struct PrintState {
    std::int16_t printCopies = 0;                                 // copies chosen in the last dialog
    PageOrientation printOrientation = PageOrientation::portrait; // orientation right after the dialog
    int printerFontIndex = 0; // where "Arial" was last found in the printer's face list
};

// The print dialog and the printer chosen in it.
class PrintDevices {
public:
    virtual ~PrintDevices() = default;

    // Shows the print dialog (printer, copies, orientation). The number of
    // copies chosen, or nothing when the user cancels or the dialog fails.
    virtual std::optional<int> choosePrinter(QWidget* parent) = 0;

    // Names the coming jobs (the name print queues show, and the file name a
    // print to a PDF file proposes).
    virtual void setJobName(const std::string& name) = 0;

    virtual PageOrientation orientation() const = 0;
    virtual void setOrientation(PageOrientation orientation) = 0;

    // The font faces the printer offers, in its own order.
    virtual std::vector<std::string> fontFaces() const = 0;

    // Starts a print job of one page and returns its surface, in twips from
    // the top-left corner of the printable area; null when the printer fails.
    // The surface keeps its drawing state from job to job.
    virtual SheetSurface* beginJob() = 0;
    // Sends the page and closes the job; false when the printer fails, in
    // which case the page is dropped.
    virtual bool endJob() = 0;
    // Ends the page drawn and starts the next one of the same job, on the
    // same surface; false when the printer cannot (a device of one page).
    virtual bool newPage() { return false; }

    // Why the last job failed, naming the file and the system's reason, when
    // it is known (a file the page could not be written to); empty otherwise.
    virtual std::string failureReason() const = 0;

    // Shows a warning box with the text.
    virtual void warn(QWidget* parent, const std::string& text) = 0;
};

// The Print menu command. The jobs are named like the Save commands' files:
// the document's proposed base name. Cancel ends it silently; so does a printer
// failure without a known reason, which leaves the printer in portrait. A
// page that could not be written to its file is told in a warning box. The
// mouse pointer is busy while pages are drawn and back to normal afterwards.
// Numbers are printed with the user's decimal separator. A reference
// pattern, when given, is printed under the traces with its legend line.
void runPrintCommand(QWidget* parent, PatternDocument& document, PrintState& state,
                     const std::string& mountingNote, PrintDevices& devices, const FieldArray* reference = nullptr);

// The printing after the dialog: state.printCopies pages, each its own job,
// then state.printOrientation set back. False when the printer failed.
bool printPatternSheet(PatternDocument& document, PrintState& state, const std::string& mountingNote,
                       PrintDevices& devices, char decimalPoint = '.', const FieldArray* reference = nullptr);

} // namespace lobex
