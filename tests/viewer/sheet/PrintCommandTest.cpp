// The Print command: Cancel prints nothing, every copy is its own portrait
// job, the user's orientation comes back afterwards, 0 copies prints
// nothing, a printer failure stops the print quietly in portrait, and a page
// that could not be written to its file is told in a warning box while the
// old file stays.

#include "viewer/sheet/PrintCommand.h"

#include "viewer/sheet/QtPrintDevices.h"
#include "viewer/sheet/RecordingSheetSurface.h"

#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace lobex {
namespace {

// Answers the dialog as told and records every job.
class FakePrintDevices final : public PrintDevices {
public:
    // Orientation is noted when the job begins. The text count, title and first font are read from
    // the page when it ends, so they stay at their defaults for a job that never got that far.
    struct Job {
        PageOrientation orientation;
        std::size_t texts = 0;
        bool hasTitle = false;
        std::string firstFont;
        bool ended = false;
    };

    std::optional<int> answer;       // copies, or nothing for Cancel
    PageOrientation current = PageOrientation::portrait;
    // Arial is deliberately not first, so an index found by searching differs from the starting
    // index 0.
    std::vector<std::string> faces{"Courier", "Arial", "Times"};
    // Counted from 1, which leaves 0 free to mean that no job fails. The same holds for failEndAt.
    int failBeginAt = 0;             // job number whose begin fails, 0 for none
    int failEndAt = 0;
    std::string reason;              // the failure's reason, when known
    std::vector<Job> jobs;
    std::vector<std::string> warnings;
    // The full history of settings, so a test can tell "never touched" from "changed and set
    // back".
    std::vector<PageOrientation> orientationsSet;
    // One recorder serves all jobs and is cleared at each begin, so a job's contents must be
    // summarised before the next one starts.
    RecordingSheetSurface page;

    std::optional<int> choosePrinter(QWidget*) override { return answer; }
    PageOrientation orientation() const override { return current; }
    void setOrientation(PageOrientation orientation) override
    {
        current = orientation;
        orientationsSet.push_back(orientation);
    }
    std::vector<std::string> fontFaces() const override { return faces; }
    SheetSurface* beginJob() override
    {
        // The job about to begin is not in the list yet, hence the + 1. A refused begin returns
        // before anything is added, so jobs holds started jobs only.
        if (failBeginAt == static_cast<int>(jobs.size()) + 1)
            return nullptr;
        jobs.push_back(Job{current, 0, false, {}, false});
        page.clear();
        return &page;
    }
    bool endJob() override
    {
        // Needs a job that was begun; with an empty list back() would be undefined.
        Job& job = jobs.back();
        job.texts = page.texts().size();
        job.hasTitle = page.findText("Horizontal Plane Relative Field Pattern") != nullptr;
        job.firstFont = page.texts().empty() ? std::string() : page.texts().front().font.name;
        // The current job is already in the list, so its number is the plain size here. With
        // failEndAt at 0 this is always true, since the size is at least 1.
        job.ended = failEndAt != static_cast<int>(jobs.size());
        return job.ended;
    }
    std::string failureReason() const override { return reason; }
    // Warnings are collected instead of shown, as a modal box would wait for a user.
    void warn(QWidget*, const std::string& text) override { warnings.push_back(text); }
};

PatternDocument printDocument()
{
    PatternDocument document;
    // Index 360 is left at 0. Printing copies azimuth 0 there, so tests can read from it whether
    // the document was prepared for printing.
    for (std::size_t i = 0; i < 360; ++i) {
        document.horizontalField[i] = 0.5;
        document.verticalField[i] = 0.4;
    }
    document.horizontalField[0] = 0.9;
    document.header[HeaderSlot::callSign] = "WXYZ";
    return document;
}

class PrintCommandTest : public testing::Test {
protected:
    // Runs the whole command, from the dialog's answer to the printed copies. Tests that need only
    // the printing call printPatternSheet and fill in the state themselves.
    void run() { runPrintCommand(nullptr, document, state, "Note.", devices); }

