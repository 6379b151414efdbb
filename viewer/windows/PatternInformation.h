#pragma once
// The Pattern Information window: what the loaded file held (format,
// polarizations, units, step, interpolation, the format's own header
// fields), as a two-column table. Modeless; refilled after every load.

#include "core/formats/SourceFacts.h"

#include <QDialog>

#include <string>

class QTableWidget;

namespace lobex {

class PatternInformation : public QDialog {
public:
    explicit PatternInformation(QWidget* parent = nullptr);

    void showFacts(const SourceFacts& facts, const std::string& fileName);

private:
    QTableWidget* table_ = nullptr;
};

} // namespace lobex
