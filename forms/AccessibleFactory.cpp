#include "AccessibleFactory.h"

#include "AccessibleControl.h"
#include "LinkLabel.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace Forms {

namespace {

QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Only for the object's own class: its base classes keep Qt's interfaces.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *link = qobject_cast<LinkLabel *>(object))
        return new AccessibleControl(widget, QAccessible::Link, [link](QWidget *) { link->activate(); });
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        // Qt's own "toggle" only sets the checked state, so the group's handler never runs;
        // pressing clicks, as the mouse and the keyboard do.
        if (button->isCheckable() && button->group() && button->group()->exclusive())
            return new AccessibleControl(widget, QAccessible::RadioButton, [button](QWidget *) { button->click(); });
    }
    const QVariant role = object->property("accessibleRole");
    if (role.isValid())
        return new AccessibleControl(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(makeInterface);
}

} // namespace Forms
