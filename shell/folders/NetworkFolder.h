#pragma once

#include "IShellDetails.h"
#include "NetworkLocations.h"
#include "ShellFolder.h"

#include <QList>

namespace Shell {

/// The network folder ("Сеть"): the network locations mounted now, the saved ones, the servers GVfs
/// finds on the local network, and the item "Подключиться к серверу…". A mounted location is a folder browsed through its path (GVfs's FUSE
/// view, or the kernel's mount point), read like any folder on a network mount: with a bound. A
/// saved location that is not mounted, and the connect item, are no folders: the views mount them
/// first (GioMountOperation). Listing this folder reads tables and the bookmarks file, and asks
/// GVfs what it discovered with a bound.
class NetworkFolder : public ShellFolder, public IShellDetails
{
public:
    explicit NetworkFolder(ItemIdList id);

    enum Column { NameColumn, TypeColumn, AddressColumn, StateColumn };

    /// What an item of this folder stands for.
    struct Place
    {
        bool isConnectItem = false;
        NetworkLocation location; ///< unless it is the connect item
    };

    /// The network folder's identifier list.
    static ItemIdList folderId();
    /// The identifier list of the location with key @p key.
    static ItemIdList locationId(const QByteArray &key);
    /// What item @p id is, when it is an item of the network folder that exists now.
    static std::optional<Place> placeOf(const ItemIdList &id);

    void enumerate(ObjectTypes types) override;
    qsizetype count() const override { return m_children.size(); }
    QByteArray childElement(qsizetype i) const override { return m_children[i].element; }
    QString displayName(qsizetype i) const override { return m_children[i].info.displayName; }
    ItemAttributes attributes(qsizetype i) const override { return m_children[i].info.attributes; }
    bool hasSubfolders(qsizetype i) const override;
    QByteArrayView sortKey(qsizetype i) const override { return m_children[i].key; }
    QIcon icon(qsizetype i) const override { return m_children[i].info.icon; }

    IShellDetails *shellDetails() override { return this; }
    std::optional<ColumnInfo> columnDetails(int column) const override;
    QString detailsOf(qsizetype item, int column) const override;

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
    std::optional<QByteArray> childPath(const QByteArray &element) const override;

private:
    struct Child
    {
        QByteArray element;
        QByteArray key;
        ItemInfo info;
        std::optional<NetworkLocation> location; // none for the connect item
    };
    static ItemInfo locationInfo(const NetworkLocation &location);
    static ItemInfo connectInfo();
    static std::optional<NetworkLocation> locationFor(const QByteArray &element);

    QList<Child> m_children;
};

} // namespace Shell
