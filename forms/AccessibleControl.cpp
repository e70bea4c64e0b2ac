/*
 * Adjusts what a screen reader hears about one widget. An unnamed label is named by its text, a
 * description that only repeats the name is dropped, and buttons report their checkable, checked
 * and pressed state. Link roles are marked as linked. A "press" action runs the stored Press
 * callback, but only while the widget is enabled.
 */
#include "AccessibleControl.h"

#include <QAbstractButton>
#include <QLabel>

namespace Forms {

AccessibleControl::AccessibleControl(QWidget *widget, QAccessible::Role role, Press press)
    : QAccessibleWidget(widget, role)
    , m_press(std::move(press))
{ }

QString AccessibleControl::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) {
        if (const auto *label = qobject_cast<const QLabel *>(widget()))
            text = label->text();
    }
    // A hint that only repeats the name would be read twice.
    if (t == QAccessible::Description && text == QAccessibleWidget::text(QAccessible::Name))
        text.clear();
    return text;
}

QAccessible::State AccessibleControl::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The base state is kept, and only these fields are overwritten from the button's live state.
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget())) {
        state.checkable = button->isCheckable();
        state.checked = button->isChecked();
        state.pressed = button->isDown();
    }
    if (role() == QAccessible::Link)
        state.linked = true;
    return state;
}

QStringList AccessibleControl::actionNames() const
{
    QStringList names;
    // Press is listed before the base class's actions, and only under the same conditions that
    // doAction checks.
    if (m_press && widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void AccessibleControl::doAction(const QString &actionName)
{
    // A press request without a callback or on a disabled widget falls through to the base class.
    if (actionName == pressAction() && m_press && widget()->isEnabled())
        m_press(widget());
    else
        QAccessibleWidget::doAction(actionName);
}

} // namespace Forms
