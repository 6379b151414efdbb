#include "loader/CalculatorUpdate.h"

#include "loader/DetachedStart.h"
#include "loader/FileDate.h"
#include "loader/ProgramHeader.h"
#include "loader/SafeReplace.h"
#include "loader/SystemCalls.h"
#include "loader/X11Windows.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace lobex::loader {

namespace {

constexpr const char* programName = "Korvan.exe";
constexpr const char* downloadFolderName = "temp";
constexpr const char* dateFileName = "date.txt";
constexpr const char* lockFileName = "updrake.lock";
// Downloads are "temp/Korvan.exe.part-XXXXXX"; copies on their way into
// place are ".Korvan.exe.new-XXXXXX" beside the program.
constexpr std::string_view downloadPrefix = "Korvan.exe.part-";
constexpr std::string_view copyPrefix = ".Korvan.exe.new-";
constexpr const char* signatureSuffix = ".minisig";
constexpr const char* calculatorTitle = "Marlo Antenna Calculator";
constexpr std::size_t maxSignatureBytes = 64 * 1024;
// A signature file is small: a server that has not sent it by then is not
// going to.
constexpr std::chrono::milliseconds signatureTimeLimit = std::chrono::seconds(30);
constexpr std::chrono::seconds closeWait(5);

// Works on its own copy of the limits and can only shorten the total time: the default ten minutes
// become 30 seconds, while a caller's 5 seconds stay 5 seconds. The connect timeout is kept as
// given.
DownloadLimits signatureLimits(DownloadLimits limits)
{
    limits.totalTimeout = std::min(limits.totalTimeout, signatureTimeLimit);
    limits.maxBytes = static_cast<std::int64_t>(maxSignatureBytes);
    return limits;
}

}

CalculatorUpdate::CalculatorUpdate(std::filesystem::path folder, std::string address, std::string publicKey,
                                   DownloadLimits limits)
    : programFolder(std::move(folder)), downloadAddress(std::move(address)), verifier(publicKey), downloader(limits),
      signatureDownloader(signatureLimits(limits))
{
}

CalculatorUpdate::~CalculatorUpdate()
{
    // The download goes first, while the lock still keeps another loader's clean-up out of the
    // folder. Closing the lock descriptor then releases the lock.
    discardDownload();
    if (lockDescriptor >= 0) {
        ::close(lockDescriptor);
    }
}

std::filesystem::path CalculatorUpdate::installedProgram() const
{
    return programFolder / programName;
}

std::filesystem::path CalculatorUpdate::downloadFolder() const
{
    return programFolder / downloadFolderName;
}

std::filesystem::path CalculatorUpdate::dateFile() const
{
    return programFolder / dateFileName;
}

std::filesystem::path CalculatorUpdate::lockFile() const
{
    return programFolder / lockFileName;
}

// May be called at any time and more than once: both fields are reset after use, so a second call
// cannot close a descriptor number that has since been given to another file.
void CalculatorUpdate::discardDownload()
{
    if (downloadDescriptor >= 0) {
        ::close(downloadDescriptor);
        downloadDescriptor = -1;
    }
    if (!downloadName.empty()) {
        ::unlink(downloadName.c_str());
        downloadName.clear();
    }
}

// What loaders that were killed left behind: their downloads, their copies
// on the way into place, and the fixed-name download of older loaders. Only
// called with the lock held, so no living loader owns any of them.
void CalculatorUpdate::removeLeftovers() const
{
    const auto removeMatching = [](const std::filesystem::path& folder, std::string_view prefix) {
        // With this error code a folder that does not exist yields an empty iteration instead of
        // an exception, which is the normal case before the first download.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            // The name must be longer than the prefix, because mkostemp puts six characters in
            // place of the X's. A file named exactly like the prefix is left alone.
            if (name.starts_with(prefix) && name.size() > prefix.size()) {
                std::error_code ignored;
                std::filesystem::remove(entry.path(), ignored);
            }
        }
    };
    removeMatching(downloadFolder(), downloadPrefix);
    removeMatching(programFolder, copyPrefix);
    std::error_code ignored;
    // symlink_status looks at the entry itself, so a symbolic link or a folder of this name stays
    // where it is.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(downloadFolder() / programName, ignored))) {
        std::filesystem::remove(downloadFolder() / programName, ignored);
    }
}

