/*
 * Folder tree widget over a FolderTreeModel whose content is read lazily: m_read runs readRoot
 * when due, and accessors call ensure first so they never see a stale root. The m_following
 * counter marks selection changes made by code, so selectionChanged passes only the user's own
 * choices to the linked combo box and list and to folderSelected. Keyboard commands, context-menu
 * commands and drops run shell operations, then patch the model from the outcome: a rename opens
 * the editor, a delete removes the node, and a paste or finished command rereads the node's
 * folders. Linked views are found by name through ViewLink.
 */
#include "TShellTreeView.h"

#include "FolderChanges.h"
#include "FolderTreeModel.h"
#include "ItemCommands.h"
#include "ItemDrops.h"
#include "ItemViewAccessibility.h"
#include "Namespace.h"
#include "ShellContextMenu.h"
#include "TShellComboBox.h"
#include "TShellListView.h"
#include "ViewErrors.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

// m_read calls readRoot for a scheduled read, and ensure runs a pending one at once.
TShellTreeView::TShellTreeView(QWidget *parent)
    : QTreeView(parent)
    , ShellControlBase(ObjectTypes(otFolders | otHidden))
    , m_model(new Views::FolderTreeModel(this))
    , m_read(this, [this] { readRoot(); })
{
    setModel(m_model);
    header()->hide();
    // Names show whole: the column takes the widest shown name and the tree scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The top node has no expand button of its own.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setIndentation(19);
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    setIconSize(QSize(small, small));
    // The selection is not highlighted while the tree lacks the focus.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
    setPalette(palette);
    // Applies the edit triggers and the model's read-only state for the default value.
    setReadOnly(m_readOnly);
    Views::ItemViewAccessibility::attach(this);
    connect(m_model, &Views::FolderTreeModel::folderRenamed, this, &TShellTreeView::onFolderRenamed, Qt::QueuedConnection);
    // A file operation started anywhere that changed folders the tree shows: nodes come and go
    // without moving the linked views.
    connect(&Views::FolderChanges::instance(), &Views::FolderChanges::changed, this, [this](const QList<QByteArray> &folders) {
        // While the counter is raised, selection changes caused by the model update do not count
        // as user selections.
        ++m_following;
        m_model->followChanges(folders);
        --m_following;
    });

    // Only the read is scheduled here. A setRoot or setObjectTypes that comes before the read
    // happens still applies, because readRoot reads m_rootId and the object types when it runs.
    m_rootId = Shell::Namespace::rootId(Shell::RootFolder::Desktop);
    m_read.schedule();
}

TShellTreeView::~TShellTreeView() = default;

void TShellTreeView::setRoot(RootFolder root)
{
    const std::optional<Shell::ItemIdList> id = takeRoot(this, root);
    if (!id)
        return;
    m_rootId = *id;
    m_read.schedule();
}

void TShellTreeView::setObjectTypes(ObjectTypes types)
{
    m_objectTypes = types;
    m_read.schedule();
}

TShellListView *TShellTreeView::shellListView() const
{
    return m_listLink.get(this);
}

void TShellTreeView::setShellListView(TShellListView *list)
{
    m_listLink.set(list);
}

TShellComboBox *TShellTreeView::shellComboBox() const
{
    return m_comboLink.get(this);
}

void TShellTreeView::setShellComboBox(TShellComboBox *combo)
{
    m_comboLink.set(combo);
}

void TShellTreeView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_model->setReadOnly(readOnly);
    // When editable, a rename starts by clicking an already selected node or pressing the
    // platform's edit key.
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

Views::FolderTreeModel *TShellTreeView::treeModel() const
{
    // Forces any pending read so callers get the model of the current root.
    m_read.ensure();
    return m_model;
}

void TShellTreeView::readRoot()
{
    // Expanding and selecting the top node below are code-driven, so they neither move the linked
    // views nor emit folderSelected.
    ++m_following;
    m_model->setRoot(m_rootId, shellObjectTypes());
    // Row 0 under the invalid parent is the root node. It is expanded here because
    // setRootIsDecorated(false) gives it no button.
    const QModelIndex top = m_model->index(0, 0);
    expand(top);
    setCurrentIndex(top);
    --m_following;
}

