// Fuzz target: the readers of the exchange formats (NSMA, MSI, EDX,
// ComStudy, FCC CSV, plain columns, SPLAT! .az) and the detection, on
// arbitrary bytes. A loaded pattern must hold finite values and a step of at
// most 10 degrees; an error must name the file and carry no control
// character of the input. What the writers make of a loaded pattern must
// load again with the same values within the format's precision, at
// absolute levels (the round-trip oracle: V keeps its level against H).
//
// Input: byte 0 picks how the bytes are read: 0..8 force one format, 9..15
// let the detection choose under one of seven names (.adf, .msi, .pat, .csv,
// .txt, .az, no suffix); the rest is the file.
#include "text/MessageText.h"
#include "core/PatternLoader.h"
#include "core/formats/PatternFormats.h"
#include "export/ExportContent.h"
#include "export/FormatWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

const char* const detectedNames[] = {"fuzz.adf", "fuzz.msi", "fuzz.pat", "fuzz.csv", "fuzz.txt", "fuzz.az", "fuzz"};

const lobex::ExportFormat writers[] = {lobex::ExportFormat::nsma, lobex::ExportFormat::msi,
                                       lobex::ExportFormat::edx, lobex::ExportFormat::fccCsv,
                                       lobex::ExportFormat::splatAz};
const char* const writtenNames[] = {"w.adf", "w.msi", "w.pat", "w.csv", "w.az"};

// How closely each writer keeps a value: relative (of the expected field)
// and absolute; and whether it counts from the common maximum, floored at
// -100 dB.
struct Precision {
    double relative;
    double absolute;
    bool fromCommonMaximum;
};
const Precision precisions[] = {
    {0.0006, 0, true},    // NSMA: two decimals of dB
    {0.0006, 0, true},    // MSI: two decimals of dB
    {0.0006, 0.00005, false}, // EDX: four decimals, four significant digits below 0.1
    {1e-12, 0.00005, false},  // FCC CSV: four decimals
    {0.0006, 1e-15, true},    // SPLAT!: seven decimals, four significant digits
};

double maximumOf(const lobex::FieldArray& field)
{
    double maximum = 0;
    for (std::size_t i = 0; i < 360; ++i)
        maximum = std::max(maximum, field[i]);
    return maximum;
}

// Compares what came back with what was written; aborts on a value lost.
void checkRoundTrip(const lobex::PatternDocument& original, const lobex::PatternDocument& back, std::size_t writer,
                    lobex::Polarization written, lobex::Polarization readAs)
{
    const Precision precision = precisions[writer];
    double common = 0;
    for (const lobex::FieldArray* field : {&original.horizontalField, &original.verticalField}) {
        if (lobex::carriesPolarization(*field))
            common = std::max(common, maximumOf(*field));
    }
    const lobex::FieldArray& expected = original.field(written);
    const lobex::FieldArray& actual = back.field(readAs);
    for (std::size_t i = 0; i < 360; ++i) {
        double wanted = expected[i];
        if (precision.fromCommonMaximum)
            wanted = std::max(wanted / common, 1e-5);
        if (!(std::abs(actual[i] - wanted) <= precision.relative * wanted + precision.absolute))
            std::abort();
    }
}

void checkError(const lobex::LoadResult& result, const std::string& fileName)
{
    const auto& error = std::get<lobex::LoadError>(result);
    if (error.message.rfind(lobex::quotedName(fileName) + ": ", 0) != 0)
        std::abort();
    if (lobex::safeMessageText(error.message) != error.message)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const unsigned choice = data[0] & 15u;
    std::optional<lobex::SourceFormat> forced;
    std::string fileName = "fuzz.dat";
    if (choice < 9)
        forced = lobex::allSourceFormats[choice];
    else
        fileName = detectedNames[(choice - 9) % 7];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const lobex::LoadResult result = lobex::loadPatternBytes(bytes, fileName, lobex::PatternDocument(), forced);
    const auto* success = std::get_if<lobex::LoadSuccess>(&result);
    if (success == nullptr) {
        checkError(result, fileName);
        return 0;
    }
    if (success->kind != lobex::PatternFileKind::imported)
        return 0; // .fig and .pat have a target of their own
    const lobex::SourceFacts& facts = success->source;
    if (!(facts.step > 0 && facts.step <= 10 + 1e-6))
        std::abort();
    if (!facts.horizontalFound && !facts.verticalFound)
        std::abort();
    for (std::size_t i = 0; i < 360; ++i) {
        if (!std::isfinite(success->document.horizontalField[i]) || !std::isfinite(success->document.verticalField[i]))
            std::abort();
    }
    for (std::size_t w = 0; w < std::size(writers); ++w) {
        for (lobex::Polarization polarization : {lobex::Polarization::horizontal, lobex::Polarization::vertical}) {
            const lobex::ExportContent written =
                lobex::buildExportContent(success->document, writers[w], polarization, '.');
            if (!written.ok())
                continue;
            const lobex::LoadResult again =
                lobex::loadPatternBytes(written.content, writtenNames[w], lobex::PatternDocument());
            const auto* back = std::get_if<lobex::LoadSuccess>(&again);
            if (back == nullptr)
                std::abort();
            // NSMA holds both polarizations, MSI says which one it holds; the
            // others read back as horizontal.
            const bool marks = writers[w] == lobex::ExportFormat::nsma || writers[w] == lobex::ExportFormat::msi;
            if (writers[w] == lobex::ExportFormat::nsma) {
                for (lobex::Polarization each : {lobex::Polarization::horizontal, lobex::Polarization::vertical}) {
                    if (lobex::carriesPolarization(success->document.field(each)))
                        checkRoundTrip(success->document, back->document, w, each, each);
                }
                break; // one file holds both
            }
            checkRoundTrip(success->document, back->document, w, polarization,
                           marks ? polarization : lobex::Polarization::horizontal);
        }
    }
    return 0;
}
