/*
 * Tests, through a list or tree view on a temporary desktop, the keyboard and menu commands that
 * change files: copy, cut and paste through the system clipboard, trash and permanent delete, new
 * folder with inline naming, and undo and redo of each. Each test works in the desktop folders
 * "work" and "dst", which init recreates empty along with a new list window and a cleared undo
 * stack. Tests drive the list with key clicks, check files directly on disk, and read back the
 * shared UndoStack's caption after each step. Names holding a byte invalid in UTF-8 check that raw
 * file names survive every operation.
 */
#include "ContextMenuModel.h"
#include "FileClipboard.h"
#include "FileTestSupport.h"
#include "FileUri.h"
#include "FolderListModel.h"
#include "FolderTreeModel.h"
#include "ItemIdList.h"
#include "ScratchMount.h"
#include "ShellContextMenu.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "TempTree.h"
#include "TestSupport.h"
#include "Trash.h"
#include "TreeRemoval.h"
#include "UndoStack.h"
#include "ViewsTestMain.h"
#include "ViewsWindowTest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QtTest>

using Shell::ItemIdList;
using Shell::TreeRemoval;
using Shell::UndoStack;
using TestSupport::TempTree;
using ViewsTest::deskId;

namespace {

// Lists the raw entry names in the trash's files folder, for diffing before and after a delete.
QByteArrayList trashedNames()
{
    return FileTestSupport::entryNames(Shell::Trash::filesPath());
}

// Whether the trash holds an item that came from @p path.
bool trashedFrom(const QByteArray &path)
{
    // Reads the recorded original path of each trash entry and compares the bytes exactly, so a
    // name with a non-UTF-8 byte still matches.
    const QByteArrayList names = trashedNames();
    return std::any_of(
        names.begin(), names.end(), [&](const QByteArray &name) { return Shell::Trash::readInfo(name).originalPath == path; });
}

// Runs the next message box by clicking the button captioned @p button; keeps its text in @p text.
void answerNextBox(const QString &button, QString *text = nullptr)
{
    // The handler is armed before the key press that opens the box, and it clicks every button
    // whose caption equals @p button; a box that is not a QMessageBox only has its text recorded.
    TestSupport::closeNextModal([button, text](QWidget *box) {
        if (text)
            *text = TestSupport::messageBoxText(box);
        if (auto *messageBox = qobject_cast<QMessageBox *>(box)) {
            for (QAbstractButton *candidate : messageBox->buttons()) {
                if (candidate->text() == button)
                    candidate->click();
            }
        }
    });
}

} // namespace

// Drives a writable list window over the temporary desktop; m_home creates Desktop, work and dst
// once, and init resets work and dst for each test.
class tst_ItemCommands : public ViewsTest::ViewsWindowTest
{
    Q_OBJECT

    TempTree m_home { { "Desktop/", "Desktop/work/", "Desktop/dst/" } };

    // Builds paths inside work: work() gives m_home.path("Desktop/work") and work("b.txt") gives
    // m_home.path("Desktop/work/b.txt"), so no double slash appears.
    QByteArray work(const QByteArray &relative = {}) const
    {
        return m_home.path("Desktop/work" + (relative.isEmpty() ? "" : "/" + relative));
    }
    QByteArray read(const QByteArray &path) const { return FileTestSupport::readFile(path); }

    void showAt(const QByteArray &folder)
    {
        // deskId builds the id of a desktop child, so showAt("dst") lists Desktop/dst.
        m_list->followFolder(deskId({ folder }));
        m_list->setFocus();
    }
    // Keys go straight to the item view, where the list handles its command shortcuts.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(m_list->itemView(), Qt::Key(key), modifiers); }
    void select(const QByteArray &name) { QVERIFY2(m_list->selectItem(name), name.constData()); }
    // Compares display text of column 0 only, so a raw name with an invalid byte must be given as
    // its displayed form.
    bool listShows(const QString &name) const
    {
        Views::FolderListModel *model = m_list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == name)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    // Points the desktop at the temporary home once for the whole run.
    void initTestCase() { ViewsTest::useDesktop(m_home.path(), m_home.path("Desktop")); }

