#pragma once

#include <QByteArray>
#include <optional>
#include <sys/stat.h>

namespace Shell {

/// What tells one directory entry from another, and an unchanged entry from an edited one: its
/// device and inode, size, and modification and change times, as lstat() gives them.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    /// The identity of the entry at @p path (a link is not followed); nothing when there is none.
    static std::optional<FileIdentity> of(const QByteArray &path);
    static FileIdentity fromStat(const struct stat &st);
    /// The same entry (device and inode), whatever was done to it since.
    bool isSameEntry(const FileIdentity &other) const { return device == other.device && inode == other.inode; }
    /// The same entry with nothing written to it or changed about it since.
    bool isUnchanged(const FileIdentity &other) const;
};

} // namespace Shell
