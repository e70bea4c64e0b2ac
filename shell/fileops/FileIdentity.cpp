/*
 * Captures the device, inode, size and times that lstat reports for a path, and compares two
 * captures to tell the same entry from an unchanged one.
 */
#include "FileIdentity.h"

namespace Shell {

namespace {

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return fromStat(st);
}

FileIdentity FileIdentity::fromStat(const struct stat &st)
{
    return { st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim };
}

bool FileIdentity::isUnchanged(const FileIdentity &other) const
{
    // The change time also moves on a permission or owner change, which leaves size and mtime
    // alone.
    return isSameEntry(other) && size == other.size && sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

} // namespace Shell
