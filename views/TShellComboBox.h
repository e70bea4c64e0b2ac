#pragma once

#include "DeferredRead.h"
#include "ItemIdList.h"
#include "ShellControlBase.h"
#include "ViewLink.h"

#include <QComboBox>

class TShellListView;
class TShellTreeView;

/// The folder combo box: the desktop, its folders, the computer's folders under the computer's
/// entry and the chain of folders down to the current one, indented, with small icons. Choosing
/// an entry moves the linked tree and list there; typed text is not acted on.
class TShellComboBox : public QComboBox, public Views::ShellControlBase
{
    Q_OBJECT
    Q_PROPERTY(Views::ShellControls::RootFolder Root READ root WRITE setRoot)
    Q_PROPERTY(Views::ShellControls::ObjectTypes ObjectTypes READ objectTypes WRITE setObjectTypes)
    Q_PROPERTY(QString ShellTreeView READ shellTreeViewName WRITE setShellTreeViewName)
    Q_PROPERTY(QString ShellListView READ shellListViewName WRITE setShellListViewName)
    Q_PROPERTY(int DropDownCount READ maxVisibleItems WRITE setMaxVisibleItems)

public:
    /// Item data role holding an entry's Shell::ItemIdList, and one holding its indent level.
    enum Role { FolderIdRole = Qt::UserRole + 1, IndentRole };

    explicit TShellComboBox(QWidget *parent = nullptr);
    ~TShellComboBox() override;

    /// Sets the root; an unresolvable root is reported and the previous one kept.
    void setRoot(RootFolder root);
    void setObjectTypes(ObjectTypes types);

    QString shellTreeViewName() const;
    void setShellTreeViewName(const QString &name);
    QString shellListViewName() const;
    void setShellListViewName(const QString &name);
    TShellTreeView *shellTreeView() const;
    void setShellTreeView(TShellTreeView *tree);
    TShellListView *shellListView() const;
    void setShellListView(TShellListView *list);

    /// The folder whose entry is selected.
    Shell::ItemIdList folderId() const;
    /// Rebuilds the entries for folder @p id without moving the linked views.
    void followFolder(const Shell::ItemIdList &id);
    /// Opens the drop-down list (reading the entries first if they are still pending).
    void showPopup() override;
    /// Closes the drop-down list; unless an entry was picked with the mouse, nothing navigates
    /// and the entries stand for the folder the linked views show again.
    void hidePopup() override;

Q_SIGNALS:
    /// The user chose another folder (mouse pick, or arrow keys while the list is closed).
    void folderChosen(const Shell::ItemIdList &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild(const Shell::ItemIdList &current);
    /// Rebuilds the entries around the folder highlighted in the open drop-down list.
    void rebuildAroundHighlight();
    void onActivated(int index);
    int rowOf(const Shell::ItemIdList &id) const;

    Shell::ItemIdList m_rootId;
    Shell::ItemIdList m_folderId;
    // Mutable: const accessors read the pending content first.
    mutable Views::DeferredRead m_read;
    bool m_rebuilding = false;
    bool m_rebuiltAroundHighlight = false;

    Views::ViewLink<TShellTreeView> m_treeLink;
    Views::ViewLink<TShellListView> m_listLink;
};
