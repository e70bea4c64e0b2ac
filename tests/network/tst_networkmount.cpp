// The network folder against a real server: a private sshd on 127.0.0.1 and GVfs of the test's own
// D-Bus session (see SftpServer). Connects through "Подключиться к серверу…" with the host-key
// question answered, lists, opens and refreshes the remote folder, copies trees both ways, refuses
// a wrong passphrase with the reason, gives up on a stopped server within the bound, unmounts.
#include "../views/ViewsTestMain.h"
#include "ConnectServerDialog.h"
#include "FileTestSupport.h"
#include "FolderListModel.h"
#include "GioMountOperation.h"
#include "ItemElements.h"
#include "ItemProperties.h"
#include "MdnsResponder.h"
#include "MountPasswordDialog.h"
#include "MountQuestionDialog.h"
#include "Namespace.h"
#include "NetworkFolder.h"
#include "NetworkLocations.h"
#include "NetworkOpen.h"
#include "PasteJob.h"
#include "RemoteTestUi.h"
#include "SftpServer.h"
#include "ShellContextMenu.h"
#include "StallGuard.h"
#include "TShellListView.h"
#include "TempTree.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Shell;
using namespace FileTestSupport;
using RemoteTestUi::listedElements;
using RemoteTestUi::visibleDialog;
using TestSupport::TempTree;

