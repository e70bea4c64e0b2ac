/*
 * Exercises PasteJob's copy and move on TempTree fixtures and, where a ScratchMount can be
 * mounted, across a second file system. Each test builds a tree, runs the job to the end with
 * run() or unit by unit with step(), then checks listings, contents, inodes and modes. A clash
 * never replaces an entry: the item gets a free "(копия)" or "(копия N)" name instead. Cancelling
 * or filling the target must leave no partial output and keep the source. Problems raised mid-run
 * go to the callback set with setAsker, whose answer decides between skipping, retrying and
 * cancelling.
 */
#include "FileAccessChecks.h"
#include "FileTestSupport.h"
#include "PasteJob.h"
#include "ScratchMount.h"
#include "TempTree.h"

#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileTestSupport;
using Shell::FileJob;
using Shell::PasteJob;
using TestSupport::TempTree;

namespace {

// Turns literal names that carry the Cyrillic copy suffix into the UTF-8 bytes that TempTree and
// PasteJob paths are compared in.
QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

class tst_PasteJob : public QObject
{
    Q_OBJECT

private slots:
    void copyWithClashesGetsFreeNames()
    {
        // dst already holds a.txt and its first copy name, so the job has to move on to the
        // numbered "(копия 2)". The suffix goes before the extension.
        TempTree tree({ "src/", "src/a.txt=new", "dst/", "dst/a.txt=old", "dst/a (копия).txt=older" });
        PasteJob job(PasteJob::Mode::Copy, { tree.path("src/a.txt") }, tree.path("dst"));
        QVERIFY2(job.run() == FileJob::State::Succeeded, qPrintable(job.errorMessage()));
        QCOMPARE(tree.read("dst/a.txt"), QByteArray("old"));
        QCOMPARE(tree.read(utf8("dst/a (копия).txt")), QByteArray("older"));
        QCOMPARE(tree.read(utf8("dst/a (копия 2).txt")), QByteArray("new"));
        QCOMPARE(tree.read("src/a.txt"), QByteArray("new"));
        // Only the target the job actually made is reported, not the names it found taken.
        QCOMPARE(job.createdPaths(), QList<QByteArray> { tree.path(utf8("dst/a (копия 2).txt")) });
        QCOMPARE(entryNames(tree.path("dst")).size(), 3); // no temporary left behind
    }

    void copyIntoSameFolderMakesACopy()
    {
        // Pasting into the folder the items already live in clashes with the items themselves. The
        // \xff byte makes the second name invalid UTF-8, so its copy name has to be built on raw
        // bytes.
        TempTree tree({ "dir/", "dir/sub/", "dir/sub/f=1", "dir/x\xff=2" });
        PasteJob job(PasteJob::Mode::Copy, { tree.path("dir/sub"), tree.path("dir/x\xff") }, tree.path("dir"));
        QVERIFY2(job.run() == FileJob::State::Succeeded, qPrintable(job.errorMessage()));
        // Both the folder, with its content, and the file get a copy beside the original. x\xff
        // has no extension, so the suffix goes after the raw byte.
        QCOMPARE(treeListing(tree.path("dir")),
            (QByteArrayList {
                utf8("sub (копия)/"), utf8("sub (копия)/f"), "sub/", "sub/f", "x\xff", QByteArray("x\xff") + utf8(" (копия)") }));
        QCOMPARE(tree.read(QByteArray("dir/x\xff") + utf8(" (копия)")), QByteArray("2"));
    }

    void moveWithinOneFileSystemIsARename()
    {
        // dst/big already exists, so the move must land at "big (копия)" rather than merge into
        // the existing folder.
        TempTree tree({ "src/", "src/big/", "src/big/f=data", "dst/", "dst/big/" });
        struct stat before;
        QCOMPARE(::stat(tree.path("src/big/f").constData(), &before), 0);
        PasteJob job(PasteJob::Mode::Move, { tree.path("src/big") }, tree.path("dst"));
        QVERIFY2(job.run() == FileJob::State::Succeeded, qPrintable(job.errorMessage()));
        QVERIFY(!tree.exists("src/big"));
        QVERIFY(tree.exists("dst/big")); // the existing folder is untouched, not merged
        struct stat after;
        QCOMPARE(::stat(tree.path(utf8("dst/big (копия)/f")).constData(), &after), 0);
        // An equal inode number shows the file was renamed in place, not copied and then deleted.
        QCOMPARE(after.st_ino, before.st_ino);
    }