    PatternDocument document = printDocument();
    PrintState state;
    FakePrintDevices devices;
};

TEST_F(PrintCommandTest, CancelPrintsNothingAndChangesNothing)
{
    devices.answer = std::nullopt;
    // The printer is in landscape while the state still says portrait. After Cancel the state must
    // still say so, which shows that the printer's setting was not taken over.
    devices.current = PageOrientation::landscape;
    state.printCopies = 2;
    run();
    EXPECT_TRUE(devices.jobs.empty());
    EXPECT_TRUE(devices.orientationsSet.empty());
    EXPECT_EQ(state.printCopies, 2);
    EXPECT_EQ(state.printOrientation, PageOrientation::portrait);
    // The traces were not closed either: north is 0.9, yet index 360 is untouched.
    EXPECT_EQ(document.horizontalField[360], 0);
}

TEST_F(PrintCommandTest, EveryCopyIsAPortraitJobOfItsOwn)
{
    devices.answer = 3;
    devices.current = PageOrientation::landscape;
    run();
    EXPECT_EQ(state.printCopies, 3);
    // The state remembers the user's orientation from before the jobs switched to portrait. That
    // is the value the printer is set back to.
    EXPECT_EQ(state.printOrientation, PageOrientation::landscape);
    ASSERT_EQ(devices.jobs.size(), 3u);
    for (const auto& job : devices.jobs) {
        EXPECT_EQ(job.orientation, PageOrientation::portrait);
        EXPECT_TRUE(job.ended);
        EXPECT_TRUE(job.hasTitle);
        // Equal text counts show that a later copy is neither missing parts nor adding to the page
        // before it.
        EXPECT_EQ(job.texts, devices.jobs.front().texts);
    }
    // Landscape again once the last copy is out.
    EXPECT_EQ(devices.current, PageOrientation::landscape);
    EXPECT_EQ(devices.orientationsSet.back(), PageOrientation::landscape);
    EXPECT_EQ(document.horizontalField[360], 0.9);
}

TEST_F(PrintCommandTest, ZeroCopiesPrintsNothingButSetsTheOrientationBack)
{
    devices.answer = 0;
    devices.current = PageOrientation::landscape;
    run();
    EXPECT_TRUE(devices.jobs.empty());
    EXPECT_EQ(state.printCopies, 0);
    // The way back to the user's orientation does not depend on a copy having been printed.
    EXPECT_EQ(devices.current, PageOrientation::landscape);
}

TEST_F(PrintCommandTest, PrinterFailureStopsInPortrait)
{
    devices.answer = 3;
    devices.current = PageOrientation::landscape;
    // The first copy comes out whole and the second cannot start.
    devices.failBeginAt = 2;
    run();
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_TRUE(devices.jobs.front().ended);
    // The user's landscape is not restored after a failure; it comes back when the run gets past
    // its last copy.
    EXPECT_EQ(devices.current, PageOrientation::portrait);
}

TEST_F(PrintCommandTest, FailedEndOfJobStopsTheRest)
{
    devices.failEndAt = 1;
    // There is no dialog on this path, so the test sets the copies and the orientation to return
    // to.
    state.printCopies = 3;
    state.printOrientation = PageOrientation::landscape;
    EXPECT_FALSE(printPatternSheet(document, state, "Note.", devices));
    // Three copies were wanted, but the failed first one ends the run. Its entry stays in the list
    // because the job had begun.
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_FALSE(devices.jobs.front().ended);
    EXPECT_EQ(devices.current, PageOrientation::portrait);
}

TEST_F(PrintCommandTest, FontIndexSurvivesBetweenPrints)
{
    devices.answer = 1;
    run();
    // Indices count from 0, so Arial in the default list of Courier, Arial, Times is 1.
    EXPECT_EQ(state.printerFontIndex, 1);
    EXPECT_EQ(devices.jobs.back().firstFont, "Arial");
    // The faces before the kept index are not searched again.
    devices.faces = {"Arial", "Arial", "Times"};
    run();
    EXPECT_EQ(state.printerFontIndex, 1);
    EXPECT_EQ(devices.jobs.size(), 2u);
}

TEST_F(PrintCommandTest, PrinterWithoutArialPrintsInLiberationSans)
{
    devices.answer = 1;
    devices.faces = {"Courier", "Liberation Sans"};
    run();
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_TRUE(devices.jobs.front().ended);
    EXPECT_EQ(devices.jobs.front().firstFont, "Liberation Sans");
    // Liberation Sans is at index 1, but the kept index stays 0: the substitute face is used
    // without being remembered there.
    EXPECT_EQ(state.printerFontIndex, 0);
}

TEST_F(PrintCommandTest, CopiesAreKeptIn16Bits)
{
    // 100000 is limited to the largest signed 16-bit value. Cutting it to its low 16 bits would
    // instead give a negative count, 100000 - 131072 = -31072.
    devices.answer = 100000;
    // Refusing the first job ends the run at once, so the test does not draw thousands of pages.
    devices.failBeginAt = 1;
    run();
    EXPECT_EQ(state.printCopies, 32767);
}

// A failure with a known reason (a file that could not be written) is told
// once, naming it; one without a reason stays quiet, as before.
TEST_F(PrintCommandTest, FailureWithAReasonIsToldInAWarningBox)
{
    const struct {
        const char* reason;
        std::vector<std::string> warnings;
    } cases[] = {
        {"\"/out/k.pdf\": cannot write: No space left on device",
         {"The sheet could not be printed.\n\"/out/k.pdf\": cannot write: No space left on device"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // A new fake for each case, since jobs and warnings pile up in it.
        FakePrintDevices failing;
        failing.answer = 2;
        failing.failEndAt = 1;
        failing.reason = c.reason;
        runPrintCommand(nullptr, document, state, "Note.", failing);
        // Two copies were asked for, so a single job shows that the run stopped at the failure and
        // the warning cannot appear twice.
        EXPECT_EQ(failing.jobs.size(), 1u) << c.reason;
        EXPECT_EQ(failing.warnings, c.warnings) << c.reason;
    }
    devices.answer = 1;
    // The devices hold a reason, but the print succeeds, so it must not be shown.
    devices.reason = "never asked";
    run();
    EXPECT_TRUE(devices.warnings.empty());
}

// Printing to a PDF file on a full disk: the job fails, the reason names
// the file and the system's reason, and the old file stays as it was.
TEST(QtPrintDevicesTest, PdfFileOnAFullDiskFailsAndKeepsTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string diskFolder = folder.filePath(QStringLiteral("disk")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(diskFolder)));
    // Declared after the folder, so it is destroyed first, while the folder it sits in still
    // exists.
    const testdisk::FullDisk disk(diskFolder);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const QString file = QString::fromStdString(diskFolder + "/k.pdf");
    {
        // The inner block closes the file, so its bytes are written out before the disk is filled.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD");
    }
    disk.fill();

    QtPrintDevices devices;
    // PDF output lets the real Qt printer run without a device attached.
    devices.printer().setOutputFormat(QPrinter::PdfFormat);
    devices.printer().setOutputFileName(file);
    PatternDocument document = printDocument();
    PrintState state;
    state.printCopies = 1;
    EXPECT_FALSE(printPatternSheet(document, state, "Printed note.", devices));
    // Compared in full: the path in quotes, what was tried, and the system's own words for a full
    // disk.
    EXPECT_EQ(devices.failureReason(), "\"" + file.toStdString() + "\": cannot write: No space left on device");
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // A print that wrote straight into the target would have truncated it before running out of
    // space.
    EXPECT_EQ(kept.readAll(), QByteArray("OLD"));
}

// The real printer set to write a PDF file: every copy is a job that
// rewrites the file with one portrait page, and the landscape setting comes
// back afterwards.
TEST(QtPrintDevicesTest, PrintsPortraitPagesToAPdfPrinter)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("printed.pdf"));
    QtPrintDevices devices;
    devices.printer().setOutputFormat(QPrinter::PdfFormat);
    devices.printer().setOutputFileName(file);
    devices.printer().setPageSize(QPageSize(QPageSize::Letter));
    // Starting in landscape makes the portrait page below a result of the print command and not of
    // the printer's default.
    devices.printer().setPageOrientation(QPageLayout::Landscape);

