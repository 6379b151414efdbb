#pragma once
// The real steps of the loader, working on the calculator's files in the
// program folder: the installed "Korvan.exe", the download "temp/Korvan.exe"
// and "date.txt".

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

    StepResult download(const DownloadProgress& progress, const std::atomic<bool>& cancel) override;
    void closeCalculatorWindows() override;
    StepResult replaceProgram() override;
    StepResult stampDate() override;
    StepResult startProgram() override;

    std::filesystem::path installedProgram() const;
    std::filesystem::path downloadedFile() const;
    std::filesystem::path dateFile() const;

private:
    std::filesystem::path programFolder;
    std::string downloadAddress;
    MinisignVerifier verifier;
    Downloader downloader;
};

}
