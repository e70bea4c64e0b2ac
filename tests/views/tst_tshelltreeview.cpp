/*
 * Tests a folder tree view linked to a list view and a combo box, running each case against a
 * small folder fixture on disk. The fixture's Desktop folder serves as the shell desktop for the
 * whole run, while init builds a fresh browser window before every case. Each case acts through
 * the tree, the list or the tree's model directly. It then checks that the tree's nodes and all
 * three linked views agree. Cases that change the disk undo those changes before they end, because
 * every later case expects the fixture as it was declared.
 */
#include "FolderTreeModel.h"
#include "ItemElements.h"
#include "Namespace.h"
#include "TShellComboBox.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "TempTree.h"
#include "TestSupport.h"
#include "ViewsTestMain.h"
#include "ViewsWindowTest.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using Shell::ItemIdList;
using TestSupport::TempTree;
using ViewsTest::deskId;

namespace {

// Returns the column-0 display text of each row under parent, in row order, or an empty list when
// parent has no rows. The tests compare these lists to check both contents and sort order.
QStringList childNames(QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    return names;
}

} // namespace

class tst_TShellTreeView : public ViewsTest::ViewsWindowTest
{
    Q_OBJECT

private:
    // Entries ending in a slash are folders. Because the tree shows folders only, including hidden
    // ones, the tree's node lists leave out file.txt: the children of tree read ".hidden",
    // "branch", "leaf". The folder leaf has no subfolders, while branch has one, twig.
    TempTree m_home { { "Desktop/", "Desktop/tree/", "Desktop/tree/leaf/", "Desktop/tree/branch/", "Desktop/tree/branch/twig/",
        "Desktop/tree/.hidden/", "Desktop/tree/file.txt" } };

    // Looks up the tree model's node for a folder id. Callers check isValid on the result before
    // relying on it.
    QModelIndex nodeOf(const ItemIdList &id) { return m_tree->treeModel()->indexOf(id); }

private Q_SLOTS:
    // Runs once for the whole test object, pointing the shell namespace's home and desktop at the
    // fixture. Because of this, deskId paths resolve inside the fixture.
    void initTestCase() { ViewsTest::useDesktop(m_home.path(), m_home.path("Desktop")); }

    void init()
    {
        // The browser page's three views, linked by name as the main window's form links them.
        makeBrowserWindow();
        // Links resolve by object name, so each name set here must match the string the other
        // views are given. Note that the combo is named "ShallComboBox1" in both places.
        m_combo->setObjectName(QStringLiteral("ShallComboBox1"));
        m_tree->setObjectName(QStringLiteral("ShellTreeView1"));
        m_list->setObjectName(QStringLiteral("ListView1"));
        m_combo->setShellTreeViewName(QStringLiteral("ShellTreeView1"));
        m_combo->setShellListViewName(QStringLiteral("ListView1"));
        m_tree->setShellListViewName(QStringLiteral("ListView1"));
        m_tree->setShellComboBoxName(QStringLiteral("ShallComboBox1"));
        // Hidden folders are included, so ".hidden" shows up in every tree listing. The list also
        // shows files, which lets the tests select file.txt.
        m_tree->setObjectTypes(TShellTreeView::otFolders | TShellTreeView::otHidden);
        m_list->setShellTreeViewName(QStringLiteral("ShellTreeView1"));
        m_list->setShellComboBoxName(QStringLiteral("ShallComboBox1"));
        m_list->setObjectTypes(TShellListView::otFolders | TShellListView::otNonFolders | TShellListView::otHidden);
        // A failure here fails the current case, so no test body runs against a window that was
        // never shown.
        QVERIFY(showWindow());
    }

    // Drops the window so that no expansion, selection or history carries over to the next case.
    void cleanup() { m_window.reset(); }

