#pragma once

#include <QString>

class QObject;

namespace Views {

/// Raises Shell::ShellError(@p message) on the next turn of the event loop, from an event delivered
/// to @p context, so that it reaches the application's error box outside the item view code that
/// found it (an exception thrown through an item view's editing or painting would leave it in a
/// half-updated state).
void raiseLater(QObject *context, const QString &message);
} // namespace Views
