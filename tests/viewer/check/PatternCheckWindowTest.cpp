// The Pattern Check window: one row a rule with paragraph, limit, measured
// value ("null" where a null leaves it unbounded), azimuth, result and to
// whom it applies; the 10-degree tabulation with every maximum and minimum,
// from north or the maximum and with a threshold the controls choose; a
// summary naming the failing rules and how the figures were reached; what
// it says without a reference and for an empty pattern.
#include "viewer/check/CopyableTable.h"
#include "viewer/check/PatternCheckWindow.h"
#include "tests/support/FieldPatterns.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace lobex {
namespace {

using test::constant;
using test::fromDb;

int rowOf(const CopyableTable& table, const QString& paragraph, const QString& result)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, 0)->text() == paragraph && table.item(row, 5)->text() == result)
            return row;
    }
    return -1;
}

TEST(PatternCheckWindow, RulesWithLimitMeasuredAzimuthAndResult)
{
    FieldArray horizontal = constant(1.0);
    horizontal[180] = fromDb(-15.1);
    PatternCheckWindow window;
    window.setCheck(checkPattern(horizontal, constant(1e-9)), false, '.');
    const CopyableTable& rules = *window.rulesTable();
    ASSERT_EQ(rules.columnCount(), 8);
    const int ratio = rowOf(rules, QStringLiteral("73.316(b)(1)"), QStringLiteral("Fail"));
    ASSERT_GE(ratio, 0);
    EXPECT_EQ(rules.item(ratio, 2)->text(), QStringLiteral("15.000 dB"));
    EXPECT_EQ(rules.item(ratio, 3)->text(), QStringLiteral("15.100 dB"));
    EXPECT_EQ(rules.item(ratio, 4)->text(), QStringLiteral("0\u00B0 / 180\u00B0"));
    const int change = rowOf(rules, QStringLiteral("73.316(b)(2)"), QStringLiteral("Fail"));
    ASSERT_GE(change, 0);
    EXPECT_TRUE(rules.item(change, 6)->text().contains(QStringLiteral("73.213 or 73.215")));
    EXPECT_GE(rowOf(rules, QStringLiteral("73.316(c)(2)"), QStringLiteral("Not checked")), 0);
    // The summary names the rule that fails, and the short-spaced one apart.
    EXPECT_TRUE(window.summaryText().contains(
        QStringLiteral("Fails: 73.316(b)(1) (Ratio of maximum to minimum radiation of the composite pattern).")))
        << window.summaryText().toStdString();
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("Also fails 73.316(b)(2)")));
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("need a reference")));
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("Maxima and minima: one counts when it stands out")));
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("Tabulated from true north")));
}

// Only the reference rules fail: the summary says so, not that a rule for
// every directional antenna fails.
TEST(PatternCheckWindow, TheSummaryNamesOnlyTheRulesThatFail)
{
    FieldArray horizontal = constant(0.75);
    FieldArray reference = constant(0.8);
    horizontal[0] = 1.0;
    reference[0] = 1.0;
    horizontal[77] = 0.9;
    PatternCheckWindow window;
    window.setCheck(checkPattern(horizontal, constant(1e-9), &reference), true, '.');
    const QString summary = window.summaryText();
    EXPECT_TRUE(summary.contains(QStringLiteral(
        "Fails: 73.316(c)(2) (Neither polarization above the authorized composite pattern at any azimuth).")))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("73.316(b)(1)")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Tolerance:")));
}

struct EmptyCase {
    const char* name;
    bool withReference;
};

