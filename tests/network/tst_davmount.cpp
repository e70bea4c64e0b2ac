// A second protocol against a real server: a private WebDAV server (Apache's httpd with mod_dav) on
// 127.0.0.1 with Digest authentication, mounted through GVfs of the test's own D-Bus session.
// Connects through "Подключиться к серверу…" with the password asked and answered, lists, opens and
// refreshes, copies trees both ways, refuses a wrong password with the reason, unmounts.
#include "../views/ViewsTestMain.h"
#include "ConnectServerDialog.h"
#include "DavServer.h"
#include "FileTestSupport.h"
#include "FolderListModel.h"
#include "GvfsListing.h"
#include "ItemElements.h"
#include "ItemProperties.h"
#include "MountPasswordDialog.h"
#include "NetworkFolder.h"
#include "NetworkLocations.h"
#include "NetworkOpen.h"
#include "PasteJob.h"
#include "RemoteTestUi.h"
#include "SftpServer.h"
#include "ShellContextMenu.h"
#include "TShellListView.h"
#include "TempTree.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <unistd.h>

using namespace Shell;
using namespace FileTestSupport;
using namespace RemoteTestUi;
using TestSupport::TempTree;

// Qt Test runs the slots in declaration order, and later slots rely on earlier ones: the connect
// test mounts and saves the location, the browsing and copying tests need it mounted, and the menu
// test unmounts it and forgets it.
class tst_DavMount : public QObject
{
    Q_OBJECT

    SftpServer m_gvfs; // starts GVfs for the session
    // Declared after m_gvfs, so it is destroyed first and GVfs outlives the WebDAV server; m_boxes
    // and m_list are destroyed before both.
    DavServer m_server;
    std::unique_ptr<TShellListView> m_list;
    std::unique_ptr<MessageBoxWatcher> m_boxes;

    // A path in the server's own folder on local disk, bypassing GVfs: tests write and check files
    // there directly.
    QByteArray served(const QByteArray &name) const { return m_server.served() + "/" + name; }

    // The location's folder as the file operations see it (GVfs's FUSE view).
    QByteArray remotePath() const
    {
        // Empty when the location is unknown or not mounted, which the copying test checks before
        // using it.
        const std::optional<NetworkLocation> location = NetworkLocations::find(m_server.uri());
        return location && location->mounted ? location->path : QByteArray();
    }

