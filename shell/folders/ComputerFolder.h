#pragma once

#include "IShellDetails.h"
#include "MountTable.h"
#include "ShellFolder.h"

#include <QList>

namespace Shell {

/// The computer ("Компьютер"): the file-system root, the mounted volumes a user would see (GIO's
/// unix mounts, system-internal ones left out), then Control Panel. Listing it reads only the
/// mount table: a network mount's file system is never touched. Columns through IShellDetails.
class ComputerFolder : public ShellFolder, public IShellDetails
{
public:
    explicit ComputerFolder(ItemIdList id);

    enum Column { NameColumn, TypeColumn, FileSystemColumn, SizeColumn, FreeColumn, MountPointColumn };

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
    bool openChild(const QByteArray &element) const override;

    /// The name a volume shows: "Файловая система" for the root, else its mount point's last part.
    static QString volumeName(const QByteArray &mountPoint);
    /// The type name of a volume kind ("Локальный диск" ...).
    static QString kindName(VolumeKind kind);

private:
    struct Child
    {
        QByteArray element;
        QByteArray key;
        ItemInfo info;
        std::optional<MountEntry> mount; // none for Control Panel
    };
    static ItemInfo volumeInfo(const MountEntry &mount);
    static std::optional<MountEntry> mountFor(const QByteArray &element);

    QList<Child> m_children;
};

} // namespace Shell
