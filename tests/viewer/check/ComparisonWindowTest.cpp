// The Comparison window: both patterns normalized, one row a degree with the
// reference and the dB differences ("null" at a null), the normalization,
// the RMS ratios, the largest excess with its azimuth, the tolerance and
// whether the pattern exceeds the reference; copyable as text.
#include "viewer/check/ComparisonWindow.h"
#include "viewer/check/CopyableTable.h"
#include "tests/support/FieldPatterns.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace lobex {
namespace {

using test::constant;
using test::fromDb;

// Both have their maximum, 1.0, at 300, so normalizing changes no value.
PatternComparison overAt123()
{
    FieldArray horizontal = constant(0.5);
    FieldArray reference = constant(0.8);
    horizontal[300] = 1.0;
    reference[300] = 1.0;
    horizontal[123] = 0.8 * fromDb(1.5);
    return comparePatterns(horizontal, constant(0.4), reference);
}

TEST(ComparisonWindow, OneRowADegreeWithTheDifferencesInDb)
{
    ComparisonWindow window;
    window.setComparison(overAt123(), QStringLiteral("authorized.pat"), '.');
    CopyableTable* table = window.table();
    ASSERT_EQ(table->rowCount(), 360);
    ASSERT_EQ(table->columnCount(), 6);
    EXPECT_EQ(table->item(123, 0)->text(), QStringLiteral("123\u00B0"));
    EXPECT_EQ(table->item(123, 1)->text(), QStringLiteral("0.951"));
    EXPECT_EQ(table->item(123, 3)->text(), QStringLiteral("0.800"));
    EXPECT_EQ(table->item(123, 4)->text(), QStringLiteral("1.500"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("-6.021"));
    EXPECT_EQ(table->item(359, 0)->text(), QStringLiteral("359\u00B0"));
}

TEST(ComparisonWindow, SummaryNamesTheRatiosTheLargestExcessAndTheVerdict)
{
    ComparisonWindow window;
    window.setComparison(overAt123(), QStringLiteral("authorized.pat"), ',');
    const QString summary = window.summaryText();
    EXPECT_TRUE(summary.contains(QStringLiteral("Reference: authorized.pat"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("RMS ratio to the reference: horizontal 0,6"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("vertical 0,500"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral(
                    "Largest excess over the reference: 0,151 relative field (1,500 dB) at 123\u00B0 (horizontal)")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Normalized: the pattern and the reference are each taken as 1.0")));
    EXPECT_FALSE(summary.contains(QStringLiteral("Notice:")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Tolerance: an excess over the reference counts when the normalized "
                                                "pattern is more than 0,001 above it")));
    EXPECT_TRUE(summary.contains(QStringLiteral("The pattern exceeds the reference.")));

    // Scaled apart, alike in shape: within, with a notice for each maximum.
    window.setComparison(comparePatterns(constant(0.5), constant(0.4), constant(0.8)), QStringLiteral("r.fig"), '.');
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("The pattern stays within the reference.")));
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("Notice: the pattern's maximum as loaded is 0.500")));
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("Notice: the reference's maximum as loaded is 0.800")));
}

// A null has no level: its dB figures read "null", never -480 or 480 dB.
TEST(ComparisonWindow, NullsReadNull)
{
    FieldArray horizontal = constant(0.5);
    FieldArray reference = constant(0.5);
    horizontal[10] = 0;
    reference[20] = 0;
    ComparisonWindow window;
    window.setComparison(comparePatterns(horizontal, constant(0), reference), QStringLiteral("r.pat"), '.');
    const CopyableTable* table = window.table();
    EXPECT_EQ(table->item(10, 4)->text(), QStringLiteral("null"));
    EXPECT_EQ(table->item(20, 4)->text(), QStringLiteral("null"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("null"));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("0.000"));
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("relative field (null dB) at 20\u00B0")))
        << window.summaryText().toStdString();
}

TEST(ComparisonWindow, NothingToCompareSaysWhy)
{
    ComparisonWindow window;
    window.setComparison(comparePatterns(constant(0), constant(0), constant(0.8)), QStringLiteral("r.pat"), '.');
    EXPECT_TRUE(window.summaryText().contains(QStringLiteral("Not compared: no value of the pattern is above 0.")));
    EXPECT_FALSE(window.summaryText().contains(QStringLiteral("stays within")));
    EXPECT_FALSE(window.summaryText().contains(QStringLiteral("Largest excess")));
}

TEST(ComparisonWindow, CopyPutsSummaryAndTableOnTheClipboard)
{
    ComparisonWindow window;
    window.setComparison(overAt123(), QStringLiteral("authorized.pat"), '.');
    QApplication::clipboard()->clear();
    window.findChild<QPushButton*>(QStringLiteral("copy"))->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Reference: authorized.pat\n")));
    EXPECT_TRUE(copied.contains(QStringLiteral("Azimuth\tH Pat\tV Pat\tReference\tH dB to Ref\tV dB to Ref\n")));
    EXPECT_TRUE(copied.contains(QStringLiteral("\n123\u00B0\t0.951\t0.400\t0.800\t1.500\t-6.021\n")));
    EXPECT_EQ(copied.count(QLatin1Char('\n')), 6 + 1 + 1 + 360);

    QApplication::clipboard()->clear();
    QKeyEvent copyKey(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(window.table(), &copyKey);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Azimuth\tH Pat")));
}

} // namespace
} // namespace lobex
