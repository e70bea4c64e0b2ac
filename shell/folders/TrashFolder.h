#pragma once

#include "IShellDetails.h"
#include "ShellFolder.h"
#include "Trash.h"

#include <QList>

namespace Shell {

/// The trash ("Корзина"): the items of the home trash, each shown under the name it had before it
/// was deleted, with where it came from and when it was deleted. Children are "\0trash:" followed
/// by the item's name in Trash/files. Items cannot be renamed; they can be restored (TrashItemJob).
/// A trashed folder can be browsed.
///
/// Everything here is called from the UI thread only.
class TrashFolder : public ShellFolder, public IShellDetails
{
public:
    explicit TrashFolder(ItemIdList id);
    ~TrashFolder() override;

    enum Column { NameColumn, OriginalLocationColumn, DeletionDateColumn, SizeColumn, TypeColumn, ColumnCount };

    /// The name in Trash/files that child element @p element stands for; nothing for other elements.
    static std::optional<QByteArray> trashedName(const QByteArray &element);
    /// The element of the trashed item named @p name in Trash/files.
    static QByteArray elementFor(const QByteArray &name);

    std::optional<QByteArray> fileSystemPath() const override { return Trash::filesPath(); }
    void enumerate(ObjectTypes types) override;
    qsizetype count() const override { return m_items.size(); }
    QByteArray childElement(qsizetype i) const override;
    QString displayName(qsizetype i) const override { return m_items.at(i).displayName; }
    ItemAttributes attributes(qsizetype i) const override;
    bool hasSubfolders(qsizetype i) const override;
    QByteArrayView sortKey(qsizetype i) const override { return m_items.at(i).sortKey; }
    QIcon icon(qsizetype i) const override;

    IShellDetails *shellDetails() override { return this; }
    std::optional<ColumnInfo> columnDetails(int column) const override;
    QString detailsOf(qsizetype item, int column) const override;

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
    std::optional<QByteArray> childPath(const QByteArray &element) const override;
    bool openChild(const QByteArray &element) const override;

    /// What the info file says of child @p i.
    const TrashInfo &info(qsizetype i) const { return m_items.at(i).info; }

private:
    struct Item
    {
        QByteArray name; // in Trash/files
        QString displayName;
        QByteArray sortKey;
        TrashInfo info;
        bool folder = false;
        bool hidden = false;
    };
    static Item describe(const QByteArray &name);

    QList<Item> m_items;
};

} // namespace Shell
