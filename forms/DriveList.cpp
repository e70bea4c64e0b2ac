#include "DriveList.h"

#include "MountInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <blkid/blkid.h>
#include <climits>
#include <cstdlib>

namespace Forms {

using Base::MountInfo;

namespace {

// File systems that are the kernel's own business, not volumes.
const QSet<QByteArray> &internalFileSystems()
{
    static const QSet<QByteArray> types { "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore", "bpf",
        "debugfs", "tracefs", "mqueue", "hugetlbfs", "configfs", "fusectl", "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",
        "selinuxfs", "squashfs", "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs" };
    return types;
}

const QSet<QByteArray> &networkFileSystems()
{
    static const QSet<QByteArray> types { "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "fuse.glusterfs",
        "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "davfs", "fuse.davfs2", "9p" };
    return types;
}

// Volumes without a device node that still hold files of their own.
const QSet<QByteArray> &devicelessFixedFileSystems()
{
    static const QSet<QByteArray> types { "overlay", "zfs", "virtiofs", "bcachefs", "btrfs", "fuseblk" };
    return types;
}

// Folders whose mounts belong to the system; /run/media is where removable media show up.
bool isSystemPlace(const QByteArray &mountPoint)
{
    static const QByteArray systemFolders[] = { "/proc", "/sys", "/dev", "/run", "/boot", "/efi", "/snap", "/var/lib", "/etc" };
    if (MountInfo::isWithin(mountPoint, "/run/media"))
        return false;
    return std::any_of(std::begin(systemFolders), std::end(systemFolders),
        [&](const QByteArray &folder) { return MountInfo::isWithin(mountPoint, folder); });
}

// udev writes unsafe characters of a label as \xNN in /dev/disk/by-label names.
QString unescapeUdevName(const QByteArray &name)
{
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == '\\' && i + 3 < name.size() && name.at(i + 1) == 'x') {
            bool ok = false;
            const int value = name.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(name.at(i));
    }
    return QString::fromUtf8(out);
}

QByteArray canonicalDevice(const QByteArray &device)
{
    char resolved[PATH_MAX];
    if (::realpath(device.constData(), resolved))
        return QByteArray(resolved);
    return device;
}

} // namespace

QString DriveList::Drive::caption() const
{
    const QString place = QFile::decodeName(mountPoint);
    switch (kind) {
    case Kind::Removable:
        return place;
    case Kind::Network:
        return QStringLiteral("%1: %2").arg(place, QString::fromUtf8(source).toLower());
    case Kind::Fixed:
    case Kind::Optical:
    case Kind::Ram:
        break;
    }
    return QStringLiteral("%1: [%2]").arg(place, label.toLower());
}

DriveList::Probe DriveList::systemProbe()
{
    Probe probe;
    probe.isRemovable = [](const QByteArray &device) {
        const QString name = QFileInfo(QFile::decodeName(canonicalDevice(device))).fileName();
        if (name.isEmpty())
            return false;
        // A partition's removable flag lives with its whole disk, one folder up.
        QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
        if (block.isEmpty())
            return false;
        if (QFileInfo::exists(block + QStringLiteral("/partition")))
            block = QFileInfo(block).path();
        QFile flag(block + QStringLiteral("/removable"));
        return flag.open(QIODevice::ReadOnly) && flag.read(1) == "1";
    };
    probe.label = [](const QByteArray &device) {
        // Looked up afresh for each drive: the folder holds a handful of links at most.
        const QByteArray target = canonicalDevice(device);
        const QDir labels(QStringLiteral("/dev/disk/by-label"));
        const QStringList names = labels.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (canonicalDevice(QFile::encodeName(labels.filePath(name))) == target)
                return unescapeUdevName(QFile::encodeName(name));
        }
        // Without udev's links: the label as libblkid knows it (its cache, or the file system's
        // superblock where the device may be read).
        char *label = blkid_get_tag_value(nullptr, "LABEL", target.constData());
        const QString found = label ? QString::fromUtf8(label) : QString();
        std::free(label);
        return found;
    };
    return probe;
}

QList<DriveList::Drive> DriveList::parse(const QByteArray &mountInfo, const Probe &probe)
{
    return fromMounts(MountInfo::parse(mountInfo), probe);
}

QList<DriveList::Drive> DriveList::fromMounts(const QList<Base::Mount> &mounts, const Probe &probe)
{
    // Later lines mount over earlier ones at the same place: the last one wins.
    QHash<QByteArray, Drive> byMountPoint;
    for (const Base::Mount &mount : mounts) {
        Drive drive;
        drive.mountPoint = mount.mountPoint;
        drive.fileSystem = mount.fileSystem;
        drive.source = mount.source;
        if (!drive.mountPoint.startsWith('/'))
            continue;
        if (internalFileSystems().contains(drive.fileSystem) || isSystemPlace(drive.mountPoint)) {
            byMountPoint.remove(drive.mountPoint);
            continue;
        }
        const QByteArray &type = drive.fileSystem;
        const bool hasDevice = drive.source.startsWith("/dev/");
        if (networkFileSystems().contains(type) || type.startsWith("nfs")) {
            drive.kind = Kind::Network;
        } else if (type == "tmpfs" || type == "ramfs") {
            drive.kind = Kind::Ram;
        } else if (type == "iso9660" || type == "udf" || drive.source.startsWith("/dev/sr")) {
            drive.kind = Kind::Optical;
        } else if (hasDevice) {
            drive.kind = probe.isRemovable && probe.isRemovable(drive.source) ? Kind::Removable : Kind::Fixed;
        } else if (devicelessFixedFileSystems().contains(type)) {
            drive.kind = Kind::Fixed;
        } else {
            // A kind the box has no picture for.
            byMountPoint.remove(drive.mountPoint);
            continue;
        }
        // NOTE: a removable drive's medium is never read, not even for its label.
        if (drive.kind != Kind::Removable && drive.kind != Kind::Network && hasDevice && probe.label)
            drive.label = probe.label(drive.source);
        byMountPoint.insert(drive.mountPoint, drive);
    }
    QList<Drive> drives = byMountPoint.values();
    std::sort(drives.begin(), drives.end(), [](const Drive &a, const Drive &b) { return a.mountPoint < b.mountPoint; });
    return drives;
}

QList<DriveList::Drive> DriveList::read()
{
    return fromMounts(MountInfo::read(), systemProbe());
}

int DriveList::driveOf(const QList<Drive> &drives, const QByteArray &path)
{
    int best = -1;
    for (int i = 0; i < drives.size(); ++i) {
        if (MountInfo::isWithin(path, drives.at(i).mountPoint)
            && (best < 0 || drives.at(i).mountPoint.size() > drives.at(best).mountPoint.size()))
            best = i;
    }
    return best;
}

} // namespace Forms