StepResult CalculatorUpdate::prepare()
{
    if (lockDescriptor < 0) {
        int descriptor = ::open(lockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        const int firstError = errno;
        if (descriptor < 0 && (firstError == EACCES || firstError == EROFS || firstError == EPERM)) {
            // A lock file that is there still locks in a folder we may not
            // write; when there is none, the folder's refusal is the cause.
            descriptor = ::open(lockFile().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (descriptor < 0 && errno == ENOENT) {
                errno = firstError;
            }
        }
        if (descriptor < 0) {
            return writeFailure("cannot make " + lockFile().string());
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            const StepResult failure = busy ? StepResult::failure("another loader is updating " + programFolder.string(),
                                                                  Failure::Busy)
                                            : StepResult::failure(systemError("cannot lock " + lockFile().string()));
            ::close(descriptor);
            return failure;
        }
        lockDescriptor = descriptor;
        removeLeftovers();
    }
    return checkReplaceable();
}

StepResult CalculatorUpdate::checkReplaceable()
{
    return loader::checkReplaceable(installedProgram());
}

StepResult CalculatorUpdate::download(const DownloadProgress& progress, const std::atomic<bool>& cancel)
{
    if (lockDescriptor < 0) {
        if (StepResult prepared = prepare(); !prepared.ok()) {
            return prepared;
        }
    }
    discardDownload();
    // The signature comes first: one that cannot be checked, or that this
    // loader does not accept, ends the update before the program is fetched.
    const FetchedText signature =
        signatureDownloader.toText(downloadAddress + signatureSuffix, maxSignatureBytes, &cancel);
    if (!signature.status.ok()) {
        const Failure kind =
            signature.status.kind() == Failure::ServerError ? Failure::NoSignature : signature.status.kind();
        return StepResult::failure("no signature for the download: " + signature.status.error(), kind);
    }
    if (StepResult form = verifier.checkSignatureForm(signature.body); !form.ok()) {
        return form.prefixed("the signature cannot be checked: ");
    }

    std::error_code error;
    std::filesystem::create_directories(downloadFolder(), error);
    if (error) {
        return StepResult::failure("cannot create " + downloadFolder().string() + ": " + error.message(),
                                   writeFailureOf(error.value()));
    }
    std::string name = (downloadFolder() / (std::string(downloadPrefix) + "XXXXXX")).string();
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return writeFailure("cannot create a file in " + downloadFolder().string());
    }
    downloadDescriptor = descriptor;
    downloadName = name;

    StepResult result = downloader.toDescriptor(downloadAddress, downloadDescriptor, progress, &cancel)
                            .prefixed("download of " + downloadAddress + " failed: ");
    if (result.ok()) {
        result = verifier.verifyDescriptor(downloadDescriptor, signature.body, &cancel)
                     .prefixed("the download is not authentic: ");
    }
    // Signed is not enough: an empty or broken upload that was signed all
    // the same would replace a working calculator with one that cannot start.
    if (result.ok()) {
        result = checkProgramFile(downloadDescriptor).prefixed("the download cannot be the calculator: ");
    }
    if (result.ok() && cancel.load()) {
        result = StepResult::failure("cancelled", Failure::Cancelled);
    }
    if (!result.ok()) {
        discardDownload();
    }
    return result;
}

void CalculatorUpdate::closeCalculatorWindows(const std::atomic<bool>& cancel)
{
    CloseWindowsByTitle(calculatorTitle, closeWait, &cancel);
}

bool CalculatorUpdate::calculatorRunning()
{
    return !X11Windows().closableWindows(calculatorTitle).empty();
}

StepResult CalculatorUpdate::replaceProgram(const std::atomic<bool>& cancel)
{
    // A failed download has already reset the descriptor, so one that is still open here belongs
    // to a file that passed the signature check.
    if (downloadDescriptor < 0) {
        return StepResult::failure("no checked download to put in place");
    }
    // The download is discarded after a failed move too, so another try has to begin with
    // download.
    const StepResult result = moveOpenFileSafely(downloadDescriptor, downloadName, installedProgram(), &cancel);
    // After a rename the name is gone and removing it does nothing; after a
    // copy across file systems it is the leftover.
    discardDownload();
    return result;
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