    // The model has a single top row, the desktop. It starts expanded and selected, and its root
    // is drawn without decoration.
    void desktopNodeExpandedAndSelectedAtStart()
    {
        Views::FolderTreeModel *model = m_tree->treeModel();
        QCOMPARE(model->rowCount(), 1);
        const QModelIndex top = model->index(0, 0);
        QVERIFY(m_tree->isExpanded(top));
        QVERIFY(m_tree->selectedFolder());
        QVERIFY(m_tree->selectedFolder()->isDesktop());
        QVERIFY(childNames(model, top).contains(QStringLiteral("tree")));
        QVERIFY(!m_tree->rootIsDecorated());
        // The list and the combo box did not move at start.
        QVERIFY(m_list->folderId().isDesktop());
        QVERIFY(m_combo->folderId().isDesktop());
    }

    // The check is retried because column widths settle after the expansion has been laid out. A
    // size hint wider than the 60-pixel viewport shows that names are not elided and that
    // scrolling sideways is needed.
    void namesShowWholeAndTheTreeScrollsSideways()
    {
        // A tree narrower than its names cuts none of them short.
        m_tree->setFixedWidth(60);
        m_tree->expand(nodeOf(deskId({ "tree" })));
        const QAbstractItemView *view = m_tree;
        QTRY_VERIFY(m_tree->columnWidth(0) >= view->sizeHintForColumn(0));
        QVERIFY(view->sizeHintForColumn(0) > m_tree->viewport()->width());
        QVERIFY(m_tree->horizontalScrollBar()->maximum() > 0);
    }

    // Uses a standalone model rooted at the fixture's tree folder, with no view attached.
    void modelOverAFixtureFolder()
    {
        // The tester reads every node it can reach, so it walks a small tree of our own.
        // Nodes are read first: the tester, when it sees rows inserted, would read their children
        // from inside the signal.
        Views::FolderTreeModel model;
        // The root folder itself becomes the single top row, so index(0, 0) is the node for tree.
        model.setRoot(deskId({ "tree" }), Shell::ObjectType::Folders | Shell::ObjectType::Hidden);
        const QModelIndex top = model.index(0, 0);
        QCOMPARE(top.data().toString(), QStringLiteral("tree"));
        // The returned index is not used. The call is there to read the nodes along the path down
        // to twig before the tester is attached.
        model.indexOf(deskId({ "tree", "branch", "twig" }));
        // Neither .hidden nor leaf has subfolders. Reading their empty child lists now means that
        // every node below tree has been read before the tester starts.
        for (const QByteArray name : { ".hidden", "leaf" })
            model.ensureChildren(model.indexOf(deskId({ "tree", name })));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The three rows are .hidden, branch and leaf. file.txt is left out because only Folders
        // and Hidden were requested.
        QCOMPARE(model.rowCount(top), 3);
        const QModelIndex branch = model.indexOf(deskId({ "tree", "branch" }));
        QCOMPARE(model.rowCount(branch), 1);
        // Rereading with nothing changed on disk must leave the one child, twig, in place rather
        // than duplicating it.
        model.reread(branch);
        QCOMPARE(model.rowCount(branch), 1);
        // Read again after changes: a renamed node moves to its place with what was read below
        // it, a new folder comes in, the rest stay.
        QVERIFY(::rename(m_home.path("Desktop/tree/branch").constData(), m_home.path("Desktop/tree/zweig").constData()) == 0);
        model.followRename(deskId({ "tree", "branch" }), deskId({ "tree", "zweig" }));
        m_home.add("Desktop/tree/middle/");
        model.reread(top);
        QCOMPARE(childNames(&model, top),
            (QStringList { QStringLiteral(".hidden"), QStringLiteral("leaf"), QStringLiteral("middle"), QStringLiteral("zweig") }));
        // The renamed node keeps the subtree that was read under its old name. It is not left
        // unread.
        QVERIFY(model.childrenRead(model.indexOf(deskId({ "tree", "zweig" }))));
        QCOMPARE(childNames(&model, model.indexOf(deskId({ "tree", "zweig" }))), QStringList { QStringLiteral("twig") });
        // This puts back the fixture's name and removes the added folder, so the reread must
        // return exactly the original three rows.
        QVERIFY(::rename(m_home.path("Desktop/tree/zweig").constData(), m_home.path("Desktop/tree/branch").constData()) == 0);
        model.followRename(deskId({ "tree", "zweig" }), deskId({ "tree", "branch" }));
        QVERIFY(::rmdir(m_home.path("Desktop/tree/middle").constData()) == 0);
        model.reread(top);
        QCOMPARE(childNames(&model, top), (QStringList { QStringLiteral(".hidden"), QStringLiteral("branch"), QStringLiteral("leaf") }));
        // Removing the node is a model call only: nothing is deleted on disk, yet the node list
        // drops leaf straight away.
        model.removeNode(model.indexOf(deskId({ "tree", "leaf" })));
        QCOMPARE(childNames(&model, top), (QStringList { QStringLiteral(".hidden"), QStringLiteral("branch") }));
    }

