// The stats output: the 26 header slots as strings, the rotation state, the
// mounting note and the figures of both polarizations as JSON.
#include "exporter/StatsJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace lobex {
namespace {

TEST(StatsJson, WholeObject)
{
    PatternDocument document;
    for (std::size_t i = 0; i < 360; ++i) {
        document.horizontalField[i] = 0.5;
        document.verticalField[i] = 0;
    }
    document.horizontalField[90] = 1;
    document.horizontalField[91] = 0.25;
    document.header[HeaderSlot::city] = "Montr\u00E9al \"East\"";
    document.header[HeaderSlot::comments] = "tab\there\\";
    document.totalRotation = 90;
    document.bracketAzimuth = 330;
    const std::string json = statsJson(document, "Note.");
    std::string expected = "{\n  \"header\": [\n    \"Montr\u00E9al \\\"East\\\"\"";
    for (int i = 1; i < 26; ++i)
        expected += i == 13 ? ",\n    \"tab\\there\\\\\"" : ",\n    \"\"";
    expected += "\n  ],\n"
                "  \"Textaz\": \"90\",\n"
                "  \"antitext\": \"330\",\n"
                "  \"mountingNote\": \"Note.\",\n"
                "  \"horizontal\": {\n"
                "    \"rms\": 0.501560066193472,\n"
                "    \"maximum\": 1,\n"
                "    \"maximumAzimuth\": 90,\n"
                "    \"minimum\": 0.25,\n"
                "    \"minimumAzimuth\": 91,\n"
                "    \"powerFactor\": 3.975155279503105,\n"
                // -3 dB edges interpolated between 89 (0.5), 90 (1) and 91
                // (0.25); the back at 270 is 0.5; 91 is the one null.
                "    \"figures\": {\n"
                "      \"halfPowerBeamwidth\": 0.976310729,\n"
                "      \"halfPowerEdges\": [89.414213562, 90.390524292],\n"
                "      \"frontToBackDb\": 6.020599913,\n"
                "      \"nulls\": [{\"azimuth\": 91, \"depthDb\": 12.041199827}],\n"
                "      \"horizontalDirectivityDb\": 5.99354098,\n"
                "      \"elevationCuts\": []\n"
                "    }\n"
                "  },\n"
                "  \"vertical\": {\n"
                "    \"rms\": 0,\n"
                "    \"maximum\": 0,\n"
                "    \"maximumAzimuth\": null,\n"
                "    \"minimum\": 0,\n"
                "    \"minimumAzimuth\": 0,\n"
                "    \"powerFactor\": 0,\n"
                "    \"figures\": null\n"
                "  }\n"
                "}\n";
    EXPECT_EQ(json, expected);
}

// The source object tells what the file held, after the figures.
// The rotation state keeps the viewer's field names; without a bracket
// azimuth (no .fig loaded, or one without the item) it is null.
TEST(StatsJson, NoBracketAzimuthIsNull)
{
    PatternDocument document;
    const std::string fresh = statsJson(document, "");
    EXPECT_NE(fresh.find("\n  \"Textaz\": \"0\",\n  \"antitext\": null,\n  \"mountingNote\": \"\",\n"),
              std::string::npos)
        << fresh;
    document.totalRotation = 361;
    document.bracketAzimuth = 0;
    const std::string zero = statsJson(document, "");
    EXPECT_NE(zero.find("\n  \"Textaz\": \"361\",\n  \"antitext\": \"0\",\n"), std::string::npos) << zero;
    document.bracketAzimuth = 45.5;
    EXPECT_NE(statsJson(document, "").find("\"antitext\": \"45.5\","), std::string::npos);
}

TEST(StatsJson, SourceObject)
{
    PatternDocument document;
    SourceFacts source;
    source.format = SourceFormat::msi;
    source.horizontalFound = false;
    source.verticalFound = true;
    source.units = SourceUnits::attenuation;
    source.step = 2.5;
    source.interpolated = true;
    source.headerFields = {{"NAME", "A \"B\""}, {"GAIN", "6 dBd"}};
    const std::string json = statsJson(document, "", &source);
    const std::string expected = "  },\n"
                                 "  \"source\": {\n"
                                 "    \"format\": \"msi\",\n"
                                 "    \"formatTitle\": \"MSI / Planet\",\n"
                                 "    \"polarizations\": [\"vertical\"],\n"
                                 "    \"units\": \"attenuation\",\n"
                                 "    \"step\": 2.5,\n"
                                 "    \"interpolated\": true,\n"
                                 "    \"headerFields\": [\n"
                                 "      {\"name\": \"NAME\", \"value\": \"A \\\"B\\\"\"},\n"
                                 "      {\"name\": \"GAIN\", \"value\": \"6 dBd\"}\n"
                                 "    ]\n"
                                 "  }\n"
                                 "}\n";
    ASSERT_GE(json.size(), expected.size());
    EXPECT_EQ(json.substr(json.size() - expected.size()), expected);
    // Without source facts the object is as before.
    EXPECT_EQ(statsJson(document, "").find("source"), std::string::npos);
}

// A header field the comment was made of lists its part of the document's
// comments.
TEST(StatsJson, ACommentFieldListsItsPartOfTheComments)
{
    PatternDocument document;
    document.header[HeaderSlot::comments] = "Panel; Measured";
    SourceFacts source;
    source.format = SourceFormat::nsma;
    source.headerFields = {{"DESCR1", ""}, {"MODNUM", "M-1"}, {"COMNT1", ""}};
    source.commentParts = {{0, 0, 5}, {2, 7, 8}};
    const std::string json = statsJson(document, "", &source);
    EXPECT_NE(json.find("    \"headerFields\": [\n"
                        "      {\"name\": \"DESCR1\", \"value\": \"Panel\"},\n"
                        "      {\"name\": \"MODNUM\", \"value\": \"M-1\"},\n"
                        "      {\"name\": \"COMNT1\", \"value\": \"Measured\"}\n"
                        "    ]\n"),
              std::string::npos)
        << json;
}

TEST(StatsJson, ControlCharactersAreEscaped)
{
    PatternDocument document;
    document.header.texts[25] = std::string("a\x01z\r\n");
    const std::string json = statsJson(document, "");
    EXPECT_NE(json.find("\"a\\u0001z\\r\\n\""), std::string::npos) << json;
}

// Made in parts, the JSON is the same as made whole, for notes with and
// without the comment and header texts longer than a part, with escapes
// and a two-byte control character on a part's edge; a refused part stops
// it.
TEST(StatsJson, InPartsTheSameAsWhole)
{
    PatternDocument document;
    for (std::size_t i = 0; i < 360; ++i) {
        document.horizontalField[i] = 0.25 + static_cast<double>(i % 7) / 10;
        document.verticalField[i] = 0.5;
    }
    std::string comment;
    while (comment.size() < 200000)
        comment += "words \"quoted\"\t\u00e9 ";
    comment.insert(64 * 1024 - 1, "\u0085");
    document.header[HeaderSlot::comments] = comment;
    document.header[HeaderSlot::city] = std::string(70000, 'c');
    document.header[HeaderSlot::mountAzimuth] = "120";
    document.totalRotation = 30;
    SourceFacts source;
    source.format = SourceFormat::msi;
    source.headerFields = {{"COMMENT", comment}, {"NAME", "x"}};
    for (const HeaderAnswer mountNote : {HeaderAnswer::yes, HeaderAnswer::no, HeaderAnswer::neither}) {
        document.header.flags = {mountNote, HeaderAnswer::yes, MountKind::leg, false};
        const std::string whole = statsJson(document, buildMountingNote(document), &source);
        std::string joined;
        std::size_t largest = 0;
        const auto put = [&](std::string_view part) {
            joined += part;
            largest = std::max(largest, part.size());
            return true;
        };
        EXPECT_TRUE(writeStatsJson(put, document, mountingNoteParts(document), &source));
        EXPECT_EQ(joined, whole);
        EXPECT_LT(largest, 200000u);
    }
    std::size_t calls = 0;
    const auto refuse = [&](std::string_view) {
        ++calls;
        return false;
    };
    EXPECT_FALSE(writeStatsJson(refuse, document, mountingNoteParts(document), &source));
    EXPECT_EQ(calls, 1u);
}

} // namespace
} // namespace lobex
