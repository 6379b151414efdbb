#include "Fhyper.h"

#include "desktop/WindowFrame.h"

#include "HyperJump.h"
#include "LobexSettings.h"
#include "resources/LinkCursor.h"
#include "geometry/Twips.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace lobex {

namespace {

constexpr double clientWidthTwips = 5220;
constexpr double clientHeightTwips = 2460;
// Room kept on each side of a link too long for the window's own width.
constexpr double linkMarginTwips = 120;
const QColor darkRed(128, 0, 0);
const QColor linkBlue(0, 0, 255);

QFont arialFont(double points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The window's dialog font: the desktop's own sans-serif.
QFont dialogFont(double points, bool bold = false)
{
    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

Fhyper::Fhyper(Shell& shell, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , shell_(shell)
    , logo_(QStringLiteral(":/images/marlo-logo.png"))
{
    setObjectName(QStringLiteral("Fhyper"));
    setWindowTitle(QStringLiteral("Download Latest Version"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    createControls();
    loadWindow();
    placeControls();
    askFixedFrame(*this, FrameButtons::closeOnly, TaskbarEntry::shown);
}

void Fhyper::createControls()
{
    logoStrip_ = new QWidget(this);
    logoStrip_->setObjectName(QStringLiteral("logoStrip"));

    logoPicture_ = new QLabel(logoStrip_);
    logoPicture_->setObjectName(QStringLiteral("logoPicture"));
    logoPicture_->setAlignment(Qt::AlignCenter);

    registeredSign_ = makeLabel(logoStrip_, "registeredSign", QString(QChar(0xAE)), arialFont(14.25, true));
    setTextColour(registeredSign_, darkRed);
    programName_ = makeLabel(logoStrip_, "programName", QStringLiteral("Lobex"), arialFont(32.25, true, true));
    setTextColour(programName_, darkRed);

    Label3 = makeLabel(this, "Label3", QStringLiteral("Version"), arialFont(9.75));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1 = makeLabel(this, "Label1", QStringLiteral("Click on link to see if a newer version "), dialogFont(12));
    Label2 = makeLabel(this, "Label2", QStringLiteral("of this program is available"), dialogFont(12));
    lblLink = makeLabel(this, "lblLink", QString(), dialogFont(12, true));
    lblLink->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblLink->installEventFilter(this);
}

// What the window does as it loads, in this order: link text, version line,
// no window icon, link look.
void Fhyper::loadWindow()
{
    lblLink->setText(QString::fromUtf8(settings::downloadPageAddress));
    Label3->setText(QStringLiteral("Lobex Version %1  June 2003").arg(QString::fromUtf8(settings::versionText)));

    // An empty icon would fall back to the program's; a blank one shows none.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));

    QFont font = lblLink->font();
    font.setUnderline(true);
    lblLink->setFont(font);
    setTextColour(lblLink, linkBlue);
    lblLink->setCursor(linkCursor());
}

int Fhyper::twipsToScreenX(double twips) const
{
    return twipsToPixels(twips, logicalDpiX());
}

int Fhyper::twipsToScreenY(double twips) const
{
    return twipsToPixels(twips, logicalDpiY());
}

QRect Fhyper::twipsRect(double left, double top, double width, double height) const
{
    const PixelRect r = twipsRectByEdges(left, top, width, height, logicalDpiX(), logicalDpiY());
    return QRect(r.x, r.y, r.width, r.height);
}

void Fhyper::placeControls()
{
    // The link is as wide as its text. When the address does not fit to the
    // right of its usual place, it is centred instead, and a window too
    // narrow for it grows, keeping the other controls centred with it.
    lblLink->adjustSize();
    const int linkWidth = lblLink->width();
    const int ownWidth = twipsToScreenX(clientWidthTwips);
    const int margin = twipsToScreenX(linkMarginTwips);
    const int clientWidth = std::max(ownWidth, linkWidth + 2 * margin);
    offsetX_ = (clientWidth - ownWidth) / 2;
    setFixedSize(clientWidth, twipsToScreenY(clientHeightTwips));

    logoStrip_->setGeometry(twipsRect(1035, 120, 3510, 735).translated(offsetX_, 0));
    logoPicture_->setGeometry(twipsRect(-40, 0, 1485, 750));
    registeredSign_->setGeometry(twipsRect(1440, 40, 255, 270));
    // The program's name is never cut: its label and the strip grow to the
    // width of the text, the italic's slant included.
    QRect name = twipsRect(1680, 85, 1575, 735);
    const QFontMetrics nameMetrics(programName_->font());
    name.setWidth(std::max(name.width(),
                           nameMetrics.horizontalAdvance(programName_->text()) + nameMetrics.height() / 4));
    programName_->setGeometry(name);
    if (name.right() >= logoStrip_->width())
        logoStrip_->resize(name.right() + 1, logoStrip_->height());

    // The logo keeps its proportions inside its box, drawn at the screen's
    // pixel ratio so that it stays sharp.
    const qreal ratio = devicePixelRatioF();
    const QSize box = logoPicture_->size() * ratio;
    QPixmap logo = QPixmap::fromImage(logo_.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo.setDevicePixelRatio(ratio);
    logoPicture_->setPixmap(logo);

    Label3->setGeometry(twipsRect(23, 960, 5175, 255).translated(offsetX_, 0));
    Label1->adjustSize();
    Label1->move(twipsToScreenX(818) + offsetX_, twipsToScreenY(1320));
    Label2->adjustSize();
    Label2->move(twipsToScreenX(1298) + offsetX_, twipsToScreenY(1560));

    int linkLeft = twipsToScreenX(2378) + offsetX_;
    if (linkLeft + linkWidth > clientWidth - margin)
        linkLeft = (clientWidth - linkWidth) / 2;
    lblLink->move(linkLeft, twipsToScreenY(1920));
}

bool Fhyper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblLink && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && lblLink->rect().contains(mouse->position().toPoint())) {
            HyperJump(shell_, lblLink->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lobex
