#pragma once

#include <QAccessibleWidget>
#include <functional>

namespace Forms {

/// What a screen reader is told about a control whose class says too little by itself: its role,
/// and for controls that act, one "press" action that runs exactly what a click runs.
class AccessibleControl : public QAccessibleWidget
{
public:
    using Press = std::function<void(QWidget *)>;

    AccessibleControl(QWidget *widget, QAccessible::Role role, Press press = {});

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    Press m_press;
};

} // namespace Forms
