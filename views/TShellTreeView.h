#pragma once

#include "DeferredRead.h"
#include "ItemIdList.h"
#include "ShellControlBase.h"
#include "ViewLink.h"

#include <QTreeView>

class TShellComboBox;
class TShellListView;

namespace Views {
class FolderTreeModel;
}

/// The folder tree: the root folder (the desktop) at the top and, below it, the folders of each
/// node, read the first time the node is expanded. Selecting a node moves the linked combo box and
/// list to its folder.
class TShellTreeView : public QTreeView, public Views::ShellControlBase
{
    Q_OBJECT
    Q_PROPERTY(Views::ShellControls::RootFolder Root READ root WRITE setRoot)
    Q_PROPERTY(Views::ShellControls::ObjectTypes ObjectTypes READ objectTypes WRITE setObjectTypes)
    Q_PROPERTY(QString ShellListView READ shellListViewName WRITE setShellListViewName)
    Q_PROPERTY(QString ShellComboBox READ shellComboBoxName WRITE setShellComboBoxName)
    Q_PROPERTY(int Indent READ indentation WRITE setIndentation)
    Q_PROPERTY(bool RightClickSelect READ rightClickSelect WRITE setRightClickSelect)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit TShellTreeView(QWidget *parent = nullptr);
    ~TShellTreeView() override;

    /// Sets the root node; an unresolvable root is reported and the previous one kept.
    void setRoot(RootFolder root);
    void setObjectTypes(ObjectTypes types);

    QString shellListViewName() const;
    void setShellListViewName(const QString &name);
    QString shellComboBoxName() const;
    void setShellComboBoxName(const QString &name);
    TShellListView *shellListView() const;
    void setShellListView(TShellListView *list);
    TShellComboBox *shellComboBox() const;
    void setShellComboBox(TShellComboBox *combo);

    /// Whether a right click moves the selection to the node under the mouse.
    bool rightClickSelect() const { return m_rightClickSelect; }
    void setRightClickSelect(bool select) { m_rightClickSelect = select; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    /// The folder of the selected node; nothing when no node is selected.
    std::optional<Shell::ItemIdList> selectedFolder() const;
    /// Selects the node of folder @p id, expanding the path down to it, without moving the linked
    /// views; clears the selection when the folder cannot be reached through the nodes.
    void followFolder(const Shell::ItemIdList &id);

    Views::FolderTreeModel *treeModel() const;

Q_SIGNALS:
    /// The user moved the selection to another folder's node.
    void folderSelected(const Shell::ItemIdList &id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void readRoot();
    void onUserSelection(const QModelIndex &index);
    void runItemCommand(int command);
    std::optional<QByteArray> dropFolderAt(const QPoint &pos, QPersistentModelIndex *node) const;
    void onFolderRenamed(const Shell::ItemIdList &from, const Shell::ItemIdList &to);

    Views::FolderTreeModel *m_model = nullptr;
    // Mutable: const accessors read the pending content first.
    mutable Views::DeferredRead m_read;
    Shell::ItemIdList m_rootId;
    bool m_rightClickSelect = false;
    bool m_readOnly = false;
    int m_following = 0;

    Views::ViewLink<TShellListView> m_listLink;
    Views::ViewLink<TShellComboBox> m_comboLink;
};
