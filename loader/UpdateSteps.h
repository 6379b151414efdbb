#pragma once
// The steps the loader's window runs in order. The window only decides what
// comes next; the steps touch the network, the display and the files, so a
// test can put its own in their place. Steps that run on a worker thread get
// the window's cancel flag and stop soon after it is set.

#include "loader/Downloader.h"
#include "loader/StepResult.h"

#include <atomic>

namespace lobex::loader {

class UpdateSteps {
public:
    virtual ~UpdateSteps() = default;

    // Makes the program folder this run's own (a second loader gets
    // `Failure::Busy`), clears what earlier runs left behind and checks that
    // the program can be replaced. Runs on a worker thread.
    virtual StepResult prepare() = 0;

    // Fetches the signature and, when it is one the loader can check, the
    // newest program, and checks it: the signature, and that the file is a
    // program the system can start. Runs on a worker thread; `progress` is
    // called there too.
    virtual StepResult download(const DownloadProgress& progress, const std::atomic<bool>& cancel) = 0;

    // Whether the installed program can still be replaced; asked before any
    // calculator window is closed. Runs on a worker thread.
    virtual StepResult checkReplaceable() = 0;

    // Asks the running calculator windows to close and waits, bounded, until
    // they are gone. Runs on a worker thread.
    virtual void closeCalculatorWindows(const std::atomic<bool>& cancel) = 0;

    // Whether a calculator window is open on the display.
    virtual bool calculatorRunning() = 0;

    // Puts the checked download in place of the installed program; on
    // failure the installed program stays as it was. Runs on a worker thread.
    virtual StepResult replaceProgram(const std::atomic<bool>& cancel) = 0;

    // Stamps the installed program with the date from the date file.
    virtual StepResult stampDate() = 0;

    // Starts the installed program, detached.
    virtual StepResult startProgram() = 0;
};

}
