// Texts on a sheet are cut to what can stand on it before they are laid out:
// a box text to the pieces and lines that can show in its box, a one-line
// text to a number of characters wider than any page; what shows stays the
// same.

#include "sheet/qt/PainterSheetSurface.h"
#include "sheet/qt/ShownBoxText.h"

#include "tests/sheet/SheetTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <string>
#include <vector>

namespace lobex {
namespace {

using test::repeated;

struct BoxCase {
    const char* name;
    QString text;
    bool wrapped;
    QString shown;
};

TEST(ShownBoxText, boxTextKeepsWhatCanShow)
{
    // Lines of at most 10 characters, two of them showing: wrapped, at most
    // (2 + 2) * (2 * 10 + 1) characters are kept.
    const QString words = QStringLiteral("ab ").repeated(1000);
    const QString atBound = QString(84, u'w');
    const std::vector<BoxCase> cases{
        {"short text", u"A note of two lines."_qs, true, u"A note of two lines."_qs},
        {"exactly at the bound", atBound, true, atBound},
        {"many short words", words, true, words.left(84)},
        {"one long word", QString(100000, u'w'), true, atBound},
        {"zero-width characters", QString(5000, QChar(0x200B)) + u"end"_qs, true, QString(84, QChar(0x200B))},
        {"a surrogate pair is not split", QString(83, u'w') + QString::fromUcs4(U"\U0001F600") + u"x"_qs, true,
         QString(83, u'w')},
        {"unwrapped short lines", u"one\ntwo"_qs, false, u"one\ntwo"_qs},
        {"unwrapped long lines are cut one by one", QString(50, u'a') + u"\n"_qs + QString(50, u'b') + u"\nc"_qs,
         false, QString(10, u'a') + u"\n"_qs + QString(10, u'b') + u"\nc"_qs},
        {"unwrapped lines past the box are left out", u"1\n2\n3\n4\n5\n6"_qs, false, u"1\n2\n3\n4\n"_qs},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownBoxText(c.text, 10, 2, c.wrapped), c.shown);
    }
    EXPECT_EQ(wrappedBoxTextUnits(10, 2), 84u);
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
    const std::string word = repeated("w", 200000);
    // The box is about 85 pixels wide and four lines high: the visible forms
    // are short enough to be drawn uncut, and fill it.
    const std::vector<Case> cases{
        {"words", repeated("lorem ipsum dolor ", 50000), repeated("lorem ipsum dolor ", 100)},
        // Broken anywhere, 300 characters fill the box.
        {"a long word, then words", word + " tail words", word.substr(0, 300)},
        {"blanks, then words", "a" + repeated(" ", 100000) + "b c d", "a" + repeated(" ", 300)},
        {"words, then blanks and words", "lorem ipsum" + repeated(" ", 100000) + "b c d",
         "lorem ipsum" + repeated(" ", 300)},
        {"line breaks", repeated("line\n", 100000), repeated("line\n", 10)},
        // Characters of two, three and four bytes: the note is converted
        // only as far as the box can show it.
        {"characters of several bytes", repeated("\u00e9\u20ac\U0001F600 ", 100000),
         repeated("\u00e9\u20ac\U0001F600 ", 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(noteBox, c.text), render(noteBox, c.visible));
    }
}

} // namespace
} // namespace lobex
