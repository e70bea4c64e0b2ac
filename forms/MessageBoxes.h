#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace Forms {

/// A modal message box with one OK button; returns when it is closed.
void showMessageBox(QWidget *owner, const QString &caption, const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon);

} // namespace Forms
