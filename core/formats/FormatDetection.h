#pragma once
// Which reader a pattern file goes to, from its content and its name.

#include "SourceFacts.h"

#include <optional>
#include <string_view>

namespace lobex {

// The format of the bytes: the formats whose signature the content carries
// are the candidates; among them the one the name suggests wins, else the
// first. Without a candidate, the format the name suggests (its reader then
// says what is wrong); nothing when neither content nor name tells.
std::optional<SourceFormat> detectSourceFormat(std::string_view bytes, std::string_view fileName);

} // namespace lobex
