#pragma once
// The real steps of the loader, working on the calculator's files in the
// program folder: the installed "Korvan.exe", "date.txt", the lock file
// "updrake.lock" that keeps a second loader away from the folder, and the
// download, which lands in a file of its own under "temp" and is put in
// place through the descriptor it was checked with.

#include "loader/Downloader.h"
#include "loader/MinisignVerifier.h"
#include "loader/UpdateSteps.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace lobex::loader {

class CalculatorUpdate final : public UpdateSteps {
public:
    CalculatorUpdate(std::filesystem::path folder, std::string address, std::string publicKey,
                     DownloadLimits limits = {});
    // Removes a download that was never put in place; the lock goes with the
    // process.
    ~CalculatorUpdate() override;
    CalculatorUpdate(const CalculatorUpdate&) = delete;
    CalculatorUpdate& operator=(const CalculatorUpdate&) = delete;

    StepResult prepare() override;
    StepResult download(const DownloadProgress& progress, const std::atomic<bool>& cancel) override;
    StepResult checkReplaceable() override;
    void closeCalculatorWindows(const std::atomic<bool>& cancel) override;
    bool calculatorRunning() override;
    StepResult replaceProgram(const std::atomic<bool>& cancel) override;
    StepResult stampDate() override;
    StepResult startProgram() override;

    std::filesystem::path installedProgram() const;
    std::filesystem::path downloadFolder() const;
    // The file this run downloaded and checked, until it is put in place;
    // empty when there is none.
    std::filesystem::path downloadedFile() const { return downloadName; }
    std::filesystem::path dateFile() const;
    std::filesystem::path lockFile() const;

private:
    void discardDownload();
    void removeLeftovers() const;

    std::filesystem::path programFolder;
    std::string downloadAddress;
    MinisignVerifier verifier;
    Downloader downloader;
    Downloader signatureDownloader;
    int lockDescriptor = -1;
    int downloadDescriptor = -1;
    std::filesystem::path downloadName;
};

}