    // Once a node's children have been read, collapsing and expanding it does not read them again.
    // A folder made on disk in the meantime therefore does not appear.
    void childrenReadOnFirstExpansionOnly()
    {
        Views::FolderTreeModel *model = m_tree->treeModel();
        const QModelIndex tree = nodeOf(deskId({ "tree" }));
        QVERIFY(tree.isValid());
        m_tree->expand(tree);
        QCOMPARE(childNames(model, tree), (QStringList { QStringLiteral(".hidden"), QStringLiteral("branch"), QStringLiteral("leaf") }));
        m_home.add("Desktop/tree/later/");
        m_tree->collapse(tree);
        m_tree->expand(tree);
        QVERIFY(!childNames(model, tree).contains(QStringLiteral("later")));
        // Removes the added folder so later cases see the fixture unchanged.
        QVERIFY(::rmdir(m_home.path("Desktop/tree/later").constData()) == 0);
    }

    void fileOperationsInTheListShowInTheTree()
    {
        // Folders made, trashed and brought back through the list come and go in the tree; the
        // nodes still there keep what was read and expanded below them, and no view moves.
        Views::FolderTreeModel *model = m_tree->treeModel();
        m_tree->expand(nodeOf(deskId({ "tree" })));
        m_tree->expand(nodeOf(deskId({ "tree", "branch" })));
        // A persistent index is used so that it still points at branch after rows are inserted and
        // removed above it under tree.
        const QPersistentModelIndex branch = nodeOf(deskId({ "tree", "branch" }));
        const QModelIndex tree = nodeOf(deskId({ "tree" }));
        // Selecting the node moves the list to that folder, which the next line checks.
        m_tree->setCurrentIndex(tree);
        QCOMPARE(m_list->folderId(), deskId({ "tree" }));
        // The list must be writable before it will create, delete or undo.
        m_list->setReadOnly(false);
        m_list->setFocus();
        const auto press
            = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(m_list->itemView(), key, modifiers); };
        const auto exists = [](const QByteArray &path) { return ::access(path.constData(), F_OK) == 0; };

        // This makes a new folder with the default name and opens an editor for it. The editor
        // appears later, which is why the following check is retried.
        press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        // The new node appears in the tree at once, before it is named, and sorts after leaf.
        QCOMPARE(childNames(model, tree),
            (QStringList { QStringLiteral(".hidden"), QStringLiteral("branch"), QStringLiteral("leaf"), QStringLiteral("Новая папка") }));
        QVERIFY(branch.isValid());
        QVERIFY(m_tree->isExpanded(branch));
        QCOMPARE(childNames(model, branch), QStringList { QStringLiteral("twig") });
        // Named in the list, the node takes its place by its new name.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // Committing the name renames the folder, and the node moves to its sorted place: .hidden,
        // apple, branch, leaf.
        editor->setText(QStringLiteral("apple"));
        QTest::keyClick(editor, Qt::Key_Return);
        const QStringList all { QStringLiteral(".hidden"), QStringLiteral("apple"), QStringLiteral("branch"), QStringLiteral("leaf") };
        QTRY_COMPARE(childNames(model, tree), all);

