#pragma once
// The association tool's window: asks whether .FIG pattern files shall open
// with the viewer, registers the file type on YES, records the answer in the
// machine's store, rewrites the viewer's marker assoc.txt, and can remove the
// recorded answer again (Remove Key). Every step runs with its errors
// skipped; only a failed association is reported.

#include "assoc/AssocMarker.h"
#include "assoc/FileAssociation.h"
#include "assoctool/AnswerStore.h"
#include "services/MessageBoxes.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace lobex {
class AssociationQuestion;
}

namespace lobex::bindwell {

// What the tool registers and where the viewer's marker lies.
// AssociateFileType for a viewer program that exists and can be run; fails
// with the reason otherwise.
AssociationResult associateExistingViewer(const QString& programPath, const QString& extension);

struct ToolSetup {
    QString programPath;
    AssocMarker marker;
    std::function<AssociationResult(const QString& programPath, const QString& extension)> associate;

    // The running tool: the viewer "lobex" in the tool's own folder, the
    // marker there (or in the user's config folder), AssociateFileType.
    static ToolSetup forRunningTool();
};

class Dialog final : public QWidget {
public:
    Dialog(MessageBoxes& messages, AnswerStore& store, ToolSetup setup, QWidget* parent = nullptr);

private:
    void load();
    void answerYes();
    void answerNo();
    void removeKey();
    void deleteMarker();
    void recordAnswer(const QString& answer);

    MessageBoxes& messages;
    AnswerStore& store;
    ToolSetup setup;

    QString txtFile;
    QString txtExt;

    AssociationQuestion* panel;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
};

} // namespace lobex::bindwell
