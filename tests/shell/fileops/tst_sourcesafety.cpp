// What a move or a delete removes is exactly what it scanned and copied: a source changed after its
// copy stays, a folder swapped for a link never leads the removal outside the chosen tree, and a
// folder that can be listed but not searched is never taken for an empty one.

#include "FileAccessChecks.h"
#include "FileTestSupport.h"
#include "PasteJob.h"
#include "ScratchMount.h"
#include "TempTree.h"
#include "TreeRemoval.h"
#include "TreeScanner.h"

#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileTestSupport;
using Shell::FileJob;
using Shell::PasteJob;
using Shell::TreeRemoval;
using Shell::TreeScanner;
using TestSupport::TempTree;

namespace {

enum class Edit { Append, SameSizeRewrite, SaveByRename, Truncate };

// What the user does to a file between the job's copy and its removal of the source.
bool applyEdit(const QByteArray &path, Edit edit)
{
    // The file's times come from a coarse kernel clock: an edit in the very tick of the copy's end
    // would keep them, so the test leaves a tick between.
    QThread::msleep(20);
    switch (edit) {
    case Edit::Append:
        return writeFile(path, " and more", O_APPEND);
    case Edit::SameSizeRewrite:
        return writeFile(path, "ORIGINAL", O_TRUNC);
    case Edit::SaveByRename:
        return writeFile(path + ".new", "saved anew", O_TRUNC) && ::rename((path + ".new").constData(), path.constData()) == 0;
    case Edit::Truncate:
        return ::truncate(path.constData(), 3) == 0;
    }
    return false;
}

QByteArray editedContent(Edit edit)
{
    switch (edit) {
    case Edit::Append:
        return "original and more";
    case Edit::SameSizeRewrite:
        return "ORIGINAL";
    case Edit::SaveByRename:
        return "saved anew";
    case Edit::Truncate:
        return "ori";
    }
    return {};
}

// Steps @p job one unit at a time until @p ready holds (false if the job ended first).
template<typename Ready> bool stepUntil(FileJob &job, Ready ready)
{
    while (!ready()) {
        if (!job.step(0))
            return false;
    }
    return true;
}

} // namespace

class tst_SourceSafety : public QObject
{
    Q_OBJECT

private slots:
    void moveKeepsASourceEditedAfterItsCopy_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<bool>("inFolder");
        QTest::newRow("append") << int(Edit::Append) << true;
        QTest::newRow("same-size rewrite") << int(Edit::SameSizeRewrite) << true;
        QTest::newRow("save by rename") << int(Edit::SaveByRename) << true;
        QTest::newRow("truncation") << int(Edit::Truncate) << true;
        QTest::newRow("append, the file moved alone") << int(Edit::Append) << false;
        QTest::newRow("save by rename, the file moved alone") << int(Edit::SaveByRename) << false;
    }
    void moveKeepsASourceEditedAfterItsCopy()
    {
        QFETCH(int, edit);
        QFETCH(bool, inFolder);
        ScratchMount mount;
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.failure()));
        TempTree tree({ "tree/", "tree/f=original", "tree/other=o", "alone=original" });
        const QByteArray source = inFolder ? "tree" : "alone";
        const QByteArray edited = inFolder ? "tree/f" : "alone";
        PasteJob job(PasteJob::Mode::Move, { tree.path(source) }, mount.path());
        // Up to the moment the copy is in place, before any source goes.
        QVERIFY(stepUntil(job, [&] { return !job.createdPaths().isEmpty(); }));
        QVERIFY(applyEdit(tree.path(edited), Edit(edit)));
        job.run();

        QCOMPARE(tree.read(edited), editedContent(Edit(edit)));
        const QByteArray copied = mount.path() + '/' + (inFolder ? QByteArray("tree/f") : QByteArray("alone"));
        QCOMPARE(readFile(copied), QByteArray("original"));
        if (inFolder) {
            // What did not change went: the move still happened for it.
            QVERIFY(!tree.exists("tree/other"));
            QCOMPARE(readFile(mount.path() + "/tree/other"), QByteArray("o"));
        }
        QVERIFY(!job.errorMessage().isEmpty() || !job.skipped().isEmpty());
        const QString said = job.errorMessage() + job.skipped().join(u'\n');
        QVERIFY2(said.contains(inFolder ? QStringLiteral("f") : QStringLiteral("alone")), qPrintable(said));
    }

    void deleteNeverFollowsAFolderSwappedForALink()
    {
        TempTree tree({ "t/", "t/sub/", "t/sub/f=inside", "t/g=1", "outside/", "outside/f=precious" });
        TreeRemoval removal({ tree.path("t") });
        QVERIFY(stepUntil(removal, [&] { return removal.bytesTotal() >= 0; })); // scanned
        QCOMPARE(::rename(tree.path("t/sub").constData(), tree.path("moved-away").constData()), 0);
        QCOMPARE(::symlink(tree.path("outside").constData(), tree.path("t/sub").constData()), 0);
        removal.run();

        QCOMPARE(tree.read("outside/f"), QByteArray("precious"));
        QCOMPARE(tree.read("moved-away/f"), QByteArray("inside"));
        QVERIFY(!tree.exists("t/g"));
        QVERIFY(removal.state() != FileJob::State::Succeeded || !removal.skipped().isEmpty());
    }

    void moveNeverFollowsASourceFolderSwappedForALink()
    {
        ScratchMount mount;
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.failure()));
        TempTree tree({ "t/", "t/sub/", "t/sub/f=inside", "outside/", "outside/f=precious" });
        PasteJob job(PasteJob::Mode::Move, { tree.path("t") }, mount.path());
        QVERIFY(stepUntil(job, [&] { return !job.createdPaths().isEmpty(); }));
        QCOMPARE(::rename(tree.path("t/sub").constData(), tree.path("moved-away").constData()), 0);
        QCOMPARE(::symlink(tree.path("outside").constData(), tree.path("t/sub").constData()), 0);
        job.run();

        QCOMPARE(tree.read("outside/f"), QByteArray("precious"));
        QCOMPARE(tree.read("moved-away/f"), QByteArray("inside"));
        QCOMPARE(readFile(mount.path() + "/t/sub/f"), QByteArray("inside"));
    }

    void folderThatCanBeListedButNotSearched()
    {
        TempTree tree({ "t/", "t/ro/", "t/ro/f=hidden from a plain user", "t/ok=1", "dst/" });
        QCOMPARE(::chmod(tree.path("t/ro").constData(), 0444), 0);
        auto restore = qScopeGuard([&] { ::chmod(tree.path("t/ro").constData(), 0755); });
        const TestSupport::FileAccessChecks asPlainUser;
        if (!asPlainUser.isActive() && ::geteuid() == 0)
            QSKIP("cannot drop the file-access capabilities");

        TreeScanner scanner(tree.path("t"));
        while (scanner.step()) { }
        QCOMPARE(scanner.unreadable(), QByteArrayList { "ro" });

        PasteJob job(PasteJob::Mode::Copy, { tree.path("t") }, tree.path("dst"));
        QCOMPARE(job.run(), FileJob::State::Failed);
        QVERIFY2(job.errorMessage().contains(QStringLiteral("ro")), qPrintable(job.errorMessage()));
        QVERIFY(entryNames(tree.path("dst")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SourceSafety)
#include "tst_sourcesafety.moc"
