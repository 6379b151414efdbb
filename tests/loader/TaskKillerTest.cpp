// The loader's status window: its caption, frame, place, size and status
// line, and the one run of the sequence it drives by itself: download and
// check, close the calculators, replace, stamp, start, and close; any failed
// download or replacement goes straight to starting the installed program.

#include "loader/TaskKiller.h"
#include "loader/Twips.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lobex::loader {
namespace {

using namespace std::chrono_literals;

// Steps that record their calls and answer as told.
class FakeSteps final : public UpdateSteps {
public:
    bool downloadSucceeds = true;
    std::string downloadFailure = "download failed";
    bool replaceSucceeds = true;
    bool stampSucceeds = true;
    std::vector<std::pair<std::int64_t, std::int64_t>> progressSteps;
    // When set, the download holds after its progress until released or
    // cancelled (bounded, so a frozen window fails the test instead of
    // hanging it).
    bool holdDownload = false;

    StepResult download(const DownloadProgress& progress, const std::atomic<bool>& cancel) override
    {
        record("download");
        for (const auto& [received, total] : progressSteps) {
            progress(received, total);
        }
        if (holdDownload) {
            std::unique_lock lock(mutex);
            heldUntilReleased = releasedOrCancelled.wait_for(lock, 10s, [&] { return released || cancel.load(); });
        }
        if (cancel.load()) {
            return StepResult::failure("cancelled");
        }
        return downloadSucceeds ? StepResult::success() : StepResult::failure(downloadFailure);
    }
    void closeCalculatorWindows() override { record("close"); }
    StepResult replaceProgram() override
    {
        record("replace");
        return replaceSucceeds ? StepResult::success() : StepResult::failure("replace failed");
    }
    StepResult stampDate() override
    {
        record("stamp");
        return stampSucceeds ? StepResult::success() : StepResult::failure("no date");
    }
    StepResult startProgram() override
    {
        record("start");
        return StepResult::success();
    }

    void release()
    {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        releasedOrCancelled.notify_all();
    }
    // The cancel flag is already set; taking the lock first means the
    // download either sees it before waiting or is waiting for this call.
    void wakeForCancel()
    {
        { const std::lock_guard lock(mutex); }
        releasedOrCancelled.notify_all();
    }

    std::vector<std::string> calls()
    {
        const std::lock_guard lock(mutex);
        return recorded;
    }
    bool wasReleasedInTime()
    {
        const std::lock_guard lock(mutex);
        return heldUntilReleased;
    }

private:
    void record(const char* call)
    {
        const std::lock_guard lock(mutex);
        recorded.emplace_back(call);
    }

