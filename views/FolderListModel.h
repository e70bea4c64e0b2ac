#pragma once

#include "FolderColumns.h"
#include "ItemDragModel.h"
#include "ItemIdList.h"
#include "ShellTypes.h"

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QHash>
#include <chrono>
#include <memory>
#include <vector>

namespace Shell {
class ShellFolder;
}

namespace Views {

class FolderRead;

/// The items of one folder as a table: rows in display order (folders first, then the shell's
/// name order), columns as the report style shows them. The rows are ordered once, when the folder
/// is read, with precomputed keys; nothing re-sorts afterwards. Names and icons come straight from
/// the folder for the rows a view asks for; an item's details are read when its row is first shown
/// in report style and kept until the folder is read again.
///
/// A big folder is read and ordered on a worker (FolderRead). The model waits a short budget for it,
/// so that most folders show as soon as read() returns; past the budget, or at once for a huge
/// folder, the model shows no items until the whole, ordered result is handed over
/// (readFinished()). Reading another folder drops a read still running.
class FolderListModel : public ItemDragModel<QAbstractTableModel>
{
    Q_OBJECT
public:
    enum Role { IsFolderRole = Qt::UserRole + 1, ElementRole };

    explicit FolderListModel(QObject *parent = nullptr);
    ~FolderListModel() override;

    /// How long read() holds the UI thread for a folder read on a worker before it lets the read
    /// finish in background: most folders still show as soon as read() returns. A huge folder
    /// (FolderRead::isHuge()) cannot be read in that time: read() does not wait for it.
    static constexpr std::chrono::milliseconds ReadBudget { 50 };

    /// Enumerates @p folder with @p types and shows its items; a null folder shows nothing. Returns
    /// true when the items show on return, false when a worker is still reading them (the model is
    /// empty until readFinished()).
    bool read(std::unique_ptr<Shell::ShellFolder> folder, Shell::ObjectTypes types, bool sorted);
    /// Whether a worker is still reading the folder.
    bool isReading() const { return bool(m_pending); }
    /// Waits for a read still running and shows its items (for callers that need them now).
    void waitForRead();
    /// The folder read last; null when there is none.
    Shell::ShellFolder *folder() const { return m_folder.get(); }

    /// Replaces the report columns (column 0, the name, always stays).
    void setColumns(ColumnSet columns);
    const ColumnSet &columns() const { return m_columns; }

    /// Whether names may be edited in place (renaming through the shell).
    void setReadOnly(bool readOnly);

    /// The index of row @p row's item in the folder's enumeration.
    qsizetype shellIndex(int row) const { return m_order[size_t(row)]; }
    Shell::ItemIdList itemId(int row) const;
    bool isFolder(int row) const;
    /// The row of the item @p element identifies; -1 when there is none.
    int rowOfElement(const QByteArray &element) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Renames the item through the shell; a refused name is reported through the error box.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    /// An item was renamed from @p oldId; @p newId is its identifier list under the new name.
    void itemRenamed(const Shell::ItemIdList &oldId, const Shell::ItemIdList &newId);
    /// The items of a folder read() was given show now (at once, or when the worker is done).
    void readFinished();

protected:
    Shell::ItemIdList draggedItem(const QModelIndex &index) const override { return itemId(index.row()); }

private:
    void show(std::unique_ptr<Shell::ShellFolder> folder, std::vector<quint32> order);
    void adoptPending();
    const QStringList &detailsOf(int row) const;
    /// The text the name editor starts with: the display name, or a launcher's file name.
    QString editName(int row) const;

    std::unique_ptr<Shell::ShellFolder> m_folder;
    std::vector<quint32> m_order; ///< row -> index in the folder's enumeration
    std::shared_ptr<FolderRead> m_pending; ///< a read still running on a worker
    quint64 m_readSerial = 0; ///< tells a late hand-over of an abandoned read from the current one
    ColumnSet m_columns;
    bool m_readOnly = true;
    mutable QHash<qsizetype, QStringList> m_details; ///< by enumeration index, for rows shown so far
    mutable bool m_detailsErrorShown = false;
};

} // namespace Views