namespace {

QMessageBox *visibleMessageBox()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class tst_NetworkMount : public QObject
{
    Q_OBJECT

    MdnsResponder m_responder; // announces the server on the loopback, when it can run here
    QString m_noResponder; // why it cannot
    SftpServer m_server;
    std::unique_ptr<TShellListView> m_list;
    QByteArray m_mountKey; // the mounted location's address
    QStringList m_messages; // what error boxes said, each closed as it showed
    QTimer m_boxWatcher;

    QByteArray served(const QByteArray &name) const { return m_server.served() + "/" + name; }

    // The mounted location whose address is the server's root.
    std::optional<NetworkLocation> mountedLocation() const
    {
        for (const NetworkLocation &location : NetworkLocations::all()) {
            if (location.mounted && !location.kernelMount && location.key.contains("@127.0.0.1:" + QByteArray::number(m_server.port())))
                return location;
        }
        return std::nullopt;
    }

    // The remote folder's path as the file operations see it (GVfs's FUSE view).
    QByteArray remoteServedPath() const
    {
        const std::optional<NetworkLocation> saved = NetworkLocations::find(m_server.uri());
        return saved && saved->mounted ? saved->path : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        // First: GVfs's daemons find the private system bus only if it is there when they start.
        if (!m_responder.start(&m_noResponder)) {
            // Nor the machine's own responder: what a real network announces is not the test's.
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/ombrel-no-system-bus");
            qInfo("no discovery on this machine: %s", qPrintable(m_noResponder));
        }
        if (!m_server.start(&why))
            QSKIP(qPrintable(QStringLiteral("no SFTP server and GVfs here: %1").arg(why)));
        if (!NetworkLocations::gvfsAvailable())
            QSKIP("GIO does not use GVfs in this session");
        connect(&m_boxWatcher, &QTimer::timeout, this, [this] {
            if (QMessageBox *box = visibleMessageBox()) {
                m_messages.append(box->text());
                qInfo("error box: %s", qPrintable(box->text()));
                box->close();
            }
        });
        m_boxWatcher.start(50);
        QVERIFY(FileTestSupport::writePattern(served("a.txt"), 100));
        QVERIFY(QDir().mkpath(QFile::decodeName(served("b/deeper"))));
        QVERIFY(FileTestSupport::writePattern(served("b/deeper/c.bin"), 70000));
        QVERIFY(FileTestSupport::writePattern(served("\xff\xfe-латиница.bin"), 3));
        m_list = std::make_unique<TShellListView>();
        m_list->resize(640, 480);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
        m_list->navigateTo(NetworkFolder::folderId());
    }

    void connectsThroughTheDialogWithTheHostKeyQuestion()
    {
        m_messages.clear();
        QVERIFY(m_list->selectItem(ItemElements::element(ItemElements::NetworkConnect)));
        QTest::keyClick(m_list->itemView(), Qt::Key_Return);
        auto *dialog = visibleDialog<Views::ConnectServerDialog>(QStringLiteral("ConnectServerDialog"));
        QVERIFY(dialog);
        auto *connectButton = dialog->findChild<QPushButton *>(QStringLiteral("connect"));
        QVERIFY(!connectButton->isEnabled()); // nothing typed yet
        dialog->findChild<QLineEdit *>(QStringLiteral("address"))->setText(QString::fromUtf8(m_server.uri()));
        dialog->findChild<QCheckBox *>(QStringLiteral("remember"))->setChecked(true);
        QVERIFY(connectButton->isEnabled());
        connectButton->click();

        // The window stays responsive while GVfs asks its question: this wait turns the event loop.
        Views::MountQuestionDialog *question = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((question = visibleDialog<Views::MountQuestionDialog>(QStringLiteral("MountQuestionDialog"))), 20000);
        const QString text = question->findChild<QLabel *>(QStringLiteral("question"))->text();
        QVERIFY2(text.contains(m_server.hostFingerprint()), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Подлинность сервера")), qPrintable(text));
        QCOMPARE(question->findChild<QPushButton *>(QStringLiteral("choice0"))->text(), QStringLiteral("Всё равно подключиться"));
        question->findChild<QPushButton *>(QStringLiteral("choice0"))->click();

        // Mounted and saved, the list shows the saved location.
        QTRY_VERIFY_WITH_TIMEOUT(m_list->folderId() != NetworkFolder::folderId() || !m_messages.isEmpty(), 20000);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
        QCOMPARE(m_list->folderId(), NetworkFolder::locationId(m_server.uri()));
        QCOMPARE(listedElements(*m_list), (QByteArrayList { "a.txt", "b", "\xff\xfe-латиница.bin" }));
        const std::optional<NetworkLocation> location = mountedLocation();
        QVERIFY(location);
        m_mountKey = location->key;
        // Saved, for the other file managers too.
        bool saved = false;
        for (const Bookmark &bookmark : NetworkLocations::savedLocations())
            saved = saved || bookmark.uri == m_server.uri();
        QVERIFY(saved);
        QVERIFY(!remoteServedPath().isEmpty());
    }

    void listsOpensAndRefreshesTheRemoteFolder()
    {
        m_list->navigateTo(NetworkFolder::folderId());
        const QByteArray savedElement = ItemElements::withPayload(ItemElements::NetworkPlacePrefix, m_server.uri());
        const QByteArray mountElement = ItemElements::withPayload(ItemElements::NetworkPlacePrefix, m_mountKey);
        const QByteArrayList listed = listedElements(*m_list);
        QVERIFY(listed.contains(savedElement));
        QVERIFY(listed.contains(mountElement));
        Views::FolderListModel *model = m_list->model();
        const int row = model->rowOfElement(savedElement);
        QVERIFY(model->isFolder(row));

        // Opening the saved location browses it; a file made on the server shows after F5.
        QVERIFY(m_list->selectItem(savedElement));
        QTest::keyClick(m_list->itemView(), Qt::Key_Return);
        QCOMPARE(m_list->folderId(), NetworkFolder::locationId(m_server.uri()));
        QCOMPARE(listedElements(*m_list), (QByteArrayList { "a.txt", "b", "\xff\xfe-латиница.bin" }));
        QVERIFY(FileTestSupport::writePattern(served("new.txt"), 10));
        QTest::keyClick(m_list->itemView(), Qt::Key_F5);
        QCOMPARE(listedElements(*m_list), (QByteArrayList { "a.txt", "b", "new.txt", "\xff\xfe-латиница.bin" }));
        m_list->navigateTo(m_list->folderId().child("b").child("deeper"));
        QCOMPARE(listedElements(*m_list), (QByteArrayList { "c.bin" }));
        QVERIFY(QFile::remove(QFile::decodeName(served("new.txt"))));

        // Its properties: address, protocol, server, user, and the free space the server tells.
        const std::optional<ItemProperties> properties = ItemProperties::of(NetworkFolder::locationId(m_server.uri()));
        QVERIFY(properties);
        QStringList labels;
        for (const ItemProperties::Row &row : properties->kindRows)
            labels.append(row.label);
        QCOMPARE(labels, (QStringList { "Адрес", "Протокол", "Сервер", "Пользователь", "Состояние", "Свободно" }));
        QCOMPARE(properties->kindRows[2].value, QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
        QCOMPARE(properties->kindRows[4].value, QStringLiteral("Подключено"));
    }

    void aBigRemoteFolderListsWithinTheBoundWithItsKinds()
    {
        // Through the FUSE view alone each child's kind costs a round trip to the server: 5,000 of
        // them took longer than the bound. The kinds come from GVfs's own listing instead.
        const QByteArray many = served("many");
        QVERIFY(QDir().mkpath(QFile::decodeName(many + "/sub")));
        for (int i = 0; i < 5000; ++i)
            QVERIFY(writePattern(many + "/file-" + QByteArray::number(i), 0));
        QCOMPARE(::symlink("sub", (many + "/link-to-sub").constData()), 0);
        QCOMPARE(::symlink("nowhere", (many + "/broken").constData()), 0);
        m_messages.clear();
        QElapsedTimer clock;
        clock.start();
        m_list->navigateTo(NetworkFolder::locationId(m_server.uri()).child("many"));
        qInfo("5,003 remote entries listed in %lld ms", clock.elapsed());
        Views::FolderListModel *model = m_list->model();
        QTest::qWait(100); // the error box, if any, shows on the next turn
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
        QCOMPARE(model->rowCount(), 5003);
        QVERIFY(model->isFolder(model->rowOfElement("sub")));
        QVERIFY(model->isFolder(model->rowOfElement("link-to-sub")));
        QVERIFY(!model->isFolder(model->rowOfElement("broken")));
        QVERIFY(!model->isFolder(model->rowOfElement("file-4999")));
        QVERIFY(QDir(QFile::decodeName(many)).removeRecursively());
    }

    void copiesATreeBothWaysByteForByte()
    {
        const QByteArray remote = remoteServedPath();
        QVERIFY(!remote.isEmpty());
        TempTree local;
        local.add("up/");
        local.add("up/inner/");
        QVERIFY(writePattern(local.path("up/inner/\xfe\xff-name.bin"), 5));
        constexpr qint64 big = 24 * 1024 * 1024;
        QVERIFY(writePattern(local.path("up/big.bin"), big));
        QVERIFY(writePattern(local.path("up/empty"), 0));

        PasteJob upload(PasteJob::Mode::Copy, { local.path("up") }, remote);
        QVERIFY2(upload.run() == FileJob::State::Succeeded, qPrintable(upload.errorMessage()));
        QCOMPARE(treeListing(served("up")), treeListing(local.path("up")));
        QVERIFY(hasPattern(served("up/big.bin"), big));
        QVERIFY(hasPattern(served("up/inner/\xfe\xff-name.bin"), 5));
        QVERIFY(hasPattern(served("up/empty"), 0));

        // Never over what is there: a second paste takes a free name, the first copy stays whole.
        QVERIFY(writePattern(local.path("up/inner/later.bin"), 9));
        PasteJob again(PasteJob::Mode::Copy, { local.path("up") }, remote);
        QVERIFY2(again.run() == FileJob::State::Succeeded, qPrintable(again.errorMessage()));
        QVERIFY(hasPattern(served("up/inner/\xfe\xff-name.bin"), 5));
        QVERIFY(!QFile::exists(QFile::decodeName(served("up/inner/later.bin"))));
        const QByteArrayList names = entryNames(m_server.served());
        QCOMPARE(std::count_if(names.begin(), names.end(), [](const QByteArray &name) { return name.startsWith("up"); }), 2);

        local.add("down/");
        PasteJob download(PasteJob::Mode::Copy, { remote + "/b", remote + "/\xff\xfe-латиница.bin" }, local.path("down"));
        QVERIFY2(download.run() == FileJob::State::Succeeded, qPrintable(download.errorMessage()));
        QCOMPARE(treeListing(local.path("down/b")), treeListing(served("b")));
        QVERIFY(hasPattern(local.path("down/b/deeper/c.bin"), 70000));
        QVERIFY(hasPattern(local.path("down/\xff\xfe-латиница.bin"), 3));
        // The temporary folder cannot remove names that are not UTF-8.
        for (const char *name : { "up/inner/\xfe\xff-name.bin", "down/\xff\xfe-латиница.bin" })
            QCOMPARE(::unlink(local.path(name).constData()), 0);
    }

    void serversAnnouncedOnTheNetworkAreListedAndOpen()
    {
        const QByteArray target = "sftp://127.0.0.1:" + QByteArray::number(m_server.port()) + "/";
        const QByteArray element = ItemElements::withPayload(ItemElements::NetworkPlacePrefix, target);
        const auto discoveredNames = [] {
            const std::unique_ptr<ShellFolder> network = Namespace::bindToFolder(NetworkFolder::folderId());
            network->enumerate(ObjectType::Folders | ObjectType::NonFolders);
            QStringList names;
            for (qsizetype i = 0; i < network->count(); ++i) {
                const std::optional<NetworkFolder::Place> place
                    = NetworkFolder::placeOf(NetworkFolder::folderId().child(network->childElement(i)));
                if (place && place->location.discovered)
                    names.append(network->displayName(i));
            }
            return names;
        };
        // Nothing announced: GVfs's network folder holds only its SMB browser, which is no server;
        // the folder lists no discovered server and says nothing.
        m_messages.clear();
        m_list->navigateTo(NetworkFolder::folderId());
        QTest::keyClick(m_list->itemView(), Qt::Key_F5);
        QCOMPARE(discoveredNames(), QStringList());
        QTest::qWait(100);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
        if (!m_noResponder.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no mDNS responder here: %1").arg(m_noResponder)));

        QVERIFY(m_responder.publish(QStringLiteral("Сервер в сети"), "_sftp-ssh._tcp", m_server.port()));
        // GVfs learns of it a moment later; the list shows it once read again.
        QTRY_VERIFY_WITH_TIMEOUT(discoveredNames() == QStringList { QStringLiteral("Сервер в сети") }, 20000);
        QTest::keyClick(m_list->itemView(), Qt::Key_F5);
        Views::FolderListModel *model = m_list->model();
        const int row = model->rowOfElement(element);
        QVERIFY2(row >= 0, qPrintable(listedElements(*m_list).join(' ')));
        QVERIFY(!model->isFolder(row));
        const std::optional<NetworkFolder::Place> place = NetworkFolder::placeOf(NetworkFolder::locationId(target));
        QVERIFY(place && !place->location.mounted && !place->location.saved);
        QCOMPARE(place->location.name, QStringLiteral("Сервер в сети"));

        // Opening it mounts its address and shows it.
        Views::NetworkOpen *helper = Views::NetworkOpen::of(m_list.get());
        QSignalSpy finished(helper, &Views::NetworkOpen::finished);
        QVERIFY(m_list->selectItem(element));
        QTest::keyClick(m_list->itemView(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(
            finished.size() == 1 || visibleDialog<Views::MountQuestionDialog>(QStringLiteral("MountQuestionDialog")), 20000);
        if (auto *question = visibleDialog<Views::MountQuestionDialog>(QStringLiteral("MountQuestionDialog")))
            question->findChild<QPushButton *>(QStringLiteral("choice0"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(m_messages.join(u'\n')));
        QCOMPARE(m_list->folderId(), NetworkFolder::locationId(target));
        QVERIFY(listedElements(*m_list).contains("tmp")); // the server's root

        // Mounted, it is listed once, as the mounted location under its announced name.
        QStringList same;
        for (const NetworkLocation &location : NetworkLocations::withDiscovered()) {
            if (NetworkLocations::normalized(location.key) == NetworkLocations::normalized(target))
                same.append(location.name + (location.mounted ? " mounted" : ""));
        }
        QCOMPARE(same, QStringList { QStringLiteral("Сервер в сети mounted") });
        // So in the tree, which asks for folders only and does not look around the network.
        const std::unique_ptr<ShellFolder> folders = Namespace::bindToFolder(NetworkFolder::folderId());
        folders->enumerate(ObjectType::Folders);
        QStringList folderNames;
        for (qsizetype i = 0; i < folders->count(); ++i)
            folderNames.append(folders->displayName(i));
        QVERIFY2(folderNames.contains(QStringLiteral("Сервер в сети")), qPrintable(folderNames.join(u'|')));
        Views::NetworkOpen::unmount(NetworkFolder::locationId(target), m_list.get());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QVERIFY2(finished.at(1).at(0).toBool(), qPrintable(m_messages.join(u'\n')));
    }

    void aWrongPassphraseIsRefusedWithTheReason()
    {
        // Another address of the same server: a connection of its own, with a key that has a passphrase.
        QVERIFY(m_server.useKeyWithPassphrase("верный пароль"));
        const QByteArray other = m_server.uri("localhost");
        m_list->navigateTo(NetworkFolder::folderId());
        Views::NetworkOpen *helper = Views::NetworkOpen::of(m_list.get());
        QSignalSpy finished(helper, &Views::NetworkOpen::finished);
        helper->mount(other, false, QStringLiteral("второй вход"));
        Views::MountPasswordDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = visibleDialog<Views::MountPasswordDialog>(QStringLiteral("MountPasswordDialog"))), 20000);
        const QString prompt = dialog->findChild<QLabel *>(QStringLiteral("message"))->text();
        QVERIFY2(prompt.startsWith(QStringLiteral("Введите парольную фразу")), qPrintable(prompt));
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("rememberNever")));
        dialog->findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("неверный"));
        m_messages.clear();
        dialog->findChild<QPushButton *>(QStringLiteral("connect"))->click();

        QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), 20000);
        const QString message = m_messages.takeFirst();
        QVERIFY2(
            message.contains(QStringLiteral("«второй вход»")) && message.contains(QStringLiteral("отказал во входе")), qPrintable(message));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);

