/*
 * Tests ContextMenuModel, which builds a menu for one item id and maps verbs to outcomes or file
 * jobs. Captions, default entry, availability and confirmations are checked per item kind: file,
 * folder, trash item, the trash, and virtual folders. The run helper invokes a verb and runs its
 * job to completion, which is how copy, cut, paste, delete, restore and permanent delete reach the
 * disk. The tests share m_home and the system clipboard and run in declaration order.
 * folderMenuAndPaste moves work/dir into work/target, so its later state depends on the earlier
 * steps.
 */
#include "ContextMenuModel.h"
#include "FileClipboard.h"
#include "FileTestSupport.h"
#include "ItemElements.h"
#include "Namespace.h"
#include "RecordingHandler.h"
#include "TempTree.h"
#include "Trash.h"
#include "TrashFolder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

using namespace Shell;
using namespace FileTestSupport;
using TestSupport::TempTree;

namespace {

// Shorthand for the item element of a root tag.
QByteArray tag(std::string_view t)
{
    return ItemElements::element(t);
}

// Flattens the menu to its captions, writing "-" for each separator, so a whole menu can be
// compared as one list.
QStringList captions(const ContextMenuModel &menu)
{
    QStringList out;
    for (const MenuEntry &entry : menu.entries())
        out << (entry.separator ? QStringLiteral("-") : entry.caption);
    return out;
}

// Runs the verb and its job to the end; returns the outcome the view would get.
MenuOutcome run(const ItemIdList &id, const QString &verb)
{
    // The model and the invocation are local, so any job has to be run here before they go out of
    // scope.
    ContextMenuModel menu(id);
    MenuInvocation invocation = menu.invoke(verb);
    // A job that does not succeed overrides the invocation's outcome with Failed. Verbs without a
    // job return their outcome unchanged.
    if (invocation.job && invocation.job->run() != FileJob::State::Succeeded)
        return MenuOutcome::Failed;
    return invocation.outcome;
}

} // namespace

class tst_ContextMenuModel : public QObject
{
    Q_OBJECT

    TestSupport::RecordingHandler m_handler { { QStringLiteral("text/plain") } };
    // Trailing '/' makes a folder, and name=content writes a file, so a.txt holds "A".
    TempTree m_home { { "work/", "work/a.txt=A", "work/dir/", "work/dir/inner=I", "work/target/" } };
    const ItemIdList m_homeId { { tag(ItemElements::Home) } };
    // An empty name gives the work folder itself; otherwise the named child of work.
    ItemIdList work(const QByteArray &name = {}) const
    {
        return name.isEmpty() ? m_homeId.child("work") : m_homeId.child("work").child(name);
    }

private slots:
    void initTestCase() { qputenv("HOME", m_home.path()); }

    void fileMenu()
    {
        // Empties the clipboard so paste cannot be offered.
        QGuiApplication::clipboard()->clear();
        ContextMenuModel menu(work("a.txt"));
        QCOMPARE(menu.kind(), ItemKind::File);
        QCOMPARE(captions(menu),
            (QStringList {
                "Открыть", "Открыть с помощью", "-", "Вырезать", "Копировать", "-", "Удалить", "Переименовать", "-", "Свойства" }));
        QVERIFY(menu.entries().first().isDefault);
        // Exactly one entry is the default, and it is the first.
        QCOMPARE(std::count_if(menu.entries().begin(), menu.entries().end(), [](const MenuEntry &e) { return e.isDefault; }), 1);
        // Permanent delete is available although it is not among the visible captions.
        QVERIFY(menu.isAvailable(QStringLiteral("delete-permanently")));
        QVERIFY(!menu.isAvailable(QStringLiteral("paste")));
        // Permanent delete needs a confirmation, while delete to the trash needs none.
        QVERIFY(!menu.confirmation(QStringLiteral("delete-permanently")).isEmpty());
        QVERIFY(menu.confirmation(QStringLiteral("delete")).isEmpty());
        // These verbs produce no job; the outcome tells the view what to do.
        QCOMPARE(menu.invoke(QStringLiteral("rename")).outcome, MenuOutcome::StartRename);
        QCOMPARE(menu.invoke(QStringLiteral("properties")).outcome, MenuOutcome::ShowProperties);
        QCOMPARE(menu.invoke(QStringLiteral("no-such-verb")).outcome, MenuOutcome::None);
    }

    void openWithLaunchesTheApplicationWithTheFile()
    {
        ContextMenuModel menu(work("a.txt"));
        const MenuEntry *openWith = menu.entry(QStringLiteral("openwith"));
        QVERIFY(openWith && openWith->enabled);
        // The default application comes first; only the recorder may be started here.
        QCOMPARE(openWith->submenu.first().verb, QStringLiteral("openwith:recorder.desktop"));
        QCOMPARE(openWith->submenu.first().caption, QStringLiteral("Recorder"));
        // Clears the record so that the check below only sees the launch made by this invoke.
        m_handler.clearRecord();
        QCOMPARE(menu.invoke(QStringLiteral("openwith:recorder.desktop")).outcome, MenuOutcome::Done);
        // QTRY polls because the application is started asynchronously.
        QTRY_VERIFY(m_handler.record().contains(m_home.path("work/a.txt")));
    }

