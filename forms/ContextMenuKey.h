#pragma once

#include <QObject>

namespace Forms {

/// Shift+F10, the context-menu key of keyboards without a Menu key: it asks the focused control for
/// its context menu exactly as the Menu key does (a keyboard context-menu event).
class ContextMenuKey : public QObject
{
    Q_OBJECT
public:
    /// Watches the keys of every window of the application (once).
    static void install();
    /// Asks the control with the keyboard focus for its context menu, as the Menu key does.
    static void openFocusedMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace Forms
