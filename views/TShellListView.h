#pragma once

#include "DeferredRead.h"
#include "ItemIdList.h"
#include "ShellControlBase.h"
#include "ViewLink.h"

#include <QPointer>
#include <QWidget>

class QAbstractItemView;
class QDropEvent;
class QMenu;
class QModelIndex;
class QPersistentModelIndex;
class QStackedLayout;
class TShellComboBox;
class TShellTreeView;

namespace Shell {
enum class MenuOutcome;
}

namespace Views {
class FolderListModel;
class FolderIconView;
class FolderReportView;
class WaitCursor;
} // namespace Views

/// The folder list: the children of one shell folder, in one of four view styles over one model.
/// Configured entirely by properties so that forms can set it up from their .ui files. It asks the
/// shell for everything and reads its folder once, when the form that holds it has been built. A big
/// folder is read in background: the list shows the hourglass and no items until all of them, in
/// order, are read; going elsewhere meanwhile drops that read.
class TShellListView : public QWidget, public Views::ShellControlBase
{
    Q_OBJECT
    Q_PROPERTY(Views::ShellControls::RootFolder Root READ root WRITE setRoot)
    Q_PROPERTY(Views::ShellControls::ObjectTypes ObjectTypes READ objectTypes WRITE setObjectTypes)
    Q_PROPERTY(QString ShellTreeView READ shellTreeViewName WRITE setShellTreeViewName)
    Q_PROPERTY(QString ShellComboBox READ shellComboBoxName WRITE setShellComboBoxName)
    Q_PROPERTY(int ViewStyle READ viewStyle WRITE setViewStyle)
    Q_PROPERTY(bool Sorted READ isSorted WRITE setSorted)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool HideSelection READ hideSelection WRITE setHideSelection)
    Q_PROPERTY(QString PopupMenu READ popupMenuName WRITE setPopupMenuName)

public:
    /// View style codes.
    enum ViewStyleCode { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };

    explicit TShellListView(QWidget *parent = nullptr);
    ~TShellListView() override;

    /// Sets the root and shows it; an unresolvable root is reported and the previous one kept.
    void setRoot(RootFolder root);
    void setObjectTypes(ObjectTypes types);

    QString shellTreeViewName() const;
    void setShellTreeViewName(const QString &name);
    QString shellComboBoxName() const;
    void setShellComboBoxName(const QString &name);
    /// The linked tree and combo box (resolved by name within the window on first use).
    TShellTreeView *shellTreeView() const;
    void setShellTreeView(TShellTreeView *tree);
    TShellComboBox *shellComboBox() const;
    void setShellComboBox(TShellComboBox *combo);

    int viewStyle() const { return m_viewStyle; }
    /// Sets the view style (0 large icons, 1 small icons, 2 list, 3 report); report style always
    /// rebuilds its columns. Other codes are ignored.
    void setViewStyle(int style);

    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);

    QString popupMenuName() const;
    void setPopupMenuName(const QString &name);
    /// The menu shown on a right click or the context-menu key when no item is selected.
    QMenu *popupMenu() const;
    void setPopupMenu(QMenu *menu);

    /// Shows the parent of the current folder; at the desktop nothing changes.
    void back();
    /// Re-reads the current folder and selects the item at the position selected before.
    void refresh();

    /// The folder shown (reading it first if it is still pending).
    Shell::ItemIdList folderId() const;
    /// Shows folder @p id as a user navigation would, moving the linked views along.
    void navigateTo(const Shell::ItemIdList &id);
    /// Shows folder @p id without moving the linked views (a linked view moved there).
    void followFolder(const Shell::ItemIdList &id);

    // What the list shows: these wait for a big folder still read in background.

    /// The identifier list of the selected item; empty when nothing is selected.
    std::optional<Shell::ItemIdList> selectedItemId() const;
    /// Selects the item @p element of the current folder; returns whether it was found.
    bool selectItem(const QByteArray &element);

    /// The one model behind all view styles.
    Views::FolderListModel *model() const;
    /// The item view of the current style (a list view, or a tree view for report style).
    QAbstractItemView *itemView() const;

Q_SIGNALS:
    /// The list shows another folder (or the same folder re-read).
    void folderChanged(const Shell::ItemIdList &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFolder(const Shell::ItemIdList &id, int reselectRow = -1);
    void onReadFinished();
    void changeFolder(const Shell::ItemIdList &id);
    void moveLinkedViews();
    void applyViewStyle();
    void rebuildReportColumns();
    void activateItem(const QModelIndex &index, bool run);
    void showProperties();
    bool handleKey(QKeyEvent *event);
    void runItemCommand(int command);
    /// What the list does after a command on @p item (@p id) ran: show a folder, edit the item's
    /// name, or read the folder again, selecting @p newFolder when the command made one.
    void followOutcome(Shell::MenuOutcome outcome, const QPersistentModelIndex &item, const std::optional<Shell::ItemIdList> &id,
        const QByteArray &newFolder = {});
    bool handleDrop(QDropEvent *event, bool drop);
    void showContextMenu(QContextMenuEvent *event);
    void onItemRenamed(const Shell::ItemIdList &oldId, const Shell::ItemIdList &newId);
    QModelIndex selectedIndex() const;

    Views::FolderListModel *m_model = nullptr;
    Views::FolderIconView *m_iconView = nullptr;
    Views::FolderReportView *m_reportView = nullptr;
    QStackedLayout *m_stack = nullptr;
    // Mutable: const accessors read the pending content first.
    mutable Views::DeferredRead m_read;
    // The hourglass while a big folder is read in background.
    std::unique_ptr<Views::WaitCursor> m_readingCursor;
    // The row refresh selects again once the folder's items show; -1 for none.
    int m_reselectRow = -1;

    Shell::ItemIdList m_folderId;
    int m_viewStyle = vsIcon;
    bool m_sorted = true;
    bool m_readOnly = true;
    bool m_hideSelection = true;

    Views::ViewLink<TShellTreeView> m_treeLink;
    Views::ViewLink<TShellComboBox> m_comboLink;
    Views::ViewLink<QMenu> m_popupLink;
};
