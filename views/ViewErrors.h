#pragma once

#include <QString>

class QObject;

namespace Views {

/// Shows the application's error box with @p message on the next turn of the event loop, from an
/// event delivered to @p context: outside the item view code that found the error, which must
/// finish its editing or painting first.
void raiseLater(QObject *context, const QString &message);
} // namespace Views
