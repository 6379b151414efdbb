// The Pattern Information window: what the loaded file held, one item a
// row; Ctrl+A then Ctrl+C in the table and the Copy button copy every row,
// tab-separated under a heading line, and a step of one degree reads so.

#include "viewer/windows/PatternInformation.h"

#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace lobex {
namespace {

SourceFacts nsmaFacts(double step)
{
    SourceFacts facts;
    facts.format = SourceFormat::nsma;
    facts.horizontalFound = true;
    facts.verticalFound = true;
    facts.units = SourceUnits::dB;
    facts.step = step;
    facts.interpolated = step != 1;
    facts.headerFields = {{"MODNUM", "CARD-10"}, {"MANUF", "Marlo"}};
    return facts;
}

void sendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

struct CopyCase {
    const char* name;
    std::function<void(PatternInformation&, QTableWidget&)> copy;
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.name;
}

class InformationCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(InformationCopy, CopiesEveryRow)
{
    PatternInformation window;
    window.showFacts(nsmaFacts(10), "/data/cardioid.adf", "");
    window.show();
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("informationTable"));
    ASSERT_NE(table, nullptr);
    QApplication::clipboard()->clear();

    GetParam().copy(window, *table);

    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Item\tValue\n"
              "File\t/data/cardioid.adf\n"
              "Format\tNSMA WG16.99.050\n"
              "Polarizations\thorizontal and vertical\n"
              "Units\tdB\n"
              "Step\t10 degrees\n"
              "Interpolated\tyes\n"
              "MODNUM\tCARD-10\n"
              "MANUF\tMarlo\n");
}

INSTANTIATE_TEST_SUITE_P(
    Window, InformationCopy,
    testing::Values(CopyCase{"SelectAllThenCopyKeys",
                             [](PatternInformation&, QTableWidget& table) {
                                 table.setFocus();
                                 sendKey(&table, Qt::Key_A, Qt::ControlModifier);
                                 sendKey(&table, Qt::Key_C, Qt::ControlModifier);
                             }},
                    CopyCase{"CopyKeysWithOneCellSelected",
                             [](PatternInformation&, QTableWidget& table) {
                                 table.setCurrentCell(2, 1);
                                 sendKey(&table, Qt::Key_C, Qt::ControlModifier);
                             }},
                    CopyCase{"CopyButton",
                             [](PatternInformation& window, QTableWidget&) {
                                 test::click(window.findChild<QPushButton*>(QStringLiteral("copy")));
                             }}),
    [](const testing::TestParamInfo<CopyCase>& testCase) { return std::string(testCase.param.name); });

TEST(PatternInformation, OneDegreeStepInTheSingular)
{
    PatternInformation window;
    window.showFacts(nsmaFacts(1), "a.adf", "");
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("informationTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->item(4, 0)->text(), QStringLiteral("Step"));
    EXPECT_EQ(table->item(4, 1)->text(), QStringLiteral("1 degree"));
    window.showFacts(nsmaFacts(2.5), "a.adf", "");
    EXPECT_EQ(table->item(4, 1)->text(), QStringLiteral("2.5 degrees"));
}

// A file of several frequencies: the choice lists them with the one read
// current, and a choice of another calls back with it in MHz once the box's
// own signal has returned; the one read again calls nothing.
TEST(PatternInformation, FrequencyChoiceOfAFileOfSeveral)
{
    PatternInformation window;
    std::vector<double> chosen;
    window.setFrequencyChosen([&chosen](double megahertz) { chosen.push_back(megahertz); });
    SourceFacts facts = nsmaFacts(10);
    facts.frequencies = {{"98.1", 98.1}, {"101.1", 101.1}, {"104.7", 104.7}};
    facts.frequencyUsed = 1;
    window.showFacts(facts, "a.adf", "");
    window.show();
    auto* choice = window.findChild<QComboBox*>(QStringLiteral("frequencyChoice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->isVisible());
    ASSERT_EQ(choice->count(), 3);
    EXPECT_EQ(choice->itemText(2), QStringLiteral("104.7 MHz"));
    EXPECT_EQ(choice->currentIndex(), 1);

    choice->setCurrentIndex(1);
    choice->activated(1);
    choice->setCurrentIndex(2);
    choice->activated(2);
    EXPECT_TRUE(chosen.empty()) << "called inside the box's signal";
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, std::vector<double>{104.7});

    facts.frequencies.clear();
    window.showFacts(facts, "a.adf", "");
    EXPECT_FALSE(choice->isVisible());
}

} // namespace
} // namespace lobex
