// The loader's status window: its caption, frame, place, size and status
// line, and the one run of the sequence it drives by itself: download and
// check, close the calculators, replace, stamp, start, and close; any failed
// download or replacement shows its reason in the status line and then
// starts the installed program; a folder that cannot be written stops the
// update before any calculator is closed; the last status is painted before
// the window closes.

#include "loader/TaskKiller.h"
#include "geometry/Twips.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QGuiApplication>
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
    Failure downloadFailure = Failure::Other;
    std::string downloadReason = "download failed";
    Failure prepareFailure = Failure::None;
    bool replaceable = true;
    bool replaceSucceeds = true;
    bool stampSucceeds = true;
    std::vector<std::pair<std::int64_t, std::int64_t>> progressSteps;
    // When set, the download holds after its progress until released or
    // cancelled (bounded, so a frozen window fails the test instead of
    // hanging it).
    bool holdDownload = false;
    bool holdClose = false;
    bool calculatorOpen = false;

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
        return downloadSucceeds ? StepResult::success() : StepResult::failure(downloadReason, downloadFailure);
    }
    StepResult prepare() override
    {
        record("prepare");
        return prepareFailure == Failure::None ? StepResult::success() : StepResult::failure("prepare", prepareFailure);
    }
    StepResult checkReplaceable() override
    {
        record("check");
        return replaceable ? StepResult::success() : StepResult::failure("read-only", Failure::FolderNotWritable);
    }
    void closeCalculatorWindows(const std::atomic<bool>& cancel) override
    {
        record("close");
        // When told, the calculators take long to close: until the cancel
        // (bounded, so a lost cancel fails the test instead of hanging it).
        for (int i = 0; holdClose && !cancel.load() && i < 1000; ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }
    bool calculatorRunning() override
    {
        record("running?");
        return calculatorOpen;
    }
    StepResult replaceProgram(const std::atomic<bool>&) override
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

StatusPauses pausesOf(std::chrono::milliseconds betweenSteps, std::chrono::milliseconds failureNotice = 0ms,
                      std::chrono::milliseconds lastStatus = 0ms)
{
    return StatusPauses{betweenSteps, failureNotice, lastStatus};
}

const StatusPauses noPauses = pausesOf(0ms);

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
    TaskKiller window(steps, noPauses);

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
        SequenceCase{"Update", true, true, true, {"prepare", "download", "check", "close", "replace", "stamp", "start"}, {removing, running}},
        SequenceCase{"NoDateStamp", true, true, false, {"prepare", "download", "check", "close", "replace", "stamp", "start"}, {removing, running}},
        SequenceCase{"FailedDownload", false, true, true, {"prepare", "download", "start"}, {"Update failed", running}},
        SequenceCase{"FailedReplacement", true, false, true, {"prepare", "download", "check", "close", "replace", "start"}, {removing, "Update failed", running}}),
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
    steps.downloadReason = "server said \x1B]0;PWNED\x07\x1B[2J\r";
    TaskKiller window(steps, pausesOf(0ms, 2s));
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
    TaskKiller window(steps, noPauses);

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
    TaskKiller window(steps, noPauses);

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
    TaskKiller window(steps, noPauses);

    const SequenceRun run = runSequence(window, [&](const QString& text) {
        if (text == QStringLiteral("Downloading 10%")) {
            window.close();
            steps.wakeForCancel();
        }
    });

    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(steps.wasReleasedInTime());
    EXPECT_EQ(steps.calls(), (std::vector<std::string>{"prepare", "download", "start"}));
    EXPECT_EQ(run.statuses.back(), running);
    EXPECT_FALSE(run.visibleAtEnd);
}

struct NoticeCase {
    const char* name;
    Failure prepareFailure;
    Failure downloadFailure;  // None: the download succeeds
    bool replaceable;
    bool calculatorOpen;      // a calculator window is open on the display
    std::vector<std::string> calls;
    std::vector<std::string> statuses;
};

