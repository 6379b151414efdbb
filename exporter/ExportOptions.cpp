#include "ExportOptions.h"

#include "LobexSettings.h"

#include "text/MessageText.h"
#include "core/NumberText.h"
#include "core/formats/FormatText.h"
#include "core/formats/PatternFormats.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <iterator>

namespace lobex {

namespace {

struct FormatName {
    const char* name;
    OutputFormat format;
};

constexpr FormatName formatNames[] = {
    {"text", OutputFormat::text}, {"csv", OutputFormat::csv}, {"comstudy", OutputFormat::comstudy},
    {"stats", OutputFormat::stats}, {"png", OutputFormat::png}, {"svg", OutputFormat::svg},
    {"pdf", OutputFormat::pdf},
    {"fcc-table", OutputFormat::fccTable}, {"check", OutputFormat::check},
    {"nsma", OutputFormat::nsma}, {"msi", OutputFormat::msi}, {"edx", OutputFormat::edx},
    {"fcc-csv", OutputFormat::fccCsv}, {"splat-az", OutputFormat::splatAz},
    {"exhibit", OutputFormat::exhibit}, {"elevation-csv", OutputFormat::elevationCsv},
    {"fcc-elevation-xml", OutputFormat::fccElevationXml},
};

// The options: long name, short letter (0 for none), whether a value follows.
enum class OptionId {
    format, polarization, rotate, scale, output, dpi, paper, compare, kind, frequency, quiet, verbose, help, version,
    tabulationStart, extremumThreshold
};

struct OptionName {
    const char* longName;
    char shortName;
    bool takesValue;
    OptionId id;
};

constexpr OptionName optionNames[] = {
    {"--format", 'f', true, OptionId::format},   {"--polarization", 'p', true, OptionId::polarization},
    {"--rotate", 'r', true, OptionId::rotate},   {"--scale", 's', true, OptionId::scale},
    {"--output", 'o', true, OptionId::output},   {"--dpi", 0, true, OptionId::dpi},
    {"--paper", 0, true, OptionId::paper},       {"--compare", 0, true, OptionId::compare},
    {"--kind", 0, true, OptionId::kind},
    {"--frequency", 0, true, OptionId::frequency},
    {"--tabulation-start", 0, true, OptionId::tabulationStart},
    {"--extremum-threshold", 0, true, OptionId::extremumThreshold},
    {"--quiet", 'q', false, OptionId::quiet},    {"--verbose", 'v', false, OptionId::verbose},
    {"--help", 'h', false, OptionId::help},      {"--version", 'V', false, OptionId::version},
};

// "fig, pat, ... or splat-az": what --kind may name.
std::string inputKindList()
{
    std::string list;
    const std::size_t count = std::size(allSourceFormats);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            list += i + 1 == count ? " or " : ", ";
        list += sourceFormatName(allSourceFormats[i]);
    }
    return list;
}


std::optional<int> wholeDegrees(const std::string& text)
{
    std::string_view view = text;
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (view.empty() || error != std::errc() || end != view.data() + view.size())
        return std::nullopt;
    if (value < -359 || value > 359)
        return std::nullopt;
    return value;
}

ParsedCommandLine usageError(std::string message)
{
    ParsedCommandLine parsed;
    parsed.action = ParsedCommandLine::Action::usageError;
    // Arguments are outside text: their control characters are shown escaped.
    parsed.error = safeMessageText(message);
    return parsed;
}

} // namespace

bool sheetFormatsAvailable()
{
#ifdef LOBEX_WITH_SHEET
    return true;
#else
    return false;
#endif
}

bool needsSheetLibrary(OutputFormat format)
{
    return isSheetFormat(format) || format == OutputFormat::exhibit;
}

bool needsSheetModule(OutputFormat format)
{
    return needsSheetLibrary(format) && format != OutputFormat::svg;
}

