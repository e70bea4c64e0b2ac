#include "ViewErrors.h"

#include "ShellTypes.h"

#include <QMetaObject>

namespace Views {

void raiseLater(QObject *context, const QString &message)
{
    QMetaObject::invokeMethod(
        context, [message] { throw Shell::ShellError(message); }, Qt::QueuedConnection);
}

} // namespace Views