    // Asks for the server's address through "Подключиться к серверу…" and waits for the password.
    Views::MountPasswordDialog *connectThroughTheDialog()
    {
        // Each call starts from the network folder, so it works whichever folder the previous test
        // left open.
        m_list->navigateTo(NetworkFolder::folderId());
        if (!m_list->selectItem(ItemElements::element(ItemElements::NetworkConnect)))
            return nullptr;
        // The connect dialog must already show when the key click returns; otherwise the lookup
        // below finds nothing and null comes back.
        QTest::keyClick(m_list->itemView(), Qt::Key_Return);
        auto *dialog = visibleDialog<Views::ConnectServerDialog>(QStringLiteral("ConnectServerDialog"));
        if (!dialog)
            return nullptr;
        // "remember" is checked so that the connected location is saved, which the later tests and
        // the menu test rely on.
        dialog->findChild<QLineEdit *>(QStringLiteral("address"))->setText(QString::fromUtf8(m_server.uri()));
        dialog->findChild<QCheckBox *>(QStringLiteral("remember"))->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("connect"))->click();
        // Waits up to 20 s, turning the event loop, for the password dialog; the result stays null
        // if it never shows.
        Views::MountPasswordDialog *asked = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (asked = visibleDialog<Views::MountPasswordDialog>(QStringLiteral("MountPasswordDialog"))); }, 20000);
        return asked;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        // m_gvfs starts first because it points XDG_RUNTIME_DIR at its own folder and brings up
        // gvfsd; if either one fails, the whole test case is skipped rather than failed.
        if (!m_gvfs.start(&why) || !m_server.start(&why))
            QSKIP(qPrintable(QStringLiteral("no WebDAV server and GVfs here: %1").arg(why)));
        if (!NetworkLocations::gvfsAvailable())
            QSKIP("GIO does not use GVfs in this session");
        // Created only once both servers run; from then on it closes each message box within about
        // 50 ms and keeps its text.
        m_boxes = std::make_unique<MessageBoxWatcher>();
        // Server-side content the listing tests expect: a 100-byte a.txt, and a 70,000-byte file
        // two folders down in b.
        QVERIFY(writePattern(served("a.txt"), 100));
        QVERIFY(QDir().mkpath(QFile::decodeName(served("b/deeper"))));
        QVERIFY(writePattern(served("b/deeper/c.bin"), 70000));
        m_list = std::make_unique<TShellListView>();
        m_list->resize(640, 480);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }

    void aWrongPasswordIsAskedAgainThenRefusedWithTheReason()
    {
        Views::NetworkOpen *helper = Views::NetworkOpen::of(m_list.get());
        // Spied before connecting, so that its single emission with false is caught.
        QSignalSpy finished(helper, &Views::NetworkOpen::finished);
        Views::MountPasswordDialog *dialog = connectThroughTheDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("message"))->text(), QStringLiteral("Введите пароль для «ombrel-test»:"));
        // No "refused" label on the first request, since nothing has been turned down yet.
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("refused")));
        dialog->findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("неверный"));
        dialog->findChild<QPushButton *>(QStringLiteral("connect"))->click();

        // The server asks again in the same words: the dialog says the last answer was turned down.
        Views::MountPasswordDialog *again = nullptr;
        // Looked up by the same object name; the test asks only that a dialog of that name shows
        // again with the refused label.
        QTRY_VERIFY_WITH_TIMEOUT((again = visibleDialog<Views::MountPasswordDialog>(QStringLiteral("MountPasswordDialog"))), 20000);
        QVERIFY(again->findChild<QLabel *>(QStringLiteral("refused")));
        // Cleared before rejecting, so the first box kept is the one the cancelled connection
        // brings.
        m_boxes->messages.clear();
        again->reject();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QTRY_VERIFY(!m_boxes->messages.isEmpty());
        const QString message = m_boxes->messages.takeFirst();
        // The message must open with the connection's name, which carries the running server's
        // port, and must give the refusal as its reason.
        QVERIFY2(message.startsWith(QStringLiteral("Не удалось подключиться к «anna на 127.0.0.1:%1»").arg(m_server.port()))
                && message.contains(QStringLiteral("отказал во входе")),
            qPrintable(message));
        QCOMPARE(m_list->folderId(), NetworkFolder::folderId());
        QVERIFY(remotePath().isEmpty());
    }

    void connectsWithThePasswordAsked()
    {
        Views::MountPasswordDialog *dialog = connectThroughTheDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("refused")));
        dialog->findChild<QLineEdit *>(QStringLiteral("password"))->setText(m_server.password());
        m_boxes->messages.clear();
        dialog->findChild<QPushButton *>(QStringLiteral("connect"))->click();
        // Ends on whichever comes first, the list leaving the network folder or an error box, so a
        // failure reports its message at once instead of after 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(m_list->folderId() != NetworkFolder::folderId() || !m_boxes->messages.isEmpty(), 20000);
        QVERIFY2(m_boxes->messages.isEmpty(), qPrintable(m_boxes->messages.join(u'\n')));
        QCOMPARE(m_list->folderId(), NetworkFolder::locationId(m_server.uri()));
        QCOMPARE(listedElements(*m_list), (QByteArrayList { "a.txt", "b" }));

        // Saved, and listed in "Сеть" as one WebDAV location.
        const std::optional<NetworkLocation> location = NetworkLocations::find(m_server.uri());
        QVERIFY(location && location->mounted && location->saved);
        QCOMPARE(location->scheme, QStringLiteral("dav"));
        // The mounted path must lie within GVfs's FUSE view, under the runtime folder that
        // SftpServer set.
        QVERIFY(GvfsListing::isInFuseView(location->path, qgetenv("XDG_RUNTIME_DIR")));
        const std::optional<ItemProperties> properties = ItemProperties::of(NetworkFolder::locationId(m_server.uri()));
        QVERIFY(properties);
        QMap<QString, QString> rows;
        for (const ItemProperties::Row &row : properties->kindRows)
            rows.insert(row.label, row.value);
        QCOMPARE(rows.value(QStringLiteral("Протокол")), QStringLiteral("WebDAV"));
        QCOMPARE(rows.value(QStringLiteral("Сервер")), QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
        QCOMPARE(rows.value(QStringLiteral("Пользователь")), m_server.user());
        QCOMPARE(rows.value(QStringLiteral("Состояние")), QStringLiteral("Подключено"));

        // "Сеть" shows it once: the mounted location is the saved one.
        m_list->navigateTo(NetworkFolder::folderId());
        const QByteArrayList listed = listedElements(*m_list);
        const QByteArray port = ":" + QByteArray::number(m_server.port());
        // Every element naming this server's port is counted; exactly one means the saved and the
        // mounted location are shown as one item.
        QCOMPARE(std::count_if(listed.begin(), listed.end(), [&](const QByteArray &element) { return element.contains(port); }), 1);
    }

    void opensAndRefreshesTheRemoteFolder()
    {
        m_list->navigateTo(NetworkFolder::locationId(m_server.uri()));
        QVERIFY(m_list->selectItem("b"));
        QTest::keyClick(m_list->itemView(), Qt::Key_Return);
        // Return on a folder opens it in place: the id becomes the location's id with "b"
        // appended.
        QCOMPARE(m_list->folderId(), NetworkFolder::locationId(m_server.uri()).child("b"));
        QCOMPARE(listedElements(*m_list), (QByteArrayList { "deeper" }));
        QVERIFY(m_list->model()->isFolder(m_list->model()->rowOfElement("deeper")));
        // Made on the server's disk, behind GVfs's back; only F5 rereads the folder, so the next
        // listing proves the refresh.
        QVERIFY(writePattern(served("b/made-on-the-server.txt"), 10));
        QTest::keyClick(m_list->itemView(), Qt::Key_F5);
        QCOMPARE(listedElements(*m_list), (QByteArrayList { "deeper", "made-on-the-server.txt" }));
        QTest::keyClick(m_list->itemView(), Qt::Key_Backspace);
        QCOMPARE(m_list->folderId(), NetworkFolder::locationId(m_server.uri()));
    }

    void copiesATreeBothWaysByteForByte()
    {
        const QByteArray remote = remotePath();
        // Fails here when the connect test did not leave the location mounted.
        QVERIFY(!remote.isEmpty());
        TempTree local;
        local.add("up/");
        local.add("up/inner/");
        // A name that is not UTF-8, which both copies must carry through byte for byte.
        QVERIFY(writePattern(local.path("up/inner/\xfe\xff-имя.bin"), 5));
        // 3 * 1024 * 1024 + 7 gives 3,145,735 bytes; an empty file is copied along with it.
        QVERIFY(writePattern(local.path("up/big.bin"), 3 * 1024 * 1024 + 7));
        QVERIFY(writePattern(local.path("up/empty"), 0));

        // Copying the folder into the mount's root creates "up" on the server, and treeListing
        // compares it with the local tree.
        PasteJob upload(PasteJob::Mode::Copy, { local.path("up") }, remote);
        QVERIFY2(upload.run() == FileJob::State::Succeeded, qPrintable(upload.errorMessage()));
        QCOMPARE(treeListing(served("up")), treeListing(local.path("up")));
        QVERIFY(hasPattern(served("up/big.bin"), 3 * 1024 * 1024 + 7));
        QVERIFY(hasPattern(served("up/inner/\xfe\xff-имя.bin"), 5));
        QVERIFY(hasPattern(served("up/empty"), 0));

        // Never over what is there: a second paste takes a free name, the first copy stays whole.
        PasteJob again(PasteJob::Mode::Copy, { local.path("up/big.bin") }, remote + "/up");
        QVERIFY2(again.run() == FileJob::State::Succeeded, qPrintable(again.errorMessage()));
        // Exactly one new path, and not the existing name, so the paste chose another name instead
        // of overwriting the first copy.
        QCOMPARE(again.createdPaths().size(), 1);
        QVERIFY(again.createdPaths().first() != remote + "/up/big.bin");
        QVERIFY(hasPattern(served("up/big.bin"), 3 * 1024 * 1024 + 7));
        QVERIFY(hasPattern(again.createdPaths().first(), 3 * 1024 * 1024 + 7));

        local.add("down/");
        PasteJob download(PasteJob::Mode::Copy, { remote + "/b", remote + "/up" }, local.path("down"));
        QVERIFY2(download.run() == FileJob::State::Succeeded, qPrintable(download.errorMessage()));
        QCOMPARE(treeListing(local.path("down/b")), treeListing(served("b")));
        QCOMPARE(treeListing(local.path("down/up")), treeListing(served("up")));
        QVERIFY(hasPattern(local.path("down/b/deeper/c.bin"), 70000));
        QVERIFY(hasPattern(local.path("down/up/inner/\xfe\xff-имя.bin"), 5));
        // The temporary folder cannot remove names that are not UTF-8.
        for (const char *name : { "up/inner/\xfe\xff-имя.bin", "down/up/inner/\xfe\xff-имя.bin" })
            QCOMPARE(::unlink(local.path(name).constData()), 0);
    }

    void anUploadTheServerRefusesFailsWithNothingLeft()
    {
        // The server may not write in this folder: its answer to the upload says so.
        QVERIFY(QDir().mkpath(QFile::decodeName(served("closed"))));
        // 0555 leaves the folder readable but not writable, so the server's own write into it is
        // refused.
        QCOMPARE(::chmod(served("closed").constData(), 0555), 0);
        TempTree local;
        QVERIFY(writePattern(local.path("refused.bin"), 200000));
        PasteJob upload(PasteJob::Mode::Copy, { local.path("refused.bin") }, remotePath() + "/closed");
        QCOMPARE(upload.run(), FileJob::State::Failed);
        QVERIFY2(upload.errorMessage().startsWith(QStringLiteral("Не удалось скопировать «"))
                && upload.errorMessage().contains(QStringLiteral("refused.bin»")),
            qPrintable(upload.errorMessage()));
        QCOMPARE(entryNames(served("closed")), QByteArrayList());
        QVERIFY(hasPattern(local.path("refused.bin"), 200000));
    }

    void unmountsFromTheMenu()
    {
        m_list->navigateTo(NetworkFolder::locationId(m_server.uri()));
        Views::NetworkOpen *helper = Views::NetworkOpen::of(m_list.get());
        QSignalSpy finished(helper, &Views::NetworkOpen::finished);
        // Runs the "unmount" command on the location's id; Done means the menu took it, and the
        // outcome arrives later through finished.
        QCOMPARE(Views::ShellContextMenu::run(NetworkFolder::locationId(m_server.uri()), QStringLiteral("unmount"), m_list.get()),
            MenuOutcome::Done);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(m_boxes->messages.join(u'\n')));
        QCOMPARE(m_list->folderId(), NetworkFolder::folderId());
        const std::optional<NetworkLocation> saved = NetworkLocations::find(m_server.uri());
        // Unmounting keeps the saved entry; forgetLocation then removes it and must report
        // success.
        QVERIFY(saved && saved->saved && !saved->mounted);
        QVERIFY(NetworkLocations::forgetLocation(m_server.uri()));
    }

    // Destroys the view at the end of the run, before the test object and its servers are torn
    // down.
    void cleanupTestCase() { m_list.reset(); }
};

OMBREL_VIEWS_TEST_MAIN(tst_DavMount)
#include "tst_davmount.moc"
