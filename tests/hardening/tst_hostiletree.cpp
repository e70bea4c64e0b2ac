// A tree of everything a file system may hold that a browser must survive (HostileTree): awkward
// names, 255-byte names, 4,000-byte paths, link loops and chains, FIFOs and sockets, closed
// folders, 100,000 entries and a folder removed while shown. Listing it, in the shell and in the
// list view in every style, must not crash, hang, or lose or change a single entry.

#include "FileSystemFolder.h"
#include "FolderListModel.h"
#include "HostileTree.h"
#include "OmbrelTestMain.h"
#include "PathIds.h"
#include "ShellOrder.h"
#include "TShellListView.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QtTest>

using Shell::FileSystemFolder;
using Shell::ObjectType;
using TestSupport::HostileTree;

namespace {

constexpr Shell::ObjectTypes everything = ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden;

// The names directly inside @p folder, from a snapshot of the tree.
QSet<QByteArray> childrenIn(const QByteArrayList &snapshot, const QByteArray &folder)
{
    QSet<QByteArray> names;
    const QByteArray prefix = folder.isEmpty() ? QByteArray() : folder + '/';
    for (const QByteArray &line : snapshot) {
        const QByteArray path = line.left(line.size() - 2);
        if (path.startsWith(prefix) && !path.mid(prefix.size()).contains('/'))
            names.insert(path.mid(prefix.size()));
    }
    return names;
}

// Closes the next popup menu as soon as it shows, if one shows within half a second.
void closeNextPopup(int *closed, int tries = 50)
{
    QTimer::singleShot(10, [closed, tries] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            ++*closed;
        } else if (tries > 0) {
            closeNextPopup(closed, tries - 1);
        }
    });
}

} // namespace

class TestHostileTree : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HostileTree> m_tree;
    QByteArrayList m_before;
    // Browsing shows no message box: one that shows is closed, so that it cannot hang the test,
    // and remembered, so that it fails it.
    QTimer m_boxWatch;
    QStringList m_boxes;

private slots:
    void initTestCase();
    void shellListsEveryEntry_data();
    void shellListsEveryEntry();
    void folderRemovedWhileListed();
    void listViewBrowsesEverything();
    void treeUnchanged();
};

void TestHostileTree::initTestCase()
{
    m_tree = std::make_unique<HostileTree>(true);
    QVERIFY(m_tree->isValid());
    m_before = m_tree->snapshot();
    QVERIFY(m_before.size() > HostileTree::ManyEntries);
    connect(&m_boxWatch, &QTimer::timeout, this, [this] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            m_boxes.append(TestSupport::messageBoxText(box));
            box->close();
        }
    });
    m_boxWatch.start(50);
}

void TestHostileTree::shellListsEveryEntry_data()
{
    QTest::addColumn<QByteArray>("folder");
    for (const QByteArray &folder : HostileTree::folders(true))
        QTest::newRow(folder.isEmpty() ? "root" : folder.constData()) << folder;
}

