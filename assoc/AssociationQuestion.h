#pragma once
// The panel that both association windows show, the viewer's first-run
// window and the association tool's: the picture, the heading "Associate
// patterns with viewer" and the question whether pattern files shall open
// with the viewer, in Arial at their places in twips. Each window places the
// panel and the picture, colours the panel and adds its own buttons.

#include <QFont>
#include <QRect>
#include <QWidget>

class QLabel;

namespace lobex {

class AssociationQuestion final : public QWidget {
public:
    // dpi is the window's logical resolution, for every place in twips.
    AssociationQuestion(double dpi, QWidget* window);

    // Twips to pixels at the window's resolution.
    int px(double twips) const;
    // Places a widget of the window, the panel itself included, in twips.
    void place(QWidget* widget, double left, double top, double width, double height) const;
    // Places the picture at twips and shows the image scaled into it for the
    // window's device pixel ratio, keeping its aspect.
    void showPicture(const QRect& twips, Qt::Alignment alignment, qreal ratio);

    static QFont arial(double points, bool bold);
    // A white background for a label or the panel.
    static void makeWhite(QWidget* widget);

private:
    double dpi;
    QLabel* picture;
    QLabel* heading;
    QLabel* question;
};

} // namespace lobex
