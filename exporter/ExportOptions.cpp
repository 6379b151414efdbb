#include "ExportOptions.h"

#include "LobexSettings.h"

#include "text/MessageText.h"
#include "core/NumberText.h"
#include "core/formats/FormatText.h"
#include "core/formats/PatternFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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
    {"elevation-csv", OutputFormat::elevationCsv},
    {"nsma", OutputFormat::nsma}, {"msi", OutputFormat::msi}, {"edx", OutputFormat::edx},
    {"fcc-csv", OutputFormat::fccCsv}, {"splat-az", OutputFormat::splatAz},
};

// The options: long name, short letter (0 for none), whether a value follows.
enum class OptionId {
    format, polarization, rotate, scale, output, dpi, paper, compare, kind, frequency, quiet, verbose, help, version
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
    {"--kind", 0, true, OptionId::kind},         {"--frequency", 0, true, OptionId::frequency},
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

bool isSheetFormat(OutputFormat format)
{
    return format == OutputFormat::png || format == OutputFormat::svg || format == OutputFormat::pdf;
}

ParsedCommandLine parseExportArguments(const std::vector<std::string>& arguments)
{
    ParsedCommandLine parsed;
    ExportOptions& options = parsed.options;
    std::optional<std::string> formatName;
    bool polarizationGiven = false;
    bool dpiGiven = false;
    bool paperGiven = false;
    bool optionsEnded = false;
    bool helpAsked = false;
    bool versionAsked = false;
    bool quietGiven = false;
    bool verboseGiven = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument.front() != '-') {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // --name, --name=VALUE, -x, -xVALUE.
        const OptionName* option = nullptr;
        std::string typed = argument;
        std::optional<std::string> value;
        if (argument.rfind("--", 0) == 0) {
            if (const auto equals = argument.find('='); equals != std::string::npos) {
                typed = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
            for (const OptionName& entry : optionNames)
                if (typed == entry.longName)
                    option = &entry;
        } else {
            typed = argument.substr(0, 2);
            for (const OptionName& entry : optionNames)
                if (entry.shortName != 0 && argument[1] == entry.shortName)
                    option = &entry;
            if (option && argument.size() > 2) {
                if (!option->takesValue)
                    option = nullptr; // flags are not bundled: -qv is no option
                else
                    value = argument.substr(2);
            }
        }
        if (!option)
            return usageError("unknown option " + argument);
        if (!option->takesValue && value)
            return usageError(std::string(option->longName) + " takes no value");
        if (option->takesValue && !value) {
            if (i + 1 >= arguments.size())
                return usageError(typed + " needs a value");
            // The next argument is a value unless it is an option; a
            // negative angle is a value of --rotate.
            const std::string& next = arguments[i + 1];
            const bool looksLikeOption = next.size() > 1 && next.front() == '-' &&
                                         !(option->id == OptionId::rotate && next[1] >= '0' && next[1] <= '9');
            if (looksLikeOption)
                return usageError(typed + " needs a value, not the option " + quotedName(next) + " (" +
                                  option->longName + "=VALUE gives a value that begins with -)");
            value = arguments[++i];
        }
        const std::string lowered = value ? lowerAscii(*value) : std::string();

        switch (option->id) {
        case OptionId::help:
            helpAsked = true;
            break;
        case OptionId::version:
            versionAsked = true;
            break;
        case OptionId::quiet:
            quietGiven = true;
            options.verbosity = ExportOptions::Verbosity::quiet;
            break;
        case OptionId::verbose:
            verboseGiven = true;
            options.verbosity = ExportOptions::Verbosity::verbose;
            break;
        case OptionId::format:
            if (formatName)
                return usageError("--format given twice");
            formatName = *value;
            break;
        case OptionId::polarization:
            if (polarizationGiven)
                return usageError("--polarization given twice");
            polarizationGiven = true;
            if (lowered == "h")
                options.polarization = Polarization::horizontal;
            else if (lowered == "v")
                options.polarization = Polarization::vertical;
            else
                return usageError("--polarization must be h or v, not \"" + *value + "\"");
            break;
        case OptionId::rotate: {
            const std::optional<int> degrees = wholeDegrees(*value);
            if (!degrees)
                return usageError("--rotate takes whole degrees from -359 to 359, not \"" + *value + "\"");
            options.operations.push_back({DocumentOperation::Kind::rotate, *degrees, ScaleMode::rms});
            break;
        }
        case OptionId::scale:
            if (lowered == "rms")
                options.operations.push_back({DocumentOperation::Kind::scale, 0, ScaleMode::rms});
            else if (lowered == "max")
                options.operations.push_back({DocumentOperation::Kind::scale, 0, ScaleMode::maximum});
            else
                return usageError("--scale must be rms or max, not \"" + *value + "\"");
            break;
        case OptionId::output:
            if (options.output)
                return usageError("--output given twice");
            if (value->empty())
                return usageError("--output needs a file or folder name");
            options.output = *value;
            break;
        case OptionId::dpi: {
            if (dpiGiven)
                return usageError("--dpi given twice");
            dpiGiven = true;
            const std::optional<double> dpi = parseDecimal(*value);
            if (!dpi || *dpi < minimumSheetDpi || *dpi > maximumSheetDpi)
                return usageError("--dpi must be a number from " + plainNumberText(minimumSheetDpi) + " to " +
                                  plainNumberText(maximumSheetDpi) + ", not \"" + *value + "\"");
            options.sheet.dpi = *dpi;
            break;
        }
        case OptionId::paper:
            if (paperGiven)
                return usageError("--paper given twice");
            paperGiven = true;
            if (lowered == "letter")
                options.sheet.paper = PaperSize::letter;
            else if (lowered == "a4")
                options.sheet.paper = PaperSize::a4;
            else
                return usageError("--paper must be letter or a4, not \"" + *value + "\"");
            break;
        case OptionId::kind:
            if (options.kind)
                return usageError("--kind given twice");
            options.kind = inputKindNamed(*value);
            if (!options.kind)
                return usageError("--kind must be " + inputKindList() + ", not \"" + *value + "\"");
            break;
        case OptionId::frequency: {
            if (options.frequency)
                return usageError("--frequency given twice");
            const std::optional<double> megahertz = parseDecimal(*value);
            if (!megahertz || !(*megahertz > 0) || !std::isfinite(*megahertz))
                return usageError("--frequency must be a frequency in MHz, not \"" + *value + "\"");
            options.frequency = *megahertz;
            break;
        }
        case OptionId::compare:
            if (options.compare)
                return usageError("--compare given twice");
            if (value->empty())
                return usageError("--compare needs a pattern file name");
            options.compare = *value;
            break;
        }
    }

    // --help and --version win over the rest of a line that parses.
    if (helpAsked) {
        ParsedCommandLine help;
        help.action = ParsedCommandLine::Action::help;
        return help;
    }
    if (versionAsked) {
        ParsedCommandLine version;
        version.action = ParsedCommandLine::Action::version;
        return version;
    }
    if (quietGiven && verboseGiven)
        return usageError("--quiet and --verbose exclude each other");

    if (!formatName)
        return usageError("--format is required");
    bool known = false;
    for (const FormatName& entry : formatNames) {
        if (lowerAscii(*formatName) == entry.name) {
            options.format = entry.format;
            known = true;
        }
    }
    if (!known)
        return usageError("unknown format \"" + *formatName +
                          "\" (text, csv, comstudy, stats, png, svg, pdf, nsma, msi, edx, fcc-csv, splat-az, fcc-table, check or elevation-csv)");
    if (isSheetFormat(options.format) && !sheetFormatsAvailable())
        return usageError("format " + lowerAscii(*formatName) +
                          " is not built into this lobex-export (built without the Qt sheet library)");
    if (dpiGiven && options.format != OutputFormat::png && options.format != OutputFormat::svg)
        return usageError("--dpi applies to the png and svg formats only");
    if (paperGiven && options.format != OutputFormat::pdf)
        return usageError("--paper applies to the pdf format only");
    // A reference changes the figures, the check and the sheets, never the
    // exports of one polarization or the tabulation of the pattern itself.
    if (options.compare && options.format != OutputFormat::stats && options.format != OutputFormat::check &&
        !isSheetFormat(options.format))
        return usageError("--compare applies to the stats, check, png, svg and pdf formats only");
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
           "  elevation-csv         CSV: the elevation cut of one polarization, depression\n"
           "                        angle and relative field\n"
           "  check                 JSON: the FCC directional-antenna rules (47 CFR 73.316),\n"
           "                        each with its limit, measured value, azimuth and verdict\n"
           "\n"
           "Options:\n"
           "  -f, --format FORMAT       what to write (required)\n"
           "  -p, --polarization h|v    polarization of the one-polarization formats (default h)\n"
           "  -r, --rotate DEG          rotate by whole degrees, -359 to 359\n"
           "  -s, --scale rms|max       scale both polarizations to an RMS or a maximum of 1\n"
           "  -o, --output PATH         the file to write, - for standard output (one FILE\n"
           "                            only); with several FILEs, the folder that takes\n"
           "                            the outputs\n"
           "      --dpi N               resolution of png and svg (default 96)\n"
           "      --paper letter|a4     paper of pdf (default letter)\n"
           "      --kind FORMAT         read the inputs as FORMAT instead of detecting it\n"
           "                            (fig, pat, nsma, msi, edx, comstudy, fcc-csv,\n"
           "                            columns, splat-az; required for -, standard input)\n"
           "      --frequency MHZ       of an NSMA file with several frequencies, the one\n"
           "                            to read (default the first)\n"
           "      --compare REF         hold each pattern against the reference pattern REF\n"
           "                            (stats: a comparison object; check: the rules that\n"
           "                            need the authorized pattern; png, svg, pdf: the\n"
           "                            reference drawn on the sheet)\n"
           "  -q, --quiet               report failures only\n"
           "  -v, --verbose             also report each file read\n"
           "  -h, --help                show this text\n"
           "  -V, --version             show the version\n"
           "\n"
           "Option values are taken without regard to case. --rotate and --scale may be\n"
           "repeated; they apply in the order given. A FILE of - is standard input.\n"
           "Without --output each output goes to the name the viewer proposes (call sign,\n"
           "figure number and suffix, such as WXYZ1234h.csv; the input's name when the\n"
           "header names neither) in the current folder. In a folder, each output is\n"
           "named after its input: site-a.fig gives site-ah.csv.\n"
           "Files are written whole or not at all; each written file is named on\n"
           "standard error (wrote WXYZ1234h.csv) unless --quiet is given.\n"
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
