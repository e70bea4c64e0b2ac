/*
 * Keeps the folder tree as Node objects owned top-down through unique_ptr from m_top, and each
 * QModelIndex carries its Node in the internal pointer. Children are read lazily: the view calls
 * fetchMore, which uses readChildren to bind the folder, enumerate it and sort it by name. reread
 * and mergeChildren reconcile a fresh read with the nodes already there, emitting remove, insert
 * and move signals so expanded subtrees survive. followChanges, followRename and setData keep
 * nodes current as folders change, and each node's folder id is m_rootId plus the elements on its
 * path below the top node.
 */
#include "FolderTreeModel.h"

#include "ItemCommands.h"
#include "Namespace.h"
#include "ShellFolder.h"
#include "ShellOrder.h"
#include "ViewErrors.h"
#include "WaitCursor.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Views {

// Owned by its parent's children vector; parent is a plain back pointer, null only for the top
// node.
struct FolderTreeModel::Node
{
    Node *parent = nullptr;
    QByteArray element; ///< empty for the top node
    QString name;
    QIcon icon;
    QIcon openIcon;
    Shell::ItemAttributes attributes;
    bool mayHaveChildren = true; ///< the shell said it has subfolders, until reading finds none
    // Set before the read starts, so an empty or failed read is not retried by the view; only
    // reread asks again.
    bool childrenRead = false;
    std::vector<std::unique_ptr<Node>> children;

    // Found by a linear search of the siblings, so it costs one pass over them per call. The top
    // node answers 0 to match index(0, 0, invalid). -1 means the node is not among its parent's
    // children.
    int row() const
    {
        if (!parent)
            return 0;
        for (size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].get() == this)
                return int(i);
        }
        return -1;
    }
};

FolderTreeModel::FolderTreeModel(QObject *parent)
    : ItemDragModel(parent)
{ }

FolderTreeModel::~FolderTreeModel() = default;

// The new top node has no children and childrenRead false, so the view fetches them on expand. If
// itemInfo finds nothing, the top node still exists with an empty name and no icon.
void FolderTreeModel::setRoot(const Shell::ItemIdList &rootId, Shell::ObjectTypes types)
{
    beginResetModel();
    m_rootId = rootId;
    m_types = types;
    m_top = std::make_unique<Node>();
    if (const std::optional<Shell::ItemInfo> info = Shell::Namespace::itemInfo(rootId)) {
        m_top->name = info->displayName;
        m_top->icon = info->icon;
        m_top->openIcon = info->openIcon.isNull() ? info->icon : info->openIcon;
        m_top->attributes = info->attributes;
    }
    endResetModel();
}

// An invalid index maps to null, the invisible level above the top node.
FolderTreeModel::Node *FolderTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::indexOfNode(const Node *node) const
{
    if (!node)
        return {};
    return createIndex(node->row(), 0, const_cast<Node *>(node));
}

// Walks up to the top node, prepending each element; the top node's own element is never added
// because the loop stops at the node with no parent. Example: a node two levels down with elements
// a and b gives the root's elements followed by a, b. An invalid index gives m_rootId.
Shell::ItemIdList FolderTreeModel::folderId(const QModelIndex &index) const
{
    QList<QByteArray> below;
    for (const Node *node = nodeOf(index); node && node->parent; node = node->parent)
        below.prepend(node->element);
    QList<QByteArray> elements = m_rootId.elements();
    elements.append(below);
    return Shell::ItemIdList(std::move(elements));
}

