// Fuzz target: the pattern loader on arbitrary bytes, as .fig or as .pat,
// followed by what the viewer computes from every loaded document (the dB
// texts of the values window, figures of both polarizations, the mounting
// note, both rescalings). Every value read, its dB level and the double in
// the input's last eight bytes also go through the number forms, checked
// against plain reference forms built on printf.
//
// Input: byte 0 picks the kind (lowest bit: 0 .fig, 1 .pat); the rest is the
// file. With bit 1 of byte 0 set, the file is padded with line ends to a size
// around the read limit (from 8 bytes below to 7 above, by the low bits of
// byte 1): one size over the limit must be refused, whatever the content.
#include "text/MessageText.h"
#include "core/MountingNote.h"
#include "core/NumberText.h"
#include "core/PatternLoader.h"
#include "core/PatternStatistics.h"
#include "core/Scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

namespace {

[[noreturn]] void mismatch(const char* form, double value, const std::string& got, const std::string& expected)
{
    std::fprintf(stderr, "%s of %.17g: got [%s], expected [%s]\n", form, value, got.c_str(), expected.c_str());
    std::abort();
}

// General form with 15 significant digits, as printf writes it.
std::string referencePlain(double value)
{
    if (value == 0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

// Fixed form from the 15 significant digits printf gives, rounded by hand.
std::string referenceFixed(double value, int decimals, lobex::HalfRounding rounding)
{
    const auto count = static_cast<std::size_t>(decimals);
    std::string integerPart;
    std::string fraction;
    if (value != 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
        std::string digits;
        const char* e = std::strchr(buffer, 'e');
        for (const char* c = buffer; c != e; ++c) {
            if (*c != '.')
                digits.push_back(*c);
        }
        int pointPosition = std::atoi(e + 1) + 1;
        if (pointPosition <= 0) {
            digits.insert(0, static_cast<std::size_t>(-pointPosition), '0');
            pointPosition = 0;
        } else if (static_cast<std::size_t>(pointPosition) > digits.size()) {
            digits.append(static_cast<std::size_t>(pointPosition) - digits.size(), '0');
        }
        integerPart = digits.substr(0, static_cast<std::size_t>(pointPosition));
        fraction = digits.substr(static_cast<std::size_t>(pointPosition));
    }
    if (fraction.size() <= count) {
        fraction.append(count - fraction.size(), '0');
    } else {
        const std::string rest = fraction.substr(count);
        fraction.resize(count);
        bool up = rest[0] > '5';
        if (rest[0] == '5') {
            const bool exactHalf = rest.find_first_not_of('0', 1) == std::string::npos;
            const std::string kept = integerPart + fraction;
            const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
            up = !exactHalf || rounding == lobex::HalfRounding::awayFromZero || lastOdd;
        }
        if (up) {
            std::string all = integerPart + fraction;
            std::size_t i = all.size();
            while (i > 0 && all[i - 1] == '9')
                all[--i] = '0';
            if (i == 0)
                all.insert(all.begin(), '1');
            else
                ++all[i - 1];
            integerPart = all.substr(0, all.size() - count);
            fraction = all.substr(all.size() - count);
        }
    }
    const auto firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    const bool isZero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string text = value < 0 && !isZero ? "-" : "";
    text += integerPart;
    if (count > 0)
        text += "." + fraction;
    return text;
}

void checkNumberForms(double value)
{
    if (!std::isfinite(value))
        return;
    if (const std::string got = lobex::plainNumberText(value); got != referencePlain(value))
        mismatch("plainNumberText", value, got, referencePlain(value));
    for (const int decimals : {0, 3, 6}) {
        for (const auto rounding : {lobex::HalfRounding::awayFromZero, lobex::HalfRounding::toEven}) {
            const std::string expected = referenceFixed(value, decimals, rounding);
            if (const std::string got = lobex::fixedDecimalText(value, decimals, rounding); got != expected)
                mismatch("fixedDecimalText", value, got, expected);
        }
    }
}

void useDocument(lobex::PatternDocument& document)
{
    lobex::computeDbTexts(document);
    for (std::size_t i = 0; i < 360; ++i) {
        checkNumberForms(document.horizontalField[i]);
        checkNumberForms(lobex::fieldToDb(document.horizontalField[i]));
    }
    for (const lobex::Polarization p : {lobex::Polarization::horizontal, lobex::Polarization::vertical}) {
        const lobex::PatternStatistics stats = lobex::computeStatistics(document.field(p));
        // The forms the sheet shows the figures in.
        (void)lobex::sheetNumber(stats.rmsValue);
        (void)lobex::sheetNumber(stats.maximumValue);
        (void)lobex::sheetNumber(stats.minimumValue);
        (void)lobex::sheetMaximumAzimuth(stats);
        (void)lobex::formatHash3(stats.powerFactor());
    }
    (void)lobex::buildMountingNote(document);
    lobex::PatternDocument scaled = document;
    lobex::scalePattern(scaled, lobex::ScaleMode::rms);
    lobex::scalePattern(document, lobex::ScaleMode::maximum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string fileName = (data[0] & 1) == 0 ? "fuzz.fig" : "fuzz.pat";
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    if (size >= 9) {
        double raw = 0;
        std::memcpy(&raw, data + size - 8, sizeof raw);
        checkNumberForms(raw);
    }

    if ((data[0] & 2) != 0 && size >= 2) {
        // One buffer for every run: the padding is written, never allocated.
        static std::string padded;
        const std::size_t target = lobex::patternFileLimit - 8 + (data[1] & 15);
        padded.assign(bytes.substr(0, std::min(bytes.size(), target)));
        padded.resize(target, '\n');
        const lobex::LoadResult result = lobex::loadPatternBytes(padded, fileName, lobex::PatternDocument());
        const std::string refusal = lobex::quotedName(fileName) + ": the file holds more than";
        const bool tooLarge = std::holds_alternative<lobex::LoadError>(result) &&
                              std::get<lobex::LoadError>(result).message.rfind(refusal, 0) == 0;
        if (tooLarge != (target > lobex::patternFileLimit))
            std::abort();
        return 0;
    }

    lobex::LoadResult result = lobex::loadPatternBytes(bytes, fileName, lobex::PatternDocument());
    if (auto* success = std::get_if<lobex::LoadSuccess>(&result)) {
        useDocument(success->document);
    } else {
        // An error must say which file it is about, and carry no control
        // character of the input.
        const auto& error = std::get<lobex::LoadError>(result);
        if (error.message.rfind(lobex::quotedName(fileName) + ": ", 0) != 0)
            std::abort();
        if (lobex::safeMessageText(error.message) != error.message)
            std::abort();
    }
    return 0;
}
