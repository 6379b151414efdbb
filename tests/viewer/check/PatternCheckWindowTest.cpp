// The Pattern Check window: one row a rule with paragraph, limit, measured
// value, azimuth, result and to whom it applies; the 10-degree tabulation
// with every maximum and minimum; what it says without a reference.
#include "viewer/check/CopyableTable.h"
#include "viewer/check/PatternCheckWindow.h"
#include "tests/support/FieldPatterns.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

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
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("A rule that binds every directional antenna fails.")));
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("need a reference")));
}

TEST(PatternCheckWindow, WithAReferenceTheAuthorizedPatternRulesHaveResults)
{
    FieldArray horizontal = constant(0.75);
    horizontal[77] = 0.9;
    const FieldArray reference = constant(0.8);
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

} // namespace
} // namespace lobex
