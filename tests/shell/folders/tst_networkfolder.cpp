// The network folder without GVfs (the tests' session has none): the saved locations of the shared
// bookmarks file, the kernel's network mounts, the connect item, the menu and the property rows.
#include "ContextMenuModel.h"
#include "ItemElements.h"
#include "ItemProperties.h"
#include "Namespace.h"
#include "NetworkDiscovery.h"
#include "NetworkFolder.h"
#include "NetworkLocations.h"
#include "ShellFolder.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Shell;

// Each test reads or writes the shared bookmarks file at NetworkLocations::bookmarksPath(), and
// cleanup deletes it, so saved locations never carry over from one test to the next.
class tst_NetworkFolder : public QObject
{
    Q_OBJECT

    QString bookmarks() const { return QFile::decodeName(NetworkLocations::bookmarksPath()); }
    // Creates the file's folder first, since it may not exist yet; the given text replaces any
    // earlier contents.
    void writeBookmarks(const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(bookmarks()).absolutePath());
        QFile file(bookmarks());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // An absent or unreadable file reads as empty, so tests can compare bytes without checking
    // that the file exists.
    QByteArray readBookmarks() const
    {
        QFile file(bookmarks());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Collects display names in the folder's current order, as left by whichever enumerate call
    // came before.
    static QStringList names(ShellFolder &folder)
    {
        QStringList result;
        for (qsizetype i = 0; i < folder.count(); ++i)
            result.append(folder.displayName(i));
        return result;
    }

private Q_SLOTS:
    void cleanup() { QFile::remove(bookmarks()); }

    void theDesktopListsTheNetworkAfterTheHome()
    {
        const std::unique_ptr<ShellFolder> desktop = Namespace::bindToFolder(ItemIdList());
        desktop->enumerate(ObjectType::Folders);
        // Only the first four entries are fixed, so only those are compared; the network entry
        // sits between home and trash.
        QStringList fixed = names(*desktop).mid(0, 4);
        QCOMPARE(fixed, (QStringList { "Компьютер", "Домашняя папка", "Сеть", "Корзина" }));
        const std::optional<ItemInfo> info = Namespace::itemInfo(NetworkFolder::folderId());
        QVERIFY(info);
        QCOMPARE(info->displayName, QStringLiteral("Сеть"));
        QVERIFY(info->attributes.testFlag(ItemAttribute::Folder));
        // The network id binds to a folder, so it can be browsed and not just listed.
        QVERIFY(Namespace::bindToFolder(NetworkFolder::folderId()));
    }

    void withoutGvfsTheSavedLocationsAndTheConnectItemShow()
    {
        // Precondition: the expectations below hold only when NetworkLocations reports no GVfs.
        QVERIFY(!NetworkLocations::gvfsAvailable());
        writeBookmarks("file:///home/u/Music Музыка\nsftp://anna@files.example.org/srv/share Общая\n\nsmb://nas/media\n"
                       "davs://cloud.example.org:8443/remote.php/dav/\n");
        const std::unique_ptr<ShellFolder> network = Namespace::bindToFolder(NetworkFolder::folderId());
        QVERIFY(network);
        network->enumerate(ObjectType::Folders | ObjectType::NonFolders);
        // Three remote locations, then the connect item.
        QCOMPARE(names(*network), (QStringList { "Общая", "media на nas", "dav на cloud.example.org:8443", "Подключиться к серверу…" }));
        for (qsizetype i = 0; i < network->count(); ++i)
            QVERIFY2(!network->attributes(i).testFlag(ItemAttribute::Folder), qPrintable(network->displayName(i)));
        // Not mounted: nothing to browse, nothing to bind to; the connect item sorts last.
        QVERIFY(!network->bindToChild(network->childElement(0)));
        // Index 3 is the connect item and index 0 the first location; the order comes from
        // sortKey.
        QVERIFY(network->sortKey(3) > network->sortKey(0));
        // Row 1 is the smb bookmark, so the type column names SMB and the address column gives the
        // URI back unchanged.
        QCOMPARE(network->shellDetails()->detailsOf(1, NetworkFolder::TypeColumn), QStringLiteral("Windows (SMB)"));
        QCOMPARE(network->shellDetails()->detailsOf(1, NetworkFolder::AddressColumn), QStringLiteral("smb://nas/media"));
        QCOMPARE(network->shellDetails()->detailsOf(1, NetworkFolder::StateColumn), QStringLiteral("Не подключено"));
        // The tree and the combo box ask for folders only: none of these.
        network->enumerate(ObjectType::Folders);
        QCOMPARE(network->count(), 0);
    }

    void bookmarkLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("uris");
        QTest::addColumn<QStringList>("labels");
        // A line is a URI, then optionally a space and a label that runs to the end of the line;
        // with no label the label is an empty string.
        QTest::newRow("plain") << QByteArray("sftp://h/\n") << QByteArrayList { "sftp://h/" } << QStringList { "" };
        QTest::newRow("label with spaces") << QByteArray("smb://nas/a%20b Папка на NAS\n") << QByteArrayList { "smb://nas/a%20b" }
                                           << QStringList { "Папка на NAS" };
        QTest::newRow("blank lines, no final newline")
            << QByteArray("\n\nftp://a\n  \ndav://b x") << QByteArrayList { "ftp://a", "dav://b" } << QStringList { "", "x" };
        // The CR of a CRLF ending is not kept in the label.
        QTest::newRow("CRLF") << QByteArray("nfs://n/e label\r\n") << QByteArrayList { "nfs://n/e" } << QStringList { "label" };
    }