void TestHostileTree::shellListsEveryEntry()
{
    QFETCH(QByteArray, folder);
    FileSystemFolder shellFolder({}, m_tree->path(folder));
    QElapsedTimer timer;
    timer.start();
    shellFolder.enumerate(everything);
    QVERIFY(shellFolder.enumerationError().isEmpty());

    // Every entry once, under its own raw name; a closed folder lists as empty (unless we are root,
    // whom no permission stops).
    QSet<QByteArray> listed;
    QSet<QByteArray> keys;
    for (qsizetype i = 0; i < shellFolder.count(); ++i) {
        const QByteArray name = shellFolder.rawName(i).toByteArray();
        QVERIFY2(!listed.contains(name), name.constData());
        listed.insert(name);
        keys.insert(shellFolder.sortKey(i).toByteArray());
    }
    const QSet<QByteArray> expected = childrenIn(m_before, folder);
    if (folder == "locked/closed" && listed.isEmpty() && ::geteuid() != 0)
        QVERIFY(expected.contains("secret"));
    else
        QCOMPARE(listed, expected);
    QCOMPARE(keys.size(), listed.size());

    const std::vector<qsizetype> order = Shell::ShellOrder::of(shellFolder);
    QCOMPARE(qsizetype(order.size()), shellFolder.count());
    QCOMPARE(QSet<qsizetype>(order.begin(), order.end()).size(), shellFolder.count());

    // Everything a view asks of a child: a bounded number of children in the large folder.
    const qsizetype asked = std::min<qsizetype>(shellFolder.count(), 300);
    for (qsizetype i = 0; i < asked; ++i) {
        const QByteArray name = shellFolder.childElement(i);
        QVERIFY(!shellFolder.displayName(i).isEmpty());
        const Shell::ItemAttributes attributes = shellFolder.attributes(i);
        shellFolder.icon(i);
        shellFolder.openIcon(i);
        shellFolder.hasSubfolders(i);
        for (int column = 0; shellFolder.columnDetailsEx(column); ++column)
            shellFolder.detailsEx(i, column);
        int error = 0;
        shellFolder.fileDetails(i, &error);
        const std::optional<Shell::ItemInfo> info = shellFolder.childInfo(name);
        QVERIFY2(info, name.constData());
        QCOMPARE(info->attributes.testFlag(Shell::ItemAttribute::Folder), attributes.testFlag(Shell::ItemAttribute::Folder));
        QCOMPARE(shellFolder.childPath(name), m_tree->path(folder) + '/' + name);
        if (attributes.testFlag(Shell::ItemAttribute::Folder)) {
            std::unique_ptr<Shell::ShellFolder> child = shellFolder.bindToChild(name);
            QVERIFY2(child, name.constData());
            child->enumerate(everything);
        }
    }
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

void TestHostileTree::folderRemovedWhileListed()
{
    FileSystemFolder doomed({}, m_tree->path("doomed"));
    doomed.enumerate(everything);
    QCOMPARE(doomed.count(), 51);
    m_tree->removeDoomed();
    // The entries read before are gone from the disk: asking about them fails quietly.
    for (qsizetype i = 0; i < doomed.count(); ++i) {
        const QByteArray name = doomed.childElement(i);
        QVERIFY(!doomed.displayName(i).isEmpty());
        doomed.icon(i);
        QVERIFY(!doomed.hasSubfolders(i));
        QCOMPARE(doomed.detailsEx(i, FileSystemFolder::ModifiedColumn), QString());
        int error = 0;
        QVERIFY(!doomed.fileDetails(i, &error));
        QVERIFY(error != 0);
        QVERIFY(!doomed.childInfo(name));
        QVERIFY(!doomed.bindToChild(name));
    }
    doomed.enumerate(everything);
    QCOMPARE(doomed.count(), 0);
    QVERIFY(doomed.enumerationError().isEmpty());
    QVERIFY(QDir().mkpath(QFile::decodeName(m_tree->path("doomed/sub"))));
}

void TestHostileTree::listViewBrowsesEverything()
{
    TShellListView list;
    list.setObjectTypes(TShellListView::otFolders | TShellListView::otNonFolders | TShellListView::otHidden);
    list.resize(640, 480);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QByteArrayList now = m_tree->snapshot();
    for (const QByteArray &folder : HostileTree::folders(true)) {
        const Shell::ItemIdList id = idOfPath(m_tree->path(folder));
        list.navigateTo(id);
        QCOMPARE(list.folderId(), id);
        const int rows = list.model()->rowCount();
        QCOMPARE(rows, int(childrenIn(now, folder).size()) - (folder == "locked/closed" && ::geteuid() != 0 ? 1 : 0));
        for (int style = TShellListView::vsIcon; style <= TShellListView::vsReport; ++style) {
            list.setViewStyle(style);
            QVERIFY(!list.grab().isNull()); // paints: icons, names, details of the visible rows
        }
        // Select the last item, refresh, and the same position is selected again.
        if (rows > 0) {
            QItemSelectionModel *selection = list.itemView()->selectionModel();
            selection->setCurrentIndex(list.model()->index(rows - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            list.refresh();
            QCOMPARE(list.model()->rowCount(), rows);
            QCOMPARE(list.itemView()->selectionModel()->currentIndex().row(), rows - 1);
        }
        // The context menu on the selection, or the list's own, opens and closes.
        int closed = 0;
        closeNextPopup(&closed);
        QWidget *viewport = list.itemView()->viewport();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &menuEvent);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // And up again.
        list.back();
        QCOMPARE(list.folderId(), id.parent());
        QVERIFY(!list.grab().isNull());
    }

    // A folder removed while it is shown: refreshing shows it empty, going up still works.
    list.navigateTo(idOfPath(m_tree->path("doomed")));
    QCOMPARE(list.model()->rowCount(), 1);
    m_tree->removeDoomed();
    list.setViewStyle(TShellListView::vsReport);
    QVERIFY(!list.grab().isNull());
    list.refresh();
    QCOMPARE(list.model()->rowCount(), 0);
    list.back();
    QCOMPARE(list.folderId(), idOfPath(m_tree->path()));
    QVERIFY(QDir().mkpath(QFile::decodeName(m_tree->path("doomed/sub"))));
    QTest::qWait(100);
    QCOMPARE(m_boxes, QStringList());
}

void TestHostileTree::treeUnchanged()
{
    // doomed/ lost its files on purpose; everything else is as it was made.
    QByteArrayList expected;
    for (const QByteArray &line : m_before) {
        if (!line.startsWith("doomed/") || line.startsWith("doomed/sub "))
            expected.append(line);
    }
    QCOMPARE(m_tree->snapshot(), expected);
}

OMBREL_TEST_MAIN(TestHostileTree)
#include "tst_hostiletree.moc"
