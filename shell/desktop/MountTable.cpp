#include "MountTable.h"

#include "GioHeaders.h"
#include "MountInfo.h"

#include <QHash>

namespace Shell {

using Base::MountInfo;

VolumeKind MountTable::classify(const QByteArray &fsType, const QByteArray &mountPoint, const QByteArray &device)
{
    if (fsType == "iso9660" || fsType == "udf" || device.startsWith("/dev/sr") || device.startsWith("/dev/cdrom"))
        return VolumeKind::Optical;
    if (fsType == "tmpfs" || fsType == "ramfs")
        return VolumeKind::Ram;
    if ((MountInfo::isRemoteType(fsType) && fsType != "fuseblk") || device.startsWith("//")
        || (device.contains(":/") && !device.startsWith('/')))
        return VolumeKind::Network;
    if (mountPoint.startsWith("/media/") || mountPoint.startsWith("/run/media/"))
        return VolumeKind::Removable;
    return VolumeKind::Fixed;
}

bool MountTable::isDesktopHelper(const QByteArray &fsType, const QByteArray &mountPoint, const QByteArray &runtimeDir)
{
    if (fsType == "fuse.gvfsd-fuse" || fsType == "fuse.portal" || fsType == "fusectl")
        return true;
    return !runtimeDir.isEmpty()
        && (MountInfo::isWithin(mountPoint, runtimeDir + "/gvfs") || MountInfo::isWithin(mountPoint, runtimeDir + "/doc"));
}

MountTable MountTable::read()
{
    // The mounts and their file systems come from the kernel's table, as every other question
    // about mounts does; GIO only adds its guess of which volumes a user would see, which also
    // reads the options mount(8) keeps for itself (x-gvfs-show, x-gvfs-hide).
    QHash<QByteArray, bool> shownByGio;
    GList *gioMounts = g_unix_mounts_get(nullptr);
    for (GList *node = gioMounts; node; node = node->next) {
        auto *mount = static_cast<GUnixMountEntry *>(node->data);
        // GIO's guess looks at paths and options only; it avoids reading network mounts.
        shownByGio.insert(
            g_unix_mount_get_mount_path(mount), !g_unix_mount_is_system_internal(mount) && g_unix_mount_guess_should_display(mount));
    }
    g_list_free_full(gioMounts, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));

    MountTable table;
    const QByteArray runtimeDir = g_get_user_runtime_dir();
    for (const Base::Mount &mount : MountInfo::read()) {
        MountEntry entry;
        entry.mountPoint = mount.mountPoint;
        entry.fsType = mount.fileSystem;
        entry.device = mount.source;
        entry.kind = classify(entry.fsType, entry.mountPoint, entry.device);
        entry.remote = MountInfo::isRemoteType(entry.fsType);
        entry.userVisible = entry.mountPoint == "/"
            || (shownByGio.value(entry.mountPoint) && !isDesktopHelper(entry.fsType, entry.mountPoint, runtimeDir));
        table.m_entries.append(entry);
    }
    return table;
}

const MountEntry *MountTable::mountOf(const QByteArray &path) const
{
    const MountEntry *best = nullptr;
    for (const MountEntry &entry : m_entries) {
        // Later entries mounted over earlier ones at the same point win.
        if (MountInfo::isWithin(path, entry.mountPoint) && (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    return best;
}

const MountEntry *MountTable::mountAt(const QByteArray &path) const
{
    const MountEntry *found = nullptr;
    for (const MountEntry &entry : m_entries) {
        if (entry.mountPoint == path)
            found = &entry;
    }
    return found;
}

} // namespace Shell
