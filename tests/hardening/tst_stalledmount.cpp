// A network or FUSE mount that stops answering must not freeze the program: listing it gives up
// after a bounded wait with an empty folder and a message, and everything else goes on.

#include "FileSystemFolder.h"
#include "FolderListModel.h"
#include "OmbrelTestMain.h"
#include "PathIds.h"
#include "StallGuard.h"
#include "StalledMount.h"
#include "TShellListView.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QtTest>

using Shell::FileSystemFolder;
using Shell::ObjectType;
using Shell::StallGuard;

namespace {

constexpr Shell::ObjectTypes everything = ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden;
// What a busy machine may add to the bound.
constexpr qint64 slackMs = 2500;

} // namespace

class TestStalledMount : public QObject
{
    Q_OBJECT

private slots:
    void listingThatHangsGivesUp();
    void mountThatHangsEntirely();
    void listViewShowsTheErrorBoxAndGoesOn();
};

void TestStalledMount::listingThatHangsGivesUp()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Listing))
        QSKIP(qPrintable(mount.error()));

    QElapsedTimer timer;
    {
        FileSystemFolder folder({}, mount.mountPoint());
        timer.start();
        folder.enumerate(everything);
        const qint64 waited = timer.elapsed();
        QVERIFY2(waited >= StallGuard::Bound.count() - 50, qPrintable(QString::number(waited)));
        QVERIFY2(waited < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(waited)));
        QCOMPARE(folder.count(), 0);
        QCOMPARE(folder.enumerationError(), QStringLiteral("Папка \"%1\" не отвечает").arg(QFile::decodeName(mount.mountPoint())));
        QVERIFY(StallGuard::isStalled(mount.mountPoint()));

        // While the helper is still stuck there, asking again gives up at once.
        timer.start();
        folder.enumerate(everything);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(folder.count(), 0);
        QVERIFY(!folder.enumerationError().isEmpty());
    }
    // The folder is gone; when the mount comes back to life, its helper finishes on its own state.
    mount.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!StallGuard::isStalled(mount.mountPoint()), 10000);

    // Unmounted, the folder below lists normally, without a message.
    QVERIFY(QFile(QFile::decodeName(mount.mountPoint() + "/after")).open(QIODevice::WriteOnly));
    FileSystemFolder folder({}, mount.mountPoint());
    folder.enumerate(everything);
    QCOMPARE(folder.count(), 1);
    QCOMPARE(folder.rawName(0).toByteArray(), QByteArray("after"));
    QVERIFY(folder.enumerationError().isEmpty());
}

void TestStalledMount::mountThatHangsEntirely()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Everything))
        QSKIP(qPrintable(mount.error()));
    QVERIFY(QFile(QFile::decodeName(mount.parentPath() + "/local.txt")).open(QIODevice::WriteOnly));

    // The local folder holding the mount point lists without touching the mount.
    FileSystemFolder parent({}, mount.parentPath());
    QElapsedTimer timer;
    timer.start();
    parent.enumerate(everything);
    QCOMPARE(parent.count(), 2);
    QVERIFY(parent.enumerationError().isEmpty());
    for (qsizetype i = 0; i < parent.count(); ++i) {
        if (parent.rawName(i) == QByteArrayView("mnt")) {
            QVERIFY(parent.isFolder(i));
            QVERIFY(parent.hasSubfolders(i)); // not read: expanding finds out
        }
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    // Going in: binding waits once, the listing then gives up at once, and the message comes.
    timer.start();
    std::unique_ptr<Shell::ShellFolder> child = parent.bindToChild("mnt");
    QVERIFY(child);
    child->enumerate(everything);
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(child->count(), 0);
    QVERIFY(!child->enumerationError().isEmpty());

    // The tree and combo box describe it as a folder without waiting again.
    timer.start();
    const std::optional<Shell::ItemInfo> info = parent.childInfo("mnt");
    QVERIFY(info);
    QVERIFY(info->attributes.testFlag(Shell::ItemAttribute::Folder));
    QCOMPARE(info->displayName, QStringLiteral("mnt"));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    // Details of the mount point in report view do not wait either.
    for (qsizetype i = 0; i < parent.count(); ++i) {
        if (parent.rawName(i) == QByteArrayView("mnt")) {
            int error = 0;
            QVERIFY(!parent.fileDetails(i, &error));
            QVERIFY(error != 0);
            QVERIFY(parent.detailsEx(i, FileSystemFolder::ModifiedColumn).isEmpty());
        }
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    mount.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!StallGuard::isStalled(mount.mountPoint()), 10000);
}

void TestStalledMount::listViewShowsTheErrorBoxAndGoesOn()
{
    StalledMount mount;
    if (!mount.mount(StalledMount::Mode::Listing))
        QSKIP(qPrintable(mount.error()));
    TShellListView list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QString message;
    TestSupport::closeNextModal([&message](QWidget *box) { message = TestSupport::messageBoxText(box); });
    QElapsedTimer timer;
    timer.start();
    list.navigateTo(idOfPath(mount.mountPoint()));
    QVERIFY2(timer.elapsed() < StallGuard::Bound.count() + slackMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(list.folderId(), idOfPath(mount.mountPoint()));
    QCOMPARE(list.model()->rowCount(), 0);
    QTRY_COMPARE(message, QStringLiteral("Папка \"%1\" не отвечает.").arg(QFile::decodeName(mount.mountPoint())));

    // The program goes on: up to the local folder, which lists the mount point at once.
    timer.start();
    list.back();
    QCOMPARE(list.model()->rowCount(), 1);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    mount.stop();
}

OMBREL_TEST_MAIN(TestStalledMount)
#include "tst_stalledmount.moc"
