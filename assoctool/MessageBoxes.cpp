#include "MessageBoxes.h"

#include <QMessageBox>

namespace lobex::bindwell {

void QtMessageBoxes::show(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtMessageBoxes::showWithDetails(QWidget* parent, const QString& title, const QString& text,
                                     const QString& details)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

} // namespace lobex::bindwell
