#include "PatternFormats.h"

#include <algorithm>

namespace lobex {

namespace {

std::string joinedPatterns(const std::vector<std::string_view>& endings)
{
    std::string patterns;
    for (std::string_view ending : endings) {
        if (!patterns.empty())
            patterns += ' ';
        patterns += "*.";
        patterns += ending;
    }
    return patterns;
}

void addOnce(std::vector<std::string_view>& endings, std::string_view ending)
{
    if (std::find(endings.begin(), endings.end(), ending) == endings.end())
        endings.push_back(ending);
}

// The filter of one label: the endings of every format that carries it.
FormatFilter filterOf(const PatternFormat& first)
{
    std::vector<std::string_view> endings;
    bool ownFormat = false;
    for (const PatternFormat& format : patternFormats) {
        if (format.filterLabel != first.filterLabel)
            continue;
        ownFormat = ownFormat || format.ownFormat;
        for (std::string_view ending : formatEndings(format))
            addOnce(endings, ending);
    }
    const std::string patterns = joinedPatterns(endings);
    const std::string label = std::string(first.filterLabel) + (ownFormat ? " " + patterns : " (" + patterns + ")");
    return {label, patterns};
}

// ".fig", "plain .pat", "NSMA (.adf)", "MSI/Planet (.msi, .pln)".
std::string helpPhrase(const PatternFormat& format)
{
    std::string endings;
    for (std::string_view ending : formatEndings(format)) {
        endings += endings.empty() ? "." : ", .";
        endings += ending;
    }
    if (format.ownFormat)
        return format.helpName.empty() ? endings : std::string(format.helpName) + " " + endings;
    return std::string(format.helpName) + " (" + endings + ")";
}

} // namespace

const PatternFormat& patternFormat(SourceFormat format)
{
    for (const PatternFormat& entry : patternFormats) {
        if (entry.format == format)
            return entry;
    }
    return patternFormats[0]; // every SourceFormat has its row; see the tests
}

std::vector<std::string_view> formatEndings(const PatternFormat& format)
{
    std::vector<std::string_view> endings;
    std::string_view rest = format.endings;
    while (!rest.empty()) {
        const auto blank = rest.find(' ');
        endings.push_back(rest.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return endings;
}

std::vector<std::string_view> readableEndings()
{
    std::vector<std::string_view> endings;
    for (const PatternFormat& format : patternFormats) {
        for (std::string_view ending : formatEndings(format))
            addOnce(endings, ending);
    }
    return endings;
}

std::vector<SourceFormat> formatsWithEnding(std::string_view ending)
{
    std::vector<SourceFormat> formats;
    for (const PatternFormat& format : patternFormats) {
        const std::vector<std::string_view> endings = formatEndings(format);
        if (std::find(endings.begin(), endings.end(), ending) != endings.end())
            formats.push_back(format.format);
    }
    return formats;
}

std::vector<FormatFilter> openDialogFilters()
{
    std::vector<FormatFilter> filters{filterOf(patternFormats[0])};
    const std::string all = joinedPatterns(readableEndings());
    filters.push_back({"All pattern files (" + all + ")", all});
    std::vector<std::string_view> labels{patternFormats[0].filterLabel};
    for (const PatternFormat& format : patternFormats) {
        if (std::find(labels.begin(), labels.end(), format.filterLabel) != labels.end())
            continue;
        labels.push_back(format.filterLabel);
        filters.push_back(filterOf(format));
    }
    filters.push_back({"All files (*)", "*"});
    return filters;
}

std::string readableFormatsSentence(std::size_t width)
{
    std::vector<std::string> words{"Reads"};
    const std::size_t count = std::size(patternFormats);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 1 == count)
            words.emplace_back("and");
        words.push_back(helpPhrase(patternFormats[i]) + (i + 1 == count ? "." : i + 2 == count ? "" : ","));
    }
    // Phrases stay whole: a line breaks only between them.
    std::string text;
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // "and" keeps to the phrase after it.
        const std::size_t unit = word == "and" && i + 1 < words.size() ? word.size() + 1 + words[i + 1].size()
                                                                       : word.size();
        if (lineLength > 0 && lineLength + 1 + unit > width) {
            text += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            text += ' ';
            ++lineLength;
        }
        text += word;
        lineLength += word.size();
    }
    return text + "\n";
}

} // namespace lobex
