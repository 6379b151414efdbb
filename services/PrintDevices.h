#pragma once
// The print dialog and the printer, behind an interface so that tests can
// count jobs and orientations.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace lobex {

class SheetSurface;

enum class PageOrientation : std::int16_t { portrait = 1, landscape = 2 };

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

    // Why there is no print dialog or printer at all (the part that prints
    // could not be loaded), naming what was missing; empty when there is
    // one. A choosePrinter that found none gives nothing.
    virtual std::string unavailableReason() const { return {}; }
};

} // namespace lobex