std::vector<std::unique_ptr<FolderTreeModel::Node>> FolderTreeModel::readChildren(Node *node, QString *error) const
{
    std::vector<std::unique_ptr<Node>> children;
    // If the folder cannot be bound, the result is empty and *error is left as the caller set it.
    std::unique_ptr<Shell::ShellFolder> folder = Shell::Namespace::bindToFolder(folderId(indexOfNode(node)));
    if (!folder)
        return children;
    WaitCursor wait;
    folder->enumerate(m_types);
    *error = folder->enumerationError();
    // Indices into the enumeration in name order; nodes are created in that order, so row numbers
    // follow it.
    const std::vector<qsizetype> order = Shell::ShellOrder::of(*folder, Shell::ShellOrder::Grouping::NameOnly);
    children.reserve(order.size());
    for (qsizetype i : order) {
        auto child = std::make_unique<Node>();
        child->parent = node;
        child->element = folder->childElement(i);
        child->name = folder->displayName(i);
        child->icon = folder->icon(i);
        child->openIcon = folder->openIcon(i);
        child->attributes = folder->attributes(i);
        // Only folders the shell reports as having subfolders get an expand button before they are
        // read.
        child->mayHaveChildren = child->attributes.testFlag(Shell::ItemAttribute::Folder) && folder->hasSubfolders(i);
        children.push_back(std::move(child));
    }
    return children;
}

void FolderTreeModel::ensureChildren(const QModelIndex &index)
{
    if (canFetchMore(index))
        fetchMore(index);
}

bool FolderTreeModel::childrenRead(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node && node->childrenRead;
}

// The invalid parent is never fetched: its single row, the top node, always exists.
bool FolderTreeModel::canFetchMore(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    return node && !node->childrenRead;
}

void FolderTreeModel::fetchMore(const QModelIndex &parent)
{
    Node *node = nodeOf(parent);
    if (!node || node->childrenRead)
        return;
    node->childrenRead = true;
    QString error;
    std::vector<std::unique_ptr<Node>> children = readChildren(node, &error);
    // A folder that did not answer in time (a network or FUSE mount) stays empty, and says why.
    if (!error.isEmpty())
        raiseLater(this, error);
    // With childrenRead true and no children, hasChildren turns false; the dataChanged makes the
    // view drop the expand button.
    if (children.empty()) {
        // Reading found no folders: the node loses its expand button.
        node->mayHaveChildren = false;
        Q_EMIT dataChanged(parent, parent);
        return;
    }
    beginInsertRows(parent, 0, int(children.size()) - 1);
    node->children = std::move(children);
    node->mayHaveChildren = true;
    endInsertRows();
}

// An unread node is read for the first time instead; mayHaveChildren is reset so a node that read
// empty earlier can show an expand button again.
void FolderTreeModel::reread(const QModelIndex &index)
{
    Node *node = nodeOf(index);
    if (!node)
        return;
    if (!node->childrenRead) {
        node->mayHaveChildren = true;
        fetchMore(index);
        return;
    }
    QString error;
    std::vector<std::unique_ptr<Node>> fresh = readChildren(node, &error);
    // A folder that did not answer keeps the nodes it had.
    if (!error.isEmpty()) {
        raiseLater(this, error);
        return;
    }
    mergeChildren(index, std::move(fresh));
}