    void init()
    {
        // Clears the undo stack first, so each test's expected undo captions start from an empty
        // history.
        UndoStack::instance().clear();
        TreeRemoval::removeNow(m_home.path("Desktop/work"));
        TreeRemoval::removeNow(m_home.path("Desktop/dst"));
        // Removing and re-adding work and dst leaves both empty, whatever the previous test left
        // behind.
        m_home.add("Desktop/work/");
        m_home.add("Desktop/dst/");
        makeListWindow();
        // The list is made writable before the window shows, since every test here edits files
        // through it.
        m_list->setReadOnly(false);
        QVERIFY(showWindow());
    }

    void cleanup()
    {
        // m_list is cleared with the window; init sets both up again through makeListWindow.
        m_window.reset();
        m_list = nullptr;
    }

    void copyCutAndPasteIntoTheShownFolder()
    {
        // The source and an existing file in dst share a name, so the paste into dst must pick a
        // new name instead of overwriting.
        m_home.add("Desktop/work/a \xff.txt=first");
        m_home.add("Desktop/work/b.txt=second");
        m_home.add("Desktop/dst/a \xff.txt=already here");
        showAt("work");
        select("a \xff.txt");
        press(Qt::Key_C, Qt::ControlModifier);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        const QByteArray uri = Shell::FileUri::fromPath(work("a \xff.txt"));
        // A copy puts the item on the clipboard twice: the gnome copied-files form, "copy" then
        // the URI, and a text/uri-list with a CRLF ending.
        QCOMPARE(data->data(QStringLiteral("x-special/gnome-copied-files")), "copy\n" + uri);
        QCOMPARE(data->data(QStringLiteral("text/uri-list")), uri + "\r\n");

        // Into the folder the list shows, never over the item already there.
        showAt("dst");
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(read(m_home.path("Desktop/dst/a \xff.txt")), QByteArray("already here"));
        QCOMPARE(read(m_home.path("Desktop/dst/a \xff (копия).txt")), QByteArray("first"));
        // The new name holds an invalid byte, so it is found either by its displayed form with
        // U+FFFD or by selecting its raw name.
        QVERIFY(listShows(QStringLiteral("a \uFFFD (копия).txt")) || m_list->selectItem("a \xff (копия).txt"));
        QCOMPARE(read(work("a \xff.txt")), QByteArray("first"));

        showAt("work");
        select("b.txt");
        press(Qt::Key_X, Qt::ControlModifier);
        // A cut differs only in the leading "cut" word of the copied-files form.
        QCOMPARE(QApplication::clipboard()->mimeData()->data(QStringLiteral("x-special/gnome-copied-files")),
            "cut\n" + Shell::FileUri::fromPath(work("b.txt")));
        showAt("dst");
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(read(m_home.path("Desktop/dst/b.txt")), QByteArray("second"));
        QVERIFY(!RawPathExists(work("b.txt")));
        QVERIFY(m_list->selectItem("b.txt")); // the list was refreshed
        // After a cut is pasted the clipboard no longer offers files, so a second paste cannot
        // move the item again.
        QVERIFY(!Shell::FileClipboard::hasFiles(QApplication::clipboard()->mimeData()));
    }

