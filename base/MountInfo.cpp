/*
 * Reads and interprets the kernel's mount table. read() gets the raw text of /proc/self/mountinfo
 * and parse() turns each line into a Mount with unescaped fields. The remote checks then combine
 * isWithin() and isRemoteType() over such a list. These checks find the remote mount that decides
 * a path, or the remote mounts nested below a folder.
 */
#include "MountInfo.h"

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace Base {

namespace {

// The kernel writes space, tab, newline and backslash in mount fields as octal escapes.
QByteArray unescapeField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    // Only a backslash followed by three octal digits is decoded, as "\040" becomes 32, a space.
    // Any other backslash is copied as it is.
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return out;
}

} // namespace

QList<Mount> MountInfo::parse(const QByteArray &text)
{
    QList<Mount> mounts;
    for (const QByteArray &line : text.split('\n')) {
        // ID PARENT MAJ:MIN ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        // Fields 0 to 5 are fixed, so the first field that is exactly "-" must come at index 6 or
        // later, with type and source after it. In "36 35 98:0 / /mnt rw master:1 - ext4 /dev/sda1
        // rw" the separator is 7, the type "ext4" and the source "/dev/sda1". The empty piece
        // after the final newline is skipped here.
        if (fields.size() < 5 || separator < 6 || separator + 2 >= fields.size())
            continue;
        mounts.append(
            Mount { unescapeField(fields.at(4)), unescapeField(fields.at(separator + 1)), unescapeField(fields.at(separator + 2)) });
    }
    return mounts;
}

QList<Mount> MountInfo::read()
{
    // Read by hand: a proc file says its size is 0, and this is read on every listing.
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    char buffer[16 * 1024];
    ssize_t n;
    // The loop ends at end of file or on a read error; either way, whatever was read is parsed.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    ::close(fd);
    return parse(text);
}

bool MountInfo::isRemoteType(const QByteArray &fileSystem)
{
    static const std::array<const char *, 16> network = { "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "afs", "ceph", "glusterfs",
        "davfs", "lustre", "gfs2", "ocfs2", "coda", "sshfs" };
    for (const char *type : network) {
        if (fileSystem == type)
            return true;
    }
    // Any type beginning "fuse" counts, fuse.sshfs and fuse.gvfsd-fuse among them.
    return fileSystem.startsWith("fuse");
}

bool MountInfo::isWithin(const QByteArray &path, const QByteArray &ancestor)
{
    if (ancestor == "/")
        return path.startsWith('/');
    // The prefix must end at a slash: "/mnt/a" is within "/mnt", but "/mntx" is not.
    return path == ancestor || (path.startsWith(ancestor) && path.at(ancestor.size()) == '/');
}

QByteArray MountInfo::remoteMountOf(const QList<Mount> &mounts, const QByteArray &path)
{
    const Mount *best = nullptr;
    for (const Mount &mount : mounts) {
        // The deepest mount point holding the path decides. With ">=", a later mount at the same
        // place replaces an earlier one. With "/" as ext4 and "/mnt/nas" as nfs, "/mnt/nas/a"
        // gives "/mnt/nas" and "/home" gives empty.
        if (isWithin(path, mount.mountPoint) && (!best || mount.mountPoint.size() >= best->mountPoint.size()))
            best = &mount;
    }
    return best && isRemoteType(best->fileSystem) ? best->mountPoint : QByteArray();
}

QByteArray MountInfo::remoteMountOf(const QByteArray &path)
{
    return remoteMountOf(read(), path);
}

QList<QByteArray> MountInfo::remoteMountsBelow(const QList<Mount> &mounts, const QByteArray &top)
{
    QList<QByteArray> below;
    for (const Mount &mount : mounts) {
        // This excludes top itself and lists each mount point once, even when it is mounted
        // several times.
        if (isRemoteType(mount.fileSystem) && mount.mountPoint != top && isWithin(mount.mountPoint, top)
            && !below.contains(mount.mountPoint))
            below.append(mount.mountPoint);
    }
    return below;
}

} // namespace Base
