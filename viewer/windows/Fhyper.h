#pragma once
// The download window: the maker's logo strip, the program's version line and
// a link to the maker's download page, opened through the shell.

#include <QImage>
#include <QWidget>

class QLabel;

namespace lobex {

class Shell;

class Fhyper : public QWidget {
    Q_OBJECT

public:
    explicit Fhyper(Shell& shell, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void loadWindow();
    void placeControls();
    QRect twipsRect(double left, double top, double width, double height) const;
    int twipsToScreenX(double twips) const;
    int twipsToScreenY(double twips) const;

    Shell& shell_;
    QImage logo_; // the maker's logo, scaled into logoPicture_
    QWidget* logoStrip_ = nullptr;
    QLabel* logoPicture_ = nullptr;
    QLabel* registeredSign_ = nullptr;
    QLabel* programName_ = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblLink = nullptr;
    int offsetX_ = 0; // shift of every control when the link widens the window
};

} // namespace lobex
