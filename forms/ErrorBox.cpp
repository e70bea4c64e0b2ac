#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringList>

namespace Forms {

namespace {
QPointer<QWidget> applicationWindow;
// The texts of the boxes showing now.
QStringList showing;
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
    // Linked views that meet the same failure in one user action (a folder that does not answer)
    // each report it; the user sees it once.
    const QString shown = text(message);
    if (showing.contains(shown))
        return;
    if (!owner)
        owner = applicationWindow ? applicationWindow.data() : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), shown, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    // Owned by the application window, shown on the monitor of the window that was active (a
    // dialog may sit on another monitor than the main window).
    const QWidget *active = QApplication::activeWindow();
    if (active && owner && active->screen() && active->screen() != owner->screen()) {
        box.adjustSize();
        const QRect available = active->screen()->availableGeometry();
        box.move(available.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    showing.append(shown);
    box.exec();
    showing.removeOne(shown);
}

void ErrorBox::setApplicationWindow(QWidget *window)
{
    applicationWindow = window;
}

} // namespace Forms
