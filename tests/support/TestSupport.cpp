#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace TestSupport {

namespace {

QtMessageHandler previousHandler = nullptr;

// A misspelt handler name in a form's resource compiles and only warns when the form is built:
// in a test that warning is a failure.
void failOnBrokenConnections(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    if (type == QtWarningMsg
        && (message.startsWith(QLatin1String("QObject::connect")) || message.contains(QLatin1String("No such slot"))
            || message.contains(QLatin1String("No such signal")))) {
        std::fprintf(stderr, "FATAL: unresolved connection: %s\n", qPrintable(message));
        std::abort();
    }
}

void install()
{
    previousHandler = qInstallMessageHandler(failOnBrokenConnections);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(install)

namespace {

// Polls until a modal shows, then closes it. Each retry owns a copy of the action: a function that
// held a shared pointer to itself would never be freed.
void closeWhenShown(const std::function<void(QWidget *modal)> &action)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        QTimer::singleShot(10, [action] { closeWhenShown(action); });
        return;
    }
    if (action)
        action(modal);
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->done(QDialog::Accepted);
    else
        modal->close();
}

} // namespace

void closeNextModal(const std::function<void(QWidget *modal)> &action)
{
    QTimer::singleShot(0, [action] { closeWhenShown(action); });
}

QString messageBoxText(QWidget *widget)
{
    if (auto *box = qobject_cast<QMessageBox *>(widget))
        return box->text();
    return {};
}

} // namespace TestSupport
