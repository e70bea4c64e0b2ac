#pragma once

#include <QObject>
#include <functional>

namespace Views {

/// A view's read of its content, put off until the form that holds it has been built. Forms set
/// several properties in a row (root, object types, ...) and each one asks for a read: the read
/// runs once, from an event posted to the view at the first request, or earlier when the view
/// needs its content (it is shown, or code asks for what it shows). Only callable from the
/// owner's thread.
class DeferredRead
{
public:
    /// @p read reads the content of @p owner, to which the posted read is delivered.
    DeferredRead(QObject *owner, std::function<void()> read);

    /// Marks the content out of date and posts one read, unless one is posted already.
    void schedule();
    /// Reads now if the content is out of date.
    void ensure();
    /// The view has just read its content another way: a pending read is dropped.
    void markDone() { m_pending = false; }

private:
    QObject *m_owner;
    std::function<void()> m_read;
    bool m_pending = false;
    bool m_posted = false;
};

} // namespace Views
