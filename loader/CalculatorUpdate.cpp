#include "loader/CalculatorUpdate.h"

#include "loader/DetachedStart.h"
#include "loader/FileDate.h"
#include "loader/SafeReplace.h"
#include "loader/X11Windows.h"

#include <system_error>
#include <utility>

namespace lobex::loader {

namespace {

constexpr const char* programName = "Korvan.exe";
constexpr const char* downloadFolderName = "temp";
constexpr const char* dateFileName = "date.txt";
constexpr const char* signatureSuffix = ".minisig";
constexpr const char* calculatorTitle = "Marlo Antenna Calculator";
constexpr std::size_t maxSignatureBytes = 64 * 1024;
constexpr std::chrono::seconds closeWait(5);

}

CalculatorUpdate::CalculatorUpdate(std::filesystem::path folder, std::string address, std::string publicKey,
                                   DownloadLimits limits)
    : programFolder(std::move(folder)), downloadAddress(std::move(address)), verifier(publicKey), downloader(limits)
{
}

std::filesystem::path CalculatorUpdate::installedProgram() const
{
    return programFolder / programName;
}

std::filesystem::path CalculatorUpdate::downloadedFile() const
{
    return programFolder / downloadFolderName / programName;
}

std::filesystem::path CalculatorUpdate::dateFile() const
{
    return programFolder / dateFileName;
}

StepResult CalculatorUpdate::download(const DownloadProgress& progress, const std::atomic<bool>& cancel)
{
    const std::filesystem::path target = downloadedFile();
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        return StepResult::failure("cannot create " + target.parent_path().string() + ": " + error.message());
    }

    StepResult result = downloader.toFile(downloadAddress, target, progress, &cancel);
    if (!result.ok()) {
        return StepResult::failure("download of " + downloadAddress + " failed: " + result.error());
    }
    const FetchedText signature = downloader.toText(downloadAddress + signatureSuffix, maxSignatureBytes);
    if (!signature.status.ok()) {
        result = StepResult::failure("no signature for the download: " + signature.status.error());
    } else if (StepResult check = verifier.verifyFile(target, signature.body); !check.ok()) {
        result = StepResult::failure("the download is not authentic: " + check.error());
    } else if (cancel.load()) {
        result = StepResult::failure("cancelled");
    }
    if (!result.ok()) {
        std::filesystem::remove(target, error);
    }
    return result;
}

void CalculatorUpdate::closeCalculatorWindows()
{
    CloseWindowsByTitle(calculatorTitle, closeWait);
}

StepResult CalculatorUpdate::replaceProgram()
{
    return replaceFileSafely(downloadedFile(), installedProgram());
}

StepResult CalculatorUpdate::stampDate()
{
    const auto date = readDateFile(dateFile());
    if (!date) {
        return StepResult::failure(dateFile().string() + " holds no date; the program keeps its copy time");
    }
    return SetFileDate(installedProgram(), *date);
}

StepResult CalculatorUpdate::startProgram()
{
    return startDetached(installedProgram(), programFolder);
}

}
