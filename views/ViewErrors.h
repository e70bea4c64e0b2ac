#pragma once

#include "ItemIdList.h"
#include "ShellTypes.h"

#include <QString>
#include <optional>

class QObject;

namespace Views {

/// Shows the application's error box with @p message on the next turn of the event loop, from an
/// event delivered to @p context: outside the item view code that found the error, which must
/// finish its editing or painting first.
void raiseLater(QObject *context, const QString &message);

/// The identifier list of @p root for @p view's Root property; nothing when the system cannot
/// resolve it. Forms set the root while they are built, so the error is shown once the event loop
/// runs, and the view keeps its old root.
std::optional<Shell::ItemIdList> rootIdOrReport(QObject *view, Shell::RootFolder root);
} // namespace Views
