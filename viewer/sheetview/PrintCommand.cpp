#include "PrintCommand.h"

#include "sheet/ChartGeometry.h"
#include "sheet/PrintedSheet.h"
#include "sheet/PrinterFont.h"
#include "sheet/SheetSurface.h"
#include "sheet/AngleTables.h"
#include "core/NumberText.h"
#include "export/PatternExport.h"
#include "services/MessageBoxes.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <limits>

namespace lobex {
namespace {

// The busy pointer while pages are drawn; the default one again on every
// way out.
class BusyPointer {
public:
    BusyPointer()
    {
        if (qGuiApp != nullptr)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyPointer()
    {
        if (qGuiApp != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

std::int16_t toCopies(int chosen)
{
    return static_cast<std::int16_t>(std::clamp(chosen, 0, int{std::numeric_limits<std::int16_t>::max()}));
}

} // namespace

bool printPatternSheet(const PatternDocument& document, PrintState& state, const std::string& mountingNote,
                       PrintDevices& devices, char decimalPoint, const FieldArray* reference)
{
    const SheetStatistics statistics = sheetStatistics(document, decimalPoint);
    const AngleTables tables = AngleTables::build();

    for (int copy = 1; copy <= state.printCopies; ++copy) {
        devices.setOrientation(PageOrientation::portrait);
        SheetSurface* page = devices.beginJob();
        if (page == nullptr)
            return false;
        const PrinterFontChoice font = choosePrinterFont(devices.fontFaces(), state.printerFontIndex);
        printPatternPage(*page, document, statistics, tables, font.face, mountingNote, reference);
        if (!devices.endJob())
            return false;
    }
    devices.setOrientation(state.printOrientation);
    return true;
}

void runPrintCommand(QWidget* parent, const PatternDocument& document, PrintState& state,
                     const std::string& mountingNote, PrintDevices& devices, MessageBoxes& messages,
                     const FieldArray* reference)
{
    devices.setJobName(proposedBaseName(document.header, document.sourceFileName));
    const std::optional<int> copies = devices.choosePrinter(parent);
    if (!copies) {
        // Cancelled, unless there was no printer to choose at all.
        if (const std::string missing = devices.unavailableReason(); !missing.empty())
            messages.message(parent, QMessageBox::Warning, QStringLiteral("Print"),
                             QString::fromStdString("The sheet could not be printed.\n" + missing), QMessageBox::Ok,
                             QMessageBox::Ok);
        return;
    }
    state.printCopies = toCopies(*copies);
    state.printOrientation = devices.orientation();

    bool printed = false;
    {
        const BusyPointer busy;
        printed = printPatternSheet(document, state, mountingNote, devices, userDecimalSeparator(), reference);
    }
    if (printed)
        return;
    const std::string reason = devices.failureReason();
    if (!reason.empty())
        messages.message(parent, QMessageBox::Warning, QStringLiteral("Print"),
                         QString::fromStdString("The sheet could not be printed.\n" + reason), QMessageBox::Ok,
                         QMessageBox::Ok);
}

} // namespace lobex