    std::mutex mutex;
    std::condition_variable releasedOrCancelled;
    std::vector<std::string> recorded;
    bool released = false;
    bool heldUntilReleased = false;
};

struct SequenceRun {
    std::vector<std::string> statuses;
    bool finished = false;
    bool visibleAtEnd = true;
};

// Starts the window and runs the event loop until the sequence ends (at
// most 20 s). `onStatus` sees each new status text.
SequenceRun runSequence(TaskKiller& window, const std::function<void(const QString&)>& onStatus = {})
{
    SequenceRun run;
    QEventLoop loop;
    QObject::connect(&window, &TaskKiller::statusChanged, &loop, [&](const QString& text) {
        run.statuses.push_back(text.toStdString());
        if (onStatus) {
            onStatus(text);
        }
    });
    QObject::connect(&window, &TaskKiller::finished, &loop, [&] {
        run.finished = true;
        loop.quit();
    });
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    window.start();
    loop.exec();
    run.visibleAtEnd = window.isVisible();
    return run;
}

constexpr const char* removing = "Removing Old Version";
constexpr const char* running = "Running New Version";

struct SequenceCase {
    const char* name;
    bool downloadSucceeds;
    bool replaceSucceeds;
    bool stampSucceeds;
    std::vector<std::string> calls;
    std::vector<std::string> statuses;
};

void PrintTo(const SequenceCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class TaskKillerSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(TaskKillerSequenceTest, RunsTheStepsInOrderAndStartsACalculator)
{
    const SequenceCase& c = GetParam();
    FakeSteps steps;
    steps.downloadSucceeds = c.downloadSucceeds;
    steps.replaceSucceeds = c.replaceSucceeds;
    steps.stampSucceeds = c.stampSucceeds;
    TaskKiller window(steps, 0ms);

    const SequenceRun run = runSequence(window);

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(steps.calls(), c.calls);
    EXPECT_EQ(run.statuses, c.statuses);
    EXPECT_EQ(window.statusText().toStdString(), running);
    EXPECT_FALSE(run.visibleAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskKillerSequenceTest,
    ::testing::Values(
        SequenceCase{"Update", true, true, true, {"download", "close", "replace", "stamp", "start"}, {removing, running}},
        SequenceCase{"NoDateStamp", true, true, false, {"download", "close", "replace", "stamp", "start"}, {removing, running}},
        SequenceCase{"FailedDownload", false, true, true, {"download", "start"}, {running}},
        SequenceCase{"FailedReplacement", true, false, true, {"download", "close", "replace", "start"}, {removing, running}}),
    [](const ::testing::TestParamInfo<SequenceCase>& testCase) { return std::string(testCase.param.name); });

// A failed step's reason may carry outside text (a server's answer, a path):
// the warning shows its control characters escaped.
std::vector<std::string> warningsSeen;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warningsSeen.push_back(message.toStdString());
}

TEST(TaskKillerTest, WarningOfAFailedStepEscapesControlCharacters)
{
    FakeSteps steps;
    steps.downloadSucceeds = false;
    steps.downloadFailure = "server said \x1B]0;PWNED\x07\x1B[2J\r";
    TaskKiller window(steps, 0ms);
    warningsSeen.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const SequenceRun run = runSequence(window);
    qInstallMessageHandler(previous);

    ASSERT_TRUE(run.finished);
    const std::string expected = "updrake: server said \\x1b]0;PWNED\\x07\\x1b[2J\\x0d";
    EXPECT_NE(std::find(warningsSeen.begin(), warningsSeen.end(), expected), warningsSeen.end())
        << (warningsSeen.empty() ? std::string("no warning") : warningsSeen.front());
}

TEST(TaskKillerTest, ShowsDownloadProgressWhileTheDownloadRuns)
{
    FakeSteps steps;
    steps.progressSteps = {{0, 0}, {50, 100}, {100, 100}};
    steps.holdDownload = true;
    TaskKiller window(steps, 0ms);

    const SequenceRun run = runSequence(window, [&](const QString& text) {
        if (text == QStringLiteral("Downloading 100%")) {
            steps.release();
        }
    });

    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(steps.wasReleasedInTime()) << "the window did not show progress while the download ran";
    EXPECT_EQ(run.statuses, (std::vector<std::string>{"Downloading 50%", "Downloading 100%", removing, running}));
}

TEST(TaskKillerTest, ShowsBytesWhenTheSizeIsUnknown)
{
    FakeSteps steps;
    steps.progressSteps = {{512 * 1024, 0}, {3 * 1024 * 1024 + 300 * 1024, 0}};
    TaskKiller window(steps, 0ms);

    const SequenceRun run = runSequence(window);

    ASSERT_GE(run.statuses.size(), 2u);
    EXPECT_EQ(run.statuses[0], "Downloading 512 KB");
    EXPECT_EQ(QString::fromStdString(run.statuses[1]), QStringLiteral("Downloading %1 MB").arg(QLocale().toString(3.3, 'f', 1)));
}

TEST(TaskKillerTest, ClosingDuringTheDownloadCancelsItAndStartsTheInstalledProgram)
{
    FakeSteps steps;
    steps.progressSteps = {{10, 100}};
    steps.holdDownload = true;
    TaskKiller window(steps, 0ms);

    const SequenceRun run = runSequence(window, [&](const QString& text) {
        if (text == QStringLiteral("Downloading 10%")) {
            window.close();
            steps.wakeForCancel();
        }
    });

    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(steps.wasReleasedInTime());
    EXPECT_EQ(steps.calls(), (std::vector<std::string>{"download", "start"}));
    EXPECT_EQ(run.statuses.back(), running);
    EXPECT_FALSE(run.visibleAtEnd);
}

TEST(TaskKillerTest, HasItsCaptionFrameSizeAndPlace)
{
    FakeSteps steps;
    TaskKiller window(steps);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const double dpiX = screen->logicalDotsPerInchX();
    const double dpiY = screen->logicalDotsPerInchY();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculator Upgrade"));
    EXPECT_EQ(window.size(), QSize(twipsToPixels(3690, dpiX), twipsToPixels(570, dpiY)));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.pos(), screen->geometry().topLeft() + QPoint(twipsToPixels(3495, dpiX), twipsToPixels(3750, dpiY)));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(TaskKillerTest, StatusLineIsBoldCentredAndInsideTheWindow)
{
    FakeSteps steps;
    TaskKiller window(steps);
    const auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);

    EXPECT_EQ(label->text(), QStringLiteral("Looking for a new version"));
    EXPECT_EQ(window.statusText(), label->text());
    EXPECT_TRUE(label->font().bold());
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_TRUE(window.rect().contains(label->geometry())) << "the status text is cut off";
}

}
}

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
