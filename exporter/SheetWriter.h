#pragma once
// What lobex-export asks of the sheet module: the png and pdf sheets and the
// exhibit need Qt, which the text and exchange formats and the svg sheet
// (drawn by the program itself, sheet/SheetFileSvg.h) never load. The module
// (exporter/sheets/) is loaded only when one of them is asked for
// (SheetModule.h); this header is all the two share.

#include "core/FccChecks.h"
#include "core/PatternDocument.h"
#include "sheet/Exhibit.h"
#include "sheet/SheetFileOptions.h"

#include <initializer_list>

namespace lobex {

class SheetWriter {
public:
    virtual ~SheetWriter() = default;

    // The sheet of the document as it stands, as sheet/qt/SheetRender.h
    // draws it.
    virtual RenderedSheet sheet(const PatternDocument& document, SheetFileFormat format,
                                const SheetRenderOptions& options, const FieldArray* reference) = 0;

    // The FCC exhibit as a PDF.
    virtual RenderedSheet exhibit(const PatternDocument& document, const SheetRenderOptions& options,
                                  const CheckOptions& checkOptions, const FieldArray* reference,
                                  const ExhibitFacts& facts) = 0;
};

// The module and the program pass C++ objects to each other, so both must
// be built from the same sources. What each was built for is compared
// before anything of the module runs: the interface number, raised with
// every change of this header; the suite's release; and the sizes of what
// crosses, which catch a type that changed in between.
inline constexpr int sheetModuleInterface = 1;

// A fingerprint (FNV-1a) of the sizes of the types that cross.
constexpr unsigned long long sheetModuleLayout()
{
    unsigned long long print = 14695981039346656037ULL;
    for (const unsigned long long size : {sizeof(PatternDocument), sizeof(FieldArray), sizeof(SheetRenderOptions),
                                          sizeof(CheckOptions), sizeof(ExhibitFacts), sizeof(RenderedSheet)})
        print = (print ^ size) * 1099511628211ULL;
    return print;
}

// The module's one entry point, exported with C linkage under
// sheetModuleEntryName. It returns a new writer (the caller owns it) when
// the module was built for the interface, release and layout given;
// otherwise null, with builtFor set to what the module was built for
// ("interface 1, layout 123, of Lobex 7.03"). Its name and parameters stay
// as they are in every release, so that any module can be asked.
using SheetModuleEntry = SheetWriter* (*)(int interfaceVersion, const char* release, unsigned long long layout,
                                          const char** builtFor);
inline constexpr const char* sheetModuleEntryName = "lobex_sheet_module_open";

} // namespace lobex
