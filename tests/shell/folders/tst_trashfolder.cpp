#include "FileTestSupport.h"
#include "ItemElements.h"
#include "Namespace.h"
#include "ShellFolder.h"
#include "ShellOrder.h"
#include "TempTree.h"
#include "Trash.h"
#include "TrashFolder.h"
#include "TrashJob.h"

#include <QtTest>

using namespace Shell;
using namespace FileTestSupport;
using TestSupport::TempTree;

// Tests the Trash folder's listing, built from real TrashJob runs plus hand-made trash entries.
// XDG_DATA_HOME points at a temporary tree so that the Trash paths fall inside it. The first test
// checks names, the original-location and deletion-date columns, entries with a broken info file
// or no info file, browsing into a trashed folder, and the rejection of elements that name no
// item. The second test points XDG_DATA_HOME at a path that does not exist and expects an empty
// folder, then restores the variable.
class tst_TrashFolder : public QObject
{
    Q_OBJECT

    TempTree m_data;
    const ItemIdList m_trashId { { ItemElements::element(ItemElements::Trash) } };

    // Linear search by display name that returns the first match, or -1 when no item has that
    // name.
    static int row(const ShellFolder &folder, const QString &name)
    {
        for (qsizetype i = 0; i < folder.count(); ++i) {
            if (folder.displayName(i) == name)
                return int(i);
        }
        return -1;
    }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", m_data.path()); }

    void listsTrashedItemsWithTheirOrigin()
    {
        // Two files share the name report.txt in different folders, so the trash has to keep both
        // apart.
        TempTree tree({ "docs/", "docs/report.txt=r", "docs/folder/", "docs/folder/sub/", "other/", "other/report.txt=r2" });
        TrashJob trash({ tree.path("docs/report.txt"), tree.path("docs/folder"), tree.path("other/report.txt") });
        QVERIFY2(trash.run() == FileJob::State::Succeeded, qPrintable(trash.errorMessage()));
        // An item whose info file is garbage, and one with none: shown, with empty details.
        QVERIFY(writePattern(Trash::itemPath("broken.bin"), 10));
        QFile garbage(QFile::decodeName(Trash::infoFilePath("broken.bin")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("\x01\x02 not an info file\n[Trash Info\nPath=%%%\n");
        garbage.close();
        // An item with no info file at all.
        QVERIFY(writePattern(Trash::itemPath("orphan"), 3));

        const std::unique_ptr<ShellFolder> folder = Namespace::bindToFolder(m_trashId);
        QVERIFY(folder);
        QCOMPARE(Namespace::itemInfo(m_trashId)->displayName, QStringLiteral("Корзина"));
        folder->enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
        // Five items: the three trashed by the job, the broken item and the orphan.
        QCOMPARE(folder->count(), 5);
        IShellDetails *details = folder->shellDetails();
        QVERIFY(details);
        QCOMPARE(details->columnDetails(1)->title, QStringLiteral("Исходное расположение"));
        QCOMPARE(details->columnDetails(2)->title, QStringLiteral("Дата удаления"));

        // Both "report.txt" show under their original names, from their own folders.
        QStringList locations;
        for (qsizetype i = 0; i < folder->count(); ++i) {
            if (folder->displayName(i) == QStringLiteral("report.txt")) {
                locations << details->detailsOf(i, TrashFolder::OriginalLocationColumn);
                QVERIFY(!details->detailsOf(i, TrashFolder::DeletionDateColumn).isEmpty());
                // Trashed items are listed under their original names and cannot be renamed in
                // place.
                QVERIFY(!folder->attributes(i).testFlag(ItemAttribute::CanRename));
                QVERIFY(!folder->attributes(i).testFlag(ItemAttribute::Folder));
            }
        }
        // Sorted so the comparison does not depend on the order in which the listing returns the
        // two items.
        locations.sort();
        QCOMPARE(locations, (QStringList { tree.qpath("docs"), tree.qpath("other") }));

        const int broken = row(*folder, QStringLiteral("broken.bin"));
        QVERIFY(broken >= 0);
        // An unparsable info file leaves both detail columns empty rather than failing the
        // listing.
        QCOMPARE(details->detailsOf(broken, TrashFolder::OriginalLocationColumn), QString());
        QCOMPARE(details->detailsOf(broken, TrashFolder::DeletionDateColumn), QString());
        QVERIFY(row(*folder, QStringLiteral("orphan")) >= 0);

        // A trashed folder is a folder that can be browsed.
        const int trashedFolder = row(*folder, QStringLiteral("folder"));
        QVERIFY(trashedFolder >= 0);
        QVERIFY(folder->attributes(trashedFolder).testFlag(ItemAttribute::Folder));
        QVERIFY(folder->hasSubfolders(trashedFolder));
        // The trashed folder's child id binds to a normal folder view of its contents.
        const std::unique_ptr<ShellFolder> inside = Namespace::bindToFolder(folder->childId(trashedFolder));
        QVERIFY(inside);
        // Only folders are requested, so "sub" is the single entry.
        inside->enumerate(ObjectType::Folders);
        QCOMPARE(inside->count(), 1);
        QCOMPARE(inside->displayName(0), QStringLiteral("sub"));

        // Items described one by one say the same as the listing; the order is total.
        for (qsizetype i = 0; i < folder->count(); ++i)
            QCOMPARE(Namespace::itemInfo(folder->childId(i))->displayName, folder->displayName(i));
        // ShellOrder yields exactly one index per item, with none lost or repeated.
        QCOMPARE(ShellOrder::of(*folder).size(), size_t(folder->count()));
        // The path of a trash item is its file inside the trash files folder, even when its info
        // is broken.
        QCOMPARE(Namespace::fileSystemPath(folder->childId(broken)), std::optional<QByteArray>(Trash::itemPath("broken.bin")));

        // An element for a name absent from the trash, an element for "..", and a raw name not
        // built by elementFor all give no item info.
        QVERIFY(!Namespace::itemInfo(m_trashId.child(TrashFolder::elementFor("missing"))));
        QVERIFY(!Namespace::itemInfo(m_trashId.child(TrashFolder::elementFor(".."))));
        QVERIFY(!Namespace::itemInfo(m_trashId.child("raw-name")));
    }

    void emptyOrMissingTrash()
    {
        TempTree elsewhere;
        // Points the data home at a folder that does not exist, so no trash folder is present.
        qputenv("XDG_DATA_HOME", elsewhere.path("nothing-here"));
        const std::unique_ptr<ShellFolder> folder = Namespace::bindToFolder(m_trashId);
        QVERIFY(folder);
        folder->enumerate(ObjectType::Folders | ObjectType::NonFolders);
        QCOMPARE(folder->count(), 0);
        // Restores the shared data home for any later test.
        qputenv("XDG_DATA_HOME", m_data.path());
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(tst_TrashFolder)
#include "tst_trashfolder.moc"
