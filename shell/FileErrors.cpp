/*
 * Converts raw name bytes to display text and an errno to the system's message.
 */
#include "FileErrors.h"

#include <cstring>

namespace Shell {

QString FileErrors::displayName(const QByteArray &name)
{
    return QString::fromUtf8(name);
}

QString FileErrors::describe(int error)
{
    return QString::fromLocal8Bit(::strerror(error));
}

} // namespace Shell
