#pragma once
// Where the viewer's side windows (Comparison, Pattern Check, Pattern
// Information) open: the first time in a run where the user left them last
// time, when that place still lies on the screen, else beside the main
// window where the screen has room, so that they do not cover the sheet.
// Wherever the user then moves one is kept in the viewer's preferences.

#include <QObject>
#include <QString>

#include <map>

class QWidget;

namespace lobex {

class ViewerPreferences;

class SideWindowPlaces final : public QObject {
public:
    SideWindowPlaces(QWidget& mainWindow, ViewerPreferences& preferences);

    // Shows the window, raised and active; places it on its first showing.
    void show(QWidget& window, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(QWidget& window, const QString& name);

    QWidget& main_;
    ViewerPreferences& preferences_;
    std::map<QObject*, QString> names_; // the windows placed, by their names
};

} // namespace lobex
