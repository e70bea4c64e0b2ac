/*
 * Lists the home trash as a shell folder. enumerate walks Trash::itemNames and builds each entry
 * with describe, from the item's info file and a stat of the stored copy, and the per-index
 * methods read that cached list. Child elements wrap the name in Trash/files with the trash item
 * prefix, and trashedName unwraps and checks them, so bindToChild, childInfo, childPath and
 * openChild work from the element alone, with no enumerated list. A trashed folder binds to a
 * FileSystemFolder rooted at its stored path. Index-based methods need enumerate to have run and
 * an index below count().
 */
#include "TrashFolder.h"

#include "DetailText.h"
#include "FileErrors.h"
#include "FileSystemFolder.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "Launcher.h"
#include "NaturalOrderKey.h"
#include "QuantityText.h"
#include "RawPath.h"

#include <sys/stat.h>

namespace Shell {

TrashFolder::TrashFolder(ItemIdList id)
    : ShellFolder(std::move(id))
{ }

TrashFolder::~TrashFolder() = default;

// Gives nothing when the element lacks the trash prefix or its payload fails RawPath::isValidName;
// every element-based method below then returns null or nothing.
std::optional<QByteArray> TrashFolder::trashedName(const QByteArray &element)
{
    std::optional<QByteArray> name = ItemElements::payload(element, ItemElements::TrashItemPrefix);
    if (!name || !RawPath::isValidName(*name))
        return std::nullopt;
    return name;
}

QByteArray TrashFolder::elementFor(const QByteArray &name)
{
    return ItemElements::withPayload(ItemElements::TrashItemPrefix, name);
}

// Touches the disk twice per item, once for the info file and once for the stat, on every call;
// enumerate and childInfo both come through here.
TrashFolder::Item TrashFolder::describe(const QByteArray &name)
{
    Item item;
    item.name = name;
    item.info = Trash::readInfo(name);
    // The name the item had; a malformed info file leaves the name it has in the trash.
    const QByteArray shownName = item.info.originalPath.isEmpty() ? name : RawPath::fileName(item.info.originalPath);
    item.displayName = FileErrors::displayName(shownName);
    item.sortKey = NaturalOrderKey::forText(item.displayName, name);
    struct stat st;
    // stat follows symlinks, so a link to a directory counts as a folder; a failed stat counts as
    // not a folder.
    item.folder = ::stat(Trash::itemPath(name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    // Hidden is judged on the shown name, so a trashed ".profile" is hidden whatever name it has
    // in Trash/files.
    item.hidden = shownName.startsWith('.');
    return item;
}

// Rebuilds the list from scratch. An item stays only if the Hidden flag allows it and the Folders
// or NonFolders flag matches its kind; for example, types of Folders alone drop every file and
// every dot-named folder.
void TrashFolder::enumerate(ObjectTypes types)
{
    m_items.clear();
    for (const QByteArray &name : Trash::itemNames()) {
        Item item = describe(name);
        if (item.hidden && !types.testFlag(ObjectType::Hidden))
            continue;
        if (!types.testFlag(item.folder ? ObjectType::Folders : ObjectType::NonFolders))
            continue;
        m_items.append(std::move(item));
    }
}

QByteArray TrashFolder::childElement(qsizetype i) const
{
    return elementFor(m_items.at(i).name);
}

// Every trash item is FileSystem and CanDelete but never CanRename.
ItemAttributes TrashFolder::attributes(qsizetype i) const
{
    const Item &item = m_items.at(i);
    ItemAttributes attributes = ItemAttribute::FileSystem | ItemAttribute::CanDelete;
    if (item.folder)
        attributes |= ItemAttribute::Folder;
    if (item.hidden)
        attributes |= ItemAttribute::Hidden;
    return attributes;
}

// A non-folder answers without touching the disk. A folder is enumerated on disk just to answer,
// with hidden subfolders counted too.
bool TrashFolder::hasSubfolders(qsizetype i) const
{
    if (!m_items.at(i).folder)
        return false;
    FileSystemFolder folder(childId(i), Trash::itemPath(m_items.at(i).name));
    folder.enumerate(ObjectType::Folders | ObjectType::Hidden);
    return folder.count() > 0;
}

QIcon TrashFolder::icon(qsizetype i) const
{
    const Item &item = m_items.at(i);
    if (item.folder)
        return IconProvider::folderIcon();
    // The icon follows the original name, so its extension decides the icon, not that of the name
    // in Trash/files.
    return IconProvider::iconForFileName(item.info.originalPath.isEmpty() ? item.name : RawPath::fileName(item.info.originalPath));
}

std::optional<ColumnInfo> TrashFolder::columnDetails(int column) const
{
    switch (column) {
    case NameColumn:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 25, true };
    case OriginalLocationColumn:
        return ColumnInfo { QStringLiteral("Исходное расположение"), AlignLeft, 30, true };
    case DeletionDateColumn:
        return ColumnInfo { QStringLiteral("Дата удаления"), AlignLeft, 18, true };
    case SizeColumn:
        return ColumnInfo { QStringLiteral("Размер"), AlignRight, 10, true };
    case TypeColumn:
        return ColumnInfo { QStringLiteral("Тип"), AlignLeft, 16, true };
    default:
        return std::nullopt;
    }
}

QString TrashFolder::detailsOf(qsizetype i, int column) const
{
    // An out-of-range index gives an empty cell, where the other index methods go through at().
    if (i < 0 || i >= m_items.size())
        return {};
    const Item &item = m_items.at(i);
    switch (column) {
    case NameColumn:
        return item.displayName;
    case OriginalLocationColumn:
        // Only the directory part of the original path is shown; it is empty when the info file
        // gave no path.
        return item.info.originalPath.isEmpty() ? QString() : FileErrors::displayName(RawPath::directory(item.info.originalPath));
    case DeletionDateColumn:
        return DetailText::dateCell(item.info.deletionDate);
    case SizeColumn: {
        struct stat st;
        // lstat does not follow links, so a trashed symlink shows its own size. Folders and items
        // that fail lstat show no size.
        if (item.folder || ::lstat(Trash::itemPath(item.name).constData(), &st) != 0)
            return {};
        return QuantityText::dataSize(qint64(st.st_size));
    }
    case TypeColumn:
        if (item.folder)
            return QStringLiteral("Папка");
        return IconProvider::mimeTypeForFileName(item.info.originalPath.isEmpty() ? item.name : RawPath::fileName(item.info.originalPath))
            .comment();
    default:
        return {};
    }
}

std::unique_ptr<ShellFolder> TrashFolder::bindToChild(const QByteArray &element) const
{
    const std::optional<QByteArray> name = trashedName(element);
    if (!name)
        return nullptr;
    struct stat st;
    // The stored item is checked again on disk, following symlinks; anything but a directory gives
    // null.
    if (::stat(Trash::itemPath(*name).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    return std::make_unique<FileSystemFolder>(id().child(element), Trash::itemPath(*name));
}

std::optional<ItemInfo> TrashFolder::childInfo(const QByteArray &element) const
{
    const std::optional<QByteArray> name = trashedName(element);
    if (!name || !RawPath::exists(Trash::itemPath(*name)))
        return std::nullopt;
    // A one-item TrashFolder makes the info with the same displayName, attributes and icon code as
    // a listed item. An element whose stored item doesn't exist gives nothing.
    TrashFolder single(id());
    single.m_items.append(describe(*name));
    ItemInfo info;
    info.displayName = single.displayName(0);
    info.attributes = single.attributes(0);
    info.icon = single.icon(0);
    info.openIcon = single.m_items.at(0).folder ? IconProvider::openFolderIcon() : info.icon;
    return info;
}

std::optional<QByteArray> TrashFolder::childPath(const QByteArray &element) const
{
    const std::optional<QByteArray> name = trashedName(element);
    if (!name)
        return std::nullopt;
    // The path is given whether or not the item exists; nothing here checks it.
    return Trash::itemPath(*name);
}

bool TrashFolder::openChild(const QByteArray &element) const
{
    const std::optional<QByteArray> path = childPath(element);
    return path && Launcher::openPath(*path);
}

} // namespace Shell
