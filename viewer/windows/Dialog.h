#pragma once
// The viewer's first-run window: asks once whether .FIG pattern files shall
// open with the viewer. Any answer writes the marker assoc.txt so that the
// question is not asked again, and ends the program, or, when the viewer was
// started on a file, goes on to show it; YES also registers the file type.
// Closing the window ends the program without a marker.

#include "assoc/AssocMarker.h"
#include "assoc/FileAssociation.h"
#include "services/Dialogs.h"

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace lobex {

class AssociationQuestion;

// What the window registers, where its marker goes and how it ends the
// program.
struct FirstRunSetup {
    QString programPath;
    AssocMarker marker;
    std::function<AssociationResult(const QString& programPath, const QString& extension)> associate;
    std::function<void()> endProgram;

    // The running viewer: its own executable, the marker beside it (or in
    // the user's config folder), AssociateFileType, and the end of the event
    // loop.
    static FirstRunSetup forRunningProgram();
};

class Dialog final : public QWidget {
public:
    Dialog(ViewerDialogs& dialogs, FirstRunSetup setup, QWidget* parent = nullptr);

    // The main window's start-up: when no marker exists, hides mainWindow and
    // shows the dialog without waiting for it; the dialog then ends the
    // program once answered or closed. Returns the dialog, or nullptr when the
    // marker exists and the viewer runs normally.
    static Dialog* showOnFirstRun(QWidget* mainWindow, ViewerDialogs& dialogs,
                                  FirstRunSetup setup = FirstRunSetup::forRunningProgram());

    // What an answer leads to instead of the end of the program: the viewer
    // started on a file shows it once the question is answered.
    void setAfterAnswer(std::function<void()> afterAnswer);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void answerYes();
    void answerNo();
    void finishAnswer();

    ViewerDialogs& dialogs;
    FirstRunSetup setup;
    bool ended = false;
    std::function<void()> afterAnswer;

    QString txtFile;
    QString txtExt;

    AssociationQuestion* panel;
    QPushButton* Command1;
    QPushButton* Command2;
};

} // namespace lobex
