#pragma once
// The steps the loader's window runs in order. The window only decides what
// comes next; the steps touch the network, the display and the files, so a
// test can put its own in their place.

#include "loader/Downloader.h"
#include "loader/StepResult.h"

#include <atomic>

namespace lobex::loader {

class UpdateSteps {
public:
    virtual ~UpdateSteps() = default;

    // Fetches the newest program and its signature and checks it. Runs on a
    // worker thread; `progress` is called there too. A set `cancel` aborts it.
    virtual StepResult download(const DownloadProgress& progress, const std::atomic<bool>& cancel) = 0;

    // Asks the running calculator windows to close and waits, bounded, until
    // they are gone. Runs on a worker thread.
    virtual void closeCalculatorWindows() = 0;

    // Puts the checked download in place of the installed program; on
    // failure the installed program stays as it was. Runs on a worker thread.
    virtual StepResult replaceProgram() = 0;

    // Stamps the installed program with the date from the date file.
    virtual StepResult stampDate() = 0;

    // Starts the installed program, detached.
    virtual StepResult startProgram() = 0;
};

}