void PrintTo(const NoticeCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class TaskKillerNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

// The reason stays in the status line until the notice pause is over, and
// only then is a calculator started, if any; nothing is closed. The window
// is polled while the reason is on screen: no poll may see the start.
TEST_P(TaskKillerNoticeTest, ShowsWhyNothingChangedBeforeStartingTheInstalledProgram)
{
    const NoticeCase& c = GetParam();
    FakeSteps steps;
    steps.prepareFailure = c.prepareFailure;
    steps.downloadSucceeds = c.downloadFailure == Failure::None;
    steps.downloadFailure = c.downloadFailure;
    steps.replaceable = c.replaceable;
    steps.calculatorOpen = c.calculatorOpen;
    TaskKiller window(steps, pausesOf(0ms, 300ms));
    const std::string notice = c.statuses.front();
    std::vector<std::vector<std::string>> callsWhileShown;
    bool fitsTheWindow = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (window.statusText().toStdString() == notice && window.isVisible()) {
            callsWhileShown.push_back(steps.calls());
        }
    });

    const SequenceRun run = runSequence(window, [&](const QString& text) {
        if (text.toStdString() == notice) {
            const auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
            fitsTheWindow = window.rect().contains(label->geometry()) &&
                            label->height() >= label->heightForWidth(label->width());
            poll.start(10ms);
        }
    });

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.statuses, c.statuses);
    EXPECT_EQ(steps.calls(), c.calls);
    ASSERT_FALSE(callsWhileShown.empty()) << "the reason was never seen on screen";
    for (const auto& calls : callsWhileShown) {
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 0) << "started while the reason was shown";
    }
    EXPECT_TRUE(fitsTheWindow) << "the reason does not fit the window";
    EXPECT_FALSE(run.visibleAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskKillerNoticeTest,
    ::testing::Values(
        // The other loader starts the calculator when it is done.
        NoticeCase{"AnotherLoader", Failure::Busy, Failure::None, true, false, {"prepare"},
                   {"Another update is running"}},
        NoticeCase{"ReadOnlyFolder", Failure::FolderNotWritable, Failure::None, true, false,
                   {"prepare", "running?", "start"}, {"Update failed: cannot write to the program folder", running}},
        NoticeCase{"ReadOnlyFolderWhileACalculatorRuns", Failure::FolderNotWritable, Failure::None, true, true,
                   {"prepare", "running?"}, {"Update failed: cannot write to the program folder"}},
        NoticeCase{"FolderReadOnlyAfterDownload", Failure::None, Failure::None, false, true,
                   {"prepare", "download", "check", "running?"}, {"Update failed: cannot write to the program folder"}},
        NoticeCase{"DiskFull", Failure::None, Failure::DiskFull, true, true, {"prepare", "download", "start"},
                   {"Update failed: not enough disk space", running}},
        NoticeCase{"BadSignature", Failure::None, Failure::SignatureMismatch, true, true, {"prepare", "download", "start"},
                   {"Update check failed: signature does not match", running}},
        NoticeCase{"LegacySignature", Failure::None, Failure::LegacySignature, true, false,
                   {"prepare", "download", "start"}, {"Update check failed: old signature form", running}},
        NoticeCase{"NotAProgram", Failure::None, Failure::NotAProgram, true, false, {"prepare", "download", "start"},
                   {"Update check failed: the download is not a program", running}},
        NoticeCase{"UntrustedServer", Failure::None, Failure::UntrustedServer, true, false,
                   {"prepare", "download", "start"},
                   {"Update check failed: the server's certificate is not trusted", running}},
        NoticeCase{"NoServer", Failure::None, Failure::NoConnection, true, false, {"prepare", "download", "start"},
                   {"No connection to the update server", running}},
        NoticeCase{"TooSlow", Failure::None, Failure::TooSlow, true, false, {"prepare", "download", "start"},
                   {"Update failed: the download is too slow", running}},
        NoticeCase{"TooLarge", Failure::None, Failure::TooLarge, true, false, {"prepare", "download", "start"},
                   {"Update failed: download too large", running}}),
    [](const ::testing::TestParamInfo<NoticeCase>& testCase) { return std::string(testCase.param.name); });

