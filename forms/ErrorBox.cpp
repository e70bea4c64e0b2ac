#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace Forms {

namespace {
QPointer<QWidget> applicationWindow;
} // namespace

QString ErrorBox::text(const QString &message)
{
    // Compared by code unit, so letters and digits (Latin or not) get the stop, while
    // ".", a double quote, "!" or ")" already end the sentence.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ErrorBox::show(const QString &message, QWidget *owner)
{
    if (!owner)
        owner = applicationWindow ? applicationWindow.data() : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text(message), QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ErrorBox::setApplicationWindow(QWidget *window)
{
    applicationWindow = window;
}

} // namespace Forms
