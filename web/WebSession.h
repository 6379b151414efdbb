#pragma once
// What the page asks of the plain libraries, for one pattern and one
// reference at a time: load bytes in any format, rotate and scale, the
// statistics, the check, the values with dB and power factor, the file's
// facts, every export with its proposed name, and both sheets as SVG. The
// answers are the desktop's own: the loader's messages, the exporter's
// option names (--format, --polarization, --kind), its JSON and its files.

#include "core/PatternDocument.h"
#include "core/formats/SourceFacts.h"
#include "sheet/SvgSheetSurface.h"

#include <optional>
#include <string>
#include <string_view>

namespace lobex {

class WebSession {
public:
    // ok: bytes hold the answer (JSON, a file's content or an SVG) and name
    // the proposed file name where there is one; otherwise bytes hold the
    // message.
    struct Answer {
        bool ok = false;
        std::string name;
        std::string bytes;
    };

    WebSession(SvgSheetSurface::TextMeasure measure, SvgSheetSurface::PictureSource pictures);

    // The bytes of a file, read on top of the loaded pattern as the viewer
    // reads it; kind is a --kind name or empty to tell by content and name.
    // The answer is the file's facts (pattern information) as JSON.
    Answer load(std::string_view bytes, const std::string& fileName, const std::string& kind);
    // The reference to compare with, as lobex-export's --compare loads it.
    Answer loadReference(std::string_view bytes, const std::string& fileName, const std::string& kind);
    void clearReference();

    // The --kind names with the titles a person reads, as JSON pairs.
    static Answer kinds();

    Answer rotate(int degrees);
    Answer scale(const std::string& mode); // "rms" or "max"

    Answer statistics() const;  // --format stats
    Answer check() const;       // --format check
    Answer values(char decimalPoint) const;
    Answer information() const; // the Pattern Information rows
    // format and polarization as lobex-export takes them ("text", "h").
    Answer exportFile(const std::string& format, const std::string& polarization, char decimalPoint) const;

    // The screen sheet as the window shows it after a drawing, and the
    // printed page ("letter" or "a4"). Drawing changes the document as the
    // viewer's drawing does.
    Answer screenSheet(double dpi, char decimalPoint);
    Answer printedPage(const std::string& paper, char decimalPoint);

private:
    bool loaded() const { return fileName_.has_value(); }
    Answer notLoaded() const;

    SvgSheetSurface::TextMeasure measure_;
    SvgSheetSurface::PictureSource pictures_;
    PatternDocument document_;
    SourceFacts source_;
    std::optional<std::string> fileName_;
    std::optional<FieldArray> reference_;
    std::string referenceName_;
};

} // namespace lobex
