// Texts on a sheet are cut to what can stand on it before they are laid out:
// a one-line text to a number of characters wider than any page, a wrapped
// text to its pieces and lines that can show in its box; what shows stays
// the same.

#include "viewer/sheet/PainterSheetSurface.h"
#include "viewer/sheet/RecordingSheetSurface.h"
#include "viewer/sheet/ShownText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <string>
#include <vector>

namespace lobex {
namespace {

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

const std::string zeroWidthSpace = "\xE2\x80\x8B";

struct LineCase {
    const char* name;
    std::string text;
    std::string drawn;
};

TEST(ShownText, printTextDrawsAtMostTheLineLimit)
{
    const std::string atLimit = repeated("a", shownLineLimit);
    const std::vector<LineCase> cases{
        {"ordinary", "City: Springfield, IL", "City: Springfield, IL"},
        {"empty", "", ""},
        {"exactly at the limit", atLimit, atLimit},
        {"one past the limit", atLimit + "b", atLimit},
        {"far beyond", repeated("lorem ipsum ", 400000), repeated("lorem ipsum ", 400000).substr(0, shownLineLimit)},
        {"two-byte characters", repeated("\xC3\xA9", shownLineLimit + 7), repeated("\xC3\xA9", shownLineLimit)},
        {"zero-width characters", repeated(zeroWidthSpace, 100000) + "Visible", repeated(zeroWidthSpace, shownLineLimit)},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSheetSurface surface;
        surface.setFontSize(8);
        surface.setCurrentPoint({100, 1100});
        surface.printText(c.text);
        ASSERT_EQ(surface.texts().size(), 1U);
        EXPECT_EQ(surface.texts().front().text, c.drawn);
        // The next line starts one line height lower, long text or not.
        EXPECT_EQ(surface.currentPoint(), (SheetPoint{100, 1100 + 20 * 8}));
    }
}

struct BoxCase {
    const char* name;
    QString text;
    std::size_t lineLimit;
    std::size_t lines;
    QString shown;
};

TEST(ShownText, boxTextKeepsWhatCanShow)
{
    const QString longWord = QString(50, u'w');
    const QString words = QStringLiteral("ab ").repeated(1000);
    const std::vector<BoxCase> cases{
        {"short text", u"A note of two lines."_qs, 10, 2, u"A note of two lines."_qs},
        // (2 + 2) * (2 * 10 + 1) characters at most.
        {"many short words", words, 10, 2, words.left(84)},
        {"a long word before visible words", longWord + u" tail words"_qs, 10, 2, QString(10, u'w') + u" tail words"_qs},
        {"a long run of blanks keeps its last", u"a"_qs + QString(40, u' ') + u"b"_qs, 10, 2,
         u"a"_qs + QString(10, u' ') + u"b"_qs},
        {"a long word keeps its line break", longWord + u"\nnext line"_qs, 10, 2, QString(10, u'w') + u"\nnext line"_qs},
        // No break opportunity between them: one piece, cut like a long word.
        {"zero-width characters", QString(5000, QChar(0x200B)) + u"end"_qs, 10, 2, QString(10, QChar(0x200B))},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownBoxText(c.text, c.lineLimit, c.lines), c.shown);
    }
}

class ShownTextImage : public testing::Test {
protected:
    QImage render(void (*draw)(PainterSheetSurface&, const std::string&), const std::string& text)
    {
        QImage image(600, 200, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter painter(&image);
        {
            PainterSheetSurface surface(painter, SheetDevice::screenSheet(96));
            draw(surface, text);
        }
        painter.end();
        return image;
    }
};

void printLine(PainterSheetSurface& surface, const std::string& text)
{
    surface.setFontSize(8);
    surface.setCurrentPoint({10, 10});
    surface.printText(text);
}

void noteBox(PainterSheetSurface& surface, const std::string& text)
{
    const SheetFont font{"Arial", 7.5, true, false, false};
    surface.drawTextBox({10, 10}, 3000, 1500, text, font, sheetColors::navy, sheetColors::white,
                        PainterSheetSurface::Wrap::words);
}

TEST_F(ShownTextImage, aLongLineShowsWhatItsStartShows)
{
    const std::string text = repeated("lorem ipsum dolor ", 20000);
    const QImage whole = render(printLine, text);
    EXPECT_EQ(whole, render(printLine, text.substr(0, 2000)));
    EXPECT_NE(whole, render(printLine, text.substr(0, 20)));
}

TEST_F(ShownTextImage, aLongWrappedNoteShowsWhatItsStartShows)
{
    struct Case {
        const char* name;
        std::string text;
        std::string visible;
    };
    // A word of 2000 characters is cut to a few hundred; the words after it
    // still show.
    const std::string word = repeated("w", 2000);
    // The box is about 85 pixels wide and four lines high: the visible forms
    // are short enough to be drawn uncut, and fill it.
    const std::vector<Case> cases{
        {"words", repeated("lorem ipsum dolor ", 50000), repeated("lorem ipsum dolor ", 100)},
        {"a long word, then words", word + " tail words " + repeated("x ", 100000),
         word.substr(0, 200) + " tail words " + repeated("x ", 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(noteBox, c.text), render(noteBox, c.visible));
    }
}

} // namespace
} // namespace lobex