std::optional<ExportFormat> exportFormat(OutputFormat format)
{
    switch (format) {
    case OutputFormat::text:
        return ExportFormat::text;
    case OutputFormat::csv:
        return ExportFormat::csv;
    case OutputFormat::comstudy:
        return ExportFormat::comstudy;
    case OutputFormat::nsma:
        return ExportFormat::nsma;
    case OutputFormat::msi:
        return ExportFormat::msi;
    case OutputFormat::edx:
        return ExportFormat::edx;
    case OutputFormat::fccCsv:
        return ExportFormat::fccCsv;
    case OutputFormat::splatAz:
        return ExportFormat::splatAz;
    case OutputFormat::fccElevationXml:
        return ExportFormat::fccElevationXml;
    default:
        return std::nullopt;
    }
}

bool usesOnePolarization(OutputFormat format)
{
    switch (format) {
    case OutputFormat::text:
    case OutputFormat::csv:
    case OutputFormat::comstudy:
    case OutputFormat::msi:
    case OutputFormat::edx:
    case OutputFormat::fccCsv:
    case OutputFormat::splatAz:
    case OutputFormat::elevationCsv:
    case OutputFormat::fccElevationXml:
        return true;
    default:
        return false;
    }
}

bool isSheetFormat(OutputFormat format)
{
    return format == OutputFormat::png || format == OutputFormat::svg || format == OutputFormat::pdf;
}

