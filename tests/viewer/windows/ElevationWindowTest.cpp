// The Elevation Pattern window on the fixtures' cuts: the table of the cut's
// points, the copy of the rows selected (Ctrl+C, the context menu, the Copy
// button; every row when none is selected), the beam tilt and null fill with
// their meaning and "none" where they do not exist, the choice among
// several cuts, and the chart drawn in the widget.

#include "viewer/windows/ElevationWindow.h"

#include "core/PatternLoader.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableWidget>

#include <cmath>
#include <string>
#include <variant>

namespace lobex {
namespace {

std::vector<ElevationCut> cutsOf(const char* file)
{
    LoadResult result = loadPatternFile(std::string(LOBEX_TEST_DATA "/app/") + file, PatternDocument());
    if (const auto* error = std::get_if<LoadError>(&result)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<LoadSuccess>(result).document.antennaFacts.elevationCuts;
}

void sendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

class ElevationWindowTest : public testing::Test {
protected:
    template <typename T>
    T* child(const char* name) const
    {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableWidget* table() const { return child<QTableWidget>("elevationTable"); }
    QString text(const char* label) const { return child<QLabel>(label)->text(); }
    // The row of the table at an angle, or -1.
    int rowAt(const QString& angle) const
    {
        for (int row = 0; row < table()->rowCount(); ++row) {
            if (table()->item(row, 0)->text() == angle)
                return row;
        }
        return -1;
    }
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        for (int column = 0; column < table()->columnCount(); ++column)
            texts << table()->item(row, column)->text();
        return texts;
    }

    ElevationWindow window;
};

// The MSI fixture's VERTICAL block: 0..359 read as -179..180 below the
// horizon, attenuation as field; the maximum (0 dB) at 1 degree.
TEST_F(ElevationWindowTest, TableListsEveryPointInDepressionOrder)
{
    window.showCuts(cutsOf("fm-array.msi"));
    ASSERT_EQ(table()->rowCount(), 360);
    EXPECT_EQ(rowTexts(0), (QStringList{"-179", "0.886", "-1.05"}));
    EXPECT_EQ(rowTexts(359), (QStringList{"180", "0.967", "-0.29"}));
    EXPECT_EQ(rowTexts(rowAt("90")), (QStringList{"90", "0.000", "-100.00"}));
    EXPECT_EQ(rowTexts(rowAt("1")), (QStringList{"1", "1.000", "0.00"}));
    EXPECT_EQ(rowTexts(rowAt("9")), (QStringList{"9", "0.088", "-21.15"}));
    EXPECT_EQ(rowTexts(rowAt("-1")), (QStringList{"-1", "0.891", "-1.00"}));
    EXPECT_EQ(text("extent"), QStringLiteral("360 points from -179\u00B0 to 180\u00B0, field over the cut's "
                                             "maximum; the chart shows -10\u00B0 to 90\u00B0."));
}

TEST_F(ElevationWindowTest, TiltAndNullFillSayWhatTheyMean)
{
    window.showCuts(cutsOf("fm-array.msi"));
    EXPECT_EQ(text("tilt"), QStringLiteral("Beam tilt: 1.0\u00B0 below the horizon\n"
                                           "the depression angle of the maximum field, where the main beam points"));
    EXPECT_EQ(text("nullFill"),
              QStringLiteral("Null fill: first null 8.8 % at 9.0\u00B0, second null 5.5 % at 16.0\u00B0\n"
                             "the field left in the minima below the main beam, in percent of the maximum field: "
                             "filled nulls keep the coverage close to the antenna"));
}

TEST_F(ElevationWindowTest, WithoutACutEverythingSaysNone)
{
    window.showCuts(cutsOf("fm-array.msi"));
    window.showCuts({});
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_EQ(window.cutShown(), -1);
    EXPECT_FALSE(child<QComboBox>("cutChoice")->isEnabled());
    EXPECT_EQ(text("tilt"), QStringLiteral("Beam tilt: none\nthe file holds no elevation cut"));
    EXPECT_EQ(text("nullFill"), QStringLiteral("Null fill: none\nthe file holds no elevation cut"));
}

// A cut whose field only rises down to its maximum at 90 degrees has no
// null below its beam.
TEST_F(ElevationWindowTest, ACutWithoutANullSaysNone)
{
    ElevationCut cut;
    cut.points = {{0, 0.2}, {30, 0.6}, {90, 1.0}};
    window.showCuts({cut});
    EXPECT_EQ(text("tilt").section(QLatin1Char('\n'), 0, 0), QStringLiteral("Beam tilt: 90.0\u00B0 below the horizon"));
    EXPECT_EQ(text("nullFill"), QStringLiteral("Null fill: none\nthe field has no minimum below the main beam down to "
                                               "90\u00B0"));
}

struct CopyCase {
    const char* name;
    bool selectRows;
    std::function<void(ElevationWindow&, QTableWidget&)> copy;
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ElevationCopy : public ElevationWindowTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(ElevationCopy, CopiesTheSelectedRowsOrAll)
{
    window.showCuts(cutsOf("fm-array.msi"));
    window.show();
    QTableWidget& rows = *table();
    if (GetParam().selectRows) {
        // Rows 0 to 2 degrees, as a click and a shift-click select them.
        rows.clearSelection();
        for (const char* angle : {"0", "1", "2"})
            rows.selectionModel()->select(rows.model()->index(rowAt(QString::fromLatin1(angle)), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QApplication::clipboard()->clear();
    GetParam().copy(window, rows);
    const QString copied = QApplication::clipboard()->text();
    SCOPED_TRACE(copied.left(400).toStdString());
    const QString heading = QStringLiteral("Angle (\u00B0 below horizon)\tRelative field\tdB\n");
    if (GetParam().selectRows) {
        EXPECT_EQ(copied, heading + QStringLiteral("0\t0.973\t-0.24\n1\t1.000\t0.00\n2\t0.972\t-0.25\n"));
    } else {
        const QStringList lines = copied.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 361);
        EXPECT_EQ(lines[0] + QLatin1Char('\n'), heading);
        EXPECT_EQ(lines[1], QStringLiteral("-179\t0.886\t-1.05"));
        EXPECT_EQ(lines[360], QStringLiteral("180\t0.967\t-0.29"));
    }
}

const auto copyKeys = [](ElevationWindow&, QTableWidget& rows) {
    rows.setFocus();
    sendKey(&rows, Qt::Key_C, Qt::ControlModifier);
};
const auto copyButton = [](ElevationWindow& window, QTableWidget&) {
    test::click(window.findChild<QPushButton*>(QStringLiteral("copy")));
};
const auto contextMenuCopy = [](ElevationWindow&, QTableWidget& rows) {
    QAction* copy = rows.findChild<QAction*>(QStringLiteral("copyRows"));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(rows.actions().contains(copy));
    copy->trigger();
};

INSTANTIATE_TEST_SUITE_P(Window, ElevationCopy,
                         testing::Values(CopyCase{"CopyKeysOnSelectedRows", true, copyKeys},
                                         CopyCase{"CopyKeysWithNothingSelected", false, copyKeys},
                                         CopyCase{"CopyButtonOnSelectedRows", true, copyButton},
                                         CopyCase{"CopyButtonWithNothingSelected", false, copyButton},
                                         CopyCase{"ContextMenuOnSelectedRows", true, contextMenuCopy}),
                         [](const testing::TestParamInfo<CopyCase>& testCase) { return std::string(testCase.param.name); });

// The NSMA fixture's first frequency holds an H/H and a V/V elevation cut:
// the choice names both and starts on the first.
TEST_F(ElevationWindowTest, TheCutChoiceShowsTheCutChosen)
{
    window.showCuts(cutsOf("two-band.adf"));
    QComboBox* choice = child<QComboBox>("cutChoice");
    ASSERT_EQ(choice->count(), 2);
    EXPECT_TRUE(choice->isEnabled());
    EXPECT_EQ(choice->itemText(0), QStringLiteral("Horizontal polarization, azimuth 0\u00B0"));
    EXPECT_EQ(choice->itemText(1), QStringLiteral("Vertical polarization, azimuth 0\u00B0"));
    EXPECT_EQ(window.cutShown(), 0);
    ASSERT_EQ(table()->rowCount(), 53);
    const QString horizontalFill = text("nullFill");
    EXPECT_TRUE(horizontalFill.startsWith(QStringLiteral("Null fill: first null 8.8 % at 9.0\u00B0")))
        << horizontalFill.toStdString();

    choice->setCurrentIndex(1);
    EXPECT_EQ(window.cutShown(), 1);
    EXPECT_NE(text("nullFill"), horizontalFill);
    EXPECT_TRUE(text("nullFill").startsWith(QStringLiteral("Null fill: first null ")));
    EXPECT_EQ(rowTexts(rowAt("9")), (QStringList{"9", "0.064", "-23.84"}));

    // One cut: nothing to choose.
    window.showCuts(cutsOf("fm-array.msi"));
    EXPECT_EQ(choice->count(), 1);
    EXPECT_FALSE(choice->isEnabled());
    EXPECT_EQ(window.cutShown(), 0);
}

// The trace is drawn in dark red: the chart shows it for a cut, not without.
int tracePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 100 && c.red() < 170 && c.green() < 40 && c.blue() < 40 ? 1 : 0;
        }
    return count;
}

TEST_F(ElevationWindowTest, TheChartDrawsTheCut)
{
    window.showCuts(cutsOf("fm-array.msi"));
    window.show();
    QWidget* chart = child<QWidget>("elevationChart");
    ASSERT_GE(chart->width(), 360);
    EXPECT_GT(tracePixels(chart->grab().toImage()), chart->width() / 2);
    window.showCuts({});
    EXPECT_EQ(tracePixels(chart->grab().toImage()), 0);
}

} // namespace
} // namespace lobex
