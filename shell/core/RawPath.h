#pragma once

#include <QByteArray>

namespace Shell {

/// Helpers for file paths held as raw bytes, as the kernel sees them (names need not be UTF-8).
class RawPath
{
public:
    /// @p directory and @p name joined by one slash.
    static QByteArray join(const QByteArray &directory, const QByteArray &name);
    /// The last component of @p path (trailing slashes ignored).
    static QByteArray fileName(const QByteArray &path);
    /// @p path without its last component; "/" for a top-level entry.
    static QByteArray directory(const QByteArray &path);
    /// Whether @p name may name an entry: not empty, ".", "..", and no "/" nor NUL; at most 255 bytes.
    static bool isValidName(const QByteArray &name);
    /// Whether folder @p candidate is @p folder itself or lies below it (compared by device and
    /// inode along @p candidate's resolved chain of parents, so links and bind mounts do not fool it).
    static bool isSameOrInside(const QByteArray &candidate, const QByteArray &folder);
    /// Whether the two paths lie on one file system.
    static bool sameFileSystem(const QByteArray &a, const QByteArray &b);
    /// Makes folder @p path and any missing parents (mode 0755 before the umask); true when it exists.
    static bool makePath(const QByteArray &path);
    /// Whether anything exists at @p path (a dangling symbolic link counts).
    static bool exists(const QByteArray &path);

    /// A name free in @p directory for a copy of @p name: the name itself, else "name (копия)",
    /// "name (копия 2)" ..., with the extension kept after the suffix ("a (копия).txt"). Empty when
    /// no free name can be found.
    static QByteArray freeCopyName(const QByteArray &directory, const QByteArray &name, bool isFolder);
    /// A hidden name free in @p directory for work in progress on @p name.
    static QByteArray temporaryName(const QByteArray &directory, const QByteArray &name);
};

} // namespace Shell
