/*
 * Lists the volumes at the top of the computer: the root file system first, then each user-visible
 * mount point from the mount table once, then Control Panel last, each volume child keeping its
 * mount entry. A child is named by an element whose payload is its mount point. mountFor() rereads
 * the mount table on each call, so binding, info, path and opening follow the current mounts
 * rather than the list as it was enumerated. The detail columns come from the stored entry and,
 * for sizes, from statvfs(), which is skipped for network mounts.
 */
#include "ComputerFolder.h"

#include "ControlPanelFolder.h"
#include "FileSystemFolder.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "Launcher.h"
#include "NaturalOrderKey.h"
#include "QuantityText.h"
#include "VirtualItems.h"

#include <QFile>
#include <QLocale>
#include <sys/statvfs.h>

namespace Shell {

ComputerFolder::ComputerFolder(ItemIdList id)
    : ShellFolder(std::move(id))
{ }

QString ComputerFolder::volumeName(const QByteArray &mountPoint)
{
    // The root has no last path component, so it gets a fixed name.
    if (mountPoint == "/")
        return QStringLiteral("Файловая система");
    // The last path component: "/media/usb" gives "usb".
    return QFile::decodeName(mountPoint.mid(mountPoint.lastIndexOf('/') + 1));
}

QString ComputerFolder::kindName(VolumeKind kind)
{
    switch (kind) {
    case VolumeKind::Fixed:
        return QStringLiteral("Локальный диск");
    case VolumeKind::Removable:
        return QStringLiteral("Съёмный диск");
    case VolumeKind::Optical:
        return QStringLiteral("Оптический диск");
    case VolumeKind::Network:
        return QStringLiteral("Сетевой диск");
    case VolumeKind::Ram:
        return QStringLiteral("Диск в памяти");
    }
    return {};
}

// Each volume is a file-system folder; the icon follows the volume kind with a drive icon as
// fallback, and the open icon is the same.
ItemInfo ComputerFolder::volumeInfo(const MountEntry &mount)
{
    ItemInfo info;
    info.displayName = volumeName(mount.mountPoint);
    info.attributes = ItemAttribute::Folder | ItemAttribute::FileSystem;
    switch (mount.kind) {
    case VolumeKind::Fixed:
        info.icon = IconProvider::themed(QStringLiteral("drive-harddisk"), IconProvider::Fallback::Drive);
        break;
    case VolumeKind::Removable:
        info.icon = IconProvider::themed(QStringLiteral("drive-removable-media"), IconProvider::Fallback::Drive);
        break;
    case VolumeKind::Optical:
        info.icon = IconProvider::themed(QStringLiteral("drive-optical"), IconProvider::Fallback::Drive);
        break;
    case VolumeKind::Network:
        info.icon = IconProvider::themed(QStringLiteral("folder-remote"), IconProvider::Fallback::Drive);
        break;
    case VolumeKind::Ram:
        info.icon = IconProvider::themed(QStringLiteral("media-flash"), IconProvider::Fallback::Drive);
        break;
    }
    info.openIcon = info.icon;
    return info;
}

void ComputerFolder::enumerate(ObjectTypes types)
{
    m_children.clear();
    // Without folders requested the listing stays empty; the old children are cleared either way.
    if (!(types & ObjectType::Folders))
        return;
    const MountTable table = MountTable::read();
    // The root is listed even when the table has no entry for "/", and is always shown as a fixed
    // disk whatever the table says.
    MountEntry root;
    root.mountPoint = "/";
    if (const MountEntry *mounted = table.mountAt("/"))
        root = *mounted;
    root.kind = VolumeKind::Fixed;
    const QByteArray rootElement = ItemElements::withPayload(ItemElements::VolumePrefix, "/");
    // fixedKey(0) places the root ahead of the volumes sorted by name.
    m_children.append(Child { rootElement, NaturalOrderKey::fixedKey(0), volumeInfo(root), root });

    // Holding "/" keeps the table's own root entry from being listed twice; of several entries for
    // one mount point only the first in table order is listed.
    QList<QByteArray> seen { QByteArrayLiteral("/") };
    for (const MountEntry &mount : table.entries()) {
        if (!mount.userVisible || seen.contains(mount.mountPoint))
            continue;
        seen.append(mount.mountPoint);
        const QByteArray element = ItemElements::withPayload(ItemElements::VolumePrefix, mount.mountPoint);
        const ItemInfo info = volumeInfo(mount);
        m_children.append(Child { element, NaturalOrderKey::forText(info.displayName, element), info, mount });
    }

    // Control Panel: always last.
    const QByteArray controlPanel = ItemElements::element(ItemElements::ControlPanel);
    m_children.append(Child { controlPanel, NaturalOrderKey::lastKey(0), *VirtualItems::info(controlPanel), std::nullopt });
}

bool ComputerFolder::hasSubfolders(qsizetype i) const
{
    Q_UNUSED(i);
    // Always true, whatever the index.
    return true; // reading a volume here could block on a network mount
}

std::optional<ColumnInfo> ComputerFolder::columnDetails(int column) const
{
    switch (column) {
    case NameColumn:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 25, true };
    case TypeColumn:
        return ColumnInfo { QStringLiteral("Тип"), AlignLeft, 16, true };
    case FileSystemColumn:
        return ColumnInfo { QStringLiteral("Файловая система"), AlignLeft, 17, true };
    case SizeColumn:
        return ColumnInfo { QStringLiteral("Полный размер"), AlignRight, 14, true };
    case FreeColumn:
        return ColumnInfo { QStringLiteral("Свободно"), AlignRight, 10, true };
    case MountPointColumn:
        return ColumnInfo { QStringLiteral("Точка монтирования"), AlignLeft, 20, true };
    default:
        return std::nullopt;
    }
}

