// The mounting note under the chart: comments, mounting and bracket
// sentences, and the rotation and index-plate sentences.
#include "core/MountingNote.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lobex {
namespace {

struct NoteCase {
    const char* name;
    const char* mountNote;
    const char* mountKind;
    const char* bracketNote;
    long long totalRotation;
    bool justRotated;
    const char* indexPlate;
    const char* expected;
};

void PrintTo(const NoteCase& c, std::ostream* out)
{
    *out << c.name;
}

const char* const legSentence = " The antenna is mounted on the  120\u00B0 tower leg. ";
const char* const bracketSentence = " The anti-rotation bracket is attached to the 240\u00B0 tower leg. ";

class MountingNoteTest : public testing::TestWithParam<NoteCase> {};

TEST_P(MountingNoteTest, BuildsTheCaption)
{
    const NoteCase& c = GetParam();
    PatternDocument document;
    PatternHeader& header = document.header;
    header[HeaderSlot::comments] = "Top mounted.";
    header[HeaderSlot::mountNote] = c.mountNote;
    header[HeaderSlot::mountKind] = c.mountKind;
    header[HeaderSlot::bracketNote] = c.bracketNote;
    header[HeaderSlot::indexPlate] = c.indexPlate;
    header[HeaderSlot::mountAzimuth] = " 120";
    header[HeaderSlot::orientation] = "45";
    header.flags = parseMountingFlags(header);
    document.bracketAzimuth = 240;
    document.totalRotation = c.totalRotation;
    document.justRotated = c.justRotated;
    EXPECT_EQ(buildMountingNote(document), c.expected);
}

const std::string legAndBracket = std::string("Top mounted.") + legSentence + bracketSentence;

INSTANTIATE_TEST_SUITE_P(
    Cases, MountingNoteTest,
    testing::Values(
        NoteCase{"CommentsOnly", "n", "l", "y", 0, false, "0", "Top mounted."},
        NoteCase{"LegWithBracket", "y", "l", "y", 0, false, "0", legAndBracket.c_str()},
        NoteCase{"LegWithoutBracket", "y", "l", "n", 0, false, "0", "Top mounted. The antenna is mounted on the  120\u00B0 tower leg. "},
        NoteCase{"FaceIgnoresBracket", "y", "f", "y", 0, false, "0", "Top mounted. The antenna is mounted on the 45\u00B0 tower face. "},
        NoteCase{"NoMountingItems", "", "", "", 0, false, "0", ""},
        NoteCase{"CapitalLeg", "y", "L", "y", 0, false, "0", ""},
        NoteCase{"BracketWithoutMountNote", "", "l", "y", 0, false, "0", bracketSentence},
        NoteCase{"Rotated", "n", "l", "y", 90, false, "0", "Top mounted. Comments may not include rotation. "},
        NoteCase{"RotatedFullTurn", "n", "l", "y", 360, false, "1", "Top mounted. Comments may not include rotation. "},
        NoteCase{"JustRotatedWithIndexPlate", "n", "l", "y", 90, true, "1", "Top mounted. This tower has a rotatable index plate. "},
        NoteCase{"JustRotatedWithoutIndexPlate", "n", "l", "y", 90, true, "0", "Top mounted. Comments may not include rotation. "},
        NoteCase{"IndexPlateAfterRotationByZero", "n", "l", "y", 0, true, "1", "Top mounted. This tower has a rotatable index plate. "}),
    [](const testing::TestParamInfo<NoteCase>& param) { return std::string(param.param.name); });

// A .fig file without the bracket item leaves no bracket azimuth: the
// sentence names none, as the file gave none.
TEST(MountingNote, NoBracketAzimuthLeavesTheSentenceWithoutOne)
{
    PatternDocument document;
    document.header[HeaderSlot::comments] = "Top mounted.";
    document.header.flags = {HeaderAnswer::neither, HeaderAnswer::yes, MountKind::leg, false};
    EXPECT_EQ(buildMountingNote(document),
              " The anti-rotation bracket is attached to the \u00B0 tower leg. ");
    document.header.flags.mountNote = HeaderAnswer::no;
    EXPECT_EQ(buildMountingNote(document), "Top mounted.");
}

// The bracket azimuth is written in the plain number form.
TEST(MountingNote, BracketAzimuthInThePlainNumberForm)
{
    PatternDocument document;
    document.header.flags = {HeaderAnswer::neither, HeaderAnswer::yes, MountKind::leg, false};
    document.bracketAzimuth = 45.5;
    EXPECT_EQ(buildMountingNote(document), " The anti-rotation bracket is attached to the 45.5\u00B0 tower leg. ");
}

// A comment limit keeps the comment's first bytes and every sentence after
// it, for each way the note begins with the comment; a shorter comment is
// whole.
TEST(MountingNote, ACommentLimitCutsOnlyTheComment)
{
    PatternDocument document;
    document.header[HeaderSlot::comments] = "Top mounted on the north face.";
    document.header[HeaderSlot::mountAzimuth] = "120";
    document.totalRotation = 90;
    for (const HeaderAnswer mountNote : {HeaderAnswer::yes, HeaderAnswer::no}) {
        document.header.flags = {mountNote, HeaderAnswer::neither, MountKind::leg, false};
        const std::string whole = buildMountingNote(document);
        const std::string cut = buildMountingNote(document, 3);
        EXPECT_EQ(cut, "Top" + whole.substr(document.header.comments().size())) << whole;
        EXPECT_EQ(buildMountingNote(document, 1000), whole);
    }
}

} // namespace
} // namespace lobex
