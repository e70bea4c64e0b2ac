#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace Views {

/// A link from one view to a sibling view of its window. Forms name the sibling (uic cannot set
/// pointer properties); the name is resolved within the window on first use, and code may set the
/// pointer directly.
template<typename View> class ViewLink
{
public:
    QString name() const { return m_target ? m_target->objectName() : m_name; }
    void setName(const QString &name)
    {
        m_name = name;
        m_target.clear();
        m_resolved = false;
    }
    void set(View *view)
    {
        m_target = view;
        m_name = view ? view->objectName() : QString();
        m_resolved = true;
    }

    /// The linked view, looked up by name in @p from's window the first time it is needed.
    View *get(const QWidget *from) const
    {
        if (!m_resolved && !m_name.isEmpty() && from) {
            QWidget *window = from->window();
            if (window && window->objectName() == m_name)
                m_target = qobject_cast<View *>(window);
            else if (window)
                m_target = window->findChild<View *>(m_name);
            // Before the widget is placed in its window the sibling may not exist yet: look again later.
            m_resolved = bool(m_target);
        }
        return m_target.data();
    }

private:
    QString m_name;
    mutable QPointer<View> m_target;
    mutable bool m_resolved = false;
};

} // namespace Views
