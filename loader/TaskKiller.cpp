#include "loader/TaskKiller.h"

#include "geometry/Twips.h"
#include "loader/X11Windows.h"
#include "text/MessageText.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace lobex::loader {

namespace {

const char* const lookingText = "Looking for a new version";
const char* const removingText = "Removing Old Version";
const char* const runningText = "Running New Version";

// What the status line says when the update does not happen.
QString noticeFor(Failure kind)
{
    switch (kind) {
    case Failure::NoConnection:
        return QStringLiteral("No connection to the update server");
    case Failure::ServerError:
        return QStringLiteral("Update check failed: server error");
    case Failure::NoSignature:
        return QStringLiteral("Update check failed: no signature");
    case Failure::SignatureMismatch:
        return QStringLiteral("Update check failed: signature does not match");
    case Failure::FolderNotWritable:
        return QStringLiteral("Update failed: cannot write to the program folder");
    case Failure::DiskFull:
        return QStringLiteral("Update failed: not enough disk space");
    case Failure::TooLarge:
        return QStringLiteral("Update failed: download too large");
    case Failure::TooSlow:
        return QStringLiteral("Update failed: the download is too slow");
    case Failure::UntrustedServer:
        return QStringLiteral("Update check failed: the server's certificate is not trusted");
    case Failure::LegacySignature:
        return QStringLiteral("Update check failed: old signature form");
    case Failure::NotAProgram:
        return QStringLiteral("Update check failed: the download is not a program");
    case Failure::Busy:
        return QStringLiteral("Another update is running");
    case Failure::None:
    case Failure::Other:
    case Failure::Cancelled:
        break;
    }
    return QStringLiteral("Update failed");
}

constexpr int clientWidthTwips = 3690;
constexpr int clientHeightTwips = 570;
constexpr int windowLeftTwips = 3495;
constexpr int windowTopTwips = 3750;
constexpr int labelLeftTwips = 480;
constexpr int labelTopTwips = 120;

// Runs `work` on a new thread and hands its result to `then` on the thread
// of `context` once it is done.
template <typename Work, typename Then>
QThread* runInBackground(QObject* context, Work work, Then then)
{
    using Result = std::invoke_result_t<Work&>;
    auto result = std::make_shared<std::optional<Result>>();
    QThread* thread = QThread::create([work = std::move(work), result]() mutable { result->emplace(work()); });
    QObject::connect(thread, &QThread::finished, context, [thread, result, then = std::move(then)]() mutable {
        thread->deleteLater();
        then(std::move(**result));
    });
    thread->start();
    return thread;
}

void reportFailure(const StepResult& result)
{
    if (!result.ok()) {
        qWarning("updrake: %s", lobex::safeMessageText(result.error()).c_str());
    }
}

QString progressText(std::int64_t received, std::int64_t total)
{
    if (total > 0) {
        const auto percent = static_cast<int>(std::min<std::int64_t>(100, received * 100 / total));
        return QStringLiteral("Downloading %1%").arg(percent);
    }
    if (received <= 0) {
        return {};
    }
    const QLocale locale;
    if (received < 1024 * 1024) {
        return QStringLiteral("Downloading %1 KB").arg(received / 1024);
    }
    return QStringLiteral("Downloading %1 MB").arg(locale.toString(static_cast<double>(received) / (1024.0 * 1024.0), 'f', 1));
}

}

// A fixed dialog frame with a title and a close button only: the fixed size
// rules out maximize, and the window type set on start rules out minimize.
// A minimized window could not be got back, as it is kept out of the task
// bar.
TaskKiller::TaskKiller(UpdateSteps& updateSteps, StatusPauses statusPauses, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      steps(updateSteps), pauses(statusPauses)
{
    pauseTimer = new QTimer(this);
    pauseTimer->setSingleShot(true);
    connect(pauseTimer, &QTimer::timeout, this, [this] {
        const auto next = std::exchange(afterPause, nullptr);
        if (next != nullptr) {
            (this->*next)();
        }
    });

    setWindowTitle(QStringLiteral("Calculator Upgrade"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setAlignment(Qt::AlignCenter);

    placeWindow();
    setStatus(QString::fromLatin1(lookingText));
}

TaskKiller::~TaskKiller()
{
    if (worker) {
        cancelRequested = true;
        worker->wait();
        delete worker.data();
    }
}

void TaskKiller::placeWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpiX = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    setFixedSize(twipsToPixels(clientWidthTwips, dpiX), twipsToPixels(clientHeightTwips, dpiY));
    move(origin + QPoint(twipsToPixels(windowLeftTwips, dpiX), twipsToPixels(windowTopTwips, dpiY)));
}

// The label takes the size of its text at its place; a text too wide for the
// rest of the line is centred in the window instead of being cut off, and one
// too wide for the whole window is wrapped and centred both ways.
void TaskKiller::fitLabel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpiX = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    Label1->setWordWrap(false);
    Label1->adjustSize();
    int left = twipsToPixels(labelLeftTwips, dpiX);
    int top = twipsToPixels(labelTopTwips, dpiY);
    if (left + Label1->width() > width()) {
        left = std::max(0, (width() - Label1->width()) / 2);
    }
    if (Label1->width() > width()) {
        Label1->setWordWrap(true);
        Label1->resize(width(), Label1->heightForWidth(width()));
        left = 0;
        top = std::max(0, (height() - Label1->height()) / 2);
    }
    Label1->move(left, top);
}

QString TaskKiller::statusText() const
{
    return Label1->text();
}

void TaskKiller::setStatus(const QString& text)
{
    if (text == Label1->text()) {
        return;
    }
    Label1->setText(text);
    fitLabel();
    Q_EMIT statusChanged(text);
}

void TaskKiller::showProgress(std::int64_t received, std::int64_t total)
{
    const QString text = progressText(received, total);
    if (phase == Phase::Downloading && !text.isEmpty()) {
        setStatus(text);
    }
}

void TaskKiller::start()
{
    if (phase != Phase::Idle) {
        return;
    }
    phase = Phase::Waiting;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        X11Windows display;
        display.keepOutOfTaskbar(static_cast<std::uint32_t>(winId()));
        display.offerNoMinimize(static_cast<std::uint32_t>(winId()));
    }
    show();
    pauseThen(pauses.betweenSteps, &TaskKiller::downloadStep);
}

