// Folders of GVfs's FUSE view named by the address the user knows: the folder names are GVfs's
// own descriptions of its locations, as GVfs 1.50 writes them.
#include "GvfsAddress.h"

#include <QtTest>

using Base::GvfsAddress;

class tst_GvfsAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("address"); // empty: none
        // Every description row starts with this prefix, which matches the view root passed to
        // GvfsAddress::of below, so only what follows it is read as a description.
        const QByteArray fuse = "/run/user/1000/gvfs/";
        // A description is a kind tag, a colon, then comma-separated key=value pairs. User, host
        // and port become user@host:port, and a location with no folder gets a closing slash.
        QTest::newRow("sftp root") << fuse + "sftp:host=127.0.0.1,port=2222,user=root"
                                   << "sftp://root@127.0.0.1:2222/";
        QTest::newRow("sftp folder") << fuse + "sftp:host=127.0.0.1,port=2222,user=root/tmp/b"
                                     << "sftp://root@127.0.0.1:2222/tmp/b";
        // A slash after a folder is dropped, while the root keeps its slash, as the sftp root row
        // shows.
        QTest::newRow("closing slash") << fuse + "sftp:host=nas/srv/"
                                       << "sftp://nas/srv";
        // An escape in the user part stays escaped, while the folder path after the description is
        // kept as its UTF-8 text.
        QTest::newRow("escaped user, Cyrillic folder") << fuse + "sftp:host=nas,user=anna%40corp/дом/папка"
                                                       << "sftp://anna%40corp@nas/дом/папка";
        QTest::newRow("smb share") << fuse + "smb-share:server=nas,share=media/films"
                                   << "smb://nas/media/films";
        // The domain goes before the user, joined by a semicolon, and the share becomes the first
        // path segment.
        QTest::newRow("smb with domain") << fuse + "smb-share:domain=WORK,server=nas,share=media,user=anna"
                                         << "smb://WORK;anna@nas/media";
        // ssl=true turns dav into davs, and the escaped prefix is decoded into the path ahead of
        // the folder.
        QTest::newRow("webdav over https, prefix")
            << fuse + "dav:host=cloud.example.org,port=8443,ssl=true,user=anna,prefix=%2Fremote.php%2Fdav/a"
            << "davs://anna@cloud.example.org:8443/remote.php/dav/a";
        QTest::newRow("plain webdav") << fuse + "dav:host=10.0.0.5,ssl=false"
                                      << "dav://10.0.0.5/";
        QTest::newRow("ftp") << fuse + "ftp:host=ftp.example.org,port=21/pub"
                             << "ftp://ftp.example.org:21/pub";
        QTest::newRow("afp volume") << fuse + "afp-volume:host=mac,user=u,volume=Data/x"
                                    << "afp://u@mac/Data/x";
        QTest::newRow("nfs") << fuse + "nfs:host=server,prefix=%2Fexport"
                             << "nfs://server/export";
        // An escaped IPv6 host is decoded and wrapped in brackets so the port can follow it.
        QTest::newRow("ipv6 host") << fuse + "sftp:host=fe80%3A%3A1,port=22"
                                   << "sftp://[fe80::1]:22/";
        // An unknown kind, a missing host or a first segment with no colon gives no address. The
        // test reads an empty optional as an empty string.
        QTest::newRow("a kind not known here") << fuse + "mtp:host=Phone/DCIM"
                                               << "";
        QTest::newRow("no host") << fuse + "sftp:port=22"
                                 << "";
        QTest::newRow("not a description") << fuse + "plain-folder/x"
                                           << "";
        // The root itself, and paths that only share its leading characters, give no address, so
        // the view is matched by whole path segments.
        QTest::newRow("the view itself") << QByteArray("/run/user/1000/gvfs") << "";
        QTest::newRow("outside the view") << QByteArray("/home/u/sftp:host=a") << "";
        QTest::newRow("beside the view") << QByteArray("/run/user/1000/gvfs2/sftp:host=a") << "";
    }

    void addresses()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, address);
        // The view root is passed in explicitly, so these rows do not depend on where this machine
        // mounts GVfs.
        const std::optional<QString> found = GvfsAddress::of(path, "/run/user/1000/gvfs");
        QCOMPARE(found.value_or(QString()), address);
    }

    void pathsOutsideGvfsShowAsThey()
    {
        // No FUSE view of GVfs in this mount table at that place: the path, whole.
        QCOMPARE(GvfsAddress::displayPath("/nowhere/gvfs/sftp:host=a/b"), QStringLiteral("/nowhere/gvfs/sftp:host=a/b"));
        // A plain path passes through whole, Cyrillic included.
        QCOMPARE(GvfsAddress::displayPath("/home/u/Документы"), QStringLiteral("/home/u/Документы"));
    }
};

QTEST_GUILESS_MAIN(tst_GvfsAddress)
#include "tst_gvfsaddress.moc"
