#pragma once

#include <QByteArray>
#include <QList>

namespace Base {

/// One mount of the kernel's mount table; fields are raw bytes, unescaped.
struct Mount
{
    QByteArray mountPoint;
    QByteArray fileSystem;
    QByteArray source; ///< the mounted device or remote share
};

/// The kernel's mount table (/proc/self/mountinfo), read as text: nothing here touches a mounted
/// file system, so it is safe with mounts that do not answer.
class MountInfo
{
public:
    /// The mounts listed in @p text (the format of /proc/self/mountinfo), in the order listed;
    /// lines that do not have that form are skipped.
    static QList<Mount> parse(const QByteArray &text);
    /// The mounts of this process now; empty when the table cannot be read.
    static QList<Mount> read();

    /// True for file systems whose reads may block on a network or a user-space daemon.
    static bool isRemoteType(const QByteArray &fileSystem);
    /// True when @p ancestor is @p path or one of its ancestor folders (both absolute, raw).
    static bool isWithin(const QByteArray &path, const QByteArray &ancestor);
    /// The mount point of the network or FUSE mount @p path lies in; empty when its file system is
    /// local. The mount listed last wins where several are mounted at one place.
    static QByteArray remoteMountOf(const QList<Mount> &mounts, const QByteArray &path);
    /// The same in this process's mount table now.
    static QByteArray remoteMountOf(const QByteArray &path);
    /// The network or FUSE mount points strictly below folder @p top.
    static QList<QByteArray> remoteMountsBelow(const QList<Mount> &mounts, const QByteArray &top);
};

} // namespace Base
