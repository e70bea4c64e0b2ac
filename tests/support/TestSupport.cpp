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

void closeNextModal(const std::function<void(QWidget *modal)> &action)
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [action, attempt]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(10, *attempt);
            return;
        }
        if (action)
            action(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Accepted);
        else
            modal->close();
    };
    QTimer::singleShot(0, *attempt);
}

QString messageBoxText(QWidget *widget)
{
    if (auto *box = qobject_cast<QMessageBox *>(widget))
        return box->text();
    return {};
}

} // namespace TestSupport
