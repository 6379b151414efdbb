#include "Dialog.h"

#include "assoc/AssociationQuestion.h"
#include "assoc/FileAssociation.h"
#include "desktop/WindowFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace lobex {

FirstRunSetup FirstRunSetup::forRunningProgram()
{
    return {QCoreApplication::applicationFilePath(), AssocMarker::forRunningProgram(), AssociateFileType,
            [] { QCoreApplication::exit(0); }};
}

Dialog::Dialog(ViewerDialogs& viewerDialogs, FirstRunSetup firstRunSetup, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      dialogs(viewerDialogs),
      setup(std::move(firstRunSetup)),
      panel(new AssociationQuestion(screen()->logicalDotsPerInch(), this)),
      Command1(new QPushButton(QStringLiteral("NO"), this)),
      Command2(new QPushButton(QStringLiteral("YES"), this))
{
    // Load: the program registered is the viewer's own executable.
    txtFile = setup.programPath;
    txtExt = QStringLiteral(".FIG");

    setWindowTitle(QStringLiteral("Lobex Association"));
    if (QFile::exists(QStringLiteral(":/images/lobex.png")))
        setWindowIcon(QPixmap(QStringLiteral(":/images/lobex.png")));
    setFixedSize(panel->px(6180), panel->px(4545));
    move(screen()->geometry().topLeft() + QPoint(panel->px(2760), panel->px(3750)));
    // The program's only window while it asks: it stays in the task bar, so
    // that a minimized question can be found again.
    askFixedFrame(*this, FrameButtons::closeOnly, TaskbarEntry::shown);

    AssociationQuestion::makeWhite(panel);
    panel->place(panel, 0, 0, 6200, 3975);
    panel->showPicture(QRect(0, 0, 2415, 3975), Qt::AlignLeft | Qt::AlignTop, devicePixelRatioF());

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(AssociationQuestion::arial(8.25, true));
    panel->place(Command1, 3000, 4080, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { answerNo(); });

    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(AssociationQuestion::arial(8.25, true));
    panel->place(Command2, 4560, 4080, 1215, 375);
    connect(Command2, &QPushButton::clicked, this, [this] { answerYes(); });
}

Dialog* Dialog::showOnFirstRun(QWidget* mainWindow, ViewerDialogs& dialogs, FirstRunSetup setup)
{
    if (setup.marker.exists())
        return nullptr;
    auto* dialog = new Dialog(dialogs, std::move(setup), mainWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (mainWindow != nullptr)
        mainWindow->hide();
    dialog->show();
    return dialog;
}

void Dialog::answerYes()
{
    const AssociationResult result = setup.associate(txtFile, txtExt);
    if (result.ok) {
        dialogs.message(this, QMessageBox::NoIcon, QStringLiteral("Association"),
                        QStringLiteral("File Association Successful!"), QMessageBox::Ok, QMessageBox::Ok);
    } else {
        // The box keeps its text; the reason goes to standard error and into
        // the box's details.
        reportAssociationFailure(result.failure);
        dialogs.messageWithDetails(this, QMessageBox::NoIcon, QStringLiteral("Association"),
                                   QStringLiteral("File Association FAILED!"), result.failure);
    }
    // When neither the program's folder nor the config folder can be written,
    // the question simply comes again at the next start.
    setup.marker.write(AssocMarker::associatedLine);
    finishAnswer();
}

void Dialog::answerNo()
{
    // Only the marker's existence counts: its text is the same after NO.
    setup.marker.write(AssocMarker::associatedLine);
    finishAnswer();
}

void Dialog::setAfterAnswer(std::function<void()> next)
{
    afterAnswer = std::move(next);
}

void Dialog::finishAnswer()
{
    if (!afterAnswer) {
        close();
        return;
    }
    // The program goes on: closing this window must not end it.
    ended = true;
    const std::function<void()> next = afterAnswer;
    close();
    next();
}

void Dialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!ended) {
        ended = true;
        setup.endProgram();
    }
}

} // namespace lobex
