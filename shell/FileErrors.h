#pragma once

#include <QByteArray>
#include <QString>

namespace Shell {

/// Texts for messages about files: a raw name as the user reads it, and an errno as words.
class FileErrors
{
public:
    /// @p name as text; bytes that are not UTF-8 show as replacement characters.
    static QString displayName(const QByteArray &name);
    /// The system's text for errno @p error.
    static QString describe(int error);
};

} // namespace Shell