    PatternDocument document = printDocument();
    PrintState state;
    state.printCopies = 2;
    // printPatternSheet restores what the state holds, so the orientation has to be read from the
    // printer first.
    state.printOrientation = devices.orientation();
    ASSERT_EQ(state.printOrientation, PageOrientation::landscape);
    EXPECT_TRUE(printPatternSheet(document, state, "Printed note.", devices));
    EXPECT_EQ(devices.orientation(), PageOrientation::landscape);

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    // PDF sizes are in points of 1/72 inch: letter is 8.5 by 11 inches, 612 by 792. A landscape
    // page would have the two the other way round.
    EXPECT_TRUE(content.contains("/MediaBox [0 0 612.000000 792.000000]")) << "portrait letter";
    // The tool's path is set at build time. Skipping only here keeps the orientation and page size
    // checks active where it is not installed.
    if (std::string(LOBEX_PDFTOTEXT).empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess text;
    // The dash makes pdftotext write to standard output instead of a file.
    text.start(QStringLiteral(LOBEX_PDFTOTEXT), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Horizontal Plane Relative Field Pattern")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Call: WXYZ")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Printed note.")));
    // pdftotext ends each page with a form feed. Two copies were printed, so a single one shows
    // that the second job replaced the file and did not append to it.
    EXPECT_EQ(printed.count(QChar(u'\f')), 1) << "one page";
}

} // namespace
} // namespace lobex
