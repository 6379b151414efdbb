/*
 * Lays out a panel of a picture, a heading and a question, with places given in twips and turned
 * into pixels by one stored resolution. The constructor finishes the two texts, while the picture
 * has no image until showPicture() places and fills it. The helpers for scale, font and background
 * are public, so that the surrounding window can give its own widgets the same look.
 */
#include "AssociationQuestion.h"

#include "geometry/Twips.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>

namespace lobex {

AssociationQuestion::AssociationQuestion(double windowDpi, QWidget* window)
    : QWidget(window),
      dpi(windowDpi),
      picture(new QLabel(this)),
      heading(new QLabel(QStringLiteral("Associate patterns with viewer"), this)),
      question(new QLabel(QStringLiteral("Do you want to associate Marlo pattern files with Lobex. Choosing \"YES\" "
                                         "will extend the capabilities of the software."),
                          this))
{
    heading->setFont(arial(9.75, true));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setWordWrap(true);
    makeWhite(heading);
    place(heading, 2625, 240, 2910, 600);

    // The question is as high as its wrapped text.
    question->setFont(arial(9.75, false));
    question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    question->setWordWrap(true);
    makeWhite(question);
    // Font, wrapping and text must be set before this point, because heightForWidth() depends on
    // them. At 96 dpi, 3345 twips are 223 pixels.
    const int questionWidth = px(3345);
    question->setGeometry(px(2595), px(960), questionWidth, question->heightForWidth(questionWidth));

    setObjectName(QStringLiteral("panel"));
    picture->setObjectName(QStringLiteral("picture"));
    heading->setObjectName(QStringLiteral("heading"));
    question->setObjectName(QStringLiteral("question"));
}

int AssociationQuestion::px(double twips) const
{
    return twipsToPixels(twips, dpi);
}

void AssociationQuestion::place(QWidget* widget, double left, double top, double width, double height) const
{
    const PixelRect r = twipsRectBySize(left, top, width, height, dpi, dpi);
    widget->setGeometry(r.x, r.y, r.width, r.height);
}

void AssociationQuestion::showPicture(const QRect& twips, Qt::Alignment alignment, qreal ratio)
{
    // The label gets its size first, since the scaling below reads picture->size().
    place(picture, twips.left(), twips.top(), twips.width(), twips.height());
    const QPixmap image(QStringLiteral(":/images/dialog-picture.png"));
    if (!image.isNull()) {
        // Scaled in device pixels: a label 100 wide at ratio 2 takes an image up to 200 wide,
        // which setDevicePixelRatio() then draws at 100.
        QPixmap scaled = image.scaled(picture->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        picture->setPixmap(scaled);
    }
    picture->setAlignment(alignment);
}

QFont AssociationQuestion::arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void AssociationQuestion::makeWhite(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    // The palette alone would not show, as child widgets do not fill their background by default.
    widget->setAutoFillBackground(true);
}

} // namespace lobex
