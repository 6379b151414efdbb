#pragma once
// The loader's only window: a one-line status window that, once started,
// runs the whole update by itself: wait, download and check, close the
// running calculators, replace the program, stamp its date, start it, close.
// Long steps run on a worker thread so the window keeps painting; the
// pauses between steps are timers.

#include "loader/UpdateSteps.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>

class QLabel;
class QThread;

namespace lobex::loader {

class TaskKiller final : public QWidget {
    Q_OBJECT

public:
    explicit TaskKiller(UpdateSteps& steps, std::chrono::milliseconds pause = std::chrono::seconds(1),
                        QWidget* parent = nullptr);
    ~TaskKiller() override;

    // Shows the window and runs the sequence once, from start to end.
    void start();

    QString statusText() const;

signals:
    void statusChanged(const QString& text);
    // The sequence has ended and the window is closed.
    void finished();

protected:
    // Closing the window while the download runs cancels it (the installed
    // calculator is then started as after any failed download); the window
    // itself closes when the sequence ends.
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Phase { Idle, Waiting, Downloading, Replacing, Starting, Done };

    // The download step: fetch and check the new program.
    void CmdEndTask();
    // The copy step: close the calculators, then replace and stamp.
    void Command1();
    void replaceStep();
    void stampStep();
    // The start step: start the installed program and close the window.
    void Command2();
    void setStatus(const QString& text);
    void showProgress(std::int64_t received, std::int64_t total);
    void placeWindow();
    void fitLabel();

    UpdateSteps& steps;
    std::chrono::milliseconds pause;
    QLabel* Label1 = nullptr;
    Phase phase = Phase::Idle;
    std::atomic<bool> cancelRequested{false};
    QPointer<QThread> worker;
};

}
