#pragma once
// The real print dialog and printer: QPrintDialog over one QPrinter that
// lives as long as the main window, so the printer chosen stays chosen.

#include "services/PrintDevices.h"

#include <memory>

class QBuffer;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace lobex {

class PainterSheetSurface;

class QtPrintDevices final : public PrintDevices {
public:
    QtPrintDevices();
    ~QtPrintDevices() override;
    QtPrintDevices(const QtPrintDevices&) = delete;
    QtPrintDevices& operator=(const QtPrintDevices&) = delete;

    // The printer the dialog sets up; it can be set up in code as well (an
    // output file, for example).
    QPrinter& printer() { return ensurePrinter(); }

    std::optional<int> choosePrinter(QWidget* parent) override;
    void setJobName(const std::string& name) override;
    PageOrientation orientation() const override;
    void setOrientation(PageOrientation orientation) override;
    std::vector<std::string> fontFaces() const override;
    SheetSurface* beginJob() override;
    bool endJob() override;
    bool newPage() override;
    std::string failureReason() const override { return failureReason_; }

private:
    // The printer is made on first use: making one loads the print system,
    // which a start of the viewer that never prints does without.
    QPrinter& ensurePrinter() const;

    mutable std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_; // begun and ended once per job
    std::unique_ptr<PainterSheetSurface> surface_;
    int chosenCopies_ = 1;
    // Printing to a PDF file: the page is made in memory and written through
    // the checked writer, since the printer does not notice a failed write.
    std::unique_ptr<QBuffer> pdfBuffer_;
    std::unique_ptr<QPdfWriter> pdfWriter_;
    std::string failureReason_;
};

} // namespace lobex
