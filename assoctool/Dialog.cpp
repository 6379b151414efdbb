#include "Dialog.h"

#include "assoc/AssociationQuestion.h"
#include "assoc/FileAssociation.h"
#include "assoctool/ItemExist.h"

#include "desktop/WindowFrame.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace lobex::bindwell {

namespace {

const QString stringValue = QStringLiteral("StringValue");
const QString dwordValue = QStringLiteral("Dword");
const QString binaryValue = QStringLiteral("Binary");

} // namespace

AssociationResult associateExistingViewer(const QString& programPath, const QString& extension)
{
    // The tool registers the viewer beside it; without one there, the entry
    // would replace a working association with a command that cannot run.
    const QFileInfo viewer(programPath);
    if (!viewer.exists())
        return {false, QStringLiteral("the viewer \"%1\" does not exist").arg(programPath)};
    if (!viewer.isFile() || !viewer.isExecutable())
        return {false, QStringLiteral("the viewer \"%1\" is not a program that can be run").arg(programPath)};
    return AssociateFileType(programPath, extension);
}

ToolSetup ToolSetup::forRunningTool()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/lobex"), AssocMarker::forRunningProgram(),
            associateExistingViewer};
}

Dialog::Dialog(MessageBoxes& messageBoxes, AnswerStore& answerStore, ToolSetup toolSetup, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      messages(messageBoxes),
      store(answerStore),
      setup(std::move(toolSetup)),
      panel(new AssociationQuestion(screen()->logicalDotsPerInch(), this)),
      Label2(new QLabel(QStringLiteral("To remove the asociation of files to Lobex, choose the \"Remove Key\" button"),
                        panel)),
      Command1(new QPushButton(QStringLiteral("NO"), this)),
      Command2(new QPushButton(QStringLiteral("YES"), this)),
      Command3(new QPushButton(QStringLiteral("Remove Key"), this))
{
    setWindowTitle(QStringLiteral("Lobex Association"));
    if (QFile::exists(QStringLiteral(":/images/bindwell.png")))
        setWindowIcon(QPixmap(QStringLiteral(":/images/bindwell.png")));
    setFixedSize(panel->px(6180), panel->px(4290));
    const QRect screenArea = screen()->availableGeometry();
    move(screenArea.topLeft() + QPoint((screenArea.width() - width()) / 2, (screenArea.height() - height()) / 2));
    // The program's only window: it stays in the task bar, so that a
    // minimized question can be found again.
    askFixedFrame(*this, FrameButtons::closeOnly, TaskbarEntry::shown);

    // The panel keeps the window's colour; the picture overhangs it.
    panel->place(panel, 0, 0, 6200, 3855);
    panel->showPicture(QRect(-240, -120, 2655, 3975), Qt::AlignCenter, devicePixelRatioF());

    Label2->setFont(AssociationQuestion::arial(9.75, false));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    AssociationQuestion::makeWhite(Label2);
    panel->place(Label2, 2640, 2040, 3255, 975);
    Label2->hide();

    Command2->setFont(AssociationQuestion::arial(8.25, false));
    panel->place(Command2, 3300, 3960, 1215, 275);
    connect(Command2, &QPushButton::clicked, this, [this] { answerYes(); });

    Command1->setFont(AssociationQuestion::arial(8.25, false));
    panel->place(Command1, 4680, 3960, 1215, 275);
    connect(Command1, &QPushButton::clicked, this, [this] { answerNo(); });

    panel->place(Command3, 1920, 3960, 1215, 275);
    Command3->hide();
    connect(Command3, &QPushButton::clicked, this, [this] { removeKey(); });

    Label2->setObjectName(QStringLiteral("Label2"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));

    load();
}

void Dialog::load()
{
    txtFile = setup.programPath;
    txtExt = QStringLiteral(".FIG");
    // An answer given here always writes a new marker; closing without one
    // leaves none, so that the viewer asks at its next start.
    deleteMarker();
    const std::optional<QString> answer = store.readString(stringValue);
    if (answer.has_value() && !answer->isEmpty()) {
        Command3->show();
        Label2->show();
    }
}

void Dialog::deleteMarker()
{
    for (const QString& marker : setup.marker.locations()) {
        if (ItemExist(marker))
            QFile::remove(marker);
    }
}

void Dialog::recordAnswer(const QString& answer)
{
    // Each value is written even when an earlier one failed.
    store.writeString(stringValue, answer);
    store.writeDword(dwordValue, 1);
    store.writeBinary(binaryValue, QByteArray(1, '\x01'));
}

void Dialog::answerYes()
{
    const AssociationResult result = setup.associate(txtFile, txtExt);
    if (!result.ok) {
        // The box keeps its text; the reason goes to standard error and into
        // the box's details.
        reportAssociationFailure(result.failure);
        messages.messageWithDetails(this, QMessageBox::NoIcon, QStringLiteral("Association"),
                                    QStringLiteral("File Association FAILED!"), result.failure);
    }
    setup.marker.write(AssocMarker::associatedLine);
    recordAnswer(QStringLiteral("Associated"));
    close();
}

void Dialog::answerNo()
{
    setup.marker.write(AssocMarker::notAssociatedLine);
    recordAnswer(QStringLiteral("Not Associated"));
    close();
}

void Dialog::removeKey()
{
    // The file-type association itself stays in force.
    deleteMarker();
    store.removeValue(stringValue);
    store.removeKey();
    close();
}

} // namespace lobex::bindwell
