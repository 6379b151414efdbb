#include "QtPrintDevices.h"

#include "PainterSheetSurface.h"
#include "SheetDevice.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace lobex {

QtPrintDevices::QtPrintDevices()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), painter_(std::make_unique<QPainter>())
{
}

QtPrintDevices::~QtPrintDevices() = default;

std::optional<int> QtPrintDevices::choosePrinter(QWidget* parent)
{
    printer_->setCopyCount(chosenCopies_);
    QPrintDialog dialog(printer_.get(), parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    chosenCopies_ = printer_->copyCount();
    return chosenCopies_;
}

PageOrientation QtPrintDevices::orientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::landscape
                                                                           : PageOrientation::portrait;
}

void QtPrintDevices::setOrientation(PageOrientation orientation)
{
    printer_->setPageOrientation(orientation == PageOrientation::landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

std::vector<std::string> QtPrintDevices::fontFaces() const
{
    return installedFontFaces();
}

SheetSurface* QtPrintDevices::beginJob()
{
    // Copies are separate jobs, so the printer itself makes one of each.
    printer_->setCopyCount(1);
    if (!painter_->begin(printer_.get())) {
        printer_->setCopyCount(chosenCopies_);
        return nullptr;
    }
    const double resolution = printer_->resolution();
    const SheetDevice device = printer_->outputFormat() == QPrinter::PdfFormat ? SheetDevice::pdfPage(resolution)
                                                                               : SheetDevice::printerPage(resolution);
    if (surface_)
        surface_->setPainter(*painter_, device);
    else
        surface_ = std::make_unique<PainterSheetSurface>(*painter_, device);
    return surface_.get();
}

bool QtPrintDevices::endJob()
{
    if (!painter_->isActive())
        return false;
    surface_->flush();
    bool sent = false;
    if (printer_->printerState() == QPrinter::Error) {
        // A page the printer failed on is dropped, not half sent.
        printer_->abort();
        painter_->end();
    } else {
        sent = painter_->end() && printer_->printerState() != QPrinter::Error;
    }
    printer_->setCopyCount(chosenCopies_);
    return sent;
}

} // namespace lobex