    void folderMenuAndPaste()
    {
        QGuiApplication::clipboard()->clear();
        ContextMenuModel before(work("target"));
        QCOMPARE(before.kind(), ItemKind::Folder);
        QVERIFY(before.entry(QStringLiteral("paste")));
        // The entry is present but disabled while the clipboard is empty.
        QVERIFY(!before.entry(QStringLiteral("paste"))->enabled);
        QVERIFY(before.entry(QStringLiteral("explore")));
        QCOMPARE(before.invoke(QStringLiteral("open")).outcome, MenuOutcome::Navigate);

        // Copy twice into the same folder: the second gets a free name.
        QCOMPARE(run(work("a.txt"), QStringLiteral("copy")), MenuOutcome::Done);
        // Checked on a new model built after the copy, so that it sees the clipboard's new
        // contents.
        QVERIFY(ContextMenuModel(work("target")).entry(QStringLiteral("paste"))->enabled);
        QCOMPARE(run(work("target"), QStringLiteral("paste")), MenuOutcome::Pasted);
        QCOMPARE(run(work("target"), QStringLiteral("paste")), MenuOutcome::Pasted);
        QCOMPARE(entryNames(m_home.path("work/target")), (QByteArrayList { "a (копия).txt", "a.txt" }));
        // The source is left untouched by both pastes.
        QCOMPARE(m_home.read("work/a.txt"), QByteArray("A"));

        // Cut a folder and paste it: moved, and the paste asks for the clipboard to be emptied.
        QCOMPARE(run(work("dir"), QStringLiteral("cut")), MenuOutcome::Done);
        ContextMenuModel target(work("target"));
        MenuInvocation paste = target.invoke(QStringLiteral("paste"));
        // Pasting a cut item asks for the clipboard to be emptied, since the source no longer
        // exists after the move.
        QVERIFY(paste.clearsClipboard);
        QCOMPARE(paste.job->run(), FileJob::State::Succeeded);
        QVERIFY(!m_home.exists("work/dir"));
        QCOMPARE(m_home.read("work/target/dir/inner"), QByteArray("I"));

        // A folder pasted into itself fails and changes nothing.
        QCOMPARE(run(work("target"), QStringLiteral("copy")), MenuOutcome::Done);
        const QByteArrayList tree = treeListing(m_home.path("work"));
        // work/target was copied just above, so this pastes it into itself. The job fails, and the
        // snapshot taken beforehand proves nothing changed.
        QCOMPARE(run(work("target"), QStringLiteral("paste")), MenuOutcome::Failed);
        QCOMPARE(treeListing(m_home.path("work")), tree);
    }

    void deleteRestoreAndDeleteForGood()
    {
        m_home.add("work/doomed.txt=D");
        QCOMPARE(run(work("doomed.txt"), QStringLiteral("delete")), MenuOutcome::Deleted);
        QVERIFY(!m_home.exists("work/doomed.txt"));
        // The trashed item's id is built from the Trash element and the element for its name,
        // without listing the trash.
        const ItemIdList trashed({ tag(ItemElements::Trash), TrashFolder::elementFor("doomed.txt") });
        ContextMenuModel menu(trashed);
        QCOMPARE(menu.kind(), ItemKind::TrashItem);
        QCOMPARE(captions(menu), (QStringList { "Открыть", "-", "Восстановить", "Удалить навсегда", "-", "Свойства" }));
        // Restoring also reports Deleted, as the item leaves the trash, and the file returns with
        // its content.
        QCOMPARE(run(trashed, QStringLiteral("restore")), MenuOutcome::Deleted);
        QCOMPARE(m_home.read("work/doomed.txt"), QByteArray("D"));

        QCOMPARE(run(work("doomed.txt"), QStringLiteral("delete")), MenuOutcome::Deleted);
        QCOMPARE(run(trashed, QStringLiteral("delete-permanently")), MenuOutcome::Deleted);
        // Permanent delete from the trash removes both the file and its info entry.
        QVERIFY(entryNames(Trash::filesPath()).isEmpty());
        QVERIFY(entryNames(Trash::infoPath()).isEmpty());
        QVERIFY(!m_home.exists("work/doomed.txt"));

        m_home.add("work/gone.txt=G");
        // Permanently deleting an ordinary file bypasses the trash, which stays empty.
        QCOMPARE(run(work("gone.txt"), QStringLiteral("delete-permanently")), MenuOutcome::Deleted);
        QVERIFY(!m_home.exists("work/gone.txt"));
        QVERIFY(entryNames(Trash::filesPath()).isEmpty());
    }

    void virtualItems()
    {
        ContextMenuModel home(m_homeId);
        QCOMPARE(home.kind(), ItemKind::Folder);
        // Home is a folder, but delete and rename are disabled, and invoking delete does nothing.
        QVERIFY(!home.entry(QStringLiteral("delete"))->enabled);
        QVERIFY(!home.entry(QStringLiteral("rename"))->enabled);
        QCOMPARE(home.invoke(QStringLiteral("delete")).outcome, MenuOutcome::None);
        QVERIFY(!home.isAvailable(QStringLiteral("delete-permanently")));

        ContextMenuModel computer(ItemIdList({ tag(ItemElements::Computer) }));
        QCOMPARE(computer.kind(), ItemKind::VirtualFolder);
        QCOMPARE(captions(computer), (QStringList { "Открыть", "-", "Свойства" }));
        QCOMPARE(computer.invoke(QStringLiteral("open")).outcome, MenuOutcome::Navigate);

        ContextMenuModel trash(ItemIdList({ tag(ItemElements::Trash) }));
        QCOMPARE(trash.kind(), ItemKind::Trash);
        QVERIFY(trash.entry(QStringLiteral("empty-trash")));
        QVERIFY(!trash.confirmation(QStringLiteral("empty-trash")).isEmpty());

        ContextMenuModel missing(work("missing"));
        // An item that does not exist gives an empty menu, and any verb yields None.
        QVERIFY(missing.entries().isEmpty());
        QCOMPARE(missing.invoke(QStringLiteral("open")).outcome, MenuOutcome::None);
    }
};

// A GUI application is needed because the tests use QGuiApplication::clipboard().
QTEST_MAIN(tst_ContextMenuModel)
#include "tst_contextmenumodel.moc"
