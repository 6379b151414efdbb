#include "Dialog.h"

#include "assoc/FileAssociation.h"
#include "assoctool/ItemExist.h"
#include "viewer/sheet/Twips.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace lobex::bindwell {

namespace {

const QString stringValue = QStringLiteral("StringValue");
const QString dwordValue = QStringLiteral("Dword");
const QString binaryValue = QStringLiteral("Binary");

QFont arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void makeWhite(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

ToolSetup ToolSetup::forRunningTool()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/lobex"), AssocMarker::forRunningProgram(),
            AssociateFileType};
}

Dialog::Dialog(MessageBoxes& messageBoxes, AnswerStore& answerStore, ToolSetup toolSetup, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      messages(messageBoxes),
      store(answerStore),
      setup(std::move(toolSetup)),
      panel(new QWidget(this)),
      picture(new QLabel(panel)),
      heading(new QLabel(QStringLiteral("Associate patterns with viewer"), panel)),
      question(new QLabel(QStringLiteral("Do you want to associate Marlo pattern files with Lobex. Choosing \"YES\" "
                                         "will extend the capabilities of the software."),
                          panel)),
      Label2(new QLabel(QStringLiteral("To remove the asociation of files to Lobex, choose the \"Remove Key\" button"),
                        panel)),
      Command1(new QPushButton(QStringLiteral("NO"), this)),
      Command2(new QPushButton(QStringLiteral("YES"), this)),
      Command3(new QPushButton(QStringLiteral("Remove Key"), this))
{
    const QScreen* shownOn = screen();
    const double dpi = shownOn->logicalDotsPerInch();
    auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };
    auto place = [&px](QWidget* widget, double left, double top, double width, double height) {
        widget->setGeometry(px(left), px(top), px(width), px(height));
    };

    setWindowTitle(QStringLiteral("Lobex Association"));
    if (QFile::exists(QStringLiteral(":/images/bindwell.png")))
        setWindowIcon(QPixmap(QStringLiteral(":/images/bindwell.png")));
    setFixedSize(px(6180), px(4290));
    const QRect screenArea = shownOn->availableGeometry();
    move(screenArea.topLeft() + QPoint((screenArea.width() - width()) / 2, (screenArea.height() - height()) / 2));

    place(panel, 0, 0, 6200, 3855);

    place(picture, -240, -120, 2655, 3975);
    const QPixmap image(QStringLiteral(":/images/dialog-picture.png"));
    if (!image.isNull()) {
        const qreal ratio = devicePixelRatioF();
        QPixmap scaled = image.scaled(picture->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        picture->setPixmap(scaled);
    }
    picture->setAlignment(Qt::AlignCenter);

    heading->setFont(arial(9.75, true));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setWordWrap(true);
    makeWhite(heading);
    place(heading, 2625, 240, 2910, 600);

    question->setFont(arial(9.75, false));
    question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    question->setWordWrap(true);
    makeWhite(question);
    const int questionWidth = px(3345);
    question->setGeometry(px(2595), px(960), questionWidth, question->heightForWidth(questionWidth));

    Label2->setFont(arial(9.75, false));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    makeWhite(Label2);
    place(Label2, 2640, 2040, 3255, 975);
    Label2->hide();

    Command2->setFont(arial(8.25, false));
    place(Command2, 3300, 3960, 1215, 275);
    connect(Command2, &QPushButton::clicked, this, [this] { answerYes(); });

    Command1->setFont(arial(8.25, false));
    place(Command1, 4680, 3960, 1215, 275);
    connect(Command1, &QPushButton::clicked, this, [this] { answerNo(); });

    place(Command3, 1920, 3960, 1215, 275);
    Command3->hide();
    connect(Command3, &QPushButton::clicked, this, [this] { removeKey(); });

    panel->setObjectName(QStringLiteral("panel"));
    picture->setObjectName(QStringLiteral("picture"));
    heading->setObjectName(QStringLiteral("heading"));
    question->setObjectName(QStringLiteral("question"));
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
    if (!setup.associate(txtFile, txtExt))
        messages.show(this, QStringLiteral("Association"), QStringLiteral("File Association FAILED!"));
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
