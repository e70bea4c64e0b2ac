// File operations on remote locations through the same jobs as local ones: a private SFTP server
// and a private WebDAV server on 127.0.0.1, both mounted through GVfs of the test's own D-Bus
// session. Renaming in place, deleting where there is no trash, cancelling a copy midway, copying
// between the two servers, and a file of 100 MB both ways, every byte compared.
#include "../views/ViewsTestMain.h"
#include "DavServer.h"
#include "FileTestSupport.h"
#include "GioMountOperation.h"
#include "Namespace.h"
#include "NetworkFolder.h"
#include "NetworkLocations.h"
#include "PasteJob.h"
#include "RemoteTestUi.h"
#include "SftpServer.h"
#include "ShellContextMenu.h"
#include "ShellTypes.h"
#include "TempTree.h"
#include "Trash.h"
#include "TrashJob.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <thread>
#include <unistd.h>

using namespace Shell;
using namespace FileTestSupport;
using namespace RemoteTestUi;
using TestSupport::TempTree;

namespace {

// Answers what GVfs asks while mounting: trusts the test server's host key, gives the password.
class ScriptedPrompter : public MountPrompter
{
public:
    // Keeps the one password given to every password request; the SFTP mount is given an empty
    // one.
    explicit ScriptedPrompter(QString password)
        : m_password(std::move(password))
    { }
    // Answers each request at once and never cancels, always with the same stored password,
    // whatever the request holds.
    void askPassword(const PasswordRequest &, std::function<void(const PasswordReply &)> reply) override
    {
        PasswordReply answer;
        answer.cancelled = false;
        answer.password = m_password;
        reply(answer);
    }
    // Picks choice 0 for any question, without looking at the message or the choices offered.
    void askQuestion(const QString &, const QStringList &, std::function<void(int)> reply) override { reply(0); }

private:
    QString m_password;
};

// Answers the question a delete asks with the button captioned @p button, once it shows; keeps its text.
void answerDeleteQuestion(const QString &button, QString *question)
{
    // The zero timer runs on the next event-loop pass, which happens inside the dialog's own loop,
    // so this must be called before the delete is started.
    QTimer::singleShot(0, [button, question] {
        auto *box = visibleDialog<QMessageBox>(QStringLiteral("DeleteConfirmation"));
        // If no such dialog is visible when the timer fires, nothing is answered and *question
        // keeps its old text.
        if (!box)
            return;
        *question = box->text();
        // Clicks every button whose caption matches exactly; if none matches, the dialog stays
        // open.
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == button)
                candidate->click();
        }
    });
}

} // namespace

// Mounts both servers once in initTestCase; every test then writes and checks files on the
// servers' own disks through served() and drives the jobs through the mounted paths from remote()
// or the identifiers from remoteId().
class tst_RemoteFileOps : public QObject
{
    Q_OBJECT

    SftpServer m_sftp;
    DavServer m_dav;
    // Each stays empty when its mount failed or no mounted location matched; initTestCase then
    // fails.
    QByteArray m_sftpKey, m_davKey; // the mounted locations' addresses
    // Created only after both mounts succeeded; the delete test clears its messages and expects
    // none after a confirmed delete.
    std::unique_ptr<MessageBoxWatcher> m_boxes;

