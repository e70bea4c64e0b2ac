#include "ViewErrors.h"

#include "ErrorBox.h"

#include <QMetaObject>

namespace Views {

void raiseLater(QObject *context, const QString &message)
{
    QMetaObject::invokeMethod(
        context, [message] { Forms::ErrorBox::show(message); }, Qt::QueuedConnection);
}

} // namespace Views
