/*
 * Tests dragging and dropping files on the list and tree views over a temporary desktop, sending
 * synthetic drag enter, move and drop events. A scratch mount linked in as Desktop/other lets
 * drops cross file systems: drops move within one file system and copy across, Ctrl forces a copy
 * and Shift a move. Each drop is checked on disk and through its undo caption, and the tests also
 * cover refusals, virtual folders, and what mime data a dragged item or tree node carries. init
 * rebuilds src with a binary file whose name holds an invalid byte plus a nested folder, and it
 * empties dst and the mount.
 */
#include "FileOperationProgress.h"
#include "FileTestSupport.h"
#include "FileUri.h"
#include "FolderListModel.h"
#include "FolderTreeModel.h"
#include "ItemDrops.h"
#include "ItemIdList.h"
#include "Namespace.h"
#include "ScratchMount.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "TempTree.h"
#include "TestSupport.h"
#include "TreeRemoval.h"
#include "UndoStack.h"
#include "ViewsTestMain.h"
#include "ViewsWindowTest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QtTest>
#include <unistd.h>

using Shell::ItemIdList;
using Shell::TreeRemoval;
using TestSupport::TempTree;
using ViewsTest::deskId;

namespace {

// What another application drops: text/uri-list only.
QMimeData *uriList(const QList<QByteArray> &paths)
{
    // The caller owns the returned object; callers here wrap it in std::unique_ptr.
    auto *data = new QMimeData;
    QByteArray text;
    for (const QByteArray &path : paths)
        text += Shell::FileUri::fromPath(path) + "\r\n";
    data->setData(QStringLiteral("text/uri-list"), text);
    return data;
}

// Drags @p data over @p target at @p pos; drops it there when @p drop. Returns whether the last
// event was accepted (a refused drag shows the "no" cursor).
bool dragTo(QWidget *target, const QPoint &pos, const QMimeData *data, Qt::KeyboardModifiers modifiers, bool drop)
{
    // Offers both copy and move, so the view's chosen action decides the outcome.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &move);
    // Without a drop, the move event's acceptance is what decides the cursor shown.
    if (!drop)
        return move.isAccepted();
    QDropEvent dropped(pos, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

} // namespace

class tst_ItemDrops : public ViewsTest::ViewsWindowTest
{
    Q_OBJECT

    TempTree m_home { { "Desktop/" } };
    // Made in initTestCase, since mounting may fail and only the tests needing it skip then.
    std::unique_ptr<ScratchMount> m_mount;

    QByteArray desk(const QByteArray &relative) const { return m_home.path("Desktop/" + relative); }
    QByteArray read(const QByteArray &path) const { return FileTestSupport::readFile(path); }
    QWidget *viewport() const { return m_list->itemView()->viewport(); }
    // A point of the list below every item.
    QPoint emptySpace() const { return viewport()->rect().bottomRight() - QPoint(10, 10); }
    // Selects the item as a side effect and returns the centre of its visual rect, so a drop there
    // lands on that item.
    QPoint itemCenter(const QByteArray &name) const
    {
        m_list->selectItem(name);
        return m_list->itemView()->visualRect(m_list->itemView()->currentIndex()).center();
    }
    // access follows symlinks, so a path through the link "other" is checked on the mounted file
    // system.
    bool exists(const QByteArray &path) const { return ::access(path.constData(), F_OK) == 0; }

private Q_SLOTS:
    void initTestCase()
    {
        ViewsTest::useDesktop(m_home.path(), m_home.path("Desktop"));
        m_mount = std::make_unique<ScratchMount>();
        // The other file system as a folder on the desktop.
        if (m_mount->isMounted())
            QVERIFY(::symlink(m_mount->path().constData(), desk("other").constData()) == 0);
    }

    void init()
    {
        // src and dst are removed and recreated empty before each test.
        for (const QByteArray name : { "src", "dst" }) {
            TreeRemoval::removeNow(desk(name));
            m_home.add("Desktop/" + name + "/");
        }
        // The mount is shared by all tests, so its entries are cleared one by one for each test.
        if (m_mount->isMounted()) {
            for (const QByteArray &name : FileTestSupport::entryNames(m_mount->path()))
                TreeRemoval::removeNow(m_mount->path() + "/" + name);
        }
        // The binary contents and the invalid byte in the name check that a drop carries bytes and
        // raw names unchanged.
        m_home.add("Desktop/src/file \xff.bin=bytes \x01\xfe");
        m_home.add("Desktop/src/inner/");
        m_home.add("Desktop/src/inner/deep.txt=deep");
        Shell::UndoStack::instance().clear();
        makeListWindow();
        QVERIFY(showWindow());
    }

    void cleanup() { m_window.reset(); }

    void dropMovesWithinAFileSystemAndCopiesAcross_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("moves");
        // Each row gives the folder dropped into, the modifiers held, and whether the source
        // should vanish.
        QTest::newRow("same file system") << QByteArray("dst") << int(Qt::NoModifier) << true;
        QTest::newRow("same file system, Ctrl copies") << QByteArray("dst") << int(Qt::ControlModifier) << false;
        QTest::newRow("other file system") << QByteArray("other") << int(Qt::NoModifier) << false;
        QTest::newRow("other file system, Shift moves") << QByteArray("other") << int(Qt::ShiftModifier) << true;
    }
    void dropMovesWithinAFileSystemAndCopiesAcross()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, modifiers);
        QFETCH(bool, moves);
        if (target == "other" && !m_mount->isMounted())
            QSKIP(qPrintable(m_mount->failure()));
        m_list->followFolder(deskId({ target }));
        // Two items, a file and a folder, are dropped together.
        const std::unique_ptr<QMimeData> data(uriList({ desk("src/file \xff.bin"), desk("src/inner") }));
        QVERIFY(dragTo(viewport(), emptySpace(), data.get(), Qt::KeyboardModifiers(modifiers), true));
        QCOMPARE(read(desk(target + "/file \xff.bin")), QByteArray("bytes \x01\xfe"));
        QCOMPARE(read(desk(target + "/inner/deep.txt")), QByteArray("deep"));
        QCOMPARE(exists(desk("src/file \xff.bin")), !moves);
        QCOMPARE(exists(desk("src/inner/deep.txt")), !moves);
        QVERIFY(m_list->selectItem("file \xff.bin")); // the list shows what landed

