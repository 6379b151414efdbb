#pragma once
// The loader's only window: a one-line status window that, once started,
// runs the whole update by itself: wait, download and check, close the
// running calculators, replace the program, stamp its date, start it, close.
// Long steps run on a worker thread so the window keeps painting; the
// pauses between steps are timers. When the update fails the reason stays in
// the status line for a moment before the installed program is started, and
// the last status stays until the window closes a moment after the start.

#include "loader/UpdateSteps.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>

class QLabel;
class QThread;
class QTimer;

namespace lobex::loader {

// How long the window waits at each point, so that a status can be read.
struct StatusPauses {
    // After the window appears and around the replacement.
    std::chrono::milliseconds betweenSteps{std::chrono::seconds(1)};
    // The reason of a failed update, before the installed program starts.
    std::chrono::milliseconds failureNotice{std::chrono::seconds(2)};
    // The last status ("Running New Version"), before the window closes.
    std::chrono::milliseconds lastStatus{std::chrono::seconds(1)};
};

// What the start step starts.
enum class StartChoice {
    // The installed program: after an update, and after a failure that left
    // the running calculators alone.
    InstalledProgram,
    // The installed program unless a calculator is already running: the
    // folder refused the update before anything was closed, and a second
    // calculator would only stand on top of the first.
    UnlessOneIsRunning,
    // Nothing: another loader is updating the folder and will start the
    // calculator itself.
    Nothing,
};

class TaskKiller final : public QWidget {
    Q_OBJECT

public:
    explicit TaskKiller(UpdateSteps& steps, StatusPauses pauses = {}, QWidget* parent = nullptr);
    ~TaskKiller() override;

    // Shows the window and runs the sequence once, from start to end.
    void start();

    QString statusText() const;

Q_SIGNALS:
    void statusChanged(const QString& text);
    // The sequence has ended and the window is closed.
    void finished();

protected:
    // Closing the window cancels the update: the running step stops, a
    // pause ends at once, nothing more is replaced, and the installed
    // calculator is started as after any failed download; the window itself
    // closes when the sequence ends.
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Phase { Idle, Waiting, Downloading, Failing, Replacing, Starting, Closing, Done };

    using Step = void (TaskKiller::*)();

    // The download step (the window's CmdEndTask, "Download"): fetch and
    // check the new program.
    void downloadStep();
    // The copy step (Command1, "Copy"): close the calculators, then replace
    // and stamp.
    void copyStep();
    void replaceStep();
    void stampStep();
    // Shows why the update failed, then runs the start step.
    void fail(const StepResult& result);
    // Runs `next` after `length`, or as soon as the window is closed.
    void pauseThen(std::chrono::milliseconds length, Step next);
    // The start step (Command2, "Shell"): start what `startChoice` says,
    // keep the last status on screen for a moment, then close the window.
    void startStep();
    void finish();
    void setStatus(const QString& text);
    void showProgress(std::int64_t received, std::int64_t total);
    void placeWindow();
    void fitLabel();

    UpdateSteps& steps;
    StatusPauses pauses;
    QLabel* Label1 = nullptr;
    QTimer* pauseTimer = nullptr;
    Step afterPause = nullptr;
    Phase phase = Phase::Idle;
    StartChoice startChoice = StartChoice::InstalledProgram;
    std::atomic<bool> cancelRequested{false};
    QPointer<QThread> worker;
};

}
