/*
 * Creates a folder under the first name that mkdir() accepts, trying numbered names in turn so
 * that no existing entry is replaced.
 */
#include "NewFolder.h"

#include "RawPath.h"

#include <cerrno>
#include <sys/stat.h>

namespace Shell {

QByteArray NewFolder::baseName()
{
    return QStringLiteral("Новая папка").toUtf8();
}

FileResult<QByteArray> NewFolder::makeIn(const QByteArray &folder)
{
    constexpr int attempts = 10000;
    for (int number = 1; number <= attempts; ++number) {
        // Attempt 1 uses the bare base name; attempt 3 gives "Новая папка (3)".
        const QByteArray name = number == 1 ? baseName() : baseName() + " (" + QByteArray::number(number) + ')';
        const QByteArray path = RawPath::join(folder, name);
        if (::mkdir(path.constData(), 0777) == 0)
            return path;
        // Any error but a taken name stops the search at once.
        if (errno != EEXIST)
            return FileFailure { FileAction::CreateFolderIn, errno, folder };
    }
    // All 10000 names were taken.
    return FileFailure { FileAction::CreateFolderIn, EEXIST, folder };
}

} // namespace Shell