QString ComputerFolder::detailsOf(qsizetype item, int column) const
{
    // An index out of range gives an empty text for every column.
    if (item < 0 || item >= count())
        return {};
    const Child &child = m_children[item];
    if (column == NameColumn)
        return child.info.displayName;
    // A child without a mount entry, Control Panel, only fills the type column.
    if (!child.mount)
        return column == TypeColumn ? QStringLiteral("Системная папка") : QString();
    const MountEntry &mount = *child.mount;
    switch (column) {
    case TypeColumn:
        return kindName(mount.kind);
    case FileSystemColumn:
        return QString::fromLocal8Bit(mount.fsType);
    case MountPointColumn:
        return QFile::decodeName(mount.mountPoint);
    case SizeColumn:
    case FreeColumn: {
        // Asking a network file system for its size may block: those stay empty.
        if (mount.remote || mount.kind == VolumeKind::Network)
            return {};
        struct statvfs st;
        if (::statvfs(mount.mountPoint.constData(), &st) != 0)
            return {};
        // f_bavail counts the blocks free to unprivileged users, not all free blocks.
        const quint64 blocks = column == SizeColumn ? st.f_blocks : st.f_bavail;
        // Blocks times fragment size: 1,000,000 blocks of 4096 bytes give 4,096,000,000 bytes.
        return QuantityText::dataSize(qint64(blocks * st.f_frsize));
    }
    default:
        return {};
    }
}

std::optional<MountEntry> ComputerFolder::mountFor(const QByteArray &element)
{
    const std::optional<QByteArray> mountPoint = ItemElements::payload(element, ItemElements::VolumePrefix);
    // Only an element whose payload is an absolute path names a volume.
    if (!mountPoint || !mountPoint->startsWith('/'))
        return std::nullopt;
    const MountTable table = MountTable::read();
    if (const MountEntry *mount = table.mountAt(*mountPoint))
        return *mount;
    // Only the root falls back to a default entry when the table has none for it; any other
    // vanished mount yields nothing.
    if (*mountPoint != "/")
        return std::nullopt;
    MountEntry root;
    root.mountPoint = "/";
    return root;
}

std::unique_ptr<ShellFolder> ComputerFolder::bindToChild(const QByteArray &element) const
{
    if (ItemElements::is(element, ItemElements::ControlPanel))
        return std::make_unique<ControlPanelFolder>(id().child(element));
    const std::optional<MountEntry> mount = mountFor(element);
    if (!mount)
        return nullptr;
    return std::make_unique<FileSystemFolder>(id().child(element), mount->mountPoint);
}

std::optional<ItemInfo> ComputerFolder::childInfo(const QByteArray &element) const
{
    if (ItemElements::is(element, ItemElements::ControlPanel))
        return VirtualItems::info(element);
    std::optional<MountEntry> mount = mountFor(element);
    if (!mount)
        return std::nullopt;
    // The root is forced to a fixed disk here too, so its info matches the listing.
    if (mount->mountPoint == "/")
        mount->kind = VolumeKind::Fixed;
    return volumeInfo(*mount);
}

std::optional<QByteArray> ComputerFolder::childPath(const QByteArray &element) const
{
    const std::optional<MountEntry> mount = mountFor(element);
    if (!mount)
        return std::nullopt;
    return mount->mountPoint;
}

bool ComputerFolder::openChild(const QByteArray &element) const
{
    const std::optional<MountEntry> mount = mountFor(element);
    // False when the volume is no longer mounted or the launcher fails to open it.
    return mount && Launcher::openPath(mount->mountPoint);
}

} // namespace Shell