        // The right passphrase lets it in.
        helper->mount(other, false, QStringLiteral("второй вход"));
        QTRY_VERIFY_WITH_TIMEOUT((dialog = visibleDialog<Views::MountPasswordDialog>(QStringLiteral("MountPasswordDialog"))), 20000);
        dialog->findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("верный пароль"));
        dialog->findChild<QPushButton *>(QStringLiteral("connect"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QCOMPARE(finished.at(1).at(0).toBool(), true);
        QVERIFY(m_server.useKeyWithPassphrase({}));
    }

    void aStoppedServerGivesUpWithinTheBound()
    {
        m_list->navigateTo(NetworkFolder::locationId(m_server.uri()));
        QVERIFY(!listedElements(*m_list).isEmpty());
        m_server.pauseSessions(true);
        QElapsedTimer clock;
        clock.start();
        m_messages.clear();
        // Another folder of the server, not read before: the read has to ask the server.
        m_list->navigateTo(m_list->folderId().child("b"));
        const qint64 waited = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), 10000);
        const QString message = m_messages.takeFirst();
        m_server.pauseSessions(false);
        QVERIFY2(waited < Base::StallGuard::Bound.count() + 2000, qPrintable(QString::number(waited)));
        QCOMPARE(m_list->model()->rowCount(), 0);
        QVERIFY2(message.contains(QStringLiteral("не отвечает")) || message.contains(QStringLiteral("не ответ")), qPrintable(message));
        // Named by the address the user knows, not by its path in GVfs's FUSE view.
        QVERIFY2(message.contains(QStringLiteral("\"%1/b\"").arg(QString::fromUtf8(m_server.uri()))), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("/gvfs/")), qPrintable(message));
    }

    void aSilentServerGivesUpWithinTheBound()
    {
        // A port that takes connections and never says a word: the kernel completes the handshake.
        const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QCOMPARE(::bind(silent, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(silent, 4), 0);
        QCOMPARE(::getsockname(silent, reinterpret_cast<sockaddr *>(&address), &length), 0);
        const QByteArray uri = "sftp://nobody@127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)) + "/";

        // The event loop keeps turning meanwhile: a timer ticks all along.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        std::optional<GioMountOperation::Result> result;
        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<GioMountOperation> operation = GioMountOperation::mount(
            uri, nullptr, [&](const GioMountOperation::Result &r) { result = r; }, std::chrono::milliseconds(1500));
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        const qint64 waited = clock.elapsed();
        ::close(silent);
        QVERIFY2(result->timedOut && !result->ok, qPrintable(result->error));
        QVERIFY2(waited >= 1400 && waited < 4000, qPrintable(QString::number(waited)));
        QVERIFY(ticks > 30);
        QVERIFY(result->error.contains(QStringLiteral("не ответил")));
    }

    void aBusyLocationSaysWhatHoldsIt_data()
    {
        // GVfs calls a location busy while a request of a program is under way; it can name the
        // program when the request is on a file the program has open. The server is stopped meanwhile.
        QTest::addColumn<QString>("script"); // waits for a line on its input, then asks the server
        QTest::addColumn<QString>("said"); // the reason, %1 the script's process id
        QTest::newRow("reading an open file") << "exec 3<\"$1/held.bin\" && echo ready && read -r go && cat <&3 >/dev/null"
                                              << "его используют: sh (%1)";
        QTest::newRow("listing a folder") << "echo ready && read -r go && ls \"$1/unread\" >/dev/null"
                                          << "его используют другие программы";
    }

    void aBusyLocationSaysWhatHoldsIt()
    {
        QFETCH(QString, script);
        QFETCH(QString, said);
        QTRY_VERIFY_WITH_TIMEOUT(!Base::StallGuard::isStalled(qgetenv("XDG_RUNTIME_DIR") + "/gvfs"), 30000);
        const QByteArray remote = remoteServedPath();
        QVERIFY(!remote.isEmpty());
        QVERIFY(writePattern(served("held.bin"), 4 * 1024 * 1024));
        QVERIFY(QDir().mkpath(QFile::decodeName(served("unread/inner"))));
        m_list->navigateTo(NetworkFolder::folderId());
        QProcess program;
        program.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script, QStringLiteral("sh"), QFile::decodeName(remote) });
        QVERIFY(program.waitForReadyRead(10000));
        const qint64 pid = program.processId();
        QCOMPARE(program.readAllStandardOutput(), QByteArray("ready\n"));
        m_server.pauseSessions(true);
        program.write("go\n");
        QTest::qWait(500); // the request reaches GVfs and waits there for the server

        m_messages.clear();
        Views::NetworkOpen *helper = Views::NetworkOpen::of(m_list.get());
        QSignalSpy finished(helper, &Views::NetworkOpen::finished);
        Views::NetworkOpen::unmount(NetworkFolder::locationId(m_server.uri()), m_list.get());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        m_server.pauseSessions(false);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        // Refused, and said so: never silently.
        QTRY_VERIFY(!m_messages.isEmpty());
        const QString message = m_messages.join(u'\n');
        QVERIFY2(message.startsWith(QStringLiteral("Не удалось отключить «")), qPrintable(message));
        QVERIFY2(message.contains(said.contains(QLatin1String("%1")) ? said.arg(pid) : said), qPrintable(message));
        // Still mounted: nothing was taken from the program.
        QVERIFY(mountedLocation());
        QVERIFY(QFile::remove(QFile::decodeName(served("held.bin"))));
        QVERIFY(QDir(QFile::decodeName(served("unread"))).removeRecursively());
    }

    void unmountsFromTheMenu()
    {
        // Wait until the stopped helper is done, so the location answers again.
        QTRY_VERIFY_WITH_TIMEOUT(!Base::StallGuard::isStalled(qgetenv("XDG_RUNTIME_DIR") + "/gvfs"), 30000);
        m_list->navigateTo(NetworkFolder::locationId(m_server.uri()));
        Views::NetworkOpen *helper = Views::NetworkOpen::of(m_list.get());
        QSignalSpy finished(helper, &Views::NetworkOpen::finished);
        QCOMPARE(Views::ShellContextMenu::run(NetworkFolder::locationId(m_server.uri()), QStringLiteral("unmount"), m_list.get()),
            MenuOutcome::Done);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(m_messages.join(u'\n')));
        QCOMPARE(m_list->folderId(), NetworkFolder::folderId());
        QTRY_VERIFY_WITH_TIMEOUT(!mountedLocation(), 10000);
        // Still saved: listed, no longer a folder.
        const std::optional<NetworkLocation> saved = NetworkLocations::find(m_server.uri());
        QVERIFY(saved && saved->saved && !saved->mounted);
        QVERIFY(NetworkLocations::forgetLocation(m_server.uri()));
    }

    void cleanupTestCase() { m_list.reset(); }
};

OMBREL_VIEWS_TEST_MAIN(tst_NetworkMount)
#include "tst_networkmount.moc"
