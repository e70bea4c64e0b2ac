/*
 * Pushes the wait cursor on construction and pops it on destruction, so nested instances stack.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Views {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Views