class EmptyPattern : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyPattern, IsNotCheckedAndHasNoTabulation)
{
    const FieldArray reference = constant(0.8);
    PatternCheckWindow window;
    window.setCheck(checkPattern(constant(0), constant(0), GetParam().withReference ? &reference : nullptr),
                    GetParam().withReference, '.');
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("Not checked: no rule could be checked")));
    EXPECT_FALSE(window.summaryText().contains(QStringLiteral("Passes")));
    EXPECT_EQ(window.tabulationTable()->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyPattern,
                         ::testing::Values(EmptyCase{"WithoutReference", false}, EmptyCase{"WithReference", true}),
                         [](const ::testing::TestParamInfo<EmptyCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// A null makes the ratio unbounded: it reads "null", not 480.000 dB.
TEST(PatternCheckWindow, AnUnboundedFigureReadsNull)
{
    FieldArray horizontal = constant(1.0);
    horizontal[200] = 0;
    PatternCheckWindow window;
    window.setCheck(checkPattern(horizontal, constant(0)), false, '.');
    const CopyableTable& rules = *window.rulesTable();
    const int ratio = rowOf(rules, QStringLiteral("73.316(b)(1)"), QStringLiteral("Fail"));
    ASSERT_GE(ratio, 0);
    EXPECT_EQ(rules.item(ratio, 3)->text(), QStringLiteral("null dB"));
}

// The window's controls check the pattern again: from the maximum, and with
// another extremum threshold.
TEST(PatternCheckWindow, TheControlsChooseTheStartAndTheThreshold)
{
    FieldArray horizontal = constant(0.5);
    horizontal[35] = 1.0;
    for (int azimuth = 100; azimuth < 200; ++azimuth)
        horizontal[azimuth] = 0.5 + (azimuth % 2 == 0 ? 0.002 : -0.002); // ripple
    PatternCheckWindow window;
    window.setPattern(horizontal, constant(0), nullptr, '.');
    const CopyableTable& tabulation = *window.tabulationTable();
    EXPECT_EQ(tabulation.item(0, 0)->text(), QStringLiteral("0\u00B0"));
    const int rippleRows = tabulation.rowCount();
    EXPECT_GT(rippleRows, 36 + 50);

    window.tabulationStartBox()->setCurrentIndex(1);
    EXPECT_EQ(window.options().tabulationStart, TabulationStart::maximum);
    EXPECT_EQ(tabulation.horizontalHeaderItem(0)->text(), QStringLiteral("Angle From Maximum"));
    EXPECT_EQ(tabulation.item(0, 0)->text(), QStringLiteral("0\u00B0"));
    EXPECT_EQ(tabulation.item(0, 1)->text(), QStringLiteral("35\u00B0"));
    EXPECT_EQ(tabulation.item(0, 3)->text(), QStringLiteral("maximum"));
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("Tabulated from the direction of maximum radiation")));

    window.thresholdBox()->setValue(0.01);
    EXPECT_DOUBLE_EQ(window.options().extremumThreshold, 0.01);
    EXPECT_LT(tabulation.rowCount(), 36 + 3);
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("at least 0.010")));
}

TEST(PatternCheckWindow, WithAReferenceTheAuthorizedPatternRulesHaveResults)
{
    FieldArray horizontal = constant(0.75);
    FieldArray reference = constant(0.8);
    horizontal[0] = 1.0;
    reference[0] = 1.0;
    horizontal[77] = 0.9;
    PatternCheckWindow window;
    window.setCheck(checkPattern(horizontal, constant(1e-9), &reference), true, '.');
    const CopyableTable& rules = *window.rulesTable();
    const int within = rowOf(rules, QStringLiteral("73.316(c)(2)"), QStringLiteral("Fail"));
    ASSERT_GE(within, 0);
    EXPECT_EQ(rules.item(within, 4)->text(), QStringLiteral("77\u00B0"));
    EXPECT_GE(rowOf(rules, QStringLiteral("73.316(c)(2)"), QStringLiteral("Pass")), 0); // the RMS share
    EXPECT_FALSE(window.summaryText().contains(QStringLiteral("need a reference")));
}

