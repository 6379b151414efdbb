#pragma once
// Test doubles of the platform services (services/): dialogs and message
// boxes answered from queues set up by the test, every call recorded; a
// shell that only records the addresses it is asked to open; preferences in
// memory.

#include "services/Dialogs.h"
#include "services/Preferences.h"
#include "services/Shell.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace lobex::test {

struct FileDialogCall {
    QString title;
    QString filter;
    QString proposedName;
    QString folder{}; // where an open dialog starts
};

struct MessageCall {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QString details{}; // the box's detailed text, if any
};

struct InputCall {
    QString title;
    QString prompt;
    QString defaultText;
};

class FakeDialogs final : public ViewerDialogs {
public:
    // Answers, taken in order; an empty queue answers as Cancel would.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QMessageBox::StandardButton> messageAnswers;
    std::deque<std::optional<QString>> inputAnswers;

    std::vector<FileDialogCall> openCalls;
    std::vector<FileDialogCall> saveCalls;
    std::vector<MessageCall> messageCalls;
    std::vector<InputCall> inputCalls;

    QString openFileName(QWidget*, const QString& title, const QString& filter, const QString& folder) override
    {
        openCalls.push_back({title, filter, {}, folder});
        return take(openAnswers, QString());
    }

    QString saveFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& proposedName) override
    {
        saveCalls.push_back({title, filter, proposedName});
        return take(saveAnswers, QString());
    }

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        messageCalls.push_back({icon, title, text, buttons, defaultButton});
        return take(messageAnswers, defaultButton);
    }

    void messageWithDetails(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                            const QString& details) override
    {
        messageCalls.push_back({icon, title, text, QMessageBox::Ok, QMessageBox::Ok, details});
    }

    std::optional<QString> inputText(QWidget*, const QString& title, const QString& prompt,
                                     const QString& defaultText) override
    {
        inputCalls.push_back({title, prompt, defaultText});
        return take(inputAnswers, std::optional<QString>());
    }

private:
    template <typename T>
    static T take(std::deque<T>& queue, T whenEmpty)
    {
        if (queue.empty())
            return whenEmpty;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

class FakeShell final : public Shell {
public:
    QStringList opened;
    bool openUrl(const QString& address) override
    {
        opened.push_back(address);
        return true;
    }
};

// Preferences kept in memory; every write recorded.
class FakePreferences final : public ViewerPreferences {
public:
    std::optional<int> zoom;
    std::vector<int> writes;
    std::optional<QString> folder;
    std::optional<int> sheetZoomPercent() const override { return zoom; }
    bool setSheetZoomPercent(int percent) override
    {
        zoom = percent;
        writes.push_back(percent);
        return true;
    }
    std::optional<QString> patternFolder() const override { return folder; }
    bool setPatternFolder(const QString& chosen) override
    {
        folder = chosen;
        return true;
    }
    std::map<QString, QPoint> places;
    std::optional<QPoint> windowPlace(const QString& window) const override
    {
        const auto kept = places.find(window);
        return kept == places.end() ? std::nullopt : std::optional<QPoint>(kept->second);
    }
    bool setWindowPlace(const QString& window, QPoint frameTopLeft) override
    {
        places[window] = frameTopLeft;
        return true;
    }
};

} // namespace lobex::test
