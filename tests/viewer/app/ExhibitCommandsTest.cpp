// File > Print Exhibit...: the print dialog, then each copy as one job of
// every page of the exhibit (the printed sheet, then the text pages, each
// numbered), always portrait, the chosen orientation put back; a printer
// that cannot start a new page within a job is told, never silently cut.
#include "viewer/app/ExhibitCommands.h"
#include "viewer/sheetview/PrintCommand.h"
#include "services/PrintModule.h"
#include "tests/services/FakeServices.h"
#include "sheet/RecordingSheetSurface.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lobex {
namespace {

// Records the pages of every job; starts a new page only when told it can.
class PagePrinter final : public PrintDevices {
public:
    struct Job {
        std::vector<std::vector<std::string>> pages; // the texts of each page
        PageOrientation orientation = PageOrientation::portrait;
    };

    std::optional<int> answer;
    bool pagesWithinAJob = true;
    PageOrientation current = PageOrientation::landscape;
    std::vector<Job> jobs;
    RecordingSheetSurface surface;

    std::optional<int> choosePrinter(QWidget*) override { return answer; }
    void setJobName(const std::string&) override {}
    PageOrientation orientation() const override { return current; }
    void setOrientation(PageOrientation orientation) override { current = orientation; }
    std::vector<std::string> fontFaces() const override { return {"Arial"}; }
    SheetSurface* beginJob() override
    {
        jobs.push_back({{}, current});
        surface.clear();
        return &surface;
    }
    bool newPage() override
    {
        if (!pagesWithinAJob)
            return false;
        takePage();
        return true;
    }
    bool endJob() override
    {
        takePage();
        return true;
    }
    std::string failureReason() const override { return {}; }

private:
    void takePage()
    {
        std::vector<std::string> texts;
        for (const auto& text : surface.texts())
            texts.push_back(text.text);
        jobs.back().pages.push_back(texts);
        surface.clear();
    }
};

PatternDocument exhibitDocument()
{
    PatternDocument document;
    for (std::size_t i = 0; i < 360; ++i) {
        document.horizontalField[i] = 0.5;
        document.verticalField[i] = 0.4;
    }
    document.horizontalField[90] = 0.9;
    document.header[HeaderSlot::callSign] = "WXYZ";
    document.header[HeaderSlot::figureNumber] = "1234";
    return document;
}

bool onPage(const std::vector<std::string>& page, const std::string& text)
{
    for (const std::string& shown : page)
        if (shown.find(text) != std::string::npos)
            return true;
    return false;
}

struct PrintCase {
    const char* name;
    int copies;
    bool withReference;
};

class PrintExhibit : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintExhibit, EachCopyIsOneJobOfEveryPage)
{
    const PrintCase& c = GetParam();
    PagePrinter printer;
    test::FakeDialogs boxes;
    printer.answer = c.copies;
    PatternDocument document = exhibitDocument();
    FieldArray reference{};
    reference.fill(0.8);
    PrintState state;
    const ExhibitInput input{c.withReference ? &reference : nullptr, {}, {"wxyz.fig", c.withReference ? "a.pat" : "",
                                                                          "2027-01-02"}};
    EXPECT_TRUE(runPrintExhibitCommand(nullptr, document, state, printer, boxes, input));
    EXPECT_TRUE(boxes.messageCalls.empty());
    ASSERT_EQ(printer.jobs.size(), static_cast<std::size_t>(c.copies));
    for (const PagePrinter::Job& job : printer.jobs) {
        EXPECT_EQ(job.orientation, PageOrientation::portrait);
        ASSERT_GE(job.pages.size(), 2u);
        const std::string count = " of " + std::to_string(job.pages.size());
        for (std::size_t i = 0; i < job.pages.size(); ++i)
            EXPECT_TRUE(onPage(job.pages[i], "Page " + std::to_string(i + 1) + count)) << i;
        EXPECT_TRUE(onPage(job.pages[0], "Horizontal Plane Relative Field Pattern"));
        EXPECT_EQ(onPage(job.pages[0], "REFERENCE"), c.withReference);
        EXPECT_TRUE(onPage(job.pages[1], "FCC exhibit: WXYZ Figure 1234"));
        EXPECT_TRUE(onPage(job.pages[1], "wxyz.fig"));
    }
    EXPECT_EQ(printer.current, PageOrientation::landscape) << "the chosen orientation is put back";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintExhibit,
                         testing::Values(PrintCase{"OneCopy", 1, false}, PrintCase{"TwoCopiesWithAReference", 2, true}),
                         [](const testing::TestParamInfo<PrintCase>& tested) { return std::string(tested.param.name); });

TEST(PrintExhibitFailure, APrinterOfOnePageAJobIsTold)
{
    PagePrinter printer;
    test::FakeDialogs boxes;
    printer.answer = 1;
    printer.pagesWithinAJob = false;
    PatternDocument document = exhibitDocument();
    PrintState state;
    EXPECT_FALSE(runPrintExhibitCommand(nullptr, document, state, printer, boxes, {}));
    ASSERT_EQ(boxes.messageCalls.size(), 1u);
    EXPECT_EQ(boxes.messageCalls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.messageCalls[0].text, QStringLiteral("The exhibit could not be printed."));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].pages.size(), 1u) << "the job is closed";
}

// Without the print module no dialog shows, and the user is told why.
TEST(PrintExhibitFailure, AMissingPrintModuleIsTold)
{
    ModulePrintDevices printer([] { return loadPrintModule("/nonexistent/lobex-print.so"); });
    test::FakeDialogs boxes;
    PatternDocument document = exhibitDocument();
    PrintState state;
    EXPECT_FALSE(runPrintExhibitCommand(nullptr, document, state, printer, boxes, {}));
    ASSERT_EQ(boxes.messageCalls.size(), 1u);
    EXPECT_EQ(boxes.messageCalls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.messageCalls[0].title, QStringLiteral("Print"));
    EXPECT_TRUE(boxes.messageCalls[0].text.startsWith(
        QStringLiteral("The exhibit could not be printed: printing needs the module /nonexistent/lobex-print.so, "
                       "which could not be loaded: ")))
        << boxes.messageCalls[0].text.toStdString();
}

TEST(PrintExhibitFailure, CancelPrintsNothing)
{
    PagePrinter printer;
    test::FakeDialogs boxes;
    PatternDocument document = exhibitDocument();
    PrintState state;
    EXPECT_FALSE(runPrintExhibitCommand(nullptr, document, state, printer, boxes, {}));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(boxes.messageCalls.empty());
}

} // namespace
} // namespace lobex