// After the start the last status stays on screen, the window open, until
// its pause ends; here the pause is far longer than the hang guard, and the
// test ends it by closing the window once it has seen the status a number of
// times.
TEST(TaskKillerTest, TheLastStatusStaysOnScreenAfterTheStart)
{
    for (const bool downloadSucceeds : {true, false}) {
        SCOPED_TRACE(downloadSucceeds ? "update" : "failed download");
        FakeSteps steps;
        steps.downloadSucceeds = downloadSucceeds;
        TaskKiller window(steps, pausesOf(0ms, 0ms, 60s));
        int seen = 0;
        bool startedWhenSeen = true;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            if (!window.isVisible() || window.statusText() != QLatin1String(running)) {
                return;
            }
            const std::vector<std::string> calls = steps.calls();
            startedWhenSeen = startedWhenSeen && !calls.empty() && calls.back() == "start";
            if (++seen == 5) {
                window.close();
            }
        });

        const SequenceRun run = runSequence(window, [&](const QString& text) {
            if (text == QLatin1String(running)) {
                poll.start(10ms);
            }
        });

        ASSERT_TRUE(run.finished);
        EXPECT_EQ(seen, 5) << "the last status was not on screen after the start";
        EXPECT_TRUE(startedWhenSeen);
        EXPECT_FALSE(run.visibleAtEnd);
    }
}

// Records the label's text each time it is painted.
class PaintRecorder final : public QObject {
public:
    std::vector<std::string> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted.push_back(static_cast<QLabel*>(watched)->text().toStdString());
        }
        return false;
    }
};

TEST(TaskKillerTest, PaintsTheLastStatusBeforeTheWindowCloses)
{
    for (const bool downloadSucceeds : {true, false}) {
        SCOPED_TRACE(downloadSucceeds ? "update" : "failed download");
        FakeSteps steps;
        steps.downloadSucceeds = downloadSucceeds;
        TaskKiller window(steps, noPauses);
        PaintRecorder recorder;
        window.findChild<QLabel*>(QStringLiteral("Label1"))->installEventFilter(&recorder);

        const SequenceRun run = runSequence(window);

        ASSERT_TRUE(run.finished);
        ASSERT_FALSE(recorder.painted.empty());
        EXPECT_EQ(recorder.painted.back(), running);
    }
}

// Closing the window ends a pause at once (the first pause, the notice
// pause); closed while the calculators are being closed, nothing is
// replaced; the installed program is started either way. The pauses that
// matter are far longer than the sequence's hang guard: only the cancel lets
// the sequence end.
TEST(TaskKillerTest, ClosingDuringAPauseEndsItAndReplacesNothing)
{
    struct Case {
        const char* name;
        bool downloadSucceeds;
        std::chrono::milliseconds pause;
        std::chrono::milliseconds noticePause;
        const char* closeAt;  // the status on screen when the window is closed; null: at once
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"FirstPause", true, 60s, 60s, nullptr, {"start"}},
                          Case{"Notice", false, 0ms, 60s, "Update failed", {"prepare", "download", "start"}},
                          Case{"WhileClosingCalculators", true, 0ms, 0ms, removing,
                               {"prepare", "download", "check", "close", "start"}}}) {
        SCOPED_TRACE(c.name);
        FakeSteps steps;
        steps.downloadSucceeds = c.downloadSucceeds;
        steps.holdClose = true;
        TaskKiller window(steps, pausesOf(c.pause, c.noticePause));
        if (c.closeAt == nullptr) {
            QTimer::singleShot(0, &window, [&] { window.close(); });
        }

        const SequenceRun run = runSequence(window, [&](const QString& text) {
            if (c.closeAt != nullptr && text == QLatin1String(c.closeAt)) {
                QTimer::singleShot(0, &window, [&] { window.close(); });
            }
        });

        ASSERT_TRUE(run.finished);
        EXPECT_EQ(steps.calls(), c.calls);
        EXPECT_EQ(window.statusText().toStdString(), running);
    }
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
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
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
