#include "ExportOptions.h"

#include "LobexSettings.h"

#include "viewer/core/MessageText.h"
#include "viewer/core/NumberText.h"

#include <charconv>

namespace lobex {

namespace {

struct FormatName {
    const char* name;
    OutputFormat format;
};

constexpr FormatName formatNames[] = {
    {"text", OutputFormat::text}, {"csv", OutputFormat::csv}, {"comstudy", OutputFormat::comstudy},
    {"stats", OutputFormat::stats}, {"png", OutputFormat::png}, {"svg", OutputFormat::svg},
    {"pdf", OutputFormat::pdf}, {"fcc-table", OutputFormat::fccTable}, {"check", OutputFormat::check},
};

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
    // --help and --version win over anything else on the line.
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            ParsedCommandLine parsed;
            parsed.action = ParsedCommandLine::Action::help;
            return parsed;
        }
        if (argument == "--version") {
            ParsedCommandLine parsed;
            parsed.action = ParsedCommandLine::Action::version;
            return parsed;
        }
    }

    ParsedCommandLine parsed;
    ExportOptions& options = parsed.options;
    std::optional<std::string> formatName;
    bool polarizationGiven = false;
    bool dpiGiven = false;
    bool paperGiven = false;
    bool optionsEnded = false;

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
        std::string name = argument;
        std::optional<std::string> value;
        if (const auto equals = argument.find('='); equals != std::string::npos && argument.rfind("--", 0) == 0) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const bool takesValue = name == "--format" || name == "--polarization" || name == "--rotate" ||
                                name == "--scale" || name == "--output" || name == "--dpi" || name == "--paper" ||
                                name == "--compare";
        if (!takesValue)
            return usageError("unknown option " + argument);
        if (!value) {
            if (i + 1 >= arguments.size())
                return usageError(name + " needs a value");
            value = arguments[++i];
        }

        if (name == "--format") {
            if (formatName)
                return usageError("--format given twice");
            formatName = *value;
        } else if (name == "--polarization") {
            if (polarizationGiven)
                return usageError("--polarization given twice");
            polarizationGiven = true;
            if (*value == "h")
                options.polarization = Polarization::horizontal;
            else if (*value == "v")
                options.polarization = Polarization::vertical;
            else
                return usageError("--polarization must be h or v, not \"" + *value + "\"");
        } else if (name == "--rotate") {
            const std::optional<int> degrees = wholeDegrees(*value);
            if (!degrees)
                return usageError("--rotate takes whole degrees from -359 to 359, not \"" + *value + "\"");
            options.operations.push_back({DocumentOperation::Kind::rotate, *degrees, ScaleMode::rms});
        } else if (name == "--scale") {
            if (*value == "rms")
                options.operations.push_back({DocumentOperation::Kind::scale, 0, ScaleMode::rms});
            else if (*value == "max")
                options.operations.push_back({DocumentOperation::Kind::scale, 0, ScaleMode::maximum});
            else
                return usageError("--scale must be rms or max, not \"" + *value + "\"");
        } else if (name == "--output") {
            if (options.output)
                return usageError("--output given twice");
            if (value->empty())
                return usageError("--output needs a file or folder name");
            options.output = *value;
        } else if (name == "--dpi") {
            if (dpiGiven)
                return usageError("--dpi given twice");
            dpiGiven = true;
            const std::optional<double> dpi = parseDecimal(*value);
            if (!dpi || *dpi < minimumSheetDpi || *dpi > maximumSheetDpi)
                return usageError("--dpi must be a number from " + plainNumberText(minimumSheetDpi) + " to " +
                                  plainNumberText(maximumSheetDpi) + ", not \"" + *value + "\"");
            options.sheet.dpi = *dpi;
        } else if (name == "--paper") {
            if (paperGiven)
                return usageError("--paper given twice");
            paperGiven = true;
            if (*value == "letter")
                options.sheet.paper = PaperSize::letter;
            else if (*value == "a4")
                options.sheet.paper = PaperSize::a4;
            else
                return usageError("--paper must be letter or a4, not \"" + *value + "\"");
        } else if (name == "--compare") {
            if (options.compare)
                return usageError("--compare given twice");
            if (value->empty())
                return usageError("--compare needs a pattern file name");
            options.compare = *value;
        }
    }

    if (!formatName)
        return usageError("--format is required");
    bool known = false;
    for (const FormatName& entry : formatNames) {
        if (*formatName == entry.name) {
            options.format = entry.format;
            known = true;
        }
    }
    if (!known)
        return usageError("unknown format \"" + *formatName +
                          "\" (text, csv, comstudy, stats, png, svg, pdf, fcc-table or check)");
    if (isSheetFormat(options.format) && !sheetFormatsAvailable())
        return usageError("format " + *formatName + " is not built into this lobex-export (built without the Qt sheet library)");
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

    parsed.action = ParsedCommandLine::Action::run;
    return parsed;
}

std::string usageText()
{
    return "Usage: lobex-export --format FORMAT [OPTION]... FILE...\n"
           "Write an export of each pattern file (.fig or .pat), as the viewer's Save menu does.\n"
           "\n"
           "Formats:\n"
           "  text, csv, comstudy   one polarization, as the viewer writes it\n"
           "  stats                 JSON: header texts, rotation state, mounting note and the\n"
           "                        figures of both polarizations\n"
           "  png, svg, pdf         the pattern sheet (pdf: the printed page)\n"
           "  fcc-table             CSV: the composite pattern every 10 degrees, 1.0 at\n"
           "                        the maximum, with every maximum and minimum added\n"
           "  check                 JSON: the FCC directional-antenna rules (47 CFR 73.316),\n"
           "                        each with its limit, measured value, azimuth and verdict\n"
           "\n"
           "Options:\n"
           "  --format FORMAT       what to write (required)\n"
           "  --polarization h|v    polarization of text, csv and comstudy (default h)\n"
           "  --rotate DEG          rotate by whole degrees, -359 to 359\n"
           "  --scale rms|max       scale both polarizations to an RMS or a maximum of 1\n"
           "  --output PATH         the file to write, - for standard output (one FILE\n"
           "                        only); with several FILEs, the folder that takes\n"
           "                        the outputs\n"
           "  --dpi N               resolution of png and svg (default 96)\n"
           "  --paper letter|a4     paper of pdf (default letter)\n"
           "  --compare REF         hold each pattern against the reference pattern REF\n"
           "                        (stats: a comparison object; check: the rules that\n"
           "                        need the authorized pattern; png, svg, pdf: the\n"
           "                        reference drawn on the sheet)\n"
           "  --help                show this text\n"
           "  --version             show the version\n"
           "\n"
           "--rotate and --scale may be repeated; they apply in the order given.\n"
           "Without --output each output goes to the name the viewer proposes (call sign,\n"
           "figure number and suffix, such as WXYZ1234h.csv; the input's name when the\n"
           "header names neither) in the current folder. In a folder, each output is\n"
           "named after its input: site-a.fig gives site-ah.csv.\n"
           "Files are written whole or not at all.\n"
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
