#include "PatternLoader.h"

#include "NumberText.h"
#include "formats/FormatReaders.h"
#include "formats/FormatText.h"
#include "formats/OwnFormatReaders.h"
#include "formats/PatternFormats.h"
#include "text/MessageText.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace lobex {

PatternFileKind patternFileKind(std::string_view fileName)
{
    if (fileName.size() < 3)
        return PatternFileKind::other;
    const std::string ending = lowerAscii(fileName.substr(fileName.size() - 3));
    if (ending == "fig")
        return PatternFileKind::fig;
    if (ending == "pat")
        return PatternFileKind::pat;
    return PatternFileKind::other;
}

namespace {

constexpr std::size_t azimuthCount = 360;

// A loaded pattern remembers the name of its file.
LoadResult rememberingSource(LoadResult result, const std::string& fileName)
{
    if (auto* success = std::get_if<LoadSuccess>(&result)) {
        const auto slash = fileName.find_last_of('/');
        success->document.sourceFileName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    }
    return result;
}

// The viewer's own files tell nothing of the antenna: what an exchange-format
// file read before told does not carry over to the pattern read on top of it.
LoadResult withoutAntennaFacts(LoadResult result)
{
    if (auto* success = std::get_if<LoadSuccess>(&result))
        success->document.antennaFacts = AntennaFacts{};
    return result;
}

std::string tooLargeMessage(const std::string& shownName)
{
    return shownName + ": the file holds more than " + std::to_string(patternFileLimit) +
           " bytes (16 MiB); a pattern file is a few kilobytes, so it is not read";
}

std::string unrecognizedMessage(const std::string& shownName)
{
    std::string message = shownName + ": no reader recognizes the file's content; tried ";
    bool first = true;
    for (SourceFormat format : allSourceFormats) {
        message += first ? "" : ", ";
        message += sourceFormatTitle(format);
        first = false;
    }
    return message;
}

ReadOutcome readExchangeFormat(SourceFormat format, std::string_view bytes, std::optional<double> frequency)
{
    switch (format) {
    case SourceFormat::nsma:
        return readNsma(bytes, frequency);
    case SourceFormat::msi:
        return readMsi(bytes);
    case SourceFormat::edx:
        return readEdx(bytes);
    case SourceFormat::comstudy:
        return readComStudy(bytes);
    case SourceFormat::fccCsv:
        return readFccCsv(bytes);
    case SourceFormat::columns:
        return readColumns(bytes);
    case SourceFormat::splatAz:
        return readSplatAz(bytes);
    case SourceFormat::fig:
    case SourceFormat::pat:
        break;
    }
    return std::string("not an exchange format");
}

// An imported pattern becomes a fresh document: the header slots the format
// fills, the others empty; a polarization it does not carry collapses to a
// dot as after a plain .pat load.
LoadSuccess importedDocument(ImportedPattern pattern)
{
    PatternDocument document;
    PatternHeader& header = document.header;
    std::string antenna = pattern.maker;
    if (!antenna.empty() && !pattern.name.empty())
        antenna += " ";
    header[HeaderSlot::antenna] = antenna + pattern.name;
    header[HeaderSlot::frequency] = pattern.frequency;
    // The comment may be megabytes long: it is held once, by the header. The
    // fields it is made of give their values up and name their part of it;
    // the antenna facts only note that there is one.
    if (!pattern.commentFields.empty()) {
        std::size_t size = 0;
        for (std::size_t field : pattern.commentFields)
            size += pattern.facts.headerFields[field].second.size() + 2;
        pattern.comment.clear();
        pattern.comment.reserve(size);
        for (std::size_t i = 0; i < pattern.commentFields.size(); ++i) {
            if (i > 0)
                pattern.comment += "; ";
            const std::size_t field = pattern.commentFields[i];
            std::string& value = pattern.facts.headerFields[field].second;
            pattern.facts.commentParts.push_back({field, pattern.comment.size(), value.size()});
            pattern.comment += value;
            std::string().swap(value);
        }
    }
    header[HeaderSlot::comments] = std::move(pattern.comment);
    for (std::size_t i = 0; i < azimuthCount; ++i) {
        document.horizontalField[i] = pattern.horizontal ? (*pattern.horizontal)[i] : patVerticalPlaceholder;
        document.verticalField[i] = pattern.vertical ? (*pattern.vertical)[i] : patVerticalPlaceholder;
    }
    document.antennaFacts = std::move(pattern.antenna);
    if (document.antennaFacts.maker.empty())
        document.antennaFacts.maker = pattern.maker;
    if (document.antennaFacts.model.empty())
        document.antennaFacts.model = pattern.name;
    document.antennaFacts.hasComments = !header.comments().empty();
    return LoadSuccess{std::move(document), PatternFileKind::imported, true, std::move(pattern.facts)};
}

} // namespace