std::optional<Shell::ItemIdList> TShellTreeView::selectedFolder() const
{
    m_read.ensure();
    // The tree allows a single selection, so the first index is the whole selection.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return std::nullopt;
    return m_model->folderId(selected.first());
}

void TShellTreeView::followFolder(const Shell::ItemIdList &id)
{
    // Reads a pending root first so indexOf searches the current tree.
    m_read.ensure();
    ++m_following;
    const QModelIndex target = m_model->indexOf(id);
    if (target.isValid()) {
        // Every ancestor is expanded before selecting, so the node is visible and scrollTo can
        // reach it.
        for (QModelIndex up = target.parent(); up.isValid(); up = up.parent())
            expand(up);
        setCurrentIndex(target);
        scrollTo(target);
    } else {
        // No node matches: the selection and the current index are cleared, and the model's
        // selected-node mark is reset, so no old node stays marked.
        selectionModel()->clearSelection();
        // NoUpdate moves the current index to none without touching the selection again.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        m_model->setSelectedNode(QModelIndex());
    }
    --m_following;
}

void TShellTreeView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Following the list must not take a screen reader away from it.
    if (Views::ItemViewAccessibility::speaks(this))
        QTreeView::selectionChanged(selected, deselected);
    else
        QAbstractItemView::selectionChanged(selected, deselected);
    // The model's selected node follows every change, code-driven ones included; only changes made
    // with m_following at zero reach onUserSelection.
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    const QModelIndex index = indexes.isEmpty() ? QModelIndex() : indexes.first();
    m_model->setSelectedNode(index);
    if (index.isValid() && m_following == 0)
        onUserSelection(index);
}

void TShellTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Uses the same choice between the two base classes as selectionChanged.
    if (Views::ItemViewAccessibility::speaks(this))
        QTreeView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void TShellTreeView::onUserSelection(const QModelIndex &index)
{
    // The combo box is moved first, then the list, then the signal is emitted.
    const Shell::ItemIdList id = m_model->folderId(index);
    if (TShellComboBox *combo = shellComboBox())
        combo->followFolder(id);
    if (TShellListView *list = shellListView())
        list->followFolder(id);
    Q_EMIT folderSelected(id);
}

void TShellTreeView::onFolderRenamed(const Shell::ItemIdList &from, const Shell::ItemIdList &to)
{
    // The linked views follow a folder they show (or one inside it) to its new name.
    const auto renamedPath = [&](const Shell::ItemIdList &shown) {
        if (!shown.startsWith(from))
            return shown;
        QList<QByteArray> elements = to.elements();
        elements.append(shown.elements().mid(from.depth()));
        return Shell::ItemIdList(std::move(elements));
    };
    if (TShellListView *list = shellListView()) {
        const Shell::ItemIdList shown = list->folderId();
        // The list moves only when it shows the renamed folder or one inside it. The combo box is
        // always told.
        if (shown.startsWith(from))
            list->followFolder(renamedPath(shown));
    }
    // The combo box lists the renamed folder under its new name, wherever it is.
    if (TShellComboBox *combo = shellComboBox())
        combo->followFolder(renamedPath(combo->folderId()));
}

void TShellTreeView::keyPressEvent(QKeyEvent *event)
{
    // Commands are matched only outside editing, so the editor gets its own keys.
    if (state() != QAbstractItemView::EditingState) {
        if (const Views::ItemCommands::Command command = Views::ItemCommands::commandFor(event);
            command != Views::ItemCommands::Command::None) {
            runItemCommand(int(command));
            event->accept();
            return;
        }
    }
    // At the top node there is no parent. The key is still accepted so it goes no further.
    if (event->key() == Qt::Key_Backspace && state() != QAbstractItemView::EditingState) {
        // Backspace selects the parent node, as in the desktop's native trees.
        const QModelIndex parentIndex = currentIndex().parent();
        if (parentIndex.isValid())
            setCurrentIndex(parentIndex);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

std::optional<QByteArray> TShellTreeView::dropFolderAt(const QPoint &pos, QPersistentModelIndex *node) const
{
    *node = indexAt(pos);
    if (!node->isValid())
        return std::nullopt;
    return Views::ItemDrops::dropFolder(m_model->folderId(*node));
}

void TShellTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering uses the same test as moving, so acceptance is decided from the first position.
    dragMoveEvent(event);
}

void TShellTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QPersistentModelIndex node;
    Views::ItemDrops::accept(event, dropFolderAt(event->position().toPoint(), &node));
}

