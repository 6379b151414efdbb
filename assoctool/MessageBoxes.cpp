#include "MessageBoxes.h"

#include <QMessageBox>

namespace lobex::bindwell {

void QtMessageBoxes::show(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace lobex::bindwell
