// The Pattern Information window: what the loaded file held, one item a
// row; Ctrl+A then Ctrl+C in the table and the Copy button copy every row,
// tab-separated under a heading line, and a step of one degree reads so.

#include "viewer/windows/PatternInformation.h"

#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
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
    window.showFacts(nsmaFacts(10), "/data/cardioid.adf");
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
    window.showFacts(nsmaFacts(1), "a.adf");
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("informationTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->item(4, 0)->text(), QStringLiteral("Step"));
    EXPECT_EQ(table->item(4, 1)->text(), QStringLiteral("1 degree"));
    window.showFacts(nsmaFacts(2.5), "a.adf");
    EXPECT_EQ(table->item(4, 1)->text(), QStringLiteral("2.5 degrees"));
}

} // namespace
} // namespace lobex
