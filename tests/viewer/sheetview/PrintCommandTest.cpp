// The Print command: the jobs are named like the Save commands' files,
// Cancel prints nothing, every copy is its own portrait job, the user's orientation comes back afterwards, 0 copies prints
// nothing, a printer failure stops the print quietly in portrait, and a page
// that could not be written to its file is told in a warning box while the
// old file stays. A printed PDF carries the sheet's title, the program as
// its creator and the logo without JPEG artefacts. A reference pattern is
// printed on every copy alike.

#include "viewer/sheetview/PrintCommand.h"

#include "services/QtPrintDevices.h"
#include "tests/services/FakeServices.h"
#include "sheet/RecordingSheetSurface.h"

#include "tests/support/FullDisk.h"
#include "tests/support/PdfBytes.h"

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
    struct Job {
        PageOrientation orientation;
        std::size_t texts = 0;
        bool hasTitle = false;
        std::string firstFont;
        bool ended = false;
        bool hasReference = false;      // the legend line "REFERENCE"
        std::size_t dashDotSegments = 0; // the reference's line
    };

    std::optional<int> answer;       // copies, or nothing for Cancel
    PageOrientation current = PageOrientation::portrait;
    std::vector<std::string> faces{"Courier", "Arial", "Times"};
    int failBeginAt = 0;             // job number whose begin fails, 0 for none
    int failEndAt = 0;
    std::string reason;              // the failure's reason, when known
    std::vector<Job> jobs;
    std::vector<PageOrientation> orientationsSet;
    std::vector<std::string> jobNames;
    int dialogs = 0;
    int dialogsBeforeLastName = -1;
    RecordingSheetSurface page;

    std::optional<int> choosePrinter(QWidget*) override
    {
        ++dialogs;
        return answer;
    }
    void setJobName(const std::string& name) override
    {
        jobNames.push_back(name);
        dialogsBeforeLastName = dialogs;
    }
    PageOrientation orientation() const override { return current; }
    void setOrientation(PageOrientation orientation) override
    {
        current = orientation;
        orientationsSet.push_back(orientation);
    }
    std::vector<std::string> fontFaces() const override { return faces; }
    SheetSurface* beginJob() override
    {
        if (failBeginAt == static_cast<int>(jobs.size()) + 1)
            return nullptr;
        jobs.push_back(Job{current, 0, false, {}, false, false, 0});
        page.clear();
        return &page;
    }
    bool endJob() override
    {
        Job& job = jobs.back();
        job.texts = page.texts().size();
        job.hasTitle = page.findText("Horizontal Plane Relative Field Pattern") != nullptr;
        job.firstFont = page.texts().empty() ? std::string() : page.texts().front().font.name;
        job.hasReference = page.findText("REFERENCE") != nullptr;
        for (const auto& segment : page.segments())
            job.dashDotSegments += segment.style == SheetLineStyle::dashDot ? 1 : 0;
        job.ended = failEndAt != static_cast<int>(jobs.size());
        return job.ended;
    }
    std::string failureReason() const override { return reason; }
};

PatternDocument printDocument()
{
    PatternDocument document;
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
    void run() { runPrintCommand(nullptr, document, state, "Note.", devices, messages); }

    PatternDocument document = printDocument();
    PrintState state;
    FakePrintDevices devices;
    test::FakeDialogs messages;
};

TEST_F(PrintCommandTest, EveryCopyShowsTheReferenceWhenOneIsGiven)
{
    FieldArray reference{};
    reference.fill(0.7);
    devices.answer = 2;
    runPrintCommand(nullptr, document, state, "Note.", devices, messages, &reference);
    runPrintCommand(nullptr, document, state, "Note.", devices, messages);
    ASSERT_EQ(devices.jobs.size(), 4u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(devices.jobs[i].hasReference);
        // The trace's dot and 361 chords, and the legend's piece of line.
        EXPECT_EQ(devices.jobs[i].dashDotSegments, 363u);
        EXPECT_EQ(devices.jobs[i].texts, devices.jobs[0].texts);
        EXPECT_FALSE(devices.jobs[i + 2].hasReference);
        EXPECT_EQ(devices.jobs[i + 2].dashDotSegments, 0u);
        EXPECT_EQ(devices.jobs[i + 2].texts + 2, devices.jobs[i].texts);
    }
}

TEST_F(PrintCommandTest, CancelPrintsNothingAndChangesNothing)
{
    devices.answer = std::nullopt;
    devices.current = PageOrientation::landscape;
    state.printCopies = 2;
    run();
    EXPECT_TRUE(devices.jobs.empty());
    EXPECT_TRUE(devices.orientationsSet.empty());
    EXPECT_EQ(state.printCopies, 2);
    EXPECT_EQ(state.printOrientation, PageOrientation::portrait);
    EXPECT_EQ(document.horizontalField[360], 0);
}