namespace {

// One argument, or an option with its value, as the command line spells it.
struct Token {
    enum class Kind { file, option, error };
    Kind kind = Kind::file;
    const OptionName* option = nullptr; // option
    std::string typed;                  // option: the name as given ("-f", "--format")
    std::optional<std::string> value;   // option: its value, if it takes one
    std::string text;                   // file: its name; error: the message
};

// The value of an option from the next argument, which must not look like an
// option (a negative angle is a value of --rotate). False, with the error
// added, when there is none.
template <typename AddError>
bool takeNextValue(const std::vector<std::string>& arguments, std::size_t& i, const OptionName& option,
                   const std::string& typed, std::optional<std::string>& value, AddError& error)
{
    if (i + 1 >= arguments.size()) {
        error(typed + " needs a value");
        return false;
    }
    const std::string& next = arguments[i + 1];
    const bool looksLikeOption = next.size() > 1 && next.front() == '-' &&
                                 !(option.id == OptionId::rotate && next[1] >= '0' && next[1] <= '9');
    if (looksLikeOption) {
        error(typed + " needs a value, not the option " + quotedName(next) + " (" + option.longName +
              "=VALUE gives a value that begins with -)");
        return false;
    }
    value = arguments[++i];
    return true;
}

// Splits the arguments into files and options with their values, in order.
// An argument that is no option of ours, or an option without its value,
// ends the list with an error token.
std::vector<Token> tokenize(const std::vector<std::string>& arguments)
{
    std::vector<Token> tokens;
    auto error = [&](std::string message) {
        Token token;
        token.kind = Token::Kind::error;
        token.text = std::move(message);
        tokens.push_back(std::move(token));
        return tokens;
    };
    auto addOption = [&](const OptionName& option, std::string typed, std::optional<std::string> value) {
        Token token;
        token.kind = Token::Kind::option;
        token.option = &option;
        token.typed = std::move(typed);
        token.value = std::move(value);
        tokens.push_back(std::move(token));
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument.front() != '-') {
            Token file;
            file.text = argument;
            tokens.push_back(std::move(file));
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument.rfind("--", 0) == 0) {
            // --name or --name=VALUE.
            std::string typed = argument;
            std::optional<std::string> value;
            if (const auto equals = argument.find('='); equals != std::string::npos) {
                typed = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
            const OptionName* option = nullptr;
            for (const OptionName& entry : optionNames)
                if (typed == entry.longName)
                    option = &entry;
            if (!option)
                return error("unknown option " + argument);
            if (!option->takesValue && value)
                return error(std::string(option->longName) + " takes no value");
            if (option->takesValue && !value && !takeNextValue(arguments, i, *option, typed, value, error))
                return tokens;
            addOption(*option, typed, std::move(value));
            continue;
        }
        // Short options, bundled as getopt takes them: -qv is -q -v, and the
        // first letter that takes a value takes the rest (-qfcsv, -qo-) or,
        // when nothing is left, the next argument.
        for (std::size_t letter = 1; letter < argument.size(); ++letter) {
            const OptionName* option = nullptr;
            for (const OptionName& entry : optionNames)
                if (entry.shortName != 0 && argument[letter] == entry.shortName)
                    option = &entry;
            const std::string typed = std::string("-") + argument[letter];
            if (!option)
                return error("unknown option " + typed + (argument.size() > 2 ? " in " + argument : std::string()));
            if (!option->takesValue) {
                addOption(*option, typed, std::nullopt);
                continue;
            }
            std::optional<std::string> value;
            if (letter + 1 < argument.size())
                value = argument.substr(letter + 1);
            else if (!takeNextValue(arguments, i, *option, typed, value, error))
                return tokens;
            addOption(*option, typed, std::move(value));
            break;
        }
    }
    return tokens;
}

// What the options said so far, before their combination is checked.
struct GivenOptions {
    ExportOptions options;
    std::optional<std::string> formatName;
    bool polarizationGiven = false;
    bool dpiGiven = false;
    bool paperGiven = false;
    bool helpAsked = false;
    bool versionAsked = false;
    bool quietGiven = false;
    bool verboseGiven = false;
    bool tabulationStartGiven = false;
    bool thresholdGiven = false;
};

// Applies one option to what was given; the reason when its value is wrong
// or it was given twice.
std::optional<std::string> applyOption(const Token& token, GivenOptions& given)
{
    ExportOptions& options = given.options;
    const std::string& value = token.value ? *token.value : std::string();
    const std::string lowered = lowerAscii(value);
    switch (token.option->id) {
    case OptionId::help:
        given.helpAsked = true;
        break;
    case OptionId::version:
        given.versionAsked = true;
        break;
    case OptionId::quiet:
        given.quietGiven = true;
        options.verbosity = ExportOptions::Verbosity::quiet;
        break;
    case OptionId::verbose:
        given.verboseGiven = true;
        options.verbosity = ExportOptions::Verbosity::verbose;
        break;
    case OptionId::format:
        if (given.formatName)
            return "--format given twice";
        given.formatName = value;
        break;
    case OptionId::polarization:
        if (given.polarizationGiven)
            return "--polarization given twice";
        given.polarizationGiven = true;
        if (lowered == "h")
            options.polarization = Polarization::horizontal;
        else if (lowered == "v")
            options.polarization = Polarization::vertical;
        else
            return "--polarization must be h or v, not \"" + value + "\"";
        break;
    case OptionId::rotate: {
        const std::optional<int> degrees = wholeDegrees(value);
        if (!degrees)
            return "--rotate takes whole degrees from -359 to 359, not \"" + value + "\"";
        options.operations.push_back({DocumentOperation::Kind::rotate, *degrees, ScaleMode::rms});
        break;
    }
    case OptionId::scale:
        if (lowered == "rms")
            options.operations.push_back({DocumentOperation::Kind::scale, 0, ScaleMode::rms});
        else if (lowered == "max")
            options.operations.push_back({DocumentOperation::Kind::scale, 0, ScaleMode::maximum});
        else
            return "--scale must be rms or max, not \"" + value + "\"";
        break;
    case OptionId::output:
        if (options.output)
            return "--output given twice";
        if (value.empty())
            return "--output needs a file or folder name";
        options.output = value;
        break;
    case OptionId::dpi: {
        if (given.dpiGiven)
            return "--dpi given twice";
        given.dpiGiven = true;
        // Whole dots per inch only: 96.5 or 1e3 would be taken for
        // something they are not.
        int dpi = 0;
        const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        if (value.empty() || failed != std::errc() || end != value.data() + value.size() || dpi < minimumSheetDpi ||
            dpi > maximumSheetDpi)
            return "--dpi takes a whole number from " + plainNumberText(minimumSheetDpi) + " to " +
                   plainNumberText(maximumSheetDpi) + ", not \"" + value + "\"";
        options.sheet.dpi = dpi;
        break;
    }
    case OptionId::paper:
        if (given.paperGiven)
            return "--paper given twice";
        given.paperGiven = true;
        if (lowered == "letter")
            options.sheet.paper = PaperSize::letter;
        else if (lowered == "a4")
            options.sheet.paper = PaperSize::a4;
        else
            return "--paper must be letter or a4, not \"" + value + "\"";
        break;
    case OptionId::kind:
        if (options.kind)
            return "--kind given twice";
        options.kind = inputKindNamed(value);
        if (!options.kind)
            return "--kind must be " + inputKindList() + ", not \"" + value + "\"";
        break;
    case OptionId::frequency: {
        if (options.frequency)
            return "--frequency given twice";
        const std::optional<double> megahertz = parseDecimal(value);
        if (!megahertz || !(*megahertz > 0) || !std::isfinite(*megahertz))
            return "--frequency must be a frequency in MHz, not \"" + value + "\"";
        options.frequency = *megahertz;
        break;
    }
    case OptionId::tabulationStart:
        if (given.tabulationStartGiven)
            return "--tabulation-start given twice";
        given.tabulationStartGiven = true;
        if (lowered == "north")
            options.check.tabulationStart = TabulationStart::north;
        else if (lowered == "max")
            options.check.tabulationStart = TabulationStart::maximum;
        else
            return "--tabulation-start must be max or north, not \"" + value + "\"";
        break;
    case OptionId::extremumThreshold: {
        if (given.thresholdGiven)
            return "--extremum-threshold given twice";
        given.thresholdGiven = true;
        const std::optional<double> threshold = parseDecimal(value);
        if (!threshold || !(*threshold > 0) || *threshold > 1)
            return "--extremum-threshold must be a relative field above 0 and at most 1, not \"" + value + "\"";
        options.check.extremumThreshold = *threshold;
        break;
    }
    case OptionId::compare:
        if (options.compare)
            return "--compare given twice";
        if (value.empty())
            return "--compare needs a pattern file name";
        options.compare = value;
        break;
    }
    return std::nullopt;
}

// Whether the options given fit together and with the files: the format
// named and known, each option with a format that uses it, standard input
// and output once.
ParsedCommandLine checkCombination(GivenOptions given)
{
    // --help and --version win over the rest of a line that parses.
    if (given.helpAsked) {
        ParsedCommandLine help;
        help.action = ParsedCommandLine::Action::help;
        return help;
    }
    if (given.versionAsked) {
        ParsedCommandLine version;
        version.action = ParsedCommandLine::Action::version;
        return version;
    }
    if (given.quietGiven && given.verboseGiven)
        return usageError("--quiet and --verbose exclude each other");

    ParsedCommandLine parsed;
    parsed.options = std::move(given.options);
    ExportOptions& options = parsed.options;
    if (!given.formatName)
        return usageError("--format is required");
    const std::string& formatName = *given.formatName;
    bool known = false;
    for (const FormatName& entry : formatNames) {
        if (lowerAscii(formatName) == entry.name) {
            options.format = entry.format;
            known = true;
        }
    }
    if (!known)
        return usageError("unknown format \"" + formatName +
                          "\" (text, csv, comstudy, stats, png, svg, pdf, nsma, msi, edx, fcc-csv, splat-az, fcc-table, check, exhibit, elevation-csv or "
                          "fcc-elevation-xml)");
    if (needsSheetLibrary(options.format) && !sheetFormatsAvailable())
        return usageError("format " + lowerAscii(formatName) +
                          " is not built into this lobex-export (built without the Qt sheet library)");
    // An option that a format does not use is refused alike for all of
    // them, rather than ignored for some.
    if (given.polarizationGiven && !usesOnePolarization(options.format))
        return usageError("--polarization applies to the text, csv, comstudy, msi, edx, fcc-csv, splat-az, "
                          "elevation-csv and fcc-elevation-xml formats only");
    if (given.dpiGiven && options.format != OutputFormat::png && options.format != OutputFormat::svg)
        return usageError("--dpi applies to the png and svg formats only");
    if (given.paperGiven && options.format != OutputFormat::pdf && options.format != OutputFormat::exhibit)
        return usageError("--paper applies to the pdf and exhibit formats only");
    const bool tabulates = options.format == OutputFormat::fccTable || options.format == OutputFormat::check ||
                           options.format == OutputFormat::exhibit;
    if (given.tabulationStartGiven && !tabulates)
        return usageError("--tabulation-start applies to the fcc-table, check and exhibit formats only");
    if (given.thresholdGiven && !tabulates)
        return usageError("--extremum-threshold applies to the fcc-table, check and exhibit formats only");
    // A reference changes the figures, the check and the sheets, never the
    // exports of one polarization or the tabulation of the pattern itself.
    if (options.compare && options.format != OutputFormat::stats && options.format != OutputFormat::check &&
        !needsSheetLibrary(options.format))
        return usageError("--compare applies to the stats, check, png, svg, pdf and exhibit formats only");
    if (options.files.empty())
        return usageError("no pattern file given");
    // Standard output holds one output; several would run together.
    if (options.output && *options.output == "-" && options.files.size() > 1)
        return usageError("--output - takes a single FILE, not " + std::to_string(options.files.size()));
    // Standard input is read once, and its name says nothing of its kind.
    const auto standardInputs = std::count(options.files.begin(), options.files.end(), std::string("-"));
    if (standardInputs > 1)
        return usageError("- (standard input) given more than once");
    if (standardInputs == 1 && !options.kind)
        return usageError("- (standard input) needs --kind " + inputKindList());

    parsed.action = ParsedCommandLine::Action::run;
    return parsed;
}

} // namespace