        // The drop is undone like a paste.
        QCOMPARE(Shell::UndoStack::instance().undoText(),
            (moves ? QStringLiteral("Отменить: перемещение «%1» и ещё 1") : QStringLiteral("Отменить: копирование «%1» и ещё 1"))
                .arg(QStringLiteral("file \uFFFD.bin")));
        if (target == "other" && !moves) {
            // That file system has no trash, and an undo never deletes for good: it asks, and
            // cancelling it keeps the copy and the change to undo.
            const QString undoText = Shell::UndoStack::instance().undoText();
            QString asked;
            TestSupport::closeNextModal([&](QWidget *box) {
                asked = TestSupport::messageBoxText(box);
                for (QAbstractButton *button : qobject_cast<QMessageBox *>(box)->buttons()) {
                    // Clicks the button whose caption equals the fourth entry of questionButtons.
                    if (button->text() == Views::FileOperationProgress::questionButtons().at(3))
                        button->click();
                }
            });
            QTest::keyClick(m_list->itemView(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(asked.contains(QStringLiteral("в корзину")), qPrintable(asked));
            QCOMPARE(read(desk(target + "/file \xff.bin")), QByteArray("bytes \x01\xfe"));
            QCOMPARE(Shell::UndoStack::instance().undoText(), undoText);
            QCOMPARE(read(desk("src/file \xff.bin")), QByteArray("bytes \x01\xfe"));
            return;
        }
        // Every other row's undo puts the source back and removes the copy in the target.
        QTest::keyClick(m_list->itemView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(read(desk("src/file \xff.bin")), QByteArray("bytes \x01\xfe"));
        QCOMPARE(read(desk("src/inner/deep.txt")), QByteArray("deep"));
        QVERIFY(!exists(desk(target + "/file \xff.bin")));
    }

    void dropOntoAFolderItemAndRefusals()
    {
        m_list->followFolder(deskId({ "src" }));
        // Onto a folder item: into that folder.
        m_home.add("Desktop/dst/loose.txt=loose");
        const std::unique_ptr<QMimeData> loose(uriList({ desk("dst/loose.txt") }));
        // inner is a folder item, so the drop goes into it; src and dst share a file system, so
        // loose.txt moves.
        QVERIFY(dragTo(viewport(), itemCenter("inner"), loose.get(), Qt::NoModifier, true));
        QCOMPARE(read(desk("src/inner/loose.txt")), QByteArray("loose"));
        QVERIFY(!exists(desk("dst/loose.txt")));

        // Onto the items' own folder: refused by the cursor, nothing happens.
        const QList<QByteArray> before = FileTestSupport::treeListing(desk("src"));
        const std::unique_ptr<QMimeData> own(uriList({ desk("src/file \xff.bin") }));
        // The file already lives in src, so the drag is refused on move, and even a sent drop
        // leaves src unchanged.
        QVERIFY(!dragTo(viewport(), emptySpace(), own.get(), Qt::NoModifier, false));
        dragTo(viewport(), emptySpace(), own.get(), Qt::NoModifier, true);
        QCOMPARE(FileTestSupport::treeListing(desk("src")), before);

        // A folder onto itself: nothing happens, and the user is told why.
        QString said;
        TestSupport::closeNextModal([&](QWidget *box) { said = TestSupport::messageBoxText(box); });
        const std::unique_ptr<QMimeData> self(uriList({ desk("src/inner") }));
        // Dropping inner on its own item is refused with a message that names the folder.
        dragTo(viewport(), itemCenter("inner"), self.get(), Qt::NoModifier, true);
        QVERIFY2(said.contains(QStringLiteral("«inner»")) && said.contains(QStringLiteral("в неё саму")), qPrintable(said));
        QCOMPARE(FileTestSupport::treeListing(desk("src")), before);
    }

    // Each row is one virtual root that should take no drops.
    void virtualFoldersRefuseByTheCursor_data()
    {
        QTest::addColumn<int>("root");
        QTest::newRow("Control Panel") << int(Shell::RootFolder::ControlPanel);
        QTest::newRow("fonts") << int(Shell::RootFolder::Fonts);
        QTest::newRow("printers") << int(Shell::RootFolder::Printers);
        QTest::newRow("recent documents") << int(Shell::RootFolder::Recent);
    }
    void virtualFoldersRefuseByTheCursor()
    {
        QFETCH(int, root);
        const ItemIdList id = Shell::Namespace::rootId(Shell::RootFolder(root));
        // dropFolder gives nothing for these ids, so the list shows no target to drop into.
        QVERIFY(!Views::ItemDrops::dropFolder(id));
        m_list->followFolder(id);
        const std::unique_ptr<QMimeData> data(uriList({ desk("src/file \xff.bin") }));
        QVERIFY(!dragTo(viewport(), emptySpace(), data.get(), Qt::NoModifier, false));
        dragTo(viewport(), emptySpace(), data.get(), Qt::NoModifier, true);
        QVERIFY(exists(desk("src/file \xff.bin")));
    }

    void itemsDragAsTheirFiles()
    {
        m_list->followFolder(deskId({ "src" }));
        QVERIFY(m_list->selectItem("file \xff.bin"));
        // The model's mime data for a selected item is the item's file as a text/uri-list.
        const std::unique_ptr<QMimeData> data(m_list->model()->mimeData({ m_list->itemView()->currentIndex() }));
        QVERIFY(data);
        QCOMPARE(data->data(QStringLiteral("text/uri-list")), Shell::FileUri::fromPath(desk("src/file \xff.bin")) + "\r\n");
        QVERIFY(m_list->model()->flags(m_list->itemView()->currentIndex()) & Qt::ItemIsDragEnabled);

        TShellTreeView tree(m_window.get());
        tree.setGeometry(0, 0, 300, 400);
        tree.show();
        tree.followFolder(deskId({ "src", "inner" }));
        // Following a folder makes its node current, so the node's index stands for that folder.
        const QModelIndex node = tree.currentIndex();
        const std::unique_ptr<QMimeData> nodeData(tree.treeModel()->mimeData({ node }));
        QCOMPARE(nodeData->data(QStringLiteral("text/uri-list")), Shell::FileUri::fromPath(desk("src/inner")) + "\r\n");

        // A drop on a tree node lands in its folder.
        tree.followFolder(deskId({ "dst" }));
        const QPoint at = tree.visualRect(tree.currentIndex()).center();
        const std::unique_ptr<QMimeData> drop(uriList({ desk("src/file \xff.bin") }));
        // Ctrl makes it a copy, so the source file stays as well.
        QVERIFY(dragTo(tree.viewport(), at, drop.get(), Qt::ControlModifier, true));
        QCOMPARE(read(desk("dst/file \xff.bin")), QByteArray("bytes \x01\xfe"));
        QCOMPARE(read(desk("src/file \xff.bin")), QByteArray("bytes \x01\xfe"));
    }

    void aReportRowDragsItsFileOnce()
    {
        m_list->followFolder(deskId({ "src" }));
        // With view style 3 the model must have more than two columns, which the next check
        // asserts before indexes of columns 1 and 2 are built.
        m_list->setViewStyle(3);
        QVERIFY(m_list->selectItem("file \xff.bin"));
        const QModelIndex name = m_list->itemView()->currentIndex();
        QVERIFY(m_list->model()->columnCount() > 2);
        // A whole row comes once for each of its columns.
        const std::unique_ptr<QMimeData> data(m_list->model()->mimeData({ name, name.siblingAtColumn(1), name.siblingAtColumn(2) }));
        QCOMPARE(data->data(QStringLiteral("text/uri-list")), Shell::FileUri::fromPath(desk("src/file \xff.bin")) + "\r\n");
    }
};

OMBREL_VIEWS_TEST_MAIN(tst_ItemDrops)
#include "tst_itemdrops.moc"