namespace {

// The load of bytes; when owner holds them, they are given back as soon as
// an exchange format is read, before its document is made: a header text
// may be megabytes long.
LoadResult loadBytes(std::string_view bytes, std::string* owner, const std::string& fileName,
                     const PatternDocument& previous, std::optional<SourceFormat> forced,
                     std::optional<double> frequency)
{
    const std::string shownName = quotedName(fileName);
    if (bytes.size() > patternFileLimit)
        return LoadError{tooLargeMessage(shownName)};
    // A UTF-8 byte-order mark (spreadsheets write one) is no part of any
    // format.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::optional<SourceFormat> format = forced ? forced : detectSourceFormat(bytes, fileName);
    if (!format)
        return LoadError{unrecognizedMessage(shownName)};
    switch (*format) {
    case SourceFormat::fig:
        return rememberingSource(withoutAntennaFacts(readFig(bytes, shownName, previous)), fileName);
    case SourceFormat::pat:
        return rememberingSource(withoutAntennaFacts(readPat(bytes, shownName, previous)), fileName);
    default:
        break;
    }
    ReadOutcome outcome = readExchangeFormat(*format, bytes, frequency);
    if (owner != nullptr)
        std::string().swap(*owner);
    if (const auto* error = std::get_if<std::string>(&outcome))
        return LoadError{shownName + ": " + sourceFormatTitle(*format) + ": " + safeMessageText(*error)};
    return rememberingSource(importedDocument(std::get<ImportedPattern>(std::move(outcome))), fileName);
}

} // namespace

LoadResult loadPatternBytes(std::string_view bytes, const std::string& fileName, const PatternDocument& previous,
                            std::optional<SourceFormat> forced, std::optional<double> frequency)
{
    return loadBytes(bytes, nullptr, fileName, previous, forced, frequency);
}

LoadResult loadPatternFile(const std::string& fileName, const PatternDocument& previous,
                           std::optional<SourceFormat> forced, std::optional<double> frequency)
{
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        return LoadError{quotedName(fileName) + ": cannot open the file: " + std::generic_category().message(errno)};
    return loadPatternStream(file.get(), fileName, previous, forced, frequency);
}

LoadResult loadPatternStream(std::FILE* file, const std::string& fileName, const PatternDocument& previous,
                             std::optional<SourceFormat> forced, std::optional<double> frequency)
{
    const std::string shownName = quotedName(fileName);
    struct stat status {};
    const bool known = ::fstat(::fileno(file), &status) == 0;
    if (known && S_ISDIR(status.st_mode))
        return LoadError{shownName + ": cannot read the file: " + std::generic_category().message(EISDIR)};
    // A plain file's size is known before reading; anything else (a pipe, a
    // device) is read up to one byte beyond the limit.
    std::string bytes;
    if (known && S_ISREG(status.st_mode) && status.st_size > 0) {
        if (static_cast<std::uintmax_t>(status.st_size) > patternFileLimit)
            return LoadError{tooLargeMessage(shownName)};
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    char chunk[16384];
    while (bytes.size() <= patternFileLimit) {
        const std::size_t wanted = std::min(sizeof chunk, patternFileLimit + 1 - bytes.size());
        const std::size_t count = std::fread(chunk, 1, wanted, file);
        bytes.append(chunk, count);
        if (count < wanted)
            break;
    }
    if (std::ferror(file))
        return LoadError{shownName + ": cannot read the file: " + std::generic_category().message(errno)};
    return loadBytes(bytes, &bytes, fileName, previous, forced, frequency);
}

} // namespace lobex
