#pragma once
// The loader's only window: a one-line status window that, once started,
// runs the whole update by itself: wait, download and check, close the
// running calculators, replace the program, stamp its date, start it, close.
// Long steps run on a worker thread so the window keeps painting; the
// pauses between steps are timers. When the update fails the reason stays in
// the status line for a moment before the installed program is started.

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

class TaskKiller final : public QWidget {
    Q_OBJECT

public:
    explicit TaskKiller(UpdateSteps& steps, std::chrono::milliseconds pause = std::chrono::seconds(1),
                        std::chrono::milliseconds noticePause = std::chrono::seconds(2), QWidget* parent = nullptr);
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
    enum class Phase { Idle, Waiting, Downloading, Failing, Replacing, Starting, Done };

    // The download step: fetch and check the new program.
    void CmdEndTask();
    // The copy step: close the calculators, then replace and stamp.
    void Command1();
    void replaceStep();
    void stampStep();
    // Shows why the update failed, then starts the installed program.
    void fail(const StepResult& result);
    // Runs `next` after `length`, or as soon as the window is closed.
    void pauseThen(std::chrono::milliseconds length, void (TaskKiller::*next)());
    // The start step: start the installed program and close the window.
    void Command2();
    void setStatus(const QString& text);
    void showProgress(std::int64_t received, std::int64_t total);
    void placeWindow();
    void fitLabel();

    UpdateSteps& steps;
    std::chrono::milliseconds pause;
    std::chrono::milliseconds noticePause;
    QLabel* Label1 = nullptr;
    QTimer* pauseTimer = nullptr;
    void (TaskKiller::*afterPause)() = nullptr;
    Phase phase = Phase::Idle;
    std::atomic<bool> cancelRequested{false};
    QPointer<QThread> worker;
};

}
