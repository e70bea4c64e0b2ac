#pragma once

#include "IShellFolder2.h"
#include "PrintServer.h"
#include "ShellFolder.h"

#include <vector>

namespace Shell {

/// Printers: the print server's destinations, the default one marked (a check emblem on its icon).
/// Columns (newer interface): documents queued, state, location, model shown by default; the state
/// message and the description on request. Reading the server is bounded (see PrintServer).
///
/// Everything here is called from the UI thread only.
class PrintersFolder : public ShellFolder, public IShellFolder2
{
public:
    explicit PrintersFolder(ItemIdList id);
    ~PrintersFolder() override;

    void enumerate(ObjectTypes types) override;
    qsizetype count() const override;
    QByteArray childElement(qsizetype i) const override;
    QString displayName(qsizetype i) const override;
    ItemAttributes attributes(qsizetype i) const override;
    bool hasSubfolders(qsizetype i) const override;
    QByteArrayView sortKey(qsizetype i) const override;
    QIcon icon(qsizetype i) const override;

    IShellFolder2 *shellFolder2() override { return this; }
    std::optional<ColumnInfo> columnDetailsEx(int column) const override;
    QString detailsEx(qsizetype item, int column) const override;

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
    /// Shows the printer's queue: launches the desktop's print-queue viewer (a desktop entry of
    /// the category Printing), given the printer's URI when it takes one; false when there is none.
    bool openChild(const QByteArray &element) const override;

    /// Whether child @p i is the default destination.
    bool isDefault(qsizetype i) const;
    /// The element of destination @p name (and @p instance, when it is one).
    static QByteArray printerElement(const QByteArray &name, const QByteArray &instance = {});

private:
    struct Item
    {
        PrinterInfo printer;
        QString name;
        QByteArray sortKey;
        mutable std::optional<QIcon> icon;
    };
    std::vector<Item> m_items;
};

} // namespace Shell