    void moveToWhereItIsDoesNothing()
    {
        TempTree tree({ "dir/", "dir/f=1" });
        // Moving an item into the folder it already lives in succeeds without making a copy name.
        PasteJob job(PasteJob::Mode::Move, { tree.path("dir/f") }, tree.path("dir"));
        QVERIFY2(job.run() == FileJob::State::Succeeded, qPrintable(job.errorMessage()));
        QCOMPARE(entryNames(tree.path("dir")), QByteArrayList { "f" });
    }

    void folderNeverIntoItself_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("copy into itself") << int(PasteJob::Mode::Copy) << QByteArray("a");
        QTest::newRow("copy into a descendant") << int(PasteJob::Mode::Copy) << QByteArray("a/b/c");
        QTest::newRow("move into itself") << int(PasteJob::Mode::Move) << QByteArray("a");
        QTest::newRow("move into a descendant") << int(PasteJob::Mode::Move) << QByteArray("a/b");
        // The link resolves to a/b, so this target is inside a even though its path does not start
        // with a.
        QTest::newRow("through a link") << int(PasteJob::Mode::Copy) << QByteArray("link");
    }
    void folderNeverIntoItself()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, target);
        TempTree tree({ "a/", "a/b/", "a/b/c/", "a/f=x", "link->a/b" });
        const QByteArrayList before = treeListing(tree.path());
        PasteJob job(PasteJob::Mode(mode), { tree.path("a") }, tree.path(target));
        // Every row must be refused before anything is touched, which the unchanged listing below
        // checks.
        QCOMPARE(job.run(), FileJob::State::Failed);
        QVERIFY(!job.errorMessage().isEmpty());
        QCOMPARE(treeListing(tree.path()), before);
    }

    void copyKeepsLinksModesAndSpecialFiles()
    {
        // ../elsewhere does not exist, so the copy has to recreate the link itself rather than
        // follow it.
        TempTree tree({ "src/", "src/link->../elsewhere", "src/run=#!", "src/ro/", "src/ro/f=1", "dst/" });
        QCOMPARE(::chmod(tree.path("src/run").constData(), 0751), 0);
        QCOMPARE(::mkfifo(tree.path("src/fifo").constData(), 0600), 0);
        // The copy must still place f inside dst/src/ro and end with the same read-only 0555 mode.
        QCOMPARE(::chmod(tree.path("src/ro").constData(), 0555), 0);
        PasteJob job(PasteJob::Mode::Copy, { tree.path("src") }, tree.path("dst"));
        QVERIFY2(job.run() == FileJob::State::Succeeded, qPrintable(job.errorMessage()));
        char link[64] = {};
        // 12 is the length of "../elsewhere", so the link target is copied byte for byte.
        QCOMPARE(::readlink(tree.path("dst/src/link").constData(), link, sizeof link - 1), ssize_t(12));
        QCOMPARE(QByteArray(link), QByteArray("../elsewhere"));
        struct stat st;
        QCOMPARE(::stat(tree.path("dst/src/run").constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0751));
        // lstat confirms the copy is itself a FIFO rather than a regular file made from its
        // content.
        QCOMPARE(::lstat(tree.path("dst/src/fifo").constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QCOMPARE(::stat(tree.path("dst/src/ro").constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0555));
        QCOMPARE(tree.read("dst/src/ro/f"), QByteArray("1"));
        ::chmod(tree.path("src/ro").constData(), 0755);
        ::chmod(tree.path("dst/src/ro").constData(), 0755);
    }

    void missingSourceFailsAndLeavesOthers()
    {
        TempTree tree({ "a=1", "dst/" });
        // The first source is missing, so the whole move fails. The second source must be neither
        // moved nor partly copied into dst.
        PasteJob job(PasteJob::Mode::Move, { tree.path("gone"), tree.path("a") }, tree.path("dst"));
        QCOMPARE(job.run(), FileJob::State::Failed);
        QCOMPARE(tree.read("a"), QByteArray("1"));
        QVERIFY(entryNames(tree.path("dst")).isEmpty());
    }

    void cancelInTheMiddleOfALargeCopy()
    {
        TempTree tree({ "dst/", "dst/keep=k" });
        // 48 << 20 is 48 MiB, so stepping stops once at least 12 MiB have been written.
        const qint64 size = 48 << 20;
        QVERIFY(writePattern(tree.path("big.bin"), size));
        PasteJob job(PasteJob::Mode::Copy, { tree.path("big.bin") }, tree.path("dst"));
        // Step until part of the file is written, then cancel.
        while (job.bytesDone() < size / 4)
            QVERIFY(job.step(1));
        QVERIFY(job.bytesDone() < size);
        QCOMPARE(entryNames(tree.path("dst")).size(), 2); // keep and the hidden temporary
        job.cancel();
        // Once cancelled, step() returns false and the state becomes Cancelled. The hidden
        // temporary is gone and only keep remains.
        QVERIFY(!job.step());
        QCOMPARE(job.state(), FileJob::State::Cancelled);
        QCOMPARE(entryNames(tree.path("dst")), QByteArrayList { "keep" });
        // The source is checked against its full pattern, so it is still complete after the
        // cancel.
        QVERIFY(hasPattern(tree.path("big.bin"), size));
    }

    void cancelOfAMoveAcrossFileSystemsKeepsTheSource()
    {
        ScratchMount mount;
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.failure()));
        TempTree tree({ "folder/", "folder/a=1" });
        // 24 MiB, cancelled once half of it has been copied to the other file system.
        const qint64 size = 24 << 20;
        QVERIFY(writePattern(tree.path("folder/big"), size));
        PasteJob job(PasteJob::Mode::Move, { tree.path("folder") }, mount.path());
        while (job.bytesDone() < size / 2)
            QVERIFY(job.step(1));
        job.cancel();
        // run() after cancel() finishes the cancellation. The mount must then hold nothing, and
        // the source folder must still hold both files, with big intact.
        job.run();
        QCOMPARE(job.state(), FileJob::State::Cancelled);
        QVERIFY(entryNames(mount.path()).isEmpty());
        QCOMPARE(treeListing(tree.path("folder")), (QByteArrayList { "a", "big" }));
        QVERIFY(hasPattern(tree.path("folder/big"), size));
    }

    void moveAcrossFileSystemsCopiesThenRemoves()
    {
        ScratchMount mount;
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.failure()));
        // l is a symlink and x\xfe a non-UTF-8 name. Both must survive the move across file
        // systems, which copies and then removes.
        TempTree tree({ "tree/", "tree/sub/", "tree/sub/x\xfe=raw", "tree/l->sub", "loose=1" });
        QVERIFY(writePattern(tree.path("tree/sub/big"), 3 << 20));
        // A folder already named tree on the mount forces the moved folder to a copy name. loose
        // does not clash, so it keeps its name.
        QVERIFY(::mkdir((mount.path() + "/tree").constData(), 0755) == 0);
        PasteJob job(PasteJob::Mode::Move, { tree.path("tree"), tree.path("loose") }, mount.path());
        QVERIFY2(job.run() == FileJob::State::Succeeded, qPrintable(job.errorMessage()));
        QVERIFY(!tree.exists("tree"));
        QVERIFY(!tree.exists("loose"));
        const QByteArray moved = mount.path() + utf8("/tree (копия)");
        QCOMPARE(treeListing(moved), (QByteArrayList { "l", "sub/", "sub/big", "sub/x\xfe" }));
        QVERIFY(hasPattern(moved + "/sub/big", 3 << 20));
        QCOMPARE(entryNames(mount.path()), (QByteArrayList { "loose", "tree", utf8("tree (копия)") }));
        // One created path per source: the renamed folder and loose.
        QCOMPARE(job.createdPaths().size(), 2);
    }

    void copyAcrossFileSystemsWithClash()
    {
        ScratchMount mount;
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.failure()));
        TempTree tree({ "f.txt=mine" });
        TempTree other;
        // The clashing f.txt on the mount is a dangling symlink. A check that followed it would
        // find nothing there, but it must still count as taken.
        QVERIFY(::symlink("/nonexistent", (mount.path() + "/f.txt").constData()) == 0);
        PasteJob job(PasteJob::Mode::Copy, { tree.path("f.txt") }, mount.path());
        QVERIFY2(job.run() == FileJob::State::Succeeded, qPrintable(job.errorMessage()));
        char link[32] = {};
        QVERIFY(::readlink((mount.path() + "/f.txt").constData(), link, sizeof link - 1) > 0); // the dangling link stays
        QCOMPARE(tree.read("f.txt"), QByteArray("mine"));
    }

    void unreadableSubfolderAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("skip") << int(FileJob::Answer::Skip);
        QTest::newRow("cancel") << int(FileJob::Answer::Cancel);
    }
    void unreadableSubfolderAsks()
    {
        QFETCH(int, answer);
        // Mode 0 on t/locked makes it unreadable, so the scan has to raise exactly one problem for
        // it.
        TempTree tree({ "t/", "t/locked/", "t/locked/secret=s", "t/ok=1", "t/sub/", "t/sub/x=2", "dst/" });
        QCOMPARE(::chmod(tree.path("t/locked").constData(), 0), 0);
        // The mode is put back even if a check fails, so the fixture can be removed.
        auto restore = qScopeGuard([&] { ::chmod(tree.path("t/locked").constData(), 0755); });
        const TestSupport::FileAccessChecks asPlainUser;
        // Root can read the mode-0 folder without any problem being raised. The test therefore
        // runs only as a plain user or with FileAccessChecks active.
        if (!asPlainUser.isActive() && ::geteuid() == 0)
            QSKIP("cannot drop the file-access capabilities");
        PasteJob job(PasteJob::Mode::Copy, { tree.path("t") }, tree.path("dst"));
        QList<FileJob::Problem> asked;
        job.setAsker([&](const FileJob::Problem &problem) {
            asked.append(problem);
            return FileJob::Answer(answer);
        });
        const FileJob::State state = job.run();
        // Exactly one problem, for the locked folder: nothing inside it is ever reached.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().item, tree.qpath("t/locked"));
        if (FileJob::Answer(answer) == FileJob::Answer::Skip) {
            QCOMPARE(state, FileJob::State::Succeeded);
            QCOMPARE(treeListing(tree.path("dst/t")), (QByteArrayList { "ok", "sub/", "sub/x" }));
            QCOMPARE(job.skipped().size(), 1);
            // The single skipped entry names the locked folder's path.
            QVERIFY(job.skipped().first().contains(tree.qpath("t/locked")));
        } else {
            QCOMPARE(state, FileJob::State::Cancelled);
            QVERIFY(entryNames(tree.path("dst")).isEmpty()); // no partial target
        }
    }

    void vanishedFileIsSkippedOrRetried()
    {
        TempTree tree({ "t/", "t/a=1", "t/b=2", "dst/" });
        PasteJob job(PasteJob::Mode::Copy, { tree.path("t") }, tree.path("dst"));
        // Scanned, then the user deletes one file before it is copied.
        while (job.bytesTotal() < 0)
            QVERIFY(job.step(0));
        QCOMPARE(::unlink(tree.path("t/a").constData()), 0);
        QStringList reasons;
        job.setAsker([&](const FileJob::Problem &problem) {
            reasons.append(problem.reason);
            if (reasons.size() == 1) {
                tree.add("t/a=back"); // it comes back: retrying copies it
                return FileJob::Answer::Retry;
            }
            return FileJob::Answer::Skip;
        });
        QCOMPARE(job.run(), FileJob::State::Succeeded);
        // Only one reason is recorded: the retry copied the file, so Skip is never returned and
        // skipped() stays empty.
        QCOMPARE(reasons, QStringList { QStringLiteral("Нет такого файла или папки") });
        QCOMPARE(tree.read("dst/t/a"), QByteArray("back"));
        QCOMPARE(tree.read("dst/t/b"), QByteArray("2"));
        QVERIFY(job.skipped().isEmpty());
    }

    void fullTargetStopsAndLeavesNothingHalfMade()
    {
        // A 1 MiB tmpfs cannot hold the 3 MiB file, so both modes run out of space on the target.
        ScratchMount mount(ScratchMount::Kind::Tmpfs, 1 << 20);
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.failure()));
        TempTree tree({ "t/", "t/small=1" });
        QVERIFY(writePattern(tree.path("t/big"), 3 << 20));
        for (PasteJob::Mode mode : { PasteJob::Mode::Copy, PasteJob::Mode::Move }) {
            PasteJob job(mode, { tree.path("t") }, mount.path());
            job.setAsker([](const FileJob::Problem &) { return FileJob::Answer::SkipAll; }); // a full disk is not skipped
            QCOMPARE(job.run(), FileJob::State::Failed);
            // The message names the full target and begins with the job's out-of-space text.
            QVERIFY2(job.errorMessage().contains(QFile::decodeName(mount.path())), qPrintable(job.errorMessage()));
            QVERIFY2(job.errorMessage().startsWith(QStringLiteral("Недостаточно места")), qPrintable(job.errorMessage()));
            // Even for Move, nothing half-made is left on the mount and both source files stay
            // whole.
            QVERIFY(entryNames(mount.path()).isEmpty());
            QVERIFY(hasPattern(tree.path("t/big"), 3 << 20));
            QCOMPARE(tree.read("t/small"), QByteArray("1"));
        }
    }

    void exactTargetNeverReplaced()
    {
        TempTree tree({ "item=new", "place/", "place/item=existing" });
        // ExactTarget fixes the final path itself, so no copy name is chosen. An entry already at
        // that path makes the move fail and leaves both items as they were.
        PasteJob job(PasteJob::Mode::Move, PasteJob::ExactTarget { tree.path("item"), tree.path("place/item") });
        QCOMPARE(job.run(), FileJob::State::Failed);
        QCOMPARE(tree.read("place/item"), QByteArray("existing"));
        QCOMPARE(tree.read("item"), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(tst_PasteJob)
#include "tst_pastejob.moc"