    // Mounts @p uri with @p password for what is asked; the mounted location's address.
    QByteArray mount(const QByteArray &uri, const QString &password)
    {
        // Declared before the operation, so it is destroyed after it and outlives any prompt the
        // operation may still make.
        ScriptedPrompter prompter(password);
        // The optional tells "no answer yet" apart from an answer that failed.
        std::optional<GioMountOperation::Result> result;
        const std::unique_ptr<GioMountOperation> operation
            = GioMountOperation::mount(uri, &prompter, [&](const GioMountOperation::Result &r) { result = r; });
        // Waits up to 30 s while pumping events; a timeout and a failed result both give an empty
        // key.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 30000) || !result->ok) {
            qWarning("mounting %s: %s", uri.constData(), result ? qPrintable(result->error) : "no answer");
            return {};
        }
        const QByteArray host = uri.mid(uri.indexOf('@') + 1);
        for (const NetworkLocation &location : NetworkLocations::all()) {
            // The first mounted, non-kernel location whose key contains that host wins; with no
            // '/', left(-1) keeps the whole host.
            if (location.mounted && !location.kernelMount && location.key.contains(host.left(host.indexOf('/'))))
                return location.key;
        }
        return {};
    }

    // The folder a server serves, as the file operations see it (GVfs's FUSE view).
    QByteArray remote(const QString &server) const
    {
        // Any name other than "sftp" is taken as the WebDAV server.
        const bool sftp = server == QLatin1String("sftp");
        const std::optional<NetworkLocation> location = NetworkLocations::find(sftp ? m_sftpKey : m_davKey);
        // Empty when the location is unknown or has no local path.
        if (!location || location->path.isEmpty())
            return {};
        // The SFTP location's path is joined with the served folder's disk path, while the WebDAV
        // location's path is the served folder itself.
        return sftp ? location->path + m_sftp.served() : location->path;
    }
    // The same folder on the server's own disk, to check what arrived.
    QByteArray served(const QString &server) const { return server == QLatin1String("sftp") ? m_sftp.served() : m_dav.served(); }

    // The namespace's identifier of @p name in the folder a server serves.
    ItemIdList remoteId(const QString &server, const QByteArray &name) const
    {
        const bool sftp = server == QLatin1String("sftp");
        // Starts from the mounted location's identifier and descends from there.
        ItemIdList id = NetworkFolder::locationId(sftp ? m_sftpKey : m_davKey);
        if (sftp) {
            // Descends one child per path component; e.g. "/tmp/x" splits into "", "tmp", "x", and
            // the empty part is skipped.
            for (const QByteArray &part : m_sftp.served().split('/')) {
                if (!part.isEmpty())
                    id = id.child(part);
            }
        }
        return id.child(name);
    }

    // Gives data-driven tests one row per server; the value "dav" only has to differ from "sftp"
    // for remote(), served() and remoteId().
    static void addServers()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("sftp") << QStringLiteral("sftp");
        QTest::newRow("webdav") << QStringLiteral("dav");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        // The || stops early, so the WebDAV server is not started when the SFTP one fails; both
        // failures skip rather than fail.
        if (!m_sftp.start(&why) || !m_dav.start(&why))
            QSKIP(qPrintable(QStringLiteral("no servers and GVfs here: %1").arg(why)));
        if (!NetworkLocations::gvfsAvailable())
            QSKIP("GIO does not use GVfs in this session");
        // Both mounts must come before anything that calls remote() or remoteId().
        m_sftpKey = mount(m_sftp.uri(), {});
        m_davKey = mount(m_dav.uri(), m_dav.password());
        QVERIFY(!m_sftpKey.isEmpty() && !m_davKey.isEmpty());
        // A mount without a local path would leave every job test without a target, so this is
        // checked once here.
        QVERIFY(!remote(QStringLiteral("sftp")).isEmpty() && !remote(QStringLiteral("dav")).isEmpty());
        m_boxes = std::make_unique<MessageBoxWatcher>();
    }

    void renamesInPlaceNeverOverAnother_data() { addServers(); }
    void renamesInPlaceNeverOverAnother()
    {
        QFETCH(QString, server);
        const QByteArray on = served(server);
        // Different sizes (10 and 20) let hasPattern tell the two files apart after the refused
        // rename.
        QVERIFY(writePattern(on + "/old-name.txt", 10));
        QVERIFY(writePattern(on + "/taken.txt", 20));

        // The new name holds Cyrillic letters and a space, and the returned identifier must equal
        // the one built for that name.
        const ItemIdList renamed = Namespace::rename(remoteId(server, "old-name.txt"), QStringLiteral("новое имя.txt"));
        QCOMPARE(renamed, remoteId(server, "новое имя.txt"));
        QVERIFY(hasPattern(on + "/новое имя.txt", 10));
        QVERIFY(!QFile::exists(QFile::decodeName(on + "/old-name.txt")));

        // A name another item has is refused, and both stay as they were.
        bool refused = false;
        // Counts as refused only with this exact message; any other error or no error leaves
        // refused false.
        try {
            Namespace::rename(renamed, QStringLiteral("taken.txt"));
        } catch (const ShellError &error) {
            refused = QString::fromUtf8(error.what()) == QStringLiteral("Rename to taken.txt failed");
        }
        QVERIFY(refused);
        QVERIFY(hasPattern(on + "/новое имя.txt", 10));
        QVERIFY(hasPattern(on + "/taken.txt", 20));
        // Cleanup goes through the server's disk; unlink returns 0 only if the file is still there
        // under that name.
        QCOMPARE(::unlink((on + "/новое имя.txt").constData()), 0);
        QCOMPARE(::unlink((on + "/taken.txt").constData()), 0);
    }

    void deletingWhereThereIsNoTrashAsksFirst_data() { addServers(); }
    void deletingWhereThereIsNoTrashAsksFirst()
    {
        QFETCH(QString, server);
        const QByteArray on = served(server);
        // A nested folder, so the delete must remove a whole tree, not a single file.
        QVERIFY(QDir().mkpath(QFile::decodeName(on + "/doomed/inner")));
        QVERIFY(writePattern(on + "/doomed/inner/file.bin", 1000));
        const ItemIdList doomed = remoteId(server, "doomed");
        // Precondition for the rest: the mounted path has no trash, which is what makes the menu
        // offer permanent deletion.
        QVERIFY(!Trash::isAvailableFor(remote(server) + "/doomed"));
        const ContextMenuModel menu(doomed);
        QVERIFY(menu.entry(QStringLiteral("delete")));
        QCOMPARE(menu.entry(QStringLiteral("delete"))->caption, QStringLiteral("Удалить навсегда"));
        // Snapshot to prove later that the delete put nothing in the trash.
        const QList<QByteArray> trashBefore = Trash::itemNames();

        // The question says there is no trash; "Отмена" keeps everything.
        QString question;
        QWidget parent;
        // Scheduled before run(), since run() blocks in the confirmation dialog until a button is
        // clicked.
        answerDeleteQuestion(QStringLiteral("Отмена"), &question);
        // Cancelling gives MenuOutcome::None and leaves the tree and its file intact.
        QCOMPARE(Views::ShellContextMenu::run(doomed, QStringLiteral("delete"), &parent), MenuOutcome::None);
        QCOMPARE(question, QStringLiteral("На сервере нет корзины. Удалить «doomed» навсегда? Восстановить его будет нельзя."));
        QVERIFY(hasPattern(on + "/doomed/inner/file.bin", 1000));

        // Answered, the item goes for good: nothing went to the trash, and nothing else went.
        QVERIFY(writePattern(on + "/neighbour.txt", 5));
        // Cleared so only messages from this delete are checked below.
        m_boxes->messages.clear();
        answerDeleteQuestion(QStringLiteral("Удалить"), &question);
        QCOMPARE(Views::ShellContextMenu::run(doomed, QStringLiteral("delete"), &parent), MenuOutcome::Deleted);
        QVERIFY2(m_boxes->messages.isEmpty(), qPrintable(m_boxes->messages.join(u'\n')));
        QVERIFY(!QFile::exists(QFile::decodeName(on + "/doomed")));
        QVERIFY(hasPattern(on + "/neighbour.txt", 5));
        QCOMPARE(Trash::itemNames(), trashBefore);
        QCOMPARE(::unlink((on + "/neighbour.txt").constData()), 0);
    }

    void trashingThereFailsWithTheReason()
    {
        // Moving to the trash where there is none (an undo's redo, another program's request)
        // fails with the reason, and the item stays.
        QVERIFY(writePattern(served(QStringLiteral("sftp")) + "/kept.txt", 7));
        // Run directly rather than through the menu, so no confirmation is asked and the job
        // itself must refuse.
        TrashJob job({ remote(QStringLiteral("sftp")) + "/kept.txt" });
        QCOMPARE(job.run(), FileJob::State::Failed);
        QCOMPARE(job.errorMessage(),
            QStringLiteral("Не удалось переместить «kept.txt» в корзину: здесь нет корзины, удалить можно только навсегда"));
        // The failed job left the file whole on the server's disk.
        QVERIFY(hasPattern(served(QStringLiteral("sftp")) + "/kept.txt", 7));
        QCOMPARE(::unlink((served(QStringLiteral("sftp")) + "/kept.txt").constData()), 0);
    }

    void cancellingACopyMidwayLeavesNothingHalfMade_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("upload");
        QTest::newRow("sftp, up") << QStringLiteral("sftp") << true;
        QTest::newRow("sftp, down") << QStringLiteral("sftp") << false;
        QTest::newRow("webdav, up") << QStringLiteral("dav") << true;
    }
    void cancellingACopyMidwayLeavesNothingHalfMade()
    {
        QFETCH(QString, server);
        QFETCH(bool, upload);
        // 64 MiB, large enough that cancelling after the first bytes lands midway through the
        // copy.
        constexpr qint64 size = 64 * 1024 * 1024;
        TempTree local;
        // Upload copies a local file to the server; download writes the source on the server's
        // disk and copies it through the mounted path.
        const QByteArray source = upload ? local.path("big.bin") : served(server) + "/big.bin";
        QVERIFY(writePattern(source, size));
        const QByteArray target = upload ? remote(server) : local.path("");
        // Checked on the server's disk for uploads and in the temporary folder for downloads.
        const QByteArray targetOnDisk = upload ? served(server) : local.path("");
        // Snapshot taken before the job, so any leftover name, final or temporary, shows up as a
        // difference.
        const QByteArrayList before = entryNames(targetOnDisk);

        PasteJob job(PasteJob::Mode::Copy, { upload ? source : remote(server) + "/big.bin" }, target);
        // The job runs on its own thread while this thread pumps events in qWaitFor.
        std::thread worker([&job] { job.run(); });
        // Stops waiting once bytes have moved or the job has already ended, or after 20 s.
        const bool started = QTest::qWaitFor([&] { return job.progress().bytesDone > 0 || job.isFinished(); }, 20000);
        job.cancel();
        worker.join();
        // Checked only after join: a failing QVERIFY returns, and destroying a joinable
        // std::thread calls std::terminate.
        QVERIFY(started);
        QCOMPARE(job.state(), FileJob::State::Cancelled);
        // Neither the final name nor the temporary one stays; the source is whole.
        QCOMPARE(entryNames(targetOnDisk), before);
        // The source still holds the full pattern.
        QVERIFY(hasPattern(source, size));
        QCOMPARE(::unlink(source.constData()), 0);
    }

    void aSourceEditedWhileCopiedFailsTheCopyAndLeavesNothing_data() { cancellingACopyMidwayLeavesNothingHalfMade_data(); }
    void aSourceEditedWhileCopiedFailsTheCopyAndLeavesNothing()
    {
        // The source grows while it is copied (locally, or on the server's own disk): the copy is not
        // taken for whole, the job fails with the reason, and nothing stays under either name.
        QFETCH(QString, server);
        QFETCH(bool, upload);
        constexpr qint64 size = 64 * 1024 * 1024;
        TempTree local;
        const QByteArray source = upload ? local.path("edited.bin") : served(server) + "/edited.bin";
        QVERIFY(writePattern(source, size));
        const QByteArray target = upload ? remote(server) : local.path("");
        const QByteArray targetOnDisk = upload ? served(server) : local.path("");
        const QByteArrayList before = entryNames(targetOnDisk);

        PasteJob job(PasteJob::Mode::Copy, { upload ? source : remote(server) + "/edited.bin" }, target);
        std::thread worker([&job] { job.run(); });
        const bool started = QTest::qWaitFor([&] { return job.progress().bytesDone > 0 || job.isFinished(); }, 20000);
        // Appends to the source on its own disk while the job is running; the job is not cancelled
        // and runs to its end.
        QFile edited(QString::fromUtf8(source));
        // Six bytes, so the source grows to size + 6, checked below.
        const bool appended = edited.open(QIODevice::Append) && edited.write("edited") == 6;
        edited.close();
        worker.join();
        QVERIFY(started);
        QVERIFY(appended);
        QCOMPARE(job.state(), FileJob::State::Failed);
        QVERIFY2(job.errorMessage().contains(QStringLiteral("изменился во время копирования")), qPrintable(job.errorMessage()));
        QCOMPARE(entryNames(targetOnDisk), before);
        // The source keeps the appended bytes; the failed copy left it as edited.
        QCOMPARE(QFileInfo(QString::fromUtf8(source)).size(), size + 6);
        QCOMPARE(::unlink(source.constData()), 0);
    }

    void copiesBetweenTwoRemoteLocations_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("move");
        // A name of each row's own: GVfs's view may still see a tree the test removed on the server.
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("sftp to webdav") << QStringLiteral("sftp") << QStringLiteral("dav") << false << QByteArray("copied-up");
        QTest::newRow("webdav to sftp") << QStringLiteral("dav") << QStringLiteral("sftp") << false << QByteArray("copied-down");
        QTest::newRow("moved, sftp to webdav") << QStringLiteral("sftp") << QStringLiteral("dav") << true << QByteArray("moved");
    }
    void copiesBetweenTwoRemoteLocations()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, move);
        QFETCH(QByteArray, name);
        const QByteArray tree = served(from) + "/" + name;
        QVERIFY(QDir().mkpath(QFile::decodeName(tree + "/inner")));
        // One byte past a whole number of mebibytes, so the copy must carry an odd tail.
        QVERIFY(writePattern(tree + "/inner/three.bin", 3 * 1024 * 1024 + 1));
        QVERIFY(writePattern(tree + "/inner/\xfe\xff-имя", 17));
        // An empty file must arrive as an empty file, not be dropped.
        QVERIFY(writePattern(tree + "/empty", 0));
        // Listing of the source tree, compared with what arrived and taken before a move removes
        // it.
        const QByteArrayList listing = treeListing(tree);

        PasteJob job(move ? PasteJob::Mode::Move : PasteJob::Mode::Copy, { remote(from) + "/" + name }, remote(to));
        QVERIFY2(job.run() == FileJob::State::Succeeded, qPrintable(job.errorMessage()));
        QVERIFY2(job.skipped().isEmpty(), qPrintable(job.skipped().join(u'\n')));
        // Only the top folder is reported as created, not its contents.
        QCOMPARE(job.createdPaths(), QList<QByteArray> { remote(to) + "/" + name });
        const QByteArray arrived = served(to) + "/" + name;
        QCOMPARE(treeListing(arrived), listing);
        QVERIFY(hasPattern(arrived + "/inner/three.bin", 3 * 1024 * 1024 + 1));
        QVERIFY(hasPattern(arrived + "/inner/\xfe\xff-имя", 17));
        QVERIFY(hasPattern(arrived + "/empty", 0));
        // The source is gone only after a move; a copy leaves it.
        QCOMPARE(QFile::exists(QFile::decodeName(tree)), !move);
        // Removes both trees through their disk paths; rm's exit status is not checked.
        for (const QByteArray &folder : { tree, arrived })
            QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), QStringLiteral("--"), QFile::decodeName(folder) });
    }

    void aMoveBetweenTwoServersRunsAsTheJobsCopy()
    {
        // A rename between two locations of GVfs's FUSE view succeeds, gvfsd-fuse copying behind
        // it, where the job could neither show progress nor cancel: the job copies itself.
        constexpr qint64 size = 64 * 1024 * 1024;
        const QByteArray source = served(QStringLiteral("sftp")) + "/moving.bin";
        QVERIFY(writePattern(source, size));
        // Snapshot to show the cancelled move left nothing on the WebDAV side.
        const QByteArrayList before = entryNames(served(QStringLiteral("dav")));
        PasteJob job(PasteJob::Mode::Move, { remote(QStringLiteral("sftp")) + "/moving.bin" }, remote(QStringLiteral("dav")));
        std::thread worker([&job] { job.run(); });
        const bool started = QTest::qWaitFor([&] { return job.progress().bytesDone > 0 || job.isFinished(); }, 20000);
        // Cancelling only takes effect because the job copies the bytes itself.
        job.cancel();
        worker.join();
        QVERIFY(started);
        QCOMPARE(job.state(), FileJob::State::Cancelled);
        QCOMPARE(entryNames(served(QStringLiteral("dav"))), before);
        // After the cancel the source is still whole at its original place.
        QVERIFY(hasPattern(source, size));

        // A second move of the same file, run to its end.
        PasteJob again(PasteJob::Mode::Move, { remote(QStringLiteral("sftp")) + "/moving.bin" }, remote(QStringLiteral("dav")));
        QVERIFY2(again.run() == FileJob::State::Succeeded, qPrintable(again.errorMessage()));
        // All 64 MiB counted as done: the job moved the bytes itself rather than through a rename.
        QCOMPARE(again.progress().bytesDone, size);
        // The source is removed only once the copy is complete.
        QVERIFY(!QFile::exists(QFile::decodeName(source)));
        QVERIFY(hasPattern(served(QStringLiteral("dav")) + "/moving.bin", size));
        QCOMPARE(::unlink((served(QStringLiteral("dav")) + "/moving.bin").constData()), 0);
    }

    void aHundredMegabytesBothWaysByteForByte()
    {
        constexpr qint64 size = 100 * 1024 * 1024;
        TempTree local;
        QVERIFY(writePattern(local.path("hundred.bin"), size));
        // Timing is only logged below; no limit is asserted.
        QElapsedTimer clock;
        clock.start();
        PasteJob upload(PasteJob::Mode::Copy, { local.path("hundred.bin") }, remote(QStringLiteral("sftp")));
        QVERIFY2(upload.run() == FileJob::State::Succeeded, qPrintable(upload.errorMessage()));
        // restart() returns the upload time and starts timing the download.
        const qint64 up = clock.restart();
        // Checked on the server's disk before the same file is copied back.
        QVERIFY(hasPattern(served(QStringLiteral("sftp")) + "/hundred.bin", size));
        // The download's target folder is kept apart from the uploaded local file.
        local.add("down/");
        PasteJob download(PasteJob::Mode::Copy, { remote(QStringLiteral("sftp")) + "/hundred.bin" }, local.path("down"));
        QVERIFY2(download.run() == FileJob::State::Succeeded, qPrintable(download.errorMessage()));
        qInfo("100 MB over loopback SFTP: up %lld ms, down %lld ms", up, clock.elapsed());
        // The round trip ends with every byte of the pattern intact.
        QVERIFY(hasPattern(local.path("down/hundred.bin"), size));
        // Only the server's copy is removed here; the local copies stay in the temporary tree.
        QCOMPARE(::unlink((served(QStringLiteral("sftp")) + "/hundred.bin").constData()), 0);
    }
};

OMBREL_VIEWS_TEST_MAIN(tst_RemoteFileOps)
#include "tst_remotefileops.moc"
