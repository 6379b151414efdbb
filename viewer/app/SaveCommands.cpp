#include "SaveCommands.h"

#include "text/MessageText.h"
#include "core/NumberText.h"
#include "export/AtomicFile.h"
#include "export/ExportContent.h"
#include "services/Dialogs.h"

#include <QFile>
#include <QString>

#include <string>

namespace lobex {

namespace {

struct CommandTexts {
    QString dialogTitle; // empty: the platform's default title
    QString filterLabel;
    QString filterPattern;
    QString boxTitle;    // title of the boxes the command shows
};

CommandTexts commandTexts(ExportFormat format, Polarization polarization)
{
    const bool horizontal = polarization == Polarization::horizontal;
    switch (format) {
    case ExportFormat::text:
        return {horizontal ? QStringLiteral("Save Horizontal Text File") : QStringLiteral("Save Vertical Text File"),
                QStringLiteral("Text Files *.txt"), QStringLiteral("*.txt"), QStringLiteral("Text Save")};
    case ExportFormat::csv:
        return {QString(), QStringLiteral("Comma Delimited Text (*.csv)"), QStringLiteral("*.csv"),
                QStringLiteral("Spread Sheet Save")};
    case ExportFormat::comstudy:
        break;
    case ExportFormat::nsma:
        return {QStringLiteral("Save NSMA File"), QStringLiteral("NSMA Files *.adf"), QStringLiteral("*.adf"),
                QStringLiteral("NSMA Save")};
    case ExportFormat::msi:
        return {horizontal ? QStringLiteral("Save Horizontal MSI File") : QStringLiteral("Save Vertical MSI File"),
                QStringLiteral("MSI Planet Files *.msi"), QStringLiteral("*.msi"), QStringLiteral("MSI Save")};
    case ExportFormat::edx:
        return {horizontal ? QStringLiteral("Save Horizontal EDX File") : QStringLiteral("Save Vertical EDX File"),
                QStringLiteral("EDX Pattern Files *.pat"), QStringLiteral("*.pat"), QStringLiteral("EDX Save")};
    case ExportFormat::fccCsv:
        return {horizontal ? QStringLiteral("Save Horizontal FCC CSV File")
                           : QStringLiteral("Save Vertical FCC CSV File"),
                QStringLiteral("FCC CSV Files *.csv"), QStringLiteral("*.csv"), QStringLiteral("FCC CSV Save")};
    case ExportFormat::splatAz:
        return {horizontal ? QStringLiteral("Save Horizontal SPLAT! File")
                           : QStringLiteral("Save Vertical SPLAT! File"),
                QStringLiteral("SPLAT! Azimuth Files *.az"), QStringLiteral("*.az"), QStringLiteral("SPLAT! Save")};
    case ExportFormat::fccElevationXml:
        return {horizontal ? QStringLiteral("Save Horizontal FCC Elevation XML File")
                           : QStringLiteral("Save Vertical FCC Elevation XML File"),
                QStringLiteral("FCC Elevation Pattern Files *.xml"), QStringLiteral("*.xml"),
                QStringLiteral("FCC Elevation XML Save")};
    }
    return {horizontal ? QStringLiteral("Save Horizontal Com Study File")
                       : QStringLiteral("Save Vertical Com Study File"),
            QStringLiteral("Pattern Files *.pat"), QStringLiteral("*.pat"), QStringLiteral("ComStudy Save")};
}

// Asks the user to confirm the normalization of a ComStudy export; false
// when the pattern cannot be normalized or the user says No.
bool confirmComStudy(ViewerDialogs& dialogs, QWidget* parent, const ComStudyData& data, const QString& title,
                     char decimalPoint)
{
    if (!data.normalizable) {
        dialogs.message(parent, QMessageBox::Warning, title,
                        QStringLiteral("The pattern cannot be saved for ComStudy: its maximum field value is 0 "
                                       "or below, so it cannot be normalized to 1.000. Nothing was saved."),
                        QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    const QString text = QString::fromStdString(comStudyConfirmationText(data, decimalPoint));
    return dialogs.message(parent, QMessageBox::Critical, title, text, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

SaveOutcome runSaveCommand(ViewerDialogs& dialogs, QWidget* parent, const PatternDocument& document,
                           ExportFormat format, Polarization polarization)
{
    const CommandTexts texts = commandTexts(format, polarization);
    const char decimalPoint = userDecimalSeparator();

    ComStudyData comStudy;
    if (format == ExportFormat::comstudy) {
        comStudy = computeComStudy(document, polarization);
        if (!confirmComStudy(dialogs, parent, comStudy, texts.boxTitle, decimalPoint))
            return SaveOutcome::cancelled;
    }

    const QString proposed = QString::fromStdString(proposedFileName(document, format, polarization));
    const QString path = dialogs.saveFileName(parent, texts.dialogTitle,
                                              dialogFilter(texts.filterLabel, texts.filterPattern), proposed);
    if (path.isEmpty())
        return SaveOutcome::cancelled;

    const ExportContent content = buildExportContent(document, format, polarization, decimalPoint);
    const WriteResult result = content.ok()
                                   ? writeFileAtomically(QFile::encodeName(path).toStdString(), content.content)
                                   : WriteResult{false, content.error};
    if (result.ok) {
        // What the format cannot hold is said, as lobex-export says it.
        if (const std::string note = leftOutNote(content, format); !note.empty())
            dialogs.message(parent, QMessageBox::Information, texts.boxTitle,
                            QString::fromStdString(safeMessageText(note)), QMessageBox::Ok, QMessageBox::Ok);
        return SaveOutcome::written;
    }
    dialogs.message(parent, QMessageBox::Warning, texts.boxTitle,
                    QStringLiteral("The file \"%1\" could not be written:\n%2")
                        .arg(QString::fromStdString(safeMessageText(path.toStdString())),
                             QString::fromStdString(safeMessageText(result.error))),
                    QMessageBox::Ok, QMessageBox::Ok);
    return SaveOutcome::failed;
}

} // namespace lobex
