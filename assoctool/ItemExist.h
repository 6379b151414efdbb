#pragma once
// Existence test of the association tool.

#include <QString>

namespace lobex::bindwell {

// True when the path names an existing file or folder. Blanks around the
// path and one trailing '/' are ignored; an empty path is false.
bool ItemExist(const QString& path);

} // namespace lobex::bindwell
