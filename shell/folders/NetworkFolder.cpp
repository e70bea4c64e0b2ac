/*
 * Lists network locations from NetworkLocations as children, each named by an element made of
 * NetworkPlacePrefix and the location key, plus a connect item that has no location. A location
 * that is mounted and has a path is a folder and binds to a FileSystemFolder over that path; every
 * other child is a non-folder. enumerate fills m_children, which the index accessors and detailsOf
 * read. Lookups by element (childInfo, childPath, bindToChild, placeOf) ask NetworkLocations again
 * through locationFor, so they need no prior enumerate.
 */
#include "NetworkFolder.h"

#include "FileSystemFolder.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "NaturalOrderKey.h"

#include <QFile>

namespace Shell {

NetworkFolder::NetworkFolder(ItemIdList id)
    : ShellFolder(std::move(id))
{ }

ItemIdList NetworkFolder::folderId()
{
    return ItemIdList({ ItemElements::element(ItemElements::Network) });
}

ItemIdList NetworkFolder::locationId(const QByteArray &key)
{
    // Builds the same element enumerate gives the location, so ids made here match listed
    // children.
    return folderId().child(ItemElements::withPayload(ItemElements::NetworkPlacePrefix, key));
}

ItemInfo NetworkFolder::locationInfo(const NetworkLocation &location)
{
    ItemInfo info;
    info.displayName = location.name;
    // A location is browsed once mounted; before, opening it mounts it.
    if (location.mounted && !location.path.isEmpty())
        info.attributes = ItemAttribute::Folder | ItemAttribute::FileSystem;
    info.icon = IconProvider::themed(NetworkLocations::iconName(location.scheme), IconProvider::Fallback::Drive);
    info.openIcon = info.icon;
    return info;
}

ItemInfo NetworkFolder::connectInfo()
{
    ItemInfo info;
    info.displayName = QStringLiteral("Подключиться к серверу…");
    info.icon = IconProvider::themed(QStringLiteral("network-server"), IconProvider::Fallback::Computer);
    info.openIcon = info.icon;
    return info;
}

void NetworkFolder::enumerate(ObjectTypes types)
{
    // Cleared first so a repeated enumerate does not append duplicates.
    m_children.clear();
    // Servers found on the network are not mounted, so never folders: the tree and the combo box
    // need not wait for the look around.
    const QList<NetworkLocation> locations = types & ObjectType::NonFolders ? NetworkLocations::withDiscovered() : NetworkLocations::all();
    for (const NetworkLocation &location : locations) {
        const ItemInfo info = locationInfo(location);
        const bool isFolder = info.attributes.testFlag(ItemAttribute::Folder);
        // A child passes only when its kind was asked for: with Folders alone, unmounted locations
        // are skipped.
        if (!(types & (isFolder ? ObjectType::Folders : ObjectType::NonFolders)))
            continue;
        const QByteArray element = ItemElements::withPayload(ItemElements::NetworkPlacePrefix, location.key);
        // The sort key is built from the display name and the element.
        m_children.append(Child { element, NaturalOrderKey::forText(info.displayName, element), info, location });
    }
    if (types & ObjectType::NonFolders) {
        const QByteArray element = ItemElements::element(ItemElements::NetworkConnect);
        // Appended after all locations, with NaturalOrderKey::lastKey(0) in place of a name key;
        // it is listed only when non-folders are asked for.
        m_children.append(Child { element, NaturalOrderKey::lastKey(0), connectInfo(), std::nullopt });
    }
}

bool NetworkFolder::hasSubfolders(qsizetype i) const
{
    // Reading a remote folder here could wait on the network: a mounted location may have some.
    return m_children[i].info.attributes.testFlag(ItemAttribute::Folder);
}

std::optional<ColumnInfo> NetworkFolder::columnDetails(int column) const
{
    switch (column) {
    case NameColumn:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 25, true };
    case TypeColumn:
        return ColumnInfo { QStringLiteral("Тип"), AlignLeft, 16, true };
    case AddressColumn:
        return ColumnInfo { QStringLiteral("Адрес"), AlignLeft, 30, true };
    case StateColumn:
        return ColumnInfo { QStringLiteral("Состояние"), AlignLeft, 14, true };
    default:
        return std::nullopt;
    }
}

QString NetworkFolder::detailsOf(qsizetype item, int column) const
{
    // An index outside the list gives empty text.
    if (item < 0 || item >= count())
        return {};
    const Child &child = m_children[item];
    if (column == NameColumn)
        return child.info.displayName;
    // The connect item has no location, so only its name column has text.
    if (!child.location)
        return {};
    const NetworkLocation &location = *child.location;
    switch (column) {
    case TypeColumn:
        return NetworkLocations::protocolName(location.scheme);
    case AddressColumn:
        // A kernel mount shows its key decoded as a file name; other locations go through
        // displayAddress.
        return location.kernelMount ? QFile::decodeName(location.key) : NetworkLocations::displayAddress(location.key);
    case StateColumn:
        return location.mounted ? QStringLiteral("Подключено") : QStringLiteral("Не подключено");
    default:
        return {};
    }
}

std::optional<NetworkLocation> NetworkFolder::locationFor(const QByteArray &element)
{
    const std::optional<QByteArray> key = ItemElements::payload(element, ItemElements::NetworkPlacePrefix);
    // An element of another kind, or one with an empty key, names no location.
    if (!key || key->isEmpty())
        return std::nullopt;
    return NetworkLocations::find(*key);
}

std::unique_ptr<ShellFolder> NetworkFolder::bindToChild(const QByteArray &element) const
{
    const std::optional<NetworkLocation> location = locationFor(element);
    // Only a mounted location with a path binds; the child folder reads that path under this
    // folder's id plus the element.
    if (!location || !location->mounted || location->path.isEmpty())
        return nullptr;
    return std::make_unique<FileSystemFolder>(id().child(element), location->path);
}

std::optional<ItemInfo> NetworkFolder::childInfo(const QByteArray &element) const
{
    // The connect item is checked first: it carries no location key.
    if (ItemElements::is(element, ItemElements::NetworkConnect))
        return connectInfo();
    const std::optional<NetworkLocation> location = locationFor(element);
    if (!location)
        return std::nullopt;
    return locationInfo(*location);
}

std::optional<QByteArray> NetworkFolder::childPath(const QByteArray &element) const
{
    const std::optional<NetworkLocation> location = locationFor(element);
    // The path is given whenever the location has one, mounted or not.
    if (!location || location->path.isEmpty())
        return std::nullopt;
    return location->path;
}

std::optional<NetworkFolder::Place> NetworkFolder::placeOf(const ItemIdList &id)
{
    // Only direct children of the network folder qualify: its id has one element, so a child's has
    // two.
    if (id.depth() != 2 || id.parent() != folderId())
        return std::nullopt;
    if (ItemElements::is(id.last(), ItemElements::NetworkConnect))
        return Place { true, {} };
    const std::optional<NetworkLocation> location = locationFor(id.last());
    if (!location)
        return std::nullopt;
    return Place { false, *location };
}

} // namespace Shell