// Runs in three passes: remove the nodes missing from fresh, map the survivors by element, then
// walk fresh in order. Each row is either inserted there or moved there, so children[0..row]
// always match fresh[0..row]. Example: old [A,B,C], fresh [C,A,D]. B is removed, giving [A,C]. At
// row 0, C moves from 1 to 0, giving [C,A]. At row 1, A is already in place. At row 2, D is
// inserted, giving [C,A,D].
void FolderTreeModel::mergeChildren(const QModelIndex &index, std::vector<std::unique_ptr<Node>> fresh)
{
    // Folders still there keep their nodes, and so the nodes read and expanded below them.
    Node *node = nodeOf(index);
    QSet<QByteArray> freshElements;
    for (const std::unique_ptr<Node> &child : fresh)
        freshElements.insert(child->element);
    // Removes from the back, so the row numbers still to be visited do not shift.
    for (int row = int(node->children.size()) - 1; row >= 0; --row) {
        if (freshElements.contains(node->children[size_t(row)]->element))
            continue;
        beginRemoveRows(index, row, row);
        node->children.erase(node->children.begin() + row);
        endRemoveRows();
    }
    QHash<QByteArray, Node *> kept;
    for (const std::unique_ptr<Node> &child : node->children)
        kept.insert(child->element, child.get());
    for (size_t row = 0; row < fresh.size(); ++row) {
        std::unique_ptr<Node> &wanted = fresh[row];
        const auto found = kept.find(wanted->element);
        if (found == kept.end()) {
            beginInsertRows(index, int(row), int(row));
            wanted->parent = node;
            node->children.insert(node->children.begin() + qsizetype(row), std::move(wanted));
            endInsertRows();
            continue;
        }
        Node *existing = found.value();
        // Checks the slot it wants first, so a node already in place skips the linear search in
        // row().
        const int at = (row < node->children.size() && node->children[row].get() == existing) ? int(row) : existing->row();
        if (size_t(at) != row) {
            beginMoveRows(index, at, at, index, int(row));
            std::unique_ptr<Node> moving = std::move(node->children[size_t(at)]);
            node->children.erase(node->children.begin() + at);
            node->children.insert(node->children.begin() + qsizetype(row), std::move(moving));
            endMoveRows();
        }
        // Icons are copied only when the name or attributes differ.
        if (existing->name != wanted->name || existing->attributes != wanted->attributes) {
            existing->name = wanted->name;
            existing->icon = wanted->icon;
            existing->openIcon = wanted->openIcon;
            existing->attributes = wanted->attributes;
            const QModelIndex changed = indexOfNode(existing);
            Q_EMIT dataChanged(changed, changed);
        }
        // A node already read knows from its own children whether it has any; the shell's hint
        // applies only to unread nodes.
        if (!existing->childrenRead)
            existing->mayHaveChildren = wanted->mayHaveChildren;
    }
    const bool had = node->mayHaveChildren;
    node->mayHaveChildren = !node->children.empty();
    if (had != node->mayHaveChildren)
        Q_EMIT dataChanged(index, index);
}

// Depth-first over every node present, using an explicit stack. Nodes with no file-system path
// never match.
void FolderTreeModel::followChanges(const QList<QByteArray> &folders)
{
    if (!m_top)
        return;
    // Only nodes read so far: the others are read as they are now when first expanded.
    std::vector<QPersistentModelIndex> changed;
    std::vector<const Node *> pending { m_top.get() };
    while (!pending.empty()) {
        const Node *node = pending.back();
        pending.pop_back();
        const QModelIndex index = indexOfNode(node);
        const std::optional<QByteArray> path = Shell::Namespace::fileSystemPath(folderId(index));
        if (path && folders.contains(*path))
            changed.emplace_back(index);
        for (const std::unique_ptr<Node> &child : node->children)
            pending.push_back(child.get());
    }
    // Rereads only after the walk, because reread changes children vectors. Persistent indexes
    // turn invalid when an earlier reread removed that node, and those are skipped.
    for (const QPersistentModelIndex &index : changed) {
        if (index.isValid())
            reread(index);
    }
}

// The top node cannot be removed. Erasing the unique_ptr destroys the node and its whole subtree.
void FolderTreeModel::removeNode(const QModelIndex &index)
{
    Node *node = nodeOf(index);
    if (!node || !node->parent)
        return;
    Node *parent = node->parent;
    const int row = node->row();
    beginRemoveRows(index.parent(), row, row);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
}

// Both the old and the new node get a DecorationRole change, so each repaints with the right icon
// from data().
void FolderTreeModel::setSelectedNode(const QModelIndex &index)
{
    const QPersistentModelIndex previous = m_selected;
    m_selected = index;
    if (previous.isValid() && previous != index)
        Q_EMIT dataChanged(previous, previous, { Qt::DecorationRole });
    if (index.isValid())
        Q_EMIT dataChanged(index, index, { Qt::DecorationRole });
}

