#pragma once

#include "TShellListView.h"

#include <QApplication>
#include <QByteArrayList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

/// What the network tests look for on the screen.
namespace RemoteTestUi {

/// The visible top-level window named @p name, as a @p T; null when none shows.
template<typename T> T *visibleDialog(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            return qobject_cast<T *>(window);
    }
    return nullptr;
}

/// The raw names of the items @p list shows, sorted.
QByteArrayList listedElements(TShellListView &list);

/// Closes every message box that shows, keeping what each said; a test reads and clears it.
class MessageBoxWatcher : public QObject
{
public:
    MessageBoxWatcher();
    QStringList messages;

private:
    QTimer m_timer;
};

} // namespace RemoteTestUi