ParsedCommandLine parseExportArguments(const std::vector<std::string>& arguments)
{
    GivenOptions given;
    for (const Token& token : tokenize(arguments)) {
        switch (token.kind) {
        case Token::Kind::file:
            given.options.files.push_back(token.text);
            break;
        case Token::Kind::error:
            return usageError(token.text);
        case Token::Kind::option:
            if (const std::optional<std::string> error = applyOption(token, given))
                return usageError(*error);
            break;
        }
    }
    return checkCombination(std::move(given));
}

std::optional<SourceFormat> inputKindNamed(const std::string& name)
{
    return sourceFormatFromName(lowerAscii(name));
}

std::string usageText()
{
    // The help's lines are at most 84 columns wide.
    return "Usage: lobex-export --format FORMAT [OPTION]... FILE...\n"
           "Write an export of each pattern file, as the viewer's Save menu does.\n"
           + readableFormatsSentence(84) +
           "\n"
           "Formats:\n"
           "  text, csv, comstudy   one polarization, as the viewer writes it\n"
           "  stats                 JSON: header texts, rotation state, mounting note and the\n"
           "                        figures of both polarizations\n"
           "  png, svg, pdf         the pattern sheet (pdf: the printed page)\n"
           "  nsma                  NSMA WG16.99.050, both polarizations\n"
           "  msi, edx, fcc-csv,    one polarization in MSI/Planet, EDX, FCC CSV or\n"
           "  splat-az              SPLAT! .az\n"
           "  fcc-table             CSV: the composite pattern every 10 degrees, 1.0 at\n"
           "                        the maximum, with every maximum and minimum added\n"
           "  check                 JSON: the FCC directional-antenna rules (47 CFR 73.316),\n"
           "                        each with its limit, measured value, azimuth and verdict\n"
           "  exhibit               PDF: the FCC exhibit: the printed sheet, the tabulation,\n"
           "                        every rule with its verdict and the comparison\n"
           "  elevation-csv         CSV: the elevation cut of one polarization, depression\n"
           "                        angle and relative field\n"
           "  fcc-elevation-xml     XML: that cut as the FCC's elevation pattern (LMS,\n"
           "                        TVStudy), depression angles -90 to 90\n"
           "\n"
           "Options:\n"
           "  -f, --format FORMAT       what to write (required)\n"
           "  -p, --polarization h|v    polarization of text, csv, comstudy, msi, edx,\n"
           "                            fcc-csv, splat-az, elevation-csv and\n"
           "                            fcc-elevation-xml (default h)\n"
           "  -r, --rotate DEG          rotate by whole degrees, -359 to 359\n"
           "  -s, --scale rms|max       scale both polarizations to an RMS or a maximum of 1\n"
           "  -o, --output PATH         the file to write, - for standard output (one FILE\n"
           "                            only); with several FILEs, the folder that takes\n"
           "                            the outputs\n"
           "      --dpi N               resolution of png and svg in dots per inch, a whole\n"
           "                            number from 24 to 1200 (default 96)\n"
           "      --paper letter|a4     paper of pdf and exhibit (default letter)\n"
           "      --kind FORMAT         read the inputs as FORMAT instead of detecting it\n"
           "                            (fig, pat, nsma, msi, edx, comstudy, fcc-csv,\n"
           "                            columns, splat-az; required for -, standard input)\n"
           "      --compare REF         hold each pattern against the reference pattern REF\n"
           "                            (stats: a comparison object; check: the rules that\n"
           "                            need the authorized pattern; png, svg, pdf: the\n"
           "                            reference drawn on the sheet; exhibit: both)\n"
           "      --tabulation-start max|north\n"
           "                            0 degrees of fcc-table, check and exhibit: the\n"
           "                            direction of maximum radiation or true north\n"
           "                            (default north)\n"
           "      --extremum-threshold X\n"
           "                            a maximum or minimum counts when it stands out by\n"
           "                            at least X of relative field (default 0.001)\n"
           "      --frequency MHZ       of an NSMA file with several frequencies, the one\n"
           "                            to read (default the first)\n"
           "  -q, --quiet               report failures only\n"
           "  -v, --verbose             also report each file read\n"
           "  -h, --help                show this text\n"
           "  -V, --version             show the version\n"
           "\n"
           "Option values are taken without regard to case. --rotate and --scale may be\n"
           "repeated; they apply in the order given. Short options may be bundled, as in\n"
           "-qv or -qfcsv. A FILE of - is standard input. An option that the FORMAT does\n"
           "not use is a usage error. png and pdf are not written to a terminal.\n"
           "Without --output each output goes to the name the viewer proposes (call sign,\n"
           "figure number and suffix, such as WXYZ1234h.csv; the input's name when the\n"
           "header names neither) in the current folder. In a folder, each output is\n"
           "named after its input: site-a.fig gives site-ah.csv.\n"
           "Files are written whole or not at all, and a failure names the file and the\n"
           "reason; each written file is named on standard error (wrote WXYZ1234h.csv)\n"
           "unless --quiet is given. How each kind of target is written: man lobex-export.\n"
           "\n"
           "Exit status: 0 when all went well, 1 when a file failed, 2 for a usage error.\n"
           "A completed check exits with 0 whatever its verdict: read it from the JSON.\n";
}

std::string shortUsageText()
{
    return "Usage: lobex-export --format FORMAT [OPTION]... FILE...\n"
           "Try 'lobex-export --help' for more information.\n";
}

std::string versionText()
{
    return std::string("lobex-export ") + settings::versionText + "\n";
}

} // namespace lobex