// Only ids at or below the root are found. Each level below the root is read first if needed,
// which may enumerate folders while the caller waits. Example: a root of depth 2 and an id of
// depth 4 take two steps, matching elements 2 and 3. An id equal to the root gives the top node.
QModelIndex FolderTreeModel::indexOf(const Shell::ItemIdList &id)
{
    if (!m_top || !id.startsWith(m_rootId))
        return {};
    QModelIndex current = indexOfNode(m_top.get());
    for (qsizetype depth = m_rootId.depth(); depth < id.depth(); ++depth) {
        ensureChildren(current);
        const QByteArray &element = id.elements().at(depth);
        const Node *node = nodeOf(current);
        const auto found
            = std::find_if(node->children.begin(), node->children.end(), [&](const auto &child) { return child->element == element; });
        if (found == node->children.end())
            return {};
        current = indexOfNode(found->get());
    }
    return current;
}

// The root itself and ids outside it are ignored, and unread levels are never read here.
void FolderTreeModel::followRename(const Shell::ItemIdList &from, const Shell::ItemIdList &to)
{
    if (!m_top || !from.startsWith(m_rootId) || from.depth() == m_rootId.depth())
        return;
    // Only the nodes read so far: a node not read yet is read under the new name anyway.
    Node *node = m_top.get();
    for (qsizetype depth = m_rootId.depth(); node && depth < from.depth(); ++depth) {
        const QByteArray &element = from.elements().at(depth);
        const auto found
            = std::find_if(node->children.begin(), node->children.end(), [&](const auto &child) { return child->element == element; });
        node = found == node->children.end() ? nullptr : found->get();
    }
    if (!node)
        return;
    // Only this node's element changes; the nodes below store their own elements, so they stay
    // valid.
    node->element = to.last();
    if (const std::optional<Shell::ItemInfo> info = Shell::Namespace::itemInfo(to))
        node->name = info->displayName;
    const QModelIndex index = indexOfNode(node);
    Q_EMIT dataChanged(index, index);
    // The new name takes its place among its siblings.
    reread(index.parent());
}

// Below the invalid parent, only row 0 exists, and it is the top node.
QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return (m_top && row == 0) ? createIndex(0, 0, m_top.get()) : QModelIndex();
    const Node *node = nodeOf(parent);
    if (size_t(row) >= node->children.size())
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeOf(child);
    if (!node || !node->parent)
        return {};
    return indexOfNode(node->parent);
}

int FolderTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_top ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// Before a read, the shell's hint decides, so the expand button shows without enumerating; after a
// read, the real children decide.
bool FolderTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return bool(m_top);
    const Node *node = nodeOf(parent);
    return node->childrenRead ? !node->children.empty() : node->mayHaveChildren;
}

QVariant FolderTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->name;
    case Qt::DecorationRole:
        // The selected node shows its open icon when it has one.
        return (index == m_selected && !node->openIcon.isNull()) ? node->openIcon : node->icon;
    default:
        return {};
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    // The top node can be neither dragged nor renamed. Renaming also needs the model to be
    // writable and the shell to allow it.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (node->parent)
        flags |= Qt::ItemIsDragEnabled;
    if (!m_readOnly && node->parent && node->attributes.testFlag(Shell::ItemAttribute::CanRename))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool FolderTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Node *node = nodeOf(index);
    // The flags check refuses edits on read-only models, on the top node and on items that cannot
    // be renamed.
    if (role != Qt::EditRole || !node || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString name = value.toString();
    if (name == node->name)
        return false;
    try {
        const Shell::ItemIdList id = folderId(index);
        const Shell::ItemIdList renamed = ItemCommands::rename(id, name);
        // The same id back means the shell renamed nothing, so no signal is sent.
        if (renamed == id)
            return false;
        // The node keeps standing for the same folder: only its own element changes.
        node->element = renamed.last();
        node->name = name;
        Q_EMIT dataChanged(index, index);
        Q_EMIT folderRenamed(id, renamed);
        // The new name takes its place among its siblings once the editor has closed.
        QMetaObject::invokeMethod(
            this,
            [this, parent = QPersistentModelIndex(index.parent())] {
                // The persistent index guards against the parent having been removed before the
                // queued call runs.
                if (parent.isValid())
                    reread(parent);
            },
            Qt::QueuedConnection);
        return true;
    } catch (const Shell::ShellError &error) {
        raiseLater(this, error.message());
        return false;
    }
}

} // namespace Views