    void deleteTrashesAndShiftDeleteAsksFirst()
    {
        m_home.add("Desktop/work/old.txt=old");
        m_home.add("Desktop/work/gone.txt=gone");
        showAt("work");
        select("old.txt");
        // Delete without modifiers moves the item to the trash, where its original path is
        // recorded.
        press(Qt::Key_Delete);
        QVERIFY(!RawPathExists(work("old.txt")));
        QVERIFY(trashedFrom(work("old.txt")));
        QVERIFY(!m_list->selectItem("old.txt"));

        select("gone.txt");
        QString question;
        // The first Shift+Delete is answered with "Отмена": the question names the file, and the
        // file stays.
        answerNextBox(QStringLiteral("Отмена"), &question);
        press(Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(question.contains(QStringLiteral("«gone.txt»")));
        QCOMPARE(read(work("gone.txt")), QByteArray("gone"));
        answerNextBox(QStringLiteral("Удалить"));
        press(Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(!RawPathExists(work("gone.txt")));
        QVERIFY(!trashedFrom(work("gone.txt")));
        // Deleting for good cannot be undone; the trash can.
        QCOMPARE(UndoStack::instance().undoText(), QStringLiteral("Отменить: удаление «old.txt» в корзину"));
    }

    void newFolderTakesTheNextFreeNameAndOpensItsName()
    {
        showAt("work");
        // Ctrl+Shift+N creates the folder and opens an editor on its name; QTRY waits for that
        // editor to take focus.
        press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QStringLiteral("Новая папка"));
        // Escape closes the editor and keeps the folder under its first name, so the next one must
        // take the suffix "(2)".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        m_list->setFocus();
        press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QCOMPARE(editor->text(), QStringLiteral("Новая папка (2)"));
        // Keys type into the name while it is edited.
        editor->setText(QStringLiteral("Счета"));
        QTest::keyClick(editor, Qt::Key_Delete); // typed into the name, not a command
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(RawPathExists(work("Счета")));
        QVERIFY(FileTestSupport::entryNames(work("Новая папка")).isEmpty());
        QVERIFY(!RawPathExists(work("Новая папка (2)")));
        // Undo the rename, then the two folders.
        QCOMPARE(UndoStack::instance().undoText(), QStringLiteral("Отменить: переименование «Новая папка (2)»"));
        // The first undo brings back the name "Новая папка (2)"; the next two remove the second
        // folder and then the first, leaving work empty.
        press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(RawPathExists(work("Новая папка (2)")));
        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(FileTestSupport::entryNames(work()), QByteArrayList());
        const QByteArrayList trashed = trashedNames();
        QVERIFY(std::none_of(trashed.begin(), trashed.end(),
            [](const QByteArray &name) { return name.startsWith("Новая"); })); // empty folders are simply removed
    }

    void undoAndRedoEveryKindOfChange()
    {
        // The move across file systems needs a second mount, so the test skips when none can be
        // made.
        ScratchMount other;
        if (!other.isMounted())
            QSKIP(qPrintable(other.failure()));
        m_home.add("Desktop/work/file.txt=payload \xff");
        m_home.add("Desktop/work/tree/");
        m_home.add("Desktop/work/tree/leaf=leaf");
        m_home.add("Desktop/work/far.txt=far away");
        const QByteArray mounted = other.path();
        showAt("work");

        // A copy, a move within the file system, a move across file systems, a rename, a trash.
        QVERIFY(Views::ShellContextMenu::run(deskId({ "work", "file.txt" }), QStringLiteral("copy"), nullptr) == Shell::MenuOutcome::Done);
        QVERIFY(
            Views::ShellContextMenu::carryOut(Shell::ContextMenuModel::pasteInto(m_home.path("Desktop/dst")), deskId({ "dst" }), nullptr)
            == Shell::MenuOutcome::Pasted);
        select("tree");
        press(Qt::Key_X, Qt::ControlModifier);
        showAt("dst");
        press(Qt::Key_V, Qt::ControlModifier);
        // Puts far.txt on the clipboard directly; the second argument true makes it a cut, which
        // the undo list below records as a move.
        QApplication::clipboard()->setMimeData(Shell::FileClipboard::mimeData({ work("far.txt") }, true));
        QCOMPARE(Views::ShellContextMenu::carryOut(Shell::ContextMenuModel::pasteInto(mounted), deskId({ "dst" }), nullptr),
            Shell::MenuOutcome::Pasted);
        QCOMPARE(read(mounted + "/far.txt"), QByteArray("far away"));
        showAt("work");
        select("file.txt");
        // The rename goes through the model's edit role, as an inline edit would, and QTRY waits
        // for the new name to show.
        m_list->model()->setData(m_list->itemView()->currentIndex(), QStringLiteral("renamed.txt"), Qt::EditRole);
        QTRY_VERIFY(m_list->selectItem("renamed.txt"));
        press(Qt::Key_Delete);
        QVERIFY(!RawPathExists(work("renamed.txt")));

        // Snapshots work, dst and the mount as comma-joined tree listings, so each undo and redo
        // step can be compared as a whole.
        const auto state = [&] {
            return QByteArrayList { FileTestSupport::treeListing(work()).join(','),
                FileTestSupport::treeListing(m_home.path("Desktop/dst")).join(','), FileTestSupport::treeListing(mounted).join(',') };
        };
        const QByteArrayList after = state();
        const QStringList undoTexts { QStringLiteral("Отменить: удаление «renamed.txt» в корзину"),
            QStringLiteral("Отменить: переименование «file.txt»"), QStringLiteral("Отменить: перемещение «far.txt»"),
            QStringLiteral("Отменить: перемещение «tree»"), QStringLiteral("Отменить: копирование «file.txt»") };
        QList<QByteArrayList> states { after };
        // Undo runs newest first: trash, rename, far.txt move, tree move, copy; states gains one
        // snapshot per step, six in all.
        for (const QString &text : undoTexts) {
            QCOMPARE(UndoStack::instance().undoText(), text);
            // The item's own menu offers it last.
            const Shell::ContextMenuModel menu(deskId({ "dst" }));
            QCOMPARE(menu.entries().constLast().caption, text);
            press(Qt::Key_Z, Qt::ControlModifier);
            states.append(state());
        }
        QVERIFY(!UndoStack::instance().canUndo());
        // Everything is where it began, byte for byte; the copy went to the trash, nothing else did.
        QCOMPARE(read(work("file.txt")), QByteArray("payload \xff"));
        QCOMPARE(read(work("tree/leaf")), QByteArray("leaf"));
        QCOMPARE(read(work("far.txt")), QByteArray("far away"));
        QCOMPARE(FileTestSupport::entryNames(m_home.path("Desktop/dst")), QByteArrayList());
        QCOMPARE(FileTestSupport::entryNames(mounted), QByteArrayList());
        QVERIFY(trashedFrom(m_home.path("Desktop/dst/file.txt")));

        // Redo walks the same states back.
        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(state(), states[i]);
        }
        QVERIFY(!UndoStack::instance().canRedo());
        QCOMPARE(read(m_home.path("Desktop/dst/file.txt")), QByteArray("payload \xff"));
        QCOMPARE(read(mounted + "/far.txt"), QByteArray("far away"));
        // The redone move leaves far.txt on the scratch mount, so it is removed by hand.
        TreeRemoval::removeNow(mounted + "/far.txt");
    }

