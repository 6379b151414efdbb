#pragma once
// The Pattern Information window: what the loaded file held (format,
// polarizations, units, step, interpolation, the format's own header
// fields), as a two-column table whose whole content Ctrl+C and the Copy
// button copy. Modeless; refilled after every load.

#include "core/formats/SourceFacts.h"

#include <QDialog>

#include <string>

namespace lobex {

class CopyableTable;

class PatternInformation : public QDialog {
public:
    explicit PatternInformation(QWidget* parent = nullptr);

    void showFacts(const SourceFacts& facts, const std::string& fileName);

private:
    CopyableTable* table_ = nullptr;
};

} // namespace lobex