TEST(PatternCheckWindow, TabulationEveryTenDegreesWithTheExtremaAndCopy)
{
    FieldArray horizontal = constant(0.4);
    horizontal[10] = 0.8;
    horizontal[123] = 0.1;
    PatternCheckWindow window;
    window.setCheck(checkPattern(horizontal, constant(1e-9)), false, ',');
    const CopyableTable& tabulation = *window.tabulationTable();
    ASSERT_EQ(tabulation.rowCount(), 37);
    EXPECT_EQ(tabulation.item(1, 0)->text(), QStringLiteral("10\u00B0"));
    EXPECT_EQ(tabulation.item(1, 1)->text(), QStringLiteral("1,000"));
    EXPECT_EQ(tabulation.item(1, 2)->text(), QStringLiteral("maximum"));
    EXPECT_EQ(tabulation.item(13, 0)->text(), QStringLiteral("123\u00B0"));
    EXPECT_EQ(tabulation.item(13, 2)->text(), QStringLiteral("minimum"));

    QApplication::clipboard()->clear();
    window.findChild<QPushButton*>(QStringLiteral("copy"))->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("Paragraph\tRule\tLimit\tMeasured\tAzimuth\tResult\tApplies to\tNote\n")));
    EXPECT_TRUE(copied.contains(QStringLiteral("\nAzimuth\tRelative Field\tExtremum\n0\u00B0\t0,500\t\n10\u00B0\t1,000\tmaximum\n")));
}

// At the window's default size every column of the rules table shows
// within the table, with nothing to scroll sideways, and every cell's text
// shows whole: long texts wrap, and each row is as tall as its wrapped text.
struct FitCase {
    const char* name;
    bool withReference;
    char decimalPoint;
};

class PatternCheckWindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PatternCheckWindowFit, RulesTableShowsEveryColumnAtTheDefaultSize)
{
    const FitCase& c = GetParam();
    FieldArray horizontal = constant(0.75);
    horizontal[77] = 0.9;
    horizontal[200] = 0.05;
    const FieldArray reference = constant(0.8);
    PatternCheckWindow window;
    window.setCheck(checkPattern(horizontal, constant(0.3), c.withReference ? &reference : nullptr), c.withReference,
                    c.decimalPoint);
    window.show();
    QApplication::processEvents();
    // The default size leaves room on a 1024 x 768 screen for the frame.
    EXPECT_LE(window.width(), 1000);
    EXPECT_LE(window.height(), 700);

    const CopyableTable& rules = *window.rulesTable();
    ASSERT_GT(rules.rowCount(), 0);
    EXPECT_EQ(rules.horizontalScrollBar()->maximum(), 0);
    const QHeaderView& header = *rules.horizontalHeader();
    EXPECT_LE(header.length(), rules.viewport()->width());
    for (int column = 0; column < rules.columnCount(); ++column) {
        SCOPED_TRACE(rules.horizontalHeaderItem(column)->text().toStdString());
        // The heading itself is not cut short.
        EXPECT_GE(header.sectionSize(column),
                  header.fontMetrics().horizontalAdvance(rules.horizontalHeaderItem(column)->text()));
        // The text's room in a cell: the column less the cell's margins on
        // both sides, as the style's item view draws it.
        const int margin = rules.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &rules) + 1;
        const int room = header.sectionSize(column) - 2 * margin;
        for (int row = 0; row < rules.rowCount(); ++row) {
            const QString text = rules.item(row, column)->text();
            const QRect needed = rules.fontMetrics().boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
            EXPECT_LE(needed.width(), room) << text.toStdString();
            EXPECT_LE(needed.height(), rules.rowHeight(row)) << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PatternCheckWindow, PatternCheckWindowFit,
                         ::testing::Values(FitCase{"WithoutReference", false, '.'},
                                           FitCase{"WithReference", true, '.'},
                                           FitCase{"WithReferenceAndDecimalComma", true, ','}),
                         [](const ::testing::TestParamInfo<FitCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

} // namespace
} // namespace lobex
