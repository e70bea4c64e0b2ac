#pragma once

#include "IShellDetails.h"
#include "ShellFolder.h"

#include <QDateTime>
#include <QList>

namespace Shell {

/// The recent documents ("Недавние документы"): the entries of recently-used.xbel in the user's
/// data folder, read through GIO's bookmark file, each a shortcut to its target. A missing or
/// malformed file gives an empty folder. Columns through IShellDetails.
class RecentFolder : public ShellFolder, public IShellDetails
{
public:
    explicit RecentFolder(ItemIdList id);

    enum Column { NameColumn, LocationColumn, TypeColumn, LastUsedColumn };

    /// The raw path of the bookmark file this folder reads.
    static QByteArray bookmarkFilePath();

    void enumerate(ObjectTypes types) override;
    qsizetype count() const override { return m_items.size(); }
    QByteArray childElement(qsizetype i) const override;
    QString displayName(qsizetype i) const override { return m_items[i].name; }
    ItemAttributes attributes(qsizetype i) const override;
    bool hasSubfolders(qsizetype i) const override;
    QByteArrayView sortKey(qsizetype i) const override { return m_items[i].key; }
    QIcon icon(qsizetype i) const override;

    IShellDetails *shellDetails() override { return this; }
    std::optional<ColumnInfo> columnDetails(int column) const override;
    QString detailsOf(qsizetype item, int column) const override;

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
    std::optional<QByteArray> childPath(const QByteArray &element) const override;
    bool openChild(const QByteArray &element) const override;
    bool runChild(const QByteArray &element) const override;

private:
    struct Item
    {
        QByteArray uri;
        QString name;
        QString mimeType;
        QDateTime lastUsed;
        QByteArray key;
    };
    static QList<Item> readItems();
    static std::optional<Item> findItem(const QByteArray &element);
    static QString nameOf(const QByteArray &uri, const QString &title);

    QList<Item> m_items;
};

} // namespace Shell
