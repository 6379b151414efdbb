#pragma once
// The per-file work of lobex-export: load, apply the rotations and scalings
// in order, build the output and write it whole.

#include "ExportOptions.h"

#include "core/PatternDocument.h"
#include "export/AtomicFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace lobex {

class BatchWriter;
class FontMetrics;
class SheetWriter;

class ExportRunner {
public:
    // decimalPoint is used in the text, csv and comstudy outputs; out takes
    // "--output -", err the messages; sheets draws the sheet formats and the
    // exhibit (the loaded sheet module), needed only for them.
    ExportRunner(const ExportOptions& options, std::ostream& out, std::ostream& err, char decimalPoint,
                 SheetWriter* sheets = nullptr);
    ~ExportRunner();
    ExportRunner(const ExportRunner&) = delete;
    ExportRunner& operator=(const ExportRunner&) = delete;

    // 0 when every file was written, 1 when one failed (the others still
    // run), 2 when the options do not fit the file system (a missing folder).
    int run();

    // Called once, before the first sheet, exhibit or PDF is drawn: main
    // starts Qt there, after the first file was read, so that a file near
    // the size limit and Qt's start-up are never held at once.

private:
    bool exportFile(const std::string& file);
    bool writeStandardOutput(const std::string& file, const std::string& content);
    // parts, when given, makes the content in place of content (stats).
    bool deliver(const std::string& file, PatternDocument& document, const std::string& content,
                 const PartWriter* parts = nullptr);
    std::string destinationFor(const std::string& file, const PatternDocument& document) const;
    bool isOneOfTheInputs(const std::string& destination) const;
    bool fail(const std::string& file, const std::string& message);
    bool reportWritten(const std::string& destination);
    bool place(const std::string& file, const std::string& destination, std::string_view content);
    bool loadReference();

    const ExportOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    char decimalPoint_;
    SheetWriter* sheets_;
    // The SVG sheet's fonts, opened with the first SVG and kept for a batch.
    std::unique_ptr<FontMetrics> fonts_;
    bool intoFolder_ = false;
    std::set<std::string> written_;
    std::set<std::pair<unsigned long long, unsigned long long>> inputs_; // device and inode of each input
    std::optional<FieldArray> reference_; // --compare, as loaded (its composite)
    std::string referenceName_;           // its file name, without the folder
    BatchWriter* batch_ = nullptr;        // the outputs of a run of several files
    bool batchFailed_ = false;            // one of them could not be written
};

} // namespace lobex