TEST_F(PrintCommandTest, EveryCopyIsAPortraitJobOfItsOwn)
{
    devices.answer = 3;
    devices.current = PageOrientation::landscape;
    run();
    EXPECT_EQ(state.printCopies, 3);
    EXPECT_EQ(state.printOrientation, PageOrientation::landscape);
    ASSERT_EQ(devices.jobs.size(), 3u);
    for (const auto& job : devices.jobs) {
        EXPECT_EQ(job.orientation, PageOrientation::portrait);
        EXPECT_TRUE(job.ended);
        EXPECT_TRUE(job.hasTitle);
        EXPECT_EQ(job.texts, devices.jobs.front().texts);
    }
    // Landscape again once the last copy is out.
    EXPECT_EQ(devices.current, PageOrientation::landscape);
    EXPECT_EQ(devices.orientationsSet.back(), PageOrientation::landscape);
    // Printing reads the document; element 360 stays as it was.
    EXPECT_EQ(document.horizontalField[360], 0);
}

TEST_F(PrintCommandTest, ZeroCopiesPrintsNothingButSetsTheOrientationBack)
{
    devices.answer = 0;
    devices.current = PageOrientation::landscape;
    run();
    EXPECT_TRUE(devices.jobs.empty());
    EXPECT_EQ(state.printCopies, 0);
    EXPECT_EQ(devices.current, PageOrientation::landscape);
}

TEST_F(PrintCommandTest, PrinterFailureStopsInPortrait)
{
    devices.answer = 3;
    devices.current = PageOrientation::landscape;
    devices.failBeginAt = 2;
    run();
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_TRUE(devices.jobs.front().ended);
    EXPECT_EQ(devices.current, PageOrientation::portrait);
}

TEST_F(PrintCommandTest, FailedEndOfJobStopsTheRest)
{
    devices.failEndAt = 1;
    state.printCopies = 3;
    state.printOrientation = PageOrientation::landscape;
    EXPECT_FALSE(printPatternSheet(document, state, "Note.", devices));
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_FALSE(devices.jobs.front().ended);
    EXPECT_EQ(devices.current, PageOrientation::portrait);
}

TEST_F(PrintCommandTest, FontIndexSurvivesBetweenPrints)
{
    devices.answer = 1;
    run();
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
    EXPECT_EQ(state.printerFontIndex, 0);
}

TEST_F(PrintCommandTest, CopiesAreKeptIn16Bits)
{
    devices.answer = 100000;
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
        FakePrintDevices failing;
        test::FakeDialogs boxes;
        failing.answer = 2;
        failing.failEndAt = 1;
        failing.reason = c.reason;
        runPrintCommand(nullptr, document, state, "Note.", failing, boxes);
        EXPECT_EQ(failing.jobs.size(), 1u) << c.reason;
        std::vector<std::string> warnings;
        for (const test::MessageCall& call : boxes.messageCalls) {
            warnings.push_back(call.text.toStdString());
            EXPECT_EQ(call.icon, QMessageBox::Warning);
            EXPECT_EQ(call.title, QStringLiteral("Print"));
            EXPECT_EQ(call.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            EXPECT_EQ(call.defaultButton, QMessageBox::Ok);
        }
        EXPECT_EQ(warnings, c.warnings) << c.reason;
    }
    devices.answer = 1;
    devices.reason = "never asked";
    run();
    EXPECT_TRUE(messages.messageCalls.empty());
}

// The job's name is the base name the Save commands propose, set before the
// dialog opens (whose "print to file" proposal is made from it), whether the
// user then prints or cancels.
TEST(PrintJobNameTest, JobsAreNamedLikeTheSavedFiles)
{
    const struct {
        const char* callSign;
        const char* figureNumber;
        const char* sourceFileName;
        std::optional<int> answer;
        const char* jobName;
    } cases[] = {
        {"WXYZ", "1234", "harbor.fig", 1, "WXYZ1234"},
        {" KABC ", " 7 ", "", std::nullopt, "KABC7"},
        {"", "", "ridge-site.pat", 1, "ridge-site"},
        {"", "", "", std::nullopt, "pattern"},
        {"A/B", "", "x.fig", 1, "A_B"},
    };
    for (const auto& c : cases) {
        PatternDocument document = printDocument();
        document.header[HeaderSlot::callSign] = c.callSign;
        document.header[HeaderSlot::figureNumber] = c.figureNumber;
        document.sourceFileName = c.sourceFileName;
        PrintState state;
        FakePrintDevices devices;
        test::FakeDialogs messages;
        devices.answer = c.answer;
        runPrintCommand(nullptr, document, state, "Note.", devices, messages);
        EXPECT_EQ(devices.jobNames, std::vector<std::string>{c.jobName}) << c.jobName;
        EXPECT_EQ(devices.dialogsBeforeLastName, 0) << c.jobName;
        EXPECT_EQ(devices.dialogs, 1) << c.jobName;
    }
}

