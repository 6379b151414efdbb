#include "QtPrintDevices.h"

#include "sheet/qt/PainterSheetSurface.h"
#include "sheet/SheetDevice.h"
#include "sheet/SheetText.h"

#include "export/AtomicFile.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace lobex {

QtPrintDevices::QtPrintDevices() : painter_(std::make_unique<QPainter>()) {}

QtPrintDevices::~QtPrintDevices() = default;

QPrinter& QtPrintDevices::ensurePrinter() const
{
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setCreator(QString::fromUtf8(sheetCreator));
    }
    return *printer_;
}

std::optional<int> QtPrintDevices::choosePrinter(QWidget* parent)
{
    QPrinter& printer = ensurePrinter();
    printer.setCopyCount(chosenCopies_);
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    chosenCopies_ = printer.copyCount();
    return chosenCopies_;
}

void QtPrintDevices::setJobName(const std::string& name)
{
    QPrinter& printer = ensurePrinter();
    const QString previous = printer.docName();
    const QString next = QString::fromStdString(name);
    printer.setDocName(next);
    // The dialog proposes a PDF file named after the job. A file that still
    // bears the last job's name follows the new one, in the same folder; a
    // name the user chose stays.
    const QString file = printer.outputFileName();
    const QString previousFile = previous + QStringLiteral(".pdf");
    if (!previous.isEmpty() && (file == previousFile || file.endsWith(QLatin1Char('/') + previousFile)))
        printer.setOutputFileName(file.left(file.size() - previousFile.size()) + next + QStringLiteral(".pdf"));
}

PageOrientation QtPrintDevices::orientation() const
{
    return ensurePrinter().pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::landscape
                                                                                : PageOrientation::portrait;
}

void QtPrintDevices::setOrientation(PageOrientation orientation)
{
    ensurePrinter().setPageOrientation(orientation == PageOrientation::landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

std::vector<std::string> QtPrintDevices::fontFaces() const
{
    return installedFontFaces();
}


SheetSurface* QtPrintDevices::beginJob()
{
    // Copies are separate jobs, so the printer itself makes one of each.
    QPrinter& printer = ensurePrinter();
    printer.setCopyCount(1);
    failureReason_.clear();
    pdfWriter_.reset();
    pdfBuffer_.reset();
    QPaintDevice* target = &printer;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // The same page as the printer would make, into memory.
        pdfBuffer_ = std::make_unique<QBuffer>();
        pdfBuffer_->open(QIODevice::WriteOnly);
        pdfWriter_ = std::make_unique<QPdfWriter>(pdfBuffer_.get());
        pdfWriter_->setPageLayout(printer.pageLayout());
        pdfWriter_->setResolution(printer.resolution());
        pdfWriter_->setTitle(QString::fromUtf8(sheetTitle));
        pdfWriter_->setCreator(printer.creator());
        target = pdfWriter_.get();
    }
    if (!painter_->begin(target)) {
        printer.setCopyCount(chosenCopies_);
        return nullptr;
    }
    const double resolution = printer.resolution();
    const SheetDevice device = printer.outputFormat() == QPrinter::PdfFormat ? SheetDevice::pdfPage(resolution)
                                                                             : SheetDevice::printerPage(resolution);
    if (surface_)
        surface_->setPainter(*painter_, device);
    else
        surface_ = std::make_unique<PainterSheetSurface>(*painter_, device);
    return surface_.get();
}

bool QtPrintDevices::newPage()
{
    if (!painter_->isActive())
        return false;
    surface_->flush();
    if (pdfWriter_)
        return pdfWriter_->newPage();
    return ensurePrinter().newPage();
}

bool QtPrintDevices::endJob()
{
    if (!painter_->isActive())
        return false;
    surface_->flush();
    QPrinter& printer = ensurePrinter();
    bool sent = false;
    if (printer.printerState() == QPrinter::Error) {
        // A page the printer failed on is dropped, not half sent.
        printer.abort();
        painter_->end();
    } else {
        sent = painter_->end() && printer.printerState() != QPrinter::Error;
    }
    if (sent && pdfWriter_) {
        const WriteResult written = writeFileAtomically(
            QFile::encodeName(printer.outputFileName()).toStdString(), pdfBuffer_->data().toStdString());
        if (!written.ok) {
            failureReason_ = written.error;
            sent = false;
        }
    }
    pdfWriter_.reset();
    pdfBuffer_.reset();
    printer.setCopyCount(chosenCopies_);
    return sent;
}

} // namespace lobex
