#pragma once
// Outcome of one step of the loader: success, or a short text saying what
// went wrong and the kind of failure. The loader carries on either way; the
// text is for diagnostics and tests, the kind picks what the status line
// tells the user.

#include <string>
#include <utility>

namespace lobex::loader {

enum class Failure {
    None,
    Other,
    NoConnection,       // the server could not be reached or did not answer
    ServerError,        // the server answered with an error status
    NoSignature,        // no signature file beside the download
    SignatureMismatch,  // the signature does not verify with the maker's key
    FolderNotWritable,  // the program folder or the program cannot be replaced
    DiskFull,           // the disk holding the program folder has no room left
    TooLarge,           // the download is larger than the loader accepts
    TooSlow,            // the download came in too slowly for too long
    UntrustedServer,    // the server's TLS certificate does not verify
    LegacySignature,    // the signature is of minisign's old, whole-file form
    NotAProgram,        // the download is empty or not a program the system can start
    Busy,               // another loader is updating the same folder
    Cancelled,          // the user closed the window
};

class StepResult {
public:
    static StepResult success() { return StepResult(Failure::None, {}); }
    static StepResult failure(std::string why, Failure kind = Failure::Other)
    {
        return StepResult(kind == Failure::None ? Failure::Other : kind, std::move(why));
    }

    bool ok() const { return failureKind == Failure::None; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return reason; }
    Failure kind() const { return failureKind; }

    // The same failure kind with more context in front of the text.
    StepResult prefixed(const std::string& context) const
    {
        return ok() ? *this : StepResult(failureKind, context + reason);
    }

private:
    StepResult(Failure kind, std::string why) : failureKind(kind), reason(std::move(why)) {}

    Failure failureKind;
    std::string reason;
};

}