        m_list->setFocus();
        QVERIFY(m_list->selectItem("leaf"));
        // After Delete the folder is gone from its path, and the tree drops it without a reread.
        // mid(0, 3) gives .hidden, apple, branch.
        press(Qt::Key_Delete);
        QVERIFY(!exists(m_home.path("Desktop/tree/leaf")));
        QCOMPARE(childNames(model, tree), all.mid(0, 3));
        // Undo brings the folder back asynchronously, so both the disk check and the tree check
        // are retried.
        press(Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(exists(m_home.path("Desktop/tree/leaf")));
        QTRY_COMPARE(childNames(model, tree), all);
        QVERIFY(m_tree->isExpanded(branch));
        // None of these operations moved the tree's current node or the list's folder.
        QCOMPARE(m_tree->currentIndex(), QModelIndex(nodeOf(deskId({ "tree" }))));
        QCOMPARE(m_list->folderId(), deskId({ "tree" }));
        // Removes the folder this case created.
        QVERIFY(::rmdir(m_home.path("Desktop/tree/apple").constData()) == 0);
    }

    void expandButtonFromSubfolders()
    {
        Views::FolderTreeModel *model = m_tree->treeModel();
        const QModelIndex tree = nodeOf(deskId({ "tree" }));
        m_tree->expand(tree);
        const QModelIndex branch = nodeOf(deskId({ "tree", "branch" }));
        const QModelIndex leaf = nodeOf(deskId({ "tree", "leaf" }));
        // Before its children are read, a node reports children according to whether the folder
        // has subfolders: branch has twig, while leaf has none.
        QVERIFY(model->hasChildren(branch));
        QVERIFY(!model->hasChildren(leaf));
        // A folder whose subfolders went away since: expanding finds none and the button goes.
        QVERIFY(::rmdir(m_home.path("Desktop/tree/branch/twig").constData()) == 0);
        m_tree->expand(branch);
        QTRY_VERIFY(!model->hasChildren(branch));
        QVERIFY(model->childrenRead(branch));
        // Recreates twig for later cases.
        m_home.add("Desktop/tree/branch/twig/");
    }

    void selectedNodeShowsOpenIcon()
    {
        const ItemIdList id = deskId({ "tree" });
        // Following the folder selects its node, and a selected node is expected to show the open
        // icon.
        m_tree->followFolder(id);
        const QModelIndex node = nodeOf(id);
        const std::optional<Shell::ItemInfo> info = Shell::Namespace::itemInfo(id);
        QVERIFY(info);
        const QIcon shown = node.data(Qt::DecorationRole).value<QIcon>();
        // Falls back to the plain icon when the folder has no open icon. Comparing cache keys
        // checks that the very same icon is returned.
        QCOMPARE(shown.cacheKey(), info->openIcon.isNull() ? info->icon.cacheKey() : info->openIcon.cacheKey());
    }

