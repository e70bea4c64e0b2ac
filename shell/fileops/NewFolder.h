#pragma once

#include "FileFailure.h"

#include <QByteArray>
#include <QString>

namespace Shell {

/// Makes a new empty folder under the first free name of "Новая папка", "Новая папка (2)", ...
class NewFolder
{
public:
    /// The base name of a new folder.
    static QByteArray baseName();
    /// Makes the folder in @p folder with mkdir(), which never replaces an entry: a name taken
    /// meanwhile is passed over. Returns the new folder's path, or why none could be made.
    static FileResult<QByteArray> makeIn(const QByteArray &folder);
};

} // namespace Shell
