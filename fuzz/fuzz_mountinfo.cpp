// The drive box reads the kernel's mount table, whose fields carry any bytes a mount was given
// (mount points with spaces, tabs, newlines and backslashes written as octal escapes). Whatever
// the text, the drives found are absolute, distinct and in mount-point order, and the network or
// FUSE mount found for a folder holds it.

#include "DriveList.h"
#include "FuzzCheck.h"
#include "MountInfo.h"

using Forms::DriveList;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    DriveList::Probe probe;
    probe.isRemovable = [](const QByteArray &device) { return device.endsWith('1'); };
    probe.label = [](const QByteArray &device) { return QString::fromUtf8(device.right(4)); };
    const QList<DriveList::Drive> drives = DriveList::parse(text, probe);
    for (qsizetype i = 0; i < drives.size(); ++i) {
        const DriveList::Drive &drive = drives.at(i);
        check(drive.mountPoint.startsWith('/'));
        if (i > 0)
            check(drives.at(i - 1).mountPoint < drive.mountPoint);
        drive.caption();
        check(DriveList::driveOf(drives, drive.mountPoint) == i);
        check(Base::MountInfo::isWithin(drive.mountPoint, drive.mountPoint));
    }
    // The network or FUSE mount a folder lies in, which decides whether reading it is bounded.
    const QList<Base::Mount> mounts = Base::MountInfo::parse(text);
    for (const Base::Mount &mount : mounts) {
        const QByteArray remote = Base::MountInfo::remoteMountOf(mounts, mount.mountPoint);
        check(remote.isEmpty() || Base::MountInfo::isWithin(mount.mountPoint, remote));
        // The mounts a tree scan of this folder must not enter: remote, strictly below, each once.
        const QList<QByteArray> below = Base::MountInfo::remoteMountsBelow(mounts, mount.mountPoint);
        for (const QByteArray &point : below) {
            check(point != mount.mountPoint && Base::MountInfo::isWithin(point, mount.mountPoint));
            check(below.count(point) == 1);
        }
    }
    return 0;
}