    void bookmarkLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, uris);
        QFETCH(QStringList, labels);
        // Compared by position, so parseBookmarks must keep the file's order.
        const QList<Bookmark> parsed = NetworkLocations::parseBookmarks(text);
        QCOMPARE(parsed.size(), uris.size());
        for (qsizetype i = 0; i < parsed.size(); ++i) {
            QCOMPARE(parsed[i].uri, uris[i]);
            QCOMPARE(parsed[i].label, labels[i]);
        }
    }

    void savingAndForgettingKeepTheOtherLinesByteForByte()
    {
        // A local bookmark with a name that is not UTF-8 must survive our rewrites untouched.
        const QByteArray local = "file:///home/u/%FF%FE \xff\xfe-raw";
        writeBookmarks(local + "\nsftp://old/ Старый\n");
        QVERIFY(NetworkLocations::saveLocation("sftp://new.example.org/"));
        // saveLocation appends one unlabelled line and keeps the earlier lines, raw bytes
        // included, exactly as they were.
        QCOMPARE(readBookmarks(), local + "\nsftp://old/ Старый\nsftp://new.example.org/\n");
        // The same address with or without its closing slash is not saved twice.
        QVERIFY(NetworkLocations::saveLocation("sftp://new.example.org"));
        QCOMPARE(NetworkLocations::savedLocations().size(), 2);
        QVERIFY(NetworkLocations::forgetLocation("sftp://old"));
        QCOMPARE(readBookmarks(), local + "\nsftp://new.example.org/\n");
        // Forgetting what is not there changes nothing.
        QVERIFY(NetworkLocations::forgetLocation("smb://never"));
        QCOMPARE(readBookmarks(), local + "\nsftp://new.example.org/\n");
    }

    void savingMakesTheFileWhereThereIsNone()
    {
        // Removes the bookmarks folder itself, so saveLocation has to create the folder as well as
        // the file.
        QDir(QFileInfo(bookmarks()).absolutePath()).removeRecursively();
        QVERIFY(NetworkLocations::saveLocation("ftp://ftp.example.org/pub", QStringLiteral("Архив")));
        // The label follows one space, and the file ends with a newline.
        QCOMPARE(readBookmarks(), QByteArray("ftp://ftp.example.org/pub Архив\n"));
    }

    void kernelMountsAreNetworkLocations()
    {
        // Of these five mounts, only the cifs, nfs4 and sshfs ones are expected back; the root
        // disk and the gvfsd-fuse entry are left out.
        const MountTable table({
            MountEntry { "/", "ext4", "/dev/sda1", VolumeKind::Fixed, true, false },
            MountEntry { "/mnt/media", "cifs", "//nas/media", VolumeKind::Network, true, true },
            MountEntry { "/srv/export", "nfs4", "fileserver:/export/home/", VolumeKind::Network, true, true },
            MountEntry { "/mnt/box", "fuse.sshfs", "anna@box:", VolumeKind::Network, true, true },
            MountEntry { "/run/user/0/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse", VolumeKind::Network, false, true },
        });
        const QList<NetworkLocation> found = NetworkLocations::kernelMounts(table);
        QCOMPARE(found.size(), 3);
        // Names follow the address rule: the last path segment, then "на" and the server. The nfs
        // export "/export/home/" gives "home" once the trailing slash is dropped, and an sshfs
        // source with no path shows as user@host without its colon.
        QCOMPARE(found[0].name, QStringLiteral("media на nas"));
        QCOMPARE(found[0].path, QByteArray("/mnt/media"));
        QCOMPARE(found[1].name, QStringLiteral("home на fileserver"));
        QCOMPARE(found[2].name, QStringLiteral("anna@box"));
        for (const NetworkLocation &location : found) {
            // Each kernel mount is keyed by its mount point.
            QVERIFY(location.mounted && location.kernelMount);
            QCOMPARE(location.key, location.path);
        }
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("connectable");
        QTest::addColumn<QString>("name");
        // A name is the last path segment joined to the host, or the user when there is no path,
        // or the bare host. Connectable needs a host and a scheme the folder connects to, so a
        // hostless sftp address, file, https and plain words are refused.
        QTest::newRow("sftp with user") << "sftp://anna@host.example.org/" << true << "anna на host.example.org";
        QTest::newRow("smb share") << "smb://nas/media/" << true << "media на nas";
        QTest::newRow("port") << "davs://h:8443/dav" << true << "dav на h:8443";
        QTest::newRow("bare host") << "ftp://ftp.example.org" << true << "ftp.example.org";
        QTest::newRow("nfs") << "nfs://server/export" << true << "export на server";
        QTest::newRow("no host") << "sftp:///etc" << false << "sftp:///etc";
        QTest::newRow("local file") << "file:///etc" << false << "file:///etc";
        QTest::newRow("web page") << "https://example.org" << false << "example.org";
        QTest::newRow("words") << "мой сервер" << false << "мой сервер";
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, connectable);
        QFETCH(QString, name);
        QCOMPARE(NetworkLocations::isConnectableAddress(address), connectable);
        QCOMPARE(NetworkLocations::nameForUri(address.toUtf8()), name);
    }

    // Entries of GVfs's network:/// as GVfs 1.50 gives them (display name and target address) for
    // servers announced over DNS-SD, and its SMB browser's root.
    void discoveredEntries_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("scheme"); // empty: no item
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("shown"); // the address as the Адрес column shows it
        // Rows with an empty scheme expect no location at all; the others give the scheme, its
        // protocol caption and the address as shown. That address decodes escapes that form UTF-8
        // text and keeps the rest, so %FF%FE stays as written.
        QTest::newRow("sftp") << "Тестовый сервер" << QByteArray("sftp://192.0.2.2:2222/") << "sftp"
                              << "SFTP (SSH)"
                              << "sftp://192.0.2.2:2222/";
        QTest::newRow("ftp with path") << "Архив FTP" << QByteArray("ftp://192.0.2.2:21/pub") << "ftp"
                                       << "FTP"
                                       << "ftp://192.0.2.2:21/pub";
        QTest::newRow("webdav by announced name")
            << "Облако" << QByteArray("dav+sd://%D0%9E%D0%B1%D0%BB%D0%B0%D0%BA%D0%BE._webdav._tcp.local") << "dav+sd"
            << "WebDAV"
            << "dav+sd://Облако._webdav._tcp.local";
        QTest::newRow("secure webdav, space in name")
            << "Secure Cloud" << QByteArray("davs+sd://Secure%20Cloud._webdavs._tcp.local") << "davs+sd"
            << "WebDAV (HTTPS)"
            << "davs+sd://Secure Cloud._webdavs._tcp.local";
        QTest::newRow("afp") << "Mac" << QByteArray("afp://192.0.2.2:548/") << "afp"
                             << "AFP"
                             << "afp://192.0.2.2:548/";
        QTest::newRow("nfs") << "NFS box" << QByteArray("nfs://192.0.2.2:2049/export") << "nfs"
                             << "NFS"
                             << "nfs://192.0.2.2:2049/export";
        QTest::newRow("smb") << "Samba box" << QByteArray("smb://192.0.2.2:445/") << "smb"
                             << "Windows (SMB)"
                             << "smb://192.0.2.2:445/";
        QTest::newRow("escaped bytes that are no text") << "NAS" << QByteArray("smb://nas/%FF%FE") << "smb"
                                                        << "Windows (SMB)"
                                                        << "smb://nas/%FF%FE";
        // An smb address without a server, a port with no host, a local file and a string with no
        // scheme all yield no location.
        QTest::newRow("smb browser root, no server") << "Windows Network" << QByteArray("smb:///") << ""
                                                     << ""
                                                     << "";
        QTest::newRow("port without host") << "x" << QByteArray("sftp://:22/") << ""
                                           << ""
                                           << "";
        QTest::newRow("not a network address") << "Домашняя" << QByteArray("file:///root") << ""
                                               << ""
                                               << "";
        QTest::newRow("no address at all") << "x" << QByteArray("network") << ""
                                           << ""
                                           << "";
    }

    void discoveredEntries()
    {
        QFETCH(QString, displayName);
        QFETCH(QByteArray, target);
        QFETCH(QString, scheme);
        QFETCH(QString, protocol);
        QFETCH(QString, shown);
        const std::optional<NetworkLocation> location = NetworkDiscovery::locationOf(displayName, target);
        QCOMPARE(location.has_value(), !scheme.isEmpty());
        if (!location)
            return;
        // The undecoded target is the key, while displayAddress is what decodes it for display.
        QCOMPARE(location->key, target);
        QCOMPARE(location->name, displayName);
        QCOMPARE(location->scheme, scheme);
        QCOMPARE(NetworkLocations::protocolName(location->scheme), protocol);
        QCOMPARE(NetworkLocations::displayAddress(location->key), shown);
        // A discovered location is not mounted, not saved and has no local path.
        QVERIFY(location->discovered && !location->mounted && !location->saved && location->path.isEmpty());
    }

    void relativeNamesWithinAMount()
    {
        // relativeNames gives the decoded path segments of an address below a mount root: the root
        // itself gives an empty list, %20 becomes a space and %FF the raw byte. A different host,
        // or a path that only shares a prefix, as srv and srv2 do, gives no value at all.
        QCOMPARE(NetworkLocations::relativeNames("sftp://h/", "sftp://h"), QList<QByteArray>());
        QCOMPARE(NetworkLocations::relativeNames("sftp://h/", "sftp://h/srv/a%20b/"), (QList<QByteArray> { "srv", "a b" }));
        QCOMPARE(NetworkLocations::relativeNames("sftp://h/", "sftp://h/%FF"), (QList<QByteArray> { "\xff" }));
        QVERIFY(!NetworkLocations::relativeNames("sftp://h/", "sftp://hx/srv"));
        QVERIFY(!NetworkLocations::relativeNames("sftp://h/srv", "sftp://h/srv2"));
    }

    void aSavedLocationsMenuAndProperties()
    {
        writeBookmarks("sftp://anna@files.example.org:2222/srv Общая\n");
        // locationId is built from the URI alone; the label on the bookmarks line is not part of
        // it.
        const ItemIdList id = NetworkFolder::locationId("sftp://anna@files.example.org:2222/srv");
        const ContextMenuModel menu(id);
        // A saved, unmounted location offers forget but not unmount.
        QVERIFY(menu.entry(QStringLiteral("forget")));
        QVERIFY(!menu.entry(QStringLiteral("unmount")));
        QVERIFY(menu.isAvailable(QStringLiteral("properties")));
        QCOMPARE(menu.entry(QStringLiteral("forget"))->caption, QStringLiteral("Удалить из списка"));

        const std::optional<ItemProperties> properties = ItemProperties::of(id);
        QVERIFY(properties);
        QCOMPARE(properties->type, QStringLiteral("Сетевая папка"));
        QStringList rows;
        for (const ItemProperties::Row &row : properties->kindRows)
            rows.append(row.label + QLatin1Char('=') + row.value);
        // Server keeps the port, and the user name gets its own row.
        QCOMPARE(rows,
            (QStringList { "Адрес=sftp://anna@files.example.org:2222/srv", "Протокол=SFTP (SSH)", "Сервер=files.example.org:2222",
                "Пользователь=anna", "Состояние=Не подключено" }));

        // Forget deletes the bookmark line, after which the id no longer resolves to a place.
        QCOMPARE(menu.invoke(QStringLiteral("forget")).outcome, MenuOutcome::Deleted);
        QVERIFY(NetworkLocations::savedLocations().isEmpty());
        QVERIFY(!NetworkFolder::placeOf(id));
    }

    void theConnectItemHasNoLocationVerbs()
    {
        // The connect item is addressed by a fixed element under the network folder.
        const ItemIdList id = NetworkFolder::folderId().child(ItemElements::element(ItemElements::NetworkConnect));
        const std::optional<NetworkFolder::Place> place = NetworkFolder::placeOf(id);
        QVERIFY(place && place->isConnectItem);
        const ContextMenuModel menu(id);
        QVERIFY(menu.entry(QStringLiteral("open")));
        QVERIFY(!menu.entry(QStringLiteral("forget")));
        QVERIFY(!menu.entry(QStringLiteral("unmount")));
        // Items that are not there are not places.
        QVERIFY(!NetworkFolder::placeOf(NetworkFolder::locationId("sftp://nowhere/")));
        // A home id is outside the network folder, so it is not a place either.
        QVERIFY(!NetworkFolder::placeOf(ItemIdList({ ItemElements::element(ItemElements::Home) })));
    }
};

QTEST_MAIN(tst_NetworkFolder)
#include "tst_networkfolder.moc"
