/*
 * Builds the input/output errors of the boxes: each keeps its errno and a std::runtime_error text,
 * either given or looked up in textFor.
 */
#include "InOutError.h"

#include <cerrno>

namespace Forms {

InOutError::InOutError(int errorNumber)
    : InOutError(errorNumber, textFor(errorNumber))
{ }

// toStdString encodes as UTF-8, which ErrorBox decodes again from what().
InOutError::InOutError(int errorNumber, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(errorNumber)
{ }

QString InOutError::textFor(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("File not found");
    case ENAMETOOLONG:
    case EINVAL:
        // The names the system refuses outright.
        return QStringLiteral("Invalid filename");
    case EMFILE:
        return QStringLiteral("Too many open files");
    case EACCES:
    case EPERM:
        return QStringLiteral("File access denied");
    // Any other number shows as itself, e.g. textFor(5) gives "I/O error 5".
    default:
        return QStringLiteral("I/O error %1").arg(errorNumber);
    }
}

} // namespace Forms
