/*
 * Error reporting for views: raiseLater queues the error box to the context's event loop, and
 * rootIdOrReport turns a ShellError from resolving a root into such a report and an empty result.
 */
#include "ViewErrors.h"

#include "ErrorBox.h"
#include "Namespace.h"

#include <QMetaObject>

namespace Views {

void raiseLater(QObject *context, const QString &message)
{
    QMetaObject::invokeMethod(
        context, [message] { Forms::ErrorBox::show(message); }, Qt::QueuedConnection);
}

std::optional<Shell::ItemIdList> rootIdOrReport(QObject *view, Shell::RootFolder root)
{
    try {
        return Shell::Namespace::rootId(root);
    } catch (const Shell::ShellError &error) {
        raiseLater(view, error.message());
        return std::nullopt;
    }
}

} // namespace Views
