/*
 * Shows a box blocking the whole application until closed, with one OK button.
 */
#include "MessageBoxes.h"

namespace Forms {

void showMessageBox(QWidget *owner, const QString &caption, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace Forms
