#pragma once
// Outcome of one step of the loader: success, or a short text saying what
// went wrong. The loader carries on either way; the text is for diagnostics
// and tests.

#include <string>
#include <utility>

namespace lobex::loader {

class StepResult {
public:
    static StepResult success() { return StepResult(true, {}); }
    static StepResult failure(std::string why) { return StepResult(false, std::move(why)); }

    bool ok() const { return succeeded; }
    explicit operator bool() const { return succeeded; }
    const std::string& error() const { return reason; }

private:
    StepResult(bool ok, std::string why) : succeeded(ok), reason(std::move(why)) {}

    bool succeeded;
    std::string reason;
};

}