// The real printer takes the job's name as its document name. A PDF file
// still named after the last job (the dialog's proposal, accepted) follows
// the new name in its folder; any other file name stays as chosen.
TEST(QtPrintDevicesTest, JobNameIsTheDocumentNameAndTheProposedFileFollowsIt)
{
    const struct {
        const char* fileAfterFirstJob;
        const char* fileAfterSecondName;
    } cases[] = {
        {"", ""},
        {"/out/WXYZ1234.pdf", "/out/KABC7.pdf"},
        {"WXYZ1234.pdf", "KABC7.pdf"},
        {"/out/mine.pdf", "/out/mine.pdf"},
        {"/out/xWXYZ1234.pdf", "/out/xWXYZ1234.pdf"},
        {"/out/WXYZ1234.pdf.pdf", "/out/WXYZ1234.pdf.pdf"},
    };
    for (const auto& c : cases) {
        QtPrintDevices devices;
        devices.setJobName("WXYZ1234");
        EXPECT_EQ(devices.printer().docName(), QStringLiteral("WXYZ1234"));
        devices.printer().setOutputFileName(QString::fromUtf8(c.fileAfterFirstJob));
        devices.setJobName("KABC7");
        EXPECT_EQ(devices.printer().docName(), QStringLiteral("KABC7")) << c.fileAfterFirstJob;
        EXPECT_EQ(devices.printer().outputFileName(), QString::fromUtf8(c.fileAfterSecondName))
            << c.fileAfterFirstJob;
        EXPECT_EQ(devices.printer().creator(), QStringLiteral("Lobex"));
    }
}

// Printed to a PDF file, the page carries what lobex-export's PDF carries:
// the sheet's title and the program as creator; the logo is stored losslessly.
TEST(QtPrintDevicesTest, PrintedPdfHasTheTitleTheCreatorAndALosslessLogo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("WXYZ.pdf"));
    QtPrintDevices devices;
    devices.setJobName("WXYZ");
    devices.printer().setOutputFormat(QPrinter::PdfFormat);
    devices.printer().setOutputFileName(file);
    PatternDocument document = printDocument();
    PrintState state;
    state.printCopies = 1;
    ASSERT_TRUE(printPatternSheet(document, state, "Printed note.", devices));

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_EQ(test::infoText(content, "Title"), QStringLiteral("Horizontal Plane Relative Field Pattern"));
    EXPECT_EQ(test::infoText(content, "Creator"), QStringLiteral("Lobex"));
    const std::vector<QByteArray> filters = test::imageFilters(content);
    ASSERT_FALSE(filters.empty()) << "the logo";
    for (const QByteArray& filter : filters)
        EXPECT_NE(filter, QByteArray("DCTDecode"));
}

// Printing to a PDF file on a full disk: the job fails, the reason names
// the file and the system's reason, and the old file stays as it was.
TEST(QtPrintDevicesTest, PdfFileOnAFullDiskFailsAndKeepsTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string diskFolder = folder.filePath(QStringLiteral("disk")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(diskFolder)));
    const test::FullDisk disk(diskFolder);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const QString file = QString::fromStdString(diskFolder + "/k.pdf");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD");
    }
    disk.fill();

    QtPrintDevices devices;
    devices.printer().setOutputFormat(QPrinter::PdfFormat);
    devices.printer().setOutputFileName(file);
    PatternDocument document = printDocument();
    PrintState state;
    state.printCopies = 1;
    EXPECT_FALSE(printPatternSheet(document, state, "Printed note.", devices));
    EXPECT_EQ(devices.failureReason(), "\"" + file.toStdString() + "\": cannot write: No space left on device");
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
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
    devices.printer().setPageOrientation(QPageLayout::Landscape);

    PatternDocument document = printDocument();
    PrintState state;
    state.printCopies = 2;
    state.printOrientation = devices.orientation();
    ASSERT_EQ(state.printOrientation, PageOrientation::landscape);
    EXPECT_TRUE(printPatternSheet(document, state, "Printed note.", devices));
    EXPECT_EQ(devices.orientation(), PageOrientation::landscape);

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_TRUE(content.contains("/MediaBox [0 0 612.000000 792.000000]")) << "portrait letter";
    if (std::string(LOBEX_PDFTOTEXT).empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess text;
    text.start(QStringLiteral(LOBEX_PDFTOTEXT), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Horizontal Plane Relative Field Pattern")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Call: WXYZ")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Printed note.")));
    EXPECT_EQ(printed.count(QChar(u'\f')), 1) << "one page";
}

} // namespace
} // namespace lobex
