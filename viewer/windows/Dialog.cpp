#include "Dialog.h"

#include "assoc/FileAssociation.h"
#include "viewer/sheet/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace lobex {

namespace {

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
      panel(new QWidget(this)),
      picture(new QLabel(panel)),
      heading(new QLabel(QStringLiteral("Associate patterns with viewer"), panel)),
      question(new QLabel(QStringLiteral("Do you want to associate Marlo pattern files with Lobex. Choosing \"YES\" "
                                         "will extend the capabilities of the software."),
                          panel)),
      Command1(new QPushButton(QStringLiteral("NO"), this)),
      Command2(new QPushButton(QStringLiteral("YES"), this))
{
    // Load: the program registered is the viewer's own executable.
    txtFile = setup.programPath;
    txtExt = QStringLiteral(".FIG");

    const QScreen* shownOn = screen();
    const double dpi = shownOn->logicalDotsPerInch();
    auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };
    auto place = [&px](QWidget* widget, double left, double top, double width, double height) {
        widget->setGeometry(px(left), px(top), px(width), px(height));
    };

    setWindowTitle(QStringLiteral("Lobex Association"));
    if (QFile::exists(QStringLiteral(":/images/lobex.png")))
        setWindowIcon(QPixmap(QStringLiteral(":/images/lobex.png")));
    setFixedSize(px(6180), px(4545));
    move(shownOn->geometry().topLeft() + QPoint(px(2760), px(3750)));

    makeWhite(panel);
    place(panel, 0, 0, 6200, 3975);

    place(picture, 0, 0, 2415, 3975);
    const QPixmap image(QStringLiteral(":/images/dialog-picture.png"));
    if (!image.isNull()) {
        const qreal ratio = devicePixelRatioF();
        QPixmap scaled = image.scaled(picture->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        picture->setPixmap(scaled);
    }
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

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

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(arial(8.25, true));
    place(Command1, 3000, 4080, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { answerNo(); });

    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(arial(8.25, true));
    place(Command2, 4560, 4080, 1215, 375);
    connect(Command2, &QPushButton::clicked, this, [this] { answerYes(); });

    panel->setObjectName(QStringLiteral("panel"));
    picture->setObjectName(QStringLiteral("picture"));
    heading->setObjectName(QStringLiteral("heading"));
    question->setObjectName(QStringLiteral("question"));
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
    const bool associated = setup.associate(txtFile, txtExt);
    dialogs.message(this, QMessageBox::NoIcon, QStringLiteral("Association"),
                    associated ? QStringLiteral("File Association Successful!")
                               : QStringLiteral("File Association FAILED!"),
                    QMessageBox::Ok, QMessageBox::Ok);
    // When neither the program's folder nor the config folder can be written,
    // the question simply comes again at the next start.
    setup.marker.write(AssocMarker::associatedLine);
    close();
}

void Dialog::answerNo()
{
    // Only the marker's existence counts: its text is the same after NO.
    setup.marker.write(AssocMarker::associatedLine);
    close();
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
