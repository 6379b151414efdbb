#include "ExhibitCommands.h"

#include "text/MessageText.h"
#include "core/NumberText.h"
#include "export/AtomicFile.h"
#include "export/PatternExport.h"
#include "sheet/AngleTables.h"
#include "sheet/ChartGeometry.h"
#include "sheet/PrinterFont.h"
#include "sheet/qt/SheetRender.h"
#include "services/Dialogs.h"
#include "services/MessageBoxes.h"
#include "viewer/sheetview/PrintCommand.h"

#include "core/MountingNote.h"

#include <QFile>
#include <QString>

namespace lobex {

bool runSaveExhibitCommand(ViewerDialogs& dialogs, QWidget* parent, PatternDocument& document,
                           const ExhibitInput& input)
{
    const QString proposed =
        QString::fromStdString(proposedBaseName(document.header, document.sourceFileName) + "exhibit.pdf");
    const QString path = dialogs.saveFileName(parent, QStringLiteral("Save Exhibit"),
                                              dialogFilter(QStringLiteral("PDF Files *.pdf"), QStringLiteral("*.pdf")),
                                              proposed);
    if (path.isEmpty())
        return false;
    SheetRenderOptions options;
    options.decimalPoint = userDecimalSeparator();
    const RenderedSheet exhibit = renderExhibit(document, options, input.checkOptions, input.reference, input.facts);
    const WriteResult result = exhibit.ok ? writeFileAtomically(QFile::encodeName(path).toStdString(), exhibit.bytes)
                                          : WriteResult{false, exhibit.error};
    if (result.ok)
        return true;
    dialogs.message(parent, QMessageBox::Warning, QStringLiteral("Save Exhibit"),
                    QStringLiteral("The file \"%1\" could not be written:\n%2")
                        .arg(QString::fromStdString(safeMessageText(path.toStdString())),
                             QString::fromStdString(safeMessageText(result.error))),
                    QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

bool runPrintExhibitCommand(QWidget* parent, PatternDocument& document, PrintState& state, PrintDevices& devices,
                            MessageBoxes& messages,
                            const ExhibitInput& input)
{
    devices.setJobName(proposedBaseName(document.header, document.sourceFileName) + "exhibit");
    const std::optional<int> copies = devices.choosePrinter(parent);
    if (!copies) {
        // Cancelled, unless there was no printer to choose at all.
        if (const std::string missing = devices.unavailableReason(); !missing.empty())
            messages.message(parent, QMessageBox::Warning, QStringLiteral("Print"),
                             QString::fromStdString("The exhibit could not be printed: " + missing), QMessageBox::Ok,
                             QMessageBox::Ok);
        return false;
    }
    const char decimalPoint = userDecimalSeparator();
    const std::string mountingNote = buildMountingNote(document);
    closeTraces(document);
    const SheetStatistics statistics = sheetStatistics(document, decimalPoint);
    const AngleTables tables = AngleTables::build();
    const FccCheck check =
        checkPattern(document.horizontalField, document.verticalField, input.reference, input.checkOptions);
    const PageOrientation chosen = devices.orientation();
    bool printed = true;
    for (int copy = 1; copy <= *copies && printed; ++copy) {
        devices.setOrientation(PageOrientation::portrait);
        SheetSurface* page = devices.beginJob();
        if (page == nullptr) {
            printed = false;
            break;
        }
        const PrinterFontChoice font = choosePrinterFont(devices.fontFaces(), state.printerFontIndex);
        printed = printExhibit(*page, [&devices] { return devices.newPage(); }, document, statistics, tables,
                               font.face, mountingNote, check, input.reference, input.facts);
        printed = devices.endJob() && printed;
    }
    devices.setOrientation(chosen);
    if (!printed) {
        const std::string reason = devices.failureReason();
        const std::string text = reason.empty() ? std::string("The exhibit could not be printed.")
                                                : "The exhibit could not be printed: " + reason;
        messages.message(parent, QMessageBox::Warning, QStringLiteral("Print"), QString::fromStdString(text),
                         QMessageBox::Ok, QMessageBox::Ok);
    }
    return printed;
}

} // namespace lobex
