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
    /// Errno @p error as words: Russian for the common ones, the system's text for the rest.
    static QString describe(int error);
};

} // namespace Shell
