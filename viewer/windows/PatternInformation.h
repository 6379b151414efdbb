#pragma once
// The Pattern Information window: what the loaded file held (format,
// polarizations, units, step, interpolation, the format's own header
// fields) and the beam figures, as a two-column table whose whole content
// Ctrl+C and the Copy button copy. Modeless; refilled after every load.
// For a file that holds patterns at several frequencies a combo box above
// the table chooses the one read; the main window then reads the file again.

#include "core/formats/SourceFacts.h"

#include <QDialog>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;

namespace lobex {

class CopyableTable;

class PatternInformation : public QDialog {
public:
    explicit PatternInformation(QWidget* parent = nullptr);

    // comments: those of the document loaded with the facts, which hold the
    // header fields the comment was made of (headerFieldValue). figures:
    // the beam figures' rows (core/BeamFigures.h), listed after the source
    // facts.
    void showFacts(const SourceFacts& facts, const std::string& fileName, std::string_view comments,
                   const std::vector<std::pair<std::string, std::string>>& figures = {});

    // Called with the frequency in MHz the user chose in the frequency
    // choice, once the choice's own signal has returned.
    void setFrequencyChosen(std::function<void(double)> chosen);

private:
    void chooseFrequency(int index);

    CopyableTable* table_ = nullptr;
    QLabel* frequencyLabel_ = nullptr;
    QComboBox* frequencyChoice_ = nullptr;
    std::vector<HeldFrequency> frequencies_;
    std::size_t frequencyUsed_ = 0;
    std::function<void(double)> frequencyChosen_;
};

} // namespace lobex
