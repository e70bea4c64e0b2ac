#pragma once

#include "ItemDragModel.h"
#include "ItemIdList.h"
#include "ShellTypes.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QPersistentModelIndex>
#include <memory>
#include <vector>

namespace Views {

/// The folder tree's nodes: one top node for the root and, below each node, the folders the shell
/// enumerates for it, read the first time the node is expanded (canFetchMore/fetchMore) and never
/// again unless asked. A node stores only its own element, so renaming a folder keeps every node
/// below it standing for the same folder.
class FolderTreeModel : public ItemDragModel<QAbstractItemModel>
{
    Q_OBJECT
public:
    explicit FolderTreeModel(QObject *parent = nullptr);
    ~FolderTreeModel() override;

    /// Replaces all nodes with the single top node @p rootId; its children are not read yet.
    void setRoot(const Shell::ItemIdList &rootId, Shell::ObjectTypes types);
    const Shell::ItemIdList &rootId() const { return m_rootId; }
    /// Whether node names may be edited in place.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    /// The folder node @p index stands for.
    Shell::ItemIdList folderId(const QModelIndex &index) const;
    /// The node of folder @p id, reading the nodes on the way down as needed; invalid when the
    /// folder cannot be reached through the nodes.
    QModelIndex indexOf(const Shell::ItemIdList &id);
    /// Reads the children of @p index now if they have not been read.
    void ensureChildren(const QModelIndex &index);
    /// Reads the children of @p index again: new folders get nodes, gone ones lose theirs, and the
    /// folders still there keep their nodes with everything read and expanded below them.
    void reread(const QModelIndex &index);
    /// Reads again every node read so far whose folder is one of @p folders (raw paths).
    void followChanges(const QList<QByteArray> &folders);
    /// Updates the node of folder @p from, if one was read, to stand for @p to (renamed elsewhere).
    void followRename(const Shell::ItemIdList &from, const Shell::ItemIdList &to);
    /// Removes the node @p index (its folder is gone).
    void removeNode(const QModelIndex &index);
    /// The selected node shows its folder's open icon.
    void setSelectedNode(const QModelIndex &index);
    /// Whether the children of @p index have been read.
    bool childrenRead(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Renames the node's folder through the shell; a refused name is reported through the error box.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    /// A node's folder was renamed from @p from to @p to.
    void folderRenamed(const Shell::ItemIdList &from, const Shell::ItemIdList &to);

protected:
    /// Nodes drag as their folders.
    Shell::ItemIdList draggedItem(const QModelIndex &index) const override { return folderId(index); }

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(const Node *node) const;
    std::vector<std::unique_ptr<Node>> readChildren(Node *node, QString *error) const;
    void mergeChildren(const QModelIndex &index, std::vector<std::unique_ptr<Node>> fresh);

    std::unique_ptr<Node> m_top;
    Shell::ItemIdList m_rootId;
    Shell::ObjectTypes m_types;
    bool m_readOnly = false;
    QPersistentModelIndex m_selected;
};

} // namespace Views
