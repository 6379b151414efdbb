#include "FormatDetection.h"

#include "FormatReaders.h"
#include "FormatText.h"
#include "OwnFormatReaders.h"
#include "PatternFormats.h"
#include "core/PatternLoader.h"

#include <algorithm>
#include <vector>

namespace lobex {

namespace {

std::string lowerExtension(std::string_view fileName)
{
    const auto slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    if (dot == std::string_view::npos)
        return {};
    return lowerAscii(base.substr(dot + 1));
}

// The formats a name suggests, the likeliest first. A name whose last three
// characters are fig or pat counts as that ending, dot or not.
std::vector<SourceFormat> nameFamily(std::string_view fileName)
{
    switch (patternFileKind(fileName)) {
    case PatternFileKind::fig:
        return formatsWithEnding("fig");
    case PatternFileKind::pat:
        return formatsWithEnding("pat");
    default:
        return formatsWithEnding(lowerExtension(fileName));
    }
}

} // namespace

std::optional<SourceFormat> detectSourceFormat(std::string_view bytes, std::string_view fileName)
{
    // In order of how specific the signature is: a file that carries two
    // (a CSV of 360 rows is also 720 plain items) goes to the first, unless
    // the name asks for another of them.
    struct Signature {
        SourceFormat format;
        bool (*looksLike)(std::string_view);
    };
    static constexpr Signature signatures[] = {
        {SourceFormat::fig, looksLikeFig},          {SourceFormat::nsma, looksLikeNsma},
        {SourceFormat::msi, looksLikeMsi},          {SourceFormat::edx, looksLikeEdx},
        {SourceFormat::comstudy, looksLikeComStudy}, {SourceFormat::splatAz, looksLikeSplatAz},
        {SourceFormat::fccCsv, looksLikeFccCsv},    {SourceFormat::columns, looksLikeColumns},
        {SourceFormat::pat, looksLikePat},
    };
    std::vector<SourceFormat> candidates;
    for (const Signature& signature : signatures) {
        if (signature.looksLike(bytes))
            candidates.push_back(signature.format);
    }
    // A format with a signature line of its own (NSMA's keys, MSI's
    // HORIZONTAL block, EDX's quoted name, ComStudy's heading) is what the
    // file is, whatever the name: an EDX file called .txt is EDX, not
    // columns with a header line.
    const auto hasOwnSignature = [](SourceFormat format) {
        return format == SourceFormat::nsma || format == SourceFormat::msi || format == SourceFormat::edx ||
               format == SourceFormat::comstudy;
    };
    const auto withSignature = std::find_if(candidates.begin(), candidates.end(), hasOwnSignature);
    const std::vector<SourceFormat> family = nameFamily(fileName);
    for (SourceFormat format : family) {
        if (std::find(candidates.begin(), candidates.end(), format) != candidates.end()) {
            if (!hasOwnSignature(format) && format != SourceFormat::fig && withSignature != candidates.end())
                return *withSignature;
            return format;
        }
    }
    if (!candidates.empty())
        return candidates.front();
    if (!family.empty())
        return family.front();
    return std::nullopt;
}

} // namespace lobex