    void clickingANodeMovesComboAndList()
    {
        const QModelIndex tree = nodeOf(deskId({ "tree" }));
        // The node's rectangle becomes valid only after scrolling and layout, so the click waits
        // for it.
        m_tree->scrollTo(tree);
        QTRY_VERIFY(m_tree->visualRect(tree).isValid());
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, m_tree->visualRect(tree).center());
        QCOMPARE(m_list->folderId(), deskId({ "tree" }));
        QCOMPARE(m_combo->folderId(), deskId({ "tree" }));
        // The combo shows the folder's name, not its full path.
        QCOMPARE(m_combo->currentText(), QStringLiteral("tree"));
    }

    void rightClickLeavesTheSelection()
    {
        // The menu is the clicked node's; the selection, the list and the combo box stay.
        m_list->navigateTo(deskId({ "tree" }));
        m_tree->expand(nodeOf(deskId({ "tree" })));
        const QModelIndex branch = nodeOf(deskId({ "tree", "branch" }));
        m_tree->scrollTo(branch);
        QTRY_VERIFY(m_tree->visualRect(branch).isValid());
        // Every 20 ms this closes any open popup and counts it. That lets the menu's blocking loop
        // return, so the test can continue.
        QTimer closer;
        int menusShown = 0;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *menu = QApplication::activePopupWidget()) {
                ++menusShown;
                menu->close();
            }
        });
        closer.start(20);
        const QPoint at = m_tree->visualRect(branch).center();
        QTest::mousePress(m_tree->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(m_tree->viewport(), Qt::RightButton, {}, at);
        // QTest mouse events do not themselves deliver a QContextMenuEvent, so one is sent at the
        // same point as the click.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_tree->viewport(), &event);
        QVERIFY(menusShown >= 1);
        QCOMPARE(*m_tree->selectedFolder(), deskId({ "tree" }));
        QCOMPARE(m_list->folderId(), deskId({ "tree" }));
        QCOMPARE(m_combo->folderId(), deskId({ "tree" }));
    }

    void renamingTheShownFolderMovesTheLinkedViews()
    {
        // The folder the three views show is renamed in the tree: all follow it to its new name.
        m_home.add("Desktop/tree/branch/file.txt");
        const QModelIndex tree = nodeOf(deskId({ "tree" }));
        m_tree->expand(tree);
        const QModelIndex branch = nodeOf(deskId({ "tree", "branch" }));
        m_tree->scrollTo(branch);
        QTRY_VERIFY(m_tree->visualRect(branch).isValid());
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, m_tree->visualRect(branch).center());
        QCOMPARE(m_list->folderId(), deskId({ "tree", "branch" }));
        m_tree->setFocus();
        QTest::keyClick(m_tree, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->setText(QStringLiteral("ветвь"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(m_list->folderId(), deskId({ "tree", "ветвь" }));
        QCOMPARE(*m_tree->selectedFolder(), deskId({ "tree", "ветвь" }));
        QCOMPARE(m_combo->folderId(), deskId({ "tree", "ветвь" }));
        QCOMPARE(m_combo->currentText(), QStringLiteral("ветвь"));
        // Refreshing and finding file.txt confirms that the list reads the renamed folder's
        // contents.
        m_list->refresh();
        QVERIFY(m_list->selectItem("file.txt"));
        // Restores the fixture: the name first, then the file is removed inside the restored
        // folder.
        QVERIFY(::rename(m_home.path("Desktop/tree/ветвь").constData(), m_home.path("Desktop/tree/branch").constData()) == 0);
        QVERIFY(::unlink(m_home.path("Desktop/tree/branch/file.txt").constData()) == 0);
    }

    void renamingTheShownFolderInTheListMovesTheViews()
    {
        // The list shows a folder; its parent's list renames that folder ... seen from the list:
        // the list shows "tree/branch", and the folder is renamed through its node in the tree
        // while the tree's selection is on its parent.
        m_list->navigateTo(deskId({ "tree", "branch" }));
        // Navigating the list also selects the matching node in the tree.
        QCOMPARE(*m_tree->selectedFolder(), deskId({ "tree", "branch" }));
        const QModelIndex branch = nodeOf(deskId({ "tree", "branch" }));
        // The rename goes through the model's EditRole rather than an editor. The views follow
        // once the change takes effect, which is why the next check is retried.
        QVERIFY(m_tree->treeModel()->setData(branch, QStringLiteral("сук"), Qt::EditRole));
        QTRY_COMPARE(m_list->folderId(), deskId({ "tree", "сук" }));
        QCOMPARE(m_combo->folderId(), deskId({ "tree", "сук" }));
        QVERIFY(::rename(m_home.path("Desktop/tree/сук").constData(), m_home.path("Desktop/tree/branch").constData()) == 0);
    }

    void listNavigationMovesTreeAndCombo()
    {
        m_list->navigateTo(deskId({ "tree" }));
        QVERIFY(m_list->selectItem("branch"));
        m_list->itemView()->setFocus();
        // Return opens the selected folder. The tree then expands its parent and selects its node.
        QTest::keyClick(m_list->itemView(), Qt::Key_Return);
        QCOMPARE(m_list->folderId(), deskId({ "tree", "branch" }));
        QCOMPARE(*m_tree->selectedFolder(), deskId({ "tree", "branch" }));
        QVERIFY(m_tree->isExpanded(nodeOf(deskId({ "tree" }))));
        QCOMPARE(m_combo->folderId(), deskId({ "tree", "branch" }));
        // Backspace back up: all three follow.
        QTest::keyClick(m_list->itemView(), Qt::Key_Backspace);
        QCOMPARE(*m_tree->selectedFolder(), deskId({ "tree" }));
        QCOMPARE(m_combo->folderId(), deskId({ "tree" }));
    }

    void backAtDesktopLeavesAllUnchanged()
    {
        // With no history yet, back does nothing: no folderChanged is emitted and the tree and
        // combo stay on the desktop.
        QSignalSpy listChanged(m_list, &TShellListView::folderChanged);
        m_list->back();
        QCOMPARE(listChanged.size(), 0);
        QVERIFY(m_tree->selectedFolder()->isDesktop());
        QVERIFY(m_combo->folderId().isDesktop());
    }

    void folderOutsideTheTreeLeavesNoSelection()
    {
        // The recent documents are reachable but not listed under any node.
        const ItemIdList recent = Shell::Namespace::rootId(Shell::RootFolder::Recent);
        m_list->navigateTo(recent);
        QCOMPARE(m_list->folderId(), recent);
        QVERIFY(!m_tree->selectedFolder());
        QCOMPARE(m_combo->folderId(), recent);
    }

    void backspaceSelectsParentNode()
    {
        m_tree->followFolder(deskId({ "tree", "branch" }));
        m_tree->setFocus();
        // Backspace in the tree selects the parent node, and the list follows the selection.
        QTest::keyClick(m_tree, Qt::Key_Backspace);
        QCOMPARE(*m_tree->selectedFolder(), deskId({ "tree" }));
        QCOMPARE(m_list->folderId(), deskId({ "tree" }));
        // Any later change of selection in the tree also moves the list to the selected folder.
        QTest::keyClick(m_tree, Qt::Key_Down);
        QCOMPARE(m_list->folderId(), *m_tree->selectedFolder());
    }

    void renameNodeKeepsStandingForTheFolder()
    {
        m_tree->followFolder(deskId({ "tree", "branch" }));
        m_tree->expand(nodeOf(deskId({ "tree", "branch" })));
        m_tree->setFocus();
        QTest::keyClick(m_tree, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->setText(QStringLiteral("ветка"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits on the next turn of the event loop.
        QTRY_VERIFY(m_home.exists("Desktop/tree/ветка/twig"));
        const QModelIndex renamed = nodeOf(deskId({ "tree", "ветка" }));
        QVERIFY(renamed.isValid());
        QCOMPARE(renamed.data().toString(), QStringLiteral("ветка"));
        // Its child node stands for the folder under the new name too.
        const QModelIndex twig = nodeOf(deskId({ "tree", "ветка", "twig" }));
        QVERIFY(twig.isValid());
        // The child node's stored folder id is rewritten to the new path as well, so it still
        // stands for the same folder.
        QCOMPARE(m_tree->treeModel()->folderId(twig), deskId({ "tree", "ветка", "twig" }));
        // Restores the fixture name for later cases.
        QVERIFY(::rename(m_home.path("Desktop/tree/ветка").constData(), m_home.path("Desktop/tree/branch").constData()) == 0);
    }
};

// Supplies main for this test class. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
OMBREL_VIEWS_TEST_MAIN(tst_TShellTreeView)
#include "tst_tshelltreeview.moc"
