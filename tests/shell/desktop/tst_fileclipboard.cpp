/*
 * Tests FileUri's conversion between raw byte paths and file: URIs, and FileClipboard's reading
 * and writing of file lists in QMimeData. The URI rows check that the two directions invert each
 * other, and that malformed, remote and non-file URIs are refused. The clipboard tests check each
 * written format and the cut flag. They also check reading the formats other file managers write,
 * including falling back when one format is unusable. The last test uses the real application
 * clipboard, hence QTEST_MAIN.
 */
#include "FileClipboard.h"
#include "FileUri.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

using Shell::FileClipboard;
using Shell::FileUri;

class tst_FileClipboard : public QObject
{
    Q_OBJECT

private slots:
    void uriRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("uri");
        QTest::newRow("plain") << QByteArray("/home/u/a.txt") << QByteArray("file:///home/u/a.txt");
        // '?' and '#' must be escaped, since toPath refuses a raw '?' (row "query").
        QTest::newRow("space percent hash") << QByteArray("/a b%#?") << QByteArray("file:///a%20b%25%23%3F");
        // Bytes that are not UTF-8 are escaped one by one in uppercase hex, so any byte path
        // survives the round trip.
        QTest::newRow("not UTF-8") << QByteArray("/caf\xe9/\xff\xfe") << QByteArray("file:///caf%E9/%FF%FE");
        QTest::newRow("UTF-8") << QStringLiteral("/Документы").toUtf8()
                               << QByteArray("file:///%D0%94%D0%BE%D0%BA%D1%83%D0%BC%D0%B5%D0%BD%D1%82%D1%8B");
        QTest::newRow("newline") << QByteArray("/two\nlines") << QByteArray("file:///two%0Alines");
        // The root path gives three slashes and an empty remainder.
        QTest::newRow("root") << QByteArray("/") << QByteArray("file:///");
    }
    void uriRoundTrip()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, uri);
        QCOMPARE(FileUri::fromPath(path), uri);
        // Decoding must return exactly the original bytes, wrapped in an engaged optional.
        QCOMPARE(FileUri::toPath(uri), std::optional<QByteArray>(path));
    }

    void uriVariants_data()
    {
        QTest::addColumn<QByteArray>("uri");
        QTest::addColumn<QByteArray>("path"); // empty: refused
        // A "localhost" host counts as local, and so does a single slash with no host.
        QTest::newRow("localhost") << QByteArray("file://localhost/x") << QByteArray("/x");
        QTest::newRow("one slash") << QByteArray("file:/x") << QByteArray("/x");
        // The scheme is matched case-insensitively, and lowercase hex is accepted, though fromPath
        // writes uppercase.
        QTest::newRow("upper scheme, lower hex") << QByteArray("FILE:///a%c3%a9") << QByteArray("/a\xc3\xa9");
        QTest::newRow("raw UTF-8") << QByteArray("file:///\xd0\xaf") << QByteArray("/\xd0\xaf");
        QTest::newRow("other host") << QByteArray("file://server/x") << QByteArray();
        QTest::newRow("http") << QByteArray("http://example.org/x") << QByteArray();
        QTest::newRow("relative") << QByteArray("file:x") << QByteArray();
        QTest::newRow("no path") << QByteArray("file://") << QByteArray();
        QTest::newRow("bad escape") << QByteArray("file:///a%zz") << QByteArray();
        QTest::newRow("cut escape") << QByteArray("file:///a%4") << QByteArray();
        // NUL is refused whether escaped or raw, since a path cannot hold it.
        QTest::newRow("encoded NUL") << QByteArray("file:///a%00b") << QByteArray();
        QTest::newRow("raw NUL") << QByteArray("file:///a\0b", 11) << QByteArray();
        QTest::newRow("query") << QByteArray("file:///a?b") << QByteArray();
        // A raw control byte is refused, while an escaped newline is accepted (row "newline").
        QTest::newRow("control byte") << QByteArray("file:///a\tb") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("scheme only") << QByteArray("file:") << QByteArray();
    }
    void uriVariants()
    {
        QFETCH(QByteArray, uri);
        QFETCH(QByteArray, path);
        const std::optional<QByteArray> parsed = FileUri::toPath(uri);
        if (path.isEmpty())
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed, std::optional<QByteArray>(path));
    }

    void writesEveryFormat()
    {
        const QList<QByteArray> paths { "/a b", "/x\xff" };
        // The caller owns the returned QMimeData, hence the unique_ptr.
        std::unique_ptr<QMimeData> cut(FileClipboard::mimeData(paths, true));
        // "text/uri-list" ends every URI with CR LF. The "x-special/gnome-copied-files" format
        // puts a verb line first and joins URIs with bare LF, with no trailing break.
        QCOMPARE(cut->data("text/uri-list"), QByteArray("file:///a%20b\r\nfile:///x%FF\r\n"));
        QCOMPARE(cut->data("x-special/gnome-copied-files"), QByteArray("cut\nfile:///a%20b\nfile:///x%FF"));
        QCOMPARE(cut->data("application/x-kde-cutselection"), QByteArray("1"));
        std::unique_ptr<QMimeData> copy(FileClipboard::mimeData(paths, false));
        QVERIFY(copy->data("x-special/gnome-copied-files").startsWith("copy\n"));
        QCOMPARE(copy->data("application/x-kde-cutselection"), QByteArray("0"));
        // Reading back returns the paths byte for byte, the 0xff byte included.
        QCOMPARE(FileClipboard::contents(copy.get()).paths, paths);
        QVERIFY(!FileClipboard::contents(copy.get()).cut);
        QVERIFY(FileClipboard::contents(cut.get()).cut);
    }

    // formats and payloads are parallel lists; cut is only checked when paths is non-empty.
    void readsOtherFileManagers_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QByteArrayList>("payloads");
        QTest::addColumn<QByteArrayList>("paths");
        QTest::addColumn<bool>("cut");
        QTest::newRow("GNOME cut") << QStringList { "x-special/gnome-copied-files" } << QByteArrayList { "cut\nfile:///a\nfile:///b%20c\n" }
                                   << QByteArrayList { "/a", "/b c" } << true;
        // That format also accepts CR LF breaks.
        QTest::newRow("GNOME copy, CRLF") << QStringList { "x-special/gnome-copied-files" } << QByteArrayList { "copy\r\nfile:///a\r\n" }
                                          << QByteArrayList { "/a" } << false;
        // A uri-list plus a cut-selection value of "1" reads as a cut.
        QTest::newRow("KDE cut") << QStringList { "text/uri-list", "application/x-kde-cutselection" }
                                 << QByteArrayList { "file:///k1\r\nfile:///k2\r\n", "1" } << QByteArrayList { "/k1", "/k2" } << true;
        // Lines starting with '#' and empty lines are skipped, and with no cut marker the list is
        // a copy.
        QTest::newRow("uri-list alone is a copy")
            << QStringList { "text/uri-list" } << QByteArrayList { "# comment\r\nfile:///u\r\n\r\n" } << QByteArrayList { "/u" } << false;
        // Non-file and remote-host URIs are dropped while local ones are kept.
        QTest::newRow("remote and local mixed")
            << QStringList { "text/uri-list" } << QByteArrayList { "sftp://h/x\r\nfile:///l\r\nfile://other/y\r\n" }
            << QByteArrayList { "/l" } << false;
        // A text/plain payload starting with this marker line and a verb is read like the
        // copied-files format.
        QTest::newRow("Nautilus plain text") << QStringList { "text/plain" }
                                             << QByteArrayList { "x-special/nautilus-clipboard\ncut\nfile:///n\n" }
                                             << QByteArrayList { "/n" } << true;
        // A bare path in plain text is not taken as a file.
        QTest::newRow("plain text path is no file")
            << QStringList { "text/plain" } << QByteArrayList { "/etc/passwd" } << QByteArrayList {} << false;
        // The unknown verb "move" makes the first format unusable, so reading falls back to the
        // uri-list, which has no cut marker.
        QTest::newRow("GNOME bad verb falls back") << QStringList { "x-special/gnome-copied-files", "text/uri-list" }
                                                   << QByteArrayList { "move\nfile:///g", "file:///u" } << QByteArrayList { "/u" } << false;
        QTest::newRow("GNOME empty") << QStringList { "x-special/gnome-copied-files" } << QByteArrayList { "" } << QByteArrayList {}
                                     << false;
        QTest::newRow("garbage") << QStringList { "x-special/gnome-copied-files", "text/uri-list" }
                                 << QByteArrayList { QByteArray("\0\xff\n\n", 4), QByteArray("%%%\nfile:\n\xff") } << QByteArrayList {}
                                 << false;
    }
    void readsOtherFileManagers()
    {
        QFETCH(QStringList, formats);
        QFETCH(QByteArrayList, payloads);
        QFETCH(QByteArrayList, paths);
        QFETCH(bool, cut);
        QMimeData data;
        // Pairs format i with payload i.
        for (qsizetype i = 0; i < formats.size(); ++i)
            data.setData(formats.at(i), payloads.at(i));
        const FileClipboard::Contents contents = FileClipboard::contents(&data);
        QCOMPARE(contents.paths, QList<QByteArray>(paths));
        // hasFiles must agree with whether contents found any path.
        QCOMPARE(FileClipboard::hasFiles(&data), !paths.isEmpty());
        if (!paths.isEmpty())
            QCOMPARE(contents.cut, cut);
    }

    void throughTheSystemClipboard()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QList<QByteArray> paths { "/tmp/one", "/tmp/t\xe9st" };
        // setMimeData takes ownership of the new QMimeData, so nothing here deletes it.
        clipboard->setMimeData(FileClipboard::mimeData(paths, true));
        FileClipboard::Contents contents = FileClipboard::contents(clipboard->mimeData());
        QCOMPARE(contents.paths, paths);
        QVERIFY(contents.cut);
        clipboard->setMimeData(FileClipboard::mimeData(paths, false));
        QVERIFY(!FileClipboard::contents(clipboard->mimeData()).cut);
        // Replacing the clipboard with plain text must leave no files behind.
        clipboard->setText(QStringLiteral("no files"));
        QVERIFY(!FileClipboard::hasFiles(clipboard->mimeData()));
    }
};

QTEST_MAIN(tst_FileClipboard)
#include "tst_fileclipboard.moc"
