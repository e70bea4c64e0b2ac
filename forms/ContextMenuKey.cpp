#include "ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace Forms {

void ContextMenuKey::install()
{
    static ContextMenuKey *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ContextMenuKey(qApp);
    qApp->installEventFilter(filter);
}

void ContextMenuKey::openFocusedMenu()
{
    QWidget *target = QWidget::keyboardGrabber();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        return;
    // Where the Menu key puts it: at the text cursor, or the middle of the control.
    const QRect cursor = target->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint pos = cursor.isValid() ? cursor.center() : target->rect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, pos, target->mapToGlobal(pos), QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(target, &menuEvent);
}

bool ContextMenuKey::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    // Some keyboard maps offer Shift+F10 to the shortcuts as plain F10 too (the menu bar's key):
    // claiming the key first keeps it the context-menu key.
    if (event->type() == QEvent::ShortcutOverride) {
        key->accept();
        return true;
    }
    openFocusedMenu();
    return true;
}

} // namespace Forms
