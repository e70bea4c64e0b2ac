#include "SafeRename.h"

#include "RawPath.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

int SafeRename::moveNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return error;
    // The file system has no RENAME_NOREPLACE: link() fails with EEXIST instead of replacing.
    struct stat st;
    if (::lstat(from.constData(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode)) {
        // Folders cannot be hard-linked; check then rename, the best this file system allows.
        if (::lstat(to.constData(), &st) == 0)
            return EEXIST;
        return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    if (::unlink(from.constData()) != 0) {
        const int unlinkError = errno;
        ::unlink(to.constData());
        return unlinkError;
    }
    return 0;
}

bool SafeRename::hasExactEntry(const QByteArray &directory, const QByteArray &name)
{
    DIR *dir = ::opendir(directory.constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(dir)) {
        if (name == QByteArrayView(entry->d_name)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

int SafeRename::renameEntry(const QByteArray &directory, const QByteArray &oldName, const QByteArray &newName)
{
    const QByteArray from = RawPath::join(directory, oldName);
    const QByteArray to = RawPath::join(directory, newName);
    const int error = moveNoReplace(from, to);
    if (error != EEXIST || oldName == newName)
        return error;

    // The new name "exists". On a file system that ignores case it may be the item itself under
    // another case; a hard link with that exact name is another entry and must stay.
    struct stat oldStat, newStat;
    if (::lstat(from.constData(), &oldStat) != 0 || ::lstat(to.constData(), &newStat) != 0)
        return EEXIST;
    if (oldStat.st_dev != newStat.st_dev || oldStat.st_ino != newStat.st_ino || hasExactEntry(directory, newName))
        return EEXIST;

    // Go through a free temporary name, and back to the old name if the second step fails.
    const QByteArray temporary = RawPath::temporaryName(directory, oldName);
    if (temporary.isEmpty())
        return EEXIST;
    const QByteArray temporaryPath = RawPath::join(directory, temporary);
    if (const int first = moveNoReplace(from, temporaryPath))
        return first;
    if (const int second = moveNoReplace(temporaryPath, to)) {
        moveNoReplace(temporaryPath, from);
        return second;
    }
    return 0;
}

} // namespace Shell