void TaskKiller::pauseThen(std::chrono::milliseconds length, Step next)
{
    afterPause = next;
    pauseTimer->start(cancelRequested ? std::chrono::milliseconds(0) : length);
}

void TaskKiller::downloadStep()
{
    if (cancelRequested) {
        startStep();
        return;
    }
    phase = Phase::Downloading;
    // Called on the worker thread: only texts that differ from the last one
    // are handed over to the window.
    DownloadProgress progress = [this, last = std::pair<std::int64_t, std::int64_t>(-1, -1)](
                                    std::int64_t received, std::int64_t total) mutable {
        const bool samePercent = total > 0 && last.second == total && last.first * 100 / total == received * 100 / total;
        const bool sameKilobyte = total <= 0 && last.second == total && last.first / 1024 == received / 1024;
        if (samePercent || sameKilobyte) {
            return;
        }
        last = {received, total};
        QMetaObject::invokeMethod(this, [this, received, total] { showProgress(received, total); }, Qt::QueuedConnection);
    };
    // The folder is checked before the download and again after it, before
    // any calculator window is asked to close.
    worker = runInBackground(
        this,
        [this, progress = std::move(progress)] {
            StepResult result = steps.prepare();
            if (result.ok()) {
                result = steps.download(progress, cancelRequested);
            }
            if (result.ok()) {
                result = steps.checkReplaceable();
            }
            return result;
        },
        [this](StepResult result) {
            if (result.ok() && !cancelRequested) {
                copyStep();
            } else {
                fail(result);
            }
        });
}

void TaskKiller::fail(const StepResult& result)
{
    reportFailure(result);
    if (result.kind() == Failure::Busy) {
        startChoice = StartChoice::Nothing;
    } else if (result.kind() == Failure::FolderNotWritable) {
        startChoice = StartChoice::UnlessOneIsRunning;
    }
    if (cancelRequested || result.kind() == Failure::Cancelled) {
        startStep();
        return;
    }
    phase = Phase::Failing;
    // The reason is for reading: a window minimized all the same comes back.
    if (isMinimized()) {
        showNormal();
    }
    setStatus(noticeFor(result.kind()));
    repaint();
    pauseThen(pauses.failureNotice, &TaskKiller::startStep);
}

void TaskKiller::copyStep()
{
    phase = Phase::Replacing;
    setStatus(QString::fromLatin1(removingText));
    worker = runInBackground(
        this,
        [this] {
            steps.closeCalculatorWindows(cancelRequested);
            return true;
        },
        [this](bool) { pauseThen(pauses.betweenSteps, &TaskKiller::replaceStep); });
}

void TaskKiller::replaceStep()
{
    if (cancelRequested) {
        startStep();
        return;
    }
    worker = runInBackground(
        this, [this] { return steps.replaceProgram(cancelRequested); },
        [this](StepResult result) {
            if (result.ok()) {
                pauseThen(pauses.betweenSteps, &TaskKiller::stampStep);
            } else {
                fail(result);
            }
        });
}

void TaskKiller::stampStep()
{
    reportFailure(steps.stampDate());
    startStep();
}

// The status line is painted before the program starts, and it stays on
// screen for a moment after the start, so the user can read it.
void TaskKiller::startStep()
{
    phase = Phase::Starting;
    const bool start = startChoice == StartChoice::InstalledProgram ||
                       (startChoice == StartChoice::UnlessOneIsRunning && !steps.calculatorRunning());
    if (!start) {
        finish();
        return;
    }
    setStatus(QString::fromLatin1(runningText));
    repaint();
    reportFailure(steps.startProgram());
    phase = Phase::Closing;
    pauseThen(pauses.lastStatus, &TaskKiller::finish);
}

void TaskKiller::finish()
{
    phase = Phase::Done;
    close();
    Q_EMIT finished();
}

void TaskKiller::closeEvent(QCloseEvent* event)
{
    if (phase == Phase::Idle || phase == Phase::Done) {
        event->accept();
        return;
    }
    cancelRequested = true;
    event->ignore();
    // A pause in progress ends now; its step sees the cancel.
    if (pauseTimer->isActive()) {
        pauseTimer->start(0);
    }
}

}
