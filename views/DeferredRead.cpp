#include "DeferredRead.h"

#include <QMetaObject>

namespace Views {

DeferredRead::DeferredRead(QObject *owner, std::function<void()> read)
    : m_owner(owner)
    , m_read(std::move(read))
{ }

void DeferredRead::schedule()
{
    m_pending = true;
    if (m_posted)
        return;
    m_posted = true;
    // Delivered to the owner, so the owner's destruction drops it; `this` lives as long as the owner.
    QMetaObject::invokeMethod(
        m_owner,
        [this] {
            m_posted = false;
            ensure();
        },
        Qt::QueuedConnection);
}

void DeferredRead::ensure()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_read();
}

} // namespace Views