    // Each row names a change to make and then spoil, and a fragment of the refusal the undo must
    // show; the paths in the messages are the item's place at the time of the undo.
    void undoRefusesWhatChangedSince_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("copy edited") << "copy"
                                     << QStringLiteral("копия «%1» изменилась").arg(QString::fromUtf8(m_home.path("Desktop/dst/f.txt")));
        QTest::newRow("old name taken") << "rename" << QStringLiteral("имя «%1» уже занято").arg(QString::fromUtf8(work("f.txt")));
        QTest::newRow("gone from the trash")
            << "trash" << QStringLiteral("Нельзя восстановить «%1»: его больше нет в корзине").arg(QString::fromUtf8(work("f.txt")));
        QTest::newRow("moved item replaced")
            << "move" << QStringLiteral("«%1» больше нет там, где он был").arg(QString::fromUtf8(m_home.path("Desktop/dst/f.txt")));
    }
    void undoRefusesWhatChangedSince()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        m_home.add("Desktop/work/f.txt=original");
        const QByteArray copy = m_home.path("Desktop/dst/f.txt");
        showAt("work");
        select("f.txt");
        // Copy and move paste f.txt into dst, then spoil the result: the copy is overwritten,
        // while the moved file is renamed to f.txt.bak and a newcomer takes its place.
        if (change == QStringLiteral("copy") || change == QStringLiteral("move")) {
            press(change == QStringLiteral("copy") ? Qt::Key_C : Qt::Key_X, Qt::ControlModifier);
            showAt("dst");
            press(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(read(copy), QByteArray("original"));
            if (change == QStringLiteral("copy")) {
                QFile file(QFile::decodeName(copy));
                QVERIFY(file.open(QIODevice::ReadWrite));
                file.seek(0);
                // With the same size, the undo can only notice the change by the contents, not by
                // size alone.
                file.write("ORIGINAL"); // the same size, another content
            } else {
                QVERIFY(::rename(copy.constData(), (copy + ".bak").constData()) == 0);
                m_home.add("Desktop/dst/f.txt=newcomer");
            }
        } else if (change == QStringLiteral("rename")) {
            // The edit role returns false here, yet the rename still happens, so QTRY waits for
            // g.txt on disk before a newcomer takes the old name f.txt.
            QVERIFY(!m_list->model()->setData(m_list->itemView()->currentIndex(), QStringLiteral("g.txt"), Qt::EditRole));
            QTRY_VERIFY(RawPathExists(work("g.txt")));
            m_home.add("Desktop/work/f.txt=newcomer");
        } else {
            // The trash may hold entries from earlier tests, so the new one is found by removing
            // every earlier name from the current list, and exactly one must remain.
            const QByteArrayList earlier = trashedNames();
            press(Qt::Key_Delete);
            QByteArrayList added = trashedNames();
            for (const QByteArray &name : earlier)
                added.removeAll(name);
            QCOMPARE(added.size(), 1);
            // Removing that entry from the trash leaves the undo nothing to restore.
            TreeRemoval::removeNow(Shell::Trash::itemPath(added.first()));
        }
        // The snapshot includes the trash's names, so a refused undo may not touch the trash
        // either.
        const QList<QByteArrayList> before { FileTestSupport::treeListing(work()), FileTestSupport::treeListing(m_home.path("Desktop/dst")),
            trashedNames() };
        const QString undoText = UndoStack::instance().undoText();
        QString shown;
        // Captures whatever message box the refused undo opens.
        TestSupport::closeNextModal([&](QWidget *box) { shown = TestSupport::messageBoxText(box); });
        press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(shown.contains(message), qPrintable(shown));
        // Nothing moved, and the change is still there to undo.
        const QList<QByteArrayList> after { FileTestSupport::treeListing(work()), FileTestSupport::treeListing(m_home.path("Desktop/dst")),
            trashedNames() };
        QCOMPARE(after, before);
        QCOMPARE(UndoStack::instance().undoText(), undoText);
        if (change == QStringLiteral("copy"))
            QCOMPARE(read(copy), QByteArray("ORIGINAL"));
        // Only the move row leaves f.txt.bak behind; for the others this finds nothing to remove.
        TreeRemoval::removeNow(m_home.path("Desktop/dst/f.txt.bak"));
    }

    void treeKeysActOnTheSelectedNode()
    {
        m_home.add("Desktop/work/node/");
        m_home.add("Desktop/work/x.txt=x");
        // The tree is a child of the test window, so the window's reset in cleanup does not
        // outlive it.
        TShellTreeView tree(m_window.get());
        tree.setGeometry(0, 0, 300, 400);
        tree.show();
        tree.followFolder(deskId({ "work", "node" }));
        tree.setFocus();
        // false makes the clipboard a copy, so x.txt also stays in work.
        QApplication::clipboard()->setMimeData(Shell::FileClipboard::mimeData({ work("x.txt") }, false));
        QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(read(work("node/x.txt")), QByteArray("x"));
        // The new folder appears both on disk and as a node of the tree model.
        QTest::keyClick(&tree, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(RawPathExists(work("node/Новая папка")));
        QVERIFY(tree.treeModel()->indexOf(deskId({ "work", "node", "Новая папка" })).isValid());
        // Following node again selects it, so Delete acts on node, not on the new folder.
        tree.followFolder(deskId({ "work", "node" }));
        QTest::keyClick(&tree, Qt::Key_Delete);
        QVERIFY(!RawPathExists(work("node")));
        QVERIFY(!tree.treeModel()->indexOf(deskId({ "work", "node" })).isValid());
        // Node was trashed, not removed for good, so undo brings it back with its contents.
        QTest::keyClick(&tree, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(read(work("node/x.txt")), QByteArray("x"));
    }

private:
    // lstat does not follow a symlink, so a dangling link still counts as present.
    static bool RawPathExists(const QByteArray &path)
    {
        struct stat st;
        return ::lstat(path.constData(), &st) == 0;
    }
};

OMBREL_VIEWS_TEST_MAIN(tst_ItemCommands)
#include "tst_itemcommands.moc"
