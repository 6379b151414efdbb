#pragma once
// The Pattern Information window: what the loaded file held (format,
// polarizations, units, step, interpolation, the format's own header
// fields) and the beam figures, as a two-column table whose whole content
// Ctrl+C and the Copy button copy. Modeless; refilled after every load.

#include "core/formats/SourceFacts.h"

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

namespace lobex {

class CopyableTable;

class PatternInformation : public QDialog {
public:
    explicit PatternInformation(QWidget* parent = nullptr);

    // figures: the beam figures' rows (core/BeamFigures.h), listed after
    // the source facts.
    void showFacts(const SourceFacts& facts, const std::string& fileName,
                   const std::vector<std::pair<std::string, std::string>>& figures = {});

private:
    CopyableTable* table_ = nullptr;
};

} // namespace lobex
