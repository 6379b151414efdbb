#pragma once
// The readers of the exchange formats. Each has a quick look at the content
// (looksLike...: true when the bytes carry the format's signature) and a
// reader that brings the pattern to 360 whole degrees or says which line is
// wrong. Messages do not name the file; the loader adds it.

#include "ImportedPattern.h"

#include <optional>
#include <string_view>

namespace lobex {

bool looksLikeNsma(std::string_view bytes);
// frequency (MHz): of a file with several PATFRE groups, the one to read;
// by default the first.
ReadOutcome readNsma(std::string_view bytes, std::optional<double> frequency = std::nullopt);

bool looksLikeMsi(std::string_view bytes);
ReadOutcome readMsi(std::string_view bytes);

bool looksLikeEdx(std::string_view bytes);
ReadOutcome readEdx(std::string_view bytes);

bool looksLikeComStudy(std::string_view bytes);
ReadOutcome readComStudy(std::string_view bytes);

bool looksLikeFccCsv(std::string_view bytes);
ReadOutcome readFccCsv(std::string_view bytes);

bool looksLikeColumns(std::string_view bytes);
ReadOutcome readColumns(std::string_view bytes);

bool looksLikeSplatAz(std::string_view bytes);
ReadOutcome readSplatAz(std::string_view bytes);

} // namespace lobex
