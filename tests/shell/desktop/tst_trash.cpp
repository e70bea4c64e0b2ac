/*
 * Runs TrashJob and TrashItemJob against a real trash to check trashing items, restoring them and
 * deleting them for good. It also checks Trash's reading of .trashinfo files. initTestCase points
 * XDG_DATA_HOME at a temporary folder before any trash is touched, so the home trash shares the
 * test trees' file system. cleanup removes that trash after every test function, so each starts
 * empty. The ScratchMount tests are skipped when mounting fails.
 */
#include "FileTestSupport.h"
#include "FileUri.h"
#include "ScratchMount.h"
#include "TempTree.h"
#include "Trash.h"
#include "TrashItemJob.h"
#include "TrashJob.h"
#include "TreeRemoval.h"

#include <QtTest>
#include <unistd.h>

using namespace FileTestSupport;
using Shell::FileJob;
using Shell::Trash;
using Shell::TrashInfo;
using Shell::TrashItemJob;
using Shell::TrashJob;
using TestSupport::TempTree;

class tst_Trash : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataHome;

    // The single trashed item's name in files/.
    static QByteArray onlyTrashedName()
    {
        // An empty name when there are none or several, so a comparison fails instead of picking
        // one.
        const QByteArrayList names = entryNames(Trash::filesPath());
        return names.size() == 1 ? names.first() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // The home trash must be on the file system of the test trees (both under the temp folder),
        // and GLib reads XDG_DATA_HOME once: set it before the first trash.
        QVERIFY(m_dataHome.isValid());
        // QFile::encodeName gives the path as local 8-bit bytes, the form Trash compares against.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
        QCOMPARE(Trash::homeTrashPath(), QFile::encodeName(m_dataHome.path()) + "/Trash");
    }

    // Runs after every test function, so leftover entries never reach the next test.
    void cleanup() { Shell::TreeRemoval::removeNow(Trash::homeTrashPath()); }

    void trashAndRestore_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("notes.txt");
        QTest::newRow("not UTF-8, spaces, percent") << QByteArray("50% caf\xe9 \xff");
        QTest::newRow("newline") << QByteArray("two\nlines");
    }
    void trashAndRestore()
    {
        QFETCH(QByteArray, name);
        // A name ending in "/" makes a folder; "name=content" makes a file with that content.
        TempTree tree({ "dir/", "dir/" + name + "=content", "dir/other=x" });
        const QByteArray original = tree.path("dir/" + name);
        // Two seconds of slack on each side of the recorded deletion time.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);

        TrashJob trash({ original });
        QVERIFY2(trash.run() == FileJob::State::Succeeded, qPrintable(trash.errorMessage()));
        QVERIFY(!tree.exists("dir/" + name));
        const QByteArray trashed = onlyTrashedName();
        // With no clash the trashed entry keeps the original name, bytes and all.
        QCOMPARE(trashed, name);
        // The sibling file stays where it was.
        QCOMPARE(tree.read("dir/other"), QByteArray("x"));

        // The info file names the original place, percent-encoded, and the time of deletion.
        const QByteArray infoText = readFile(Trash::infoFilePath(trashed));
        QVERIFY(infoText.startsWith("[Trash Info]\n"));
        // The 0xff byte may appear in the info file only percent-encoded.
        QVERIFY(!infoText.contains('\xff'));
        const TrashInfo info = Trash::readInfo(trashed);
        QCOMPARE(info.originalPath, original);
        QVERIFY(info.deletionDate >= before && info.deletionDate <= QDateTime::currentDateTime().addSecs(2));

        TrashItemJob restore(TrashItemJob::Action::Restore, { trashed });
        QVERIFY2(restore.run() == FileJob::State::Succeeded, qPrintable(restore.errorMessage()));
        QCOMPARE(tree.read("dir/" + name), QByteArray("content"));
        // Restoring removes both the item and its info file from the trash.
        QVERIFY(entryNames(Trash::filesPath()).isEmpty());
        QVERIFY(entryNames(Trash::infoPath()).isEmpty());
        // createdPaths reports the path the item came back to.
        QCOMPARE(restore.createdPaths(), QList<QByteArray> { original });
    }

    // Two items with the same name from different folders must both be kept, each with an info
    // file naming its own original.
    void sameNameTwiceGetsTwoEntries()
    {
        TempTree tree({ "a/", "a/f=1", "b/", "b/f=2" });
        TrashJob trash({ tree.path("a/f"), tree.path("b/f") });
        QVERIFY2(trash.run() == FileJob::State::Succeeded, qPrintable(trash.errorMessage()));
        const QByteArrayList names = entryNames(Trash::filesPath());
        QCOMPARE(names.size(), 2);
        for (const QByteArray &name : names) {
            const TrashInfo info = Trash::readInfo(name);
            QVERIFY(info.originalPath == tree.path("a/f") || info.originalPath == tree.path("b/f"));
        }
    }

    // A new file now sits at the original place. Restoring must fail and leave the new file, the
    // trashed item and its info file all as they were.
    void restoreNeverOverwrites()
    {
        TempTree tree({ "f=trashed" });
        TrashJob trash({ tree.path("f") });
        QCOMPARE(trash.run(), FileJob::State::Succeeded);
        tree.add("f=newer");
        const QByteArray trashed = onlyTrashedName();
        TrashItemJob restore(TrashItemJob::Action::Restore, { trashed });
        QCOMPARE(restore.run(), FileJob::State::Failed);
        QVERIFY(!restore.errorMessage().isEmpty());
        QCOMPARE(tree.read("f"), QByteArray("newer"));
        QCOMPARE(readFile(Trash::itemPath(trashed)), QByteArray("trashed"));
        QVERIFY(!readFile(Trash::infoFilePath(trashed)).isEmpty());
    }

    void restoreRemakesAVanishedFolder()
    {
        TempTree tree({ "gone/", "gone/deeper/", "gone/deeper/f=1" });
        TrashJob trash({ tree.path("gone/deeper/f") });
        QCOMPARE(trash.run(), FileJob::State::Succeeded);
        // rmdir removes only empty folders, deepest first, so the original's whole parent chain is
        // gone before restoring.
        QCOMPARE(::rmdir(tree.path("gone/deeper").constData()), 0);
        QCOMPARE(::rmdir(tree.path("gone").constData()), 0);
        TrashItemJob restore(TrashItemJob::Action::Restore, { onlyTrashedName() });
        QVERIFY2(restore.run() == FileJob::State::Succeeded, qPrintable(restore.errorMessage()));
        QCOMPARE(tree.read("gone/deeper/f"), QByteArray("1"));
    }

    // Without its info file the item cannot be restored and stays in files/.
    void restoreWithoutInfoFails()
    {
        TempTree tree({ "f=1" });
        TrashJob trash({ tree.path("f") });
        QCOMPARE(trash.run(), FileJob::State::Succeeded);
        const QByteArray trashed = onlyTrashedName();
        QCOMPARE(::unlink(Trash::infoFilePath(trashed).constData()), 0);
        TrashItemJob restore(TrashItemJob::Action::Restore, { trashed });
        QCOMPARE(restore.run(), FileJob::State::Failed);
        QCOMPARE(onlyTrashedName(), trashed);
    }

    // A trashed folder with contents is erased together with its info file, and unrelated files
    // stay.
    void deleteForGood()
    {
        TempTree tree({ "folder/", "folder/sub/", "folder/sub/f=1", "keep=k" });
        TrashJob trash({ tree.path("folder") });
        QCOMPARE(trash.run(), FileJob::State::Succeeded);
        TrashItemJob erase(TrashItemJob::Action::Delete, { onlyTrashedName() });
        QVERIFY2(erase.run() == FileJob::State::Succeeded, qPrintable(erase.errorMessage()));
        QVERIFY(entryNames(Trash::filesPath()).isEmpty());
        QVERIFY(entryNames(Trash::infoPath()).isEmpty());
        QCOMPARE(tree.read("keep"), QByteArray("k"));
    }

    void trashOnAnotherFileSystem()
    {
        ScratchMount mount(ScratchMount::Kind::Ext4);
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.failure()));
        const QByteArray file = mount.path() + "/on-tmpfs";
        QVERIFY(writePattern(file, 1000));
        TrashJob trash({ file });
        QVERIFY2(trash.run() == FileJob::State::Succeeded, qPrintable(trash.errorMessage()));
        // Not copied into the home trash: the volume's own trash folder holds it.
        QVERIFY(entryNames(Trash::filesPath()).isEmpty());
        // The volume's per-user trash folder, ".Trash-" plus the numeric user id, at the mount's
        // top.
        const QByteArray volumeTrash = mount.path() + "/.Trash-" + QByteArray::number(::getuid());
        QCOMPARE(entryNames(volumeTrash + "/files"), QByteArrayList { "on-tmpfs" });
        // The item arrives whole, its 1000-byte pattern intact.
        QVERIFY(hasPattern(volumeTrash + "/files/on-tmpfs", 1000));
        // The info file takes the item's name plus ".trashinfo".
        QCOMPARE(entryNames(volumeTrash + "/info"), QByteArrayList { "on-tmpfs.trashinfo" });
    }

    void trashRefusedLeavesTheItem()
    {
        // GIO keeps no trash on a tmpfs: the item must stay where it was, whole.
        ScratchMount mount;
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.failure()));
        const QByteArray file = mount.path() + "/kept";
        QVERIFY(writePattern(file, 5000));
        TrashJob trash({ file });
        QCOMPARE(trash.run(), FileJob::State::Failed);
        // The error message names the item in «».
        QVERIFY(trash.errorMessage().contains(QStringLiteral("«kept»")));
        QVERIFY(hasPattern(file, 5000));
        // Nothing else is created on the mount, not even a trash folder.
        QCOMPARE(entryNames(mount.path()), QByteArrayList { "kept" });
    }

    // An empty path column means the Path is rejected; an empty date means the date must be
    // invalid.
    void parseInfo_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("date");
        QTest::newRow("good") << QByteArray("[Trash Info]\nPath=/home/u/a%20b\nDeletionDate=2024-03-01T10:20:30\n")
                              << QByteArray("/home/u/a b") << QStringLiteral("2024-03-01T10:20:30");
        QTest::newRow("CRLF and comments") << QByteArray("# c\r\n[Trash Info]\r\nPath=/x\r\nDeletionDate=2024-03-01T10:20:30\r\n")
                                           << QByteArray("/x") << QStringLiteral("2024-03-01T10:20:30");
        // A relative Path is resolved against the base given to parseInfo, "/top" below.
        QTest::newRow("relative path") << QByteArray("[Trash Info]\nPath=docs/f\n") << QByteArray("/top/docs/f") << QString();
        QTest::newRow("non-UTF-8 bytes") << QByteArray("[Trash Info]\nPath=/a%FF%FE\n") << QByteArray("/a\xff\xfe") << QString();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QString();
        QTest::newRow("no group") << QByteArray("Path=/x\n") << QByteArray() << QString();
        // The Trash Info group must be the first group; another group before it makes the file
        // yield no path.
        QTest::newRow("other group first") << QByteArray("[Other]\nPath=/y\n[Trash Info]\nPath=/x\n") << QByteArray() << QString();
        // A bad Path does not stop the date from being read; the two fields are judged separately.
        QTest::newRow("bad escape") << QByteArray("[Trash Info]\nPath=/a%G1\nDeletionDate=2024-03-01T10:20:30\n") << QByteArray()
                                    << QStringLiteral("2024-03-01T10:20:30");
        QTest::newRow("encoded NUL") << QByteArray("[Trash Info]\nPath=/a%00b\n") << QByteArray() << QString();
        QTest::newRow("truncated escape") << QByteArray("[Trash Info]\nPath=/a%4") << QByteArray() << QString();
        QTest::newRow("bad date") << QByteArray("[Trash Info]\nPath=/x\nDeletionDate=yesterday\n") << QByteArray("/x") << QString();
        // A Path of "/" alone is rejected.
        QTest::newRow("root path") << QByteArray("[Trash Info]\nPath=/\n") << QByteArray() << QString();
        // With a duplicate key, the first value counts.
        QTest::newRow("first key wins") << QByteArray("[Trash Info]\nPath=/x\nPath=/y\n") << QByteArray("/x") << QString();
        // The explicit length keeps the leading NUL byte in the text.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff[Trash Info\n=\n==\n", 18) << QByteArray() << QString();
    }
    void parseInfo()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, path);
        QFETCH(QString, date);
        const TrashInfo info = Trash::parseInfo(text, "/top");
        QCOMPARE(info.originalPath, path);
        if (date.isEmpty())
            QVERIFY(!info.deletionDate.isValid());
        else
            QCOMPARE(info.deletionDate, QDateTime::fromString(date, Qt::ISODate));
    }
};

QTEST_GUILESS_MAIN(tst_Trash)
#include "tst_trash.moc"