void TShellTreeView::dropEvent(QDropEvent *event)
{
    QPersistentModelIndex node;
    const std::optional<QByteArray> folder = dropFolderAt(event->position().toPoint(), &node);
    // A drop on empty space is refused.
    if (!node.isValid()) {
        event->ignore();
        return;
    }
    // The persistent index is checked again because the model can change while the drop runs;
    // after a paste the node's folders are reread.
    if (Views::ItemDrops::drop(event, folder, m_model->folderId(node), this) == Shell::MenuOutcome::Pasted && node.isValid())
        m_model->reread(node);
}

void TShellTreeView::runItemCommand(int command)
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // The index is kept persistent so that it stays right, or becomes invalid, if the command
    // changes the model.
    const QPersistentModelIndex node = selected.isEmpty() ? QModelIndex() : selected.first();
    std::optional<Shell::ItemIdList> folder;
    if (node.isValid())
        folder = m_model->folderId(node);
    const Views::ItemCommands::Outcome outcome = Views::ItemCommands::run(Views::ItemCommands::Command(command), { folder, folder }, this);
    // The command runs even with no node selected, with an empty folder. Only its effect on a node
    // needs one.
    if (!node.isValid())
        return;
    switch (outcome.outcome) {
    case Shell::MenuOutcome::StartRename:
        edit(node);
        break;
    case Shell::MenuOutcome::Deleted:
        m_model->removeNode(node);
        break;
    case Shell::MenuOutcome::Pasted:
    case Shell::MenuOutcome::Done:
        // The node's folders as they are now (an undo may have changed them).
        m_model->reread(node);
        break;
    default:
        break;
    }
}

void TShellTreeView::mousePressEvent(QMouseEvent *event)
{
    // A right press only gives the tree the focus: the menu that follows is the node's, and the
    // selection (with the linked views) stays where it is.
    if (event->button() == Qt::RightButton && !m_rightClickSelect) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TShellTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    event->accept();
    // The node under the mouse, without moving the selection; on empty space or from the key, the
    // selected node; with none, no menu.
    QModelIndex node = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : QModelIndex();
    if (!node.isValid()) {
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        node = selected.isEmpty() ? QModelIndex() : selected.first();
    }
    if (!node.isValid())
        return;
    // This is a user selection (m_following is zero), so the linked views follow before the menu
    // opens.
    if (m_rightClickSelect)
        setCurrentIndex(node);
    const QPoint at
        = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(visualRect(node).center()) : event->globalPos();
    const Shell::ItemIdList id = m_model->folderId(node);
    // The menu may change the model while it is open, so each outcome checks that the node still
    // exists.
    const QPersistentModelIndex item(node);
    switch (Views::ShellContextMenu::exec(id, at, this)) {
    // Selecting the node counts as a user selection, so the linked views follow it.
    case Shell::MenuOutcome::Navigate:
        if (item.isValid())
            setCurrentIndex(item);
        break;
    case Shell::MenuOutcome::StartRename:
        if (item.isValid())
            edit(item);
        break;
    case Shell::MenuOutcome::Deleted:
        if (item.isValid())
            m_model->removeNode(item);
        break;
    case Shell::MenuOutcome::Pasted:
        if (item.isValid())
            m_model->reread(item);
        break;
    default:
        break;
    }
}

QString TShellTreeView::shellListViewName() const
{
    return m_listLink.name();
}

// A new name drops the current link; the view is looked up by that name in the window on its next
// use.
void TShellTreeView::setShellListViewName(const QString &name)
{
    m_listLink.setName(name);
}

QString TShellTreeView::shellComboBoxName() const
{
    return m_comboLink.name();
}

void TShellTreeView::setShellComboBoxName(const QString &name)
{
    m_comboLink.setName(name);
}
