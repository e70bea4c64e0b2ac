/*
 * Tests the Recent folder, which lists the entries of an XBEL recent-files bookmark file as
 * shortcuts. The helpers build XBEL text, and writeBookmarks stores it at
 * RecentFolder::bookmarkFilePath(). The first test binds the Recent root through Namespace and
 * enumerates it. It then checks the order, attributes and icons of the items, reads the columns
 * through IShellDetails, and resolves one item to its target's raw path, opening it through the
 * RecordingHandler. The data-driven test feeds missing, cut-short, binary and empty bookmark
 * files, and each must give an empty folder rather than a failure.
 */
#include "IconProvider.h"
#include "ItemElements.h"
#include "Namespace.h"
#include "RecentFolder.h"
#include "RecordingHandler.h"
#include "ShellFolder.h"
#include "ShellOrder.h"
#include "TempTree.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QtTest>

using namespace Shell;
using TestSupport::RecordingHandler;
using TestSupport::TempTree;

namespace {

// Builds one bookmark element with the given href, MIME type and visited stamp. Its added and
// modified stamps and its single application entry are fixed, so only the three arguments vary
// between items.
QByteArray bookmark(const QByteArray &href, const QByteArray &mimeType, const QByteArray &visited)
{
    return "  <bookmark href=\"" + href + "\" added=\"2024-01-01T10:00:00Z\" modified=\"2024-01-02T10:00:00Z\" visited=\"" + visited
        + "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n        <mime:mime-type type=\"" + mimeType
        + "\"/>\n        <bookmark:applications>\n          <bookmark:application name=\"editor\" exec=\"&apos;editor %u&apos;\" "
          "modified=\"2024-01-02T10:00:00Z\" count=\"1\"/>\n        </bookmark:applications>\n      </metadata>\n    </info>\n  "
          "</bookmark>\n";
}

// Wraps bookmark elements in an XBEL document that declares the bookmark and mime namespace
// prefixes the elements use.
QByteArray xbel(const QByteArray &bookmarks)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n      "
           "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
           "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        + bookmarks + "</xbel>\n";
}

} // namespace

class TestRecentFolder : public QObject
{
    Q_OBJECT

private:
    RecordingHandler m_handler; // first: it sets the XDG folders up
    // Entries have the form name=content. Only these three files exist, so bookmarks to other
    // names in this folder point at files that are not there.
    TempTree m_files { { "отчёт 10.txt=report", "отчёт 9.txt=report", "\xff raw.txt=raw" } };
    TempTree m_home;
    // Percent-encodes every byte except '/', so Cyrillic letters and raw bytes become %XX escapes.
    // The absolute path's leading slash then gives the three-slash file URI form.
    QByteArray uriOf(const QByteArray &rawPath) const { return "file://" + rawPath.toPercentEncoding("/"); }
    void writeBookmarks(const QByteArray &content) { QVERIFY(RecordingHandler::writeFile(RecentFolder::bookmarkFilePath(), content)); }
    ItemIdList recentRoot() const { return Namespace::rootId(RootFolder::Recent); }

private slots:
    // Runs once before any test, so every test sees this temporary tree as HOME.
    void initTestCase() { qputenv("HOME", m_home.path()); }
    // Clears the handler's record so that a test's QTRY_COMPARE on record() sees only the opens
    // made by that test.
    void init() { m_handler.clearRecord(); }

    void listsTheBookmarksAsShortcuts()
    {
        writeBookmarks(xbel(bookmark(uriOf(m_files.path("отчёт 10.txt")), "text/plain", "2024-03-05T08:30:00Z")
            + bookmark(uriOf(m_files.path("отчёт 9.txt")), "text/plain", "2024-01-03T10:00:00Z")
            + bookmark(uriOf(m_files.path("\xff raw.txt")), "text/plain", "2024-01-03T10:00:00Z")
            + bookmark("https://example.org/docs/page.html", "text/html", "2024-01-03T10:00:00Z")
            + bookmark(uriOf(m_files.path("план.pdf")), "application/octet-stream", "2024-01-02T10:00:00Z")
            + bookmark(uriOf(m_files.path("данные.bin")), "application/octet-stream", "2024-01-02T10:00:00Z")));
        const ItemIdList root = recentRoot();
        // The Recent root is two elements deep, with Home as its parent.
        QCOMPARE(root, ItemIdList({ ItemElements::element(ItemElements::Home), ItemElements::element(ItemElements::Recent) }));
        QCOMPARE(Namespace::itemInfo(root)->displayName, QStringLiteral("Недавние документы"));
        std::unique_ptr<ShellFolder> folder = Namespace::bindToFolder(root);
        QVERIFY(folder);
        folder->enumerate(ObjectType::Folders | ObjectType::NonFolders);
        QStringList names;
        // ShellOrder::of yields indices in display order; comparing names gathered this way checks
        // the sorting and not the enumeration order.
        for (qsizetype i : ShellOrder::of(*folder)) {
            names << folder->displayName(i);
            // Every entry, including the web page and the files that do not exist, must be a
            // non-folder link with an icon.
            QVERIFY(folder->attributes(i).testFlag(ItemAttribute::Link));
            QVERIFY(!folder->attributes(i).testFlag(ItemAttribute::Folder));
            QVERIFY(!folder->icon(i).isNull());
        }
        // Numbers in names compare by value: "9" sorts before "10" even though '1' < '9' as
        // characters. Targets missing on disk are still listed, and the raw-byte name is shown
        // through QFile::decodeName.
        QCOMPARE(names,
            (QStringList { "page.html", "данные.bin", "отчёт 9.txt", "отчёт 10.txt", "план.pdf", QFile::decodeName("\xff raw.txt") }));

        // Columns through the older interface.
        QVERIFY(!folder->shellFolder2());
        IShellDetails *details = folder->shellDetails();
        QVERIFY(details);
        const QStringList titles = { "Имя", "Расположение", "Тип", "Последнее использование" };
        for (int column = 0; column < titles.size(); ++column)
            QCOMPARE(details->columnDetails(column)->title, titles[column]);
        // One past the last column gives null, which is how callers find the column count.
        QVERIFY(!details->columnDetails(int(titles.size())));
        // Looks an item up by display name rather than by index, so the checks below do not depend
        // on the sort order. It gives -1 when no item has that name.
        const auto itemNamed = [&](const QString &name) {
            for (qsizetype i = 0; i < folder->count(); ++i) {
                if (folder->displayName(i) == name)
                    return i;
            }
            return qsizetype(-1);
        };
        const qsizetype report = itemNamed(QStringLiteral("отчёт 10.txt"));
        // The location column shows the folder that holds the target, not the full path.
        QCOMPARE(details->detailsOf(report, RecentFolder::LocationColumn), m_files.qpath());
        // Types are named as in the file system's folders; a type recorded as a stream of bytes
        // is taken from the name where the name tells one.
        const QMimeDatabase types;
        QCOMPARE(details->detailsOf(report, RecentFolder::TypeColumn), IconProvider::typeName(types.mimeTypeForName("text/plain")));
        // The PDF bookmark was recorded as a byte stream, so its type comes from the .pdf
        // extension, while the .bin name leaves the byte-stream type as it is.
        QCOMPARE(details->detailsOf(itemNamed(QStringLiteral("план.pdf")), RecentFolder::TypeColumn),
            IconProvider::typeName(types.mimeTypeForName("application/pdf")));
        QCOMPARE(details->detailsOf(itemNamed(QStringLiteral("данные.bin")), RecentFolder::TypeColumn),
            IconProvider::typeName(types.mimeTypeForName("application/octet-stream")));
        // The visited stamp is stored in UTC; the column shows it converted to local time in the
        // locale's short format.
        QCOMPARE(details->detailsOf(report, RecentFolder::LastUsedColumn),
            QLocale().toString(QDateTime(QDate(2024, 3, 5), QTime(8, 30), Qt::UTC).toLocalTime(), QLocale::ShortFormat));

        // A shortcut's path is its target's; opening it opens the target, by its raw bytes.
        const ItemIdList raw = root.child(ItemElements::withPayload(ItemElements::RecentItemPrefix, uriOf(m_files.path("\xff raw.txt"))));
        QCOMPARE(Namespace::fileSystemPath(raw), m_files.path("\xff raw.txt"));
        QCOMPARE(Namespace::itemInfo(raw)->displayName, QFile::decodeName("\xff raw.txt"));
        QVERIFY(Namespace::open(raw));
        // QTRY_COMPARE polls because the handler process is started asynchronously. It writes each
        // path it was given followed by a newline.
        QTRY_COMPARE(m_handler.record(), m_files.path("\xff raw.txt") + '\n');
        // A shortcut is not browsable, so binding it as a folder gives null.
        QVERIFY(!Namespace::bindToFolder(raw));
        // A URI with no matching bookmark gives no item info.
        QVERIFY(!Namespace::itemInfo(root.child(ItemElements::withPayload(ItemElements::RecentItemPrefix, "file:///not/there"))));
    }

    void badBookmarkFilesGiveAnEmptyFolder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        // With present false the content is ignored and no file is written at all.
        QTest::newRow("missing") << QByteArray() << false;
        // Cuts the document after 300 bytes so the XML ends partway through.
        QTest::newRow("truncated") << xbel(bookmark("file:///tmp/a.txt", "text/plain", "2024-01-03T10:00:00Z")).left(300) << true;
        // The explicit length of 10 is needed because the literal starts with a NUL byte, which
        // would otherwise end the array at once.
        QTest::newRow("not xml") << QByteArray("\x00\x01 garbage", 10) << true;
        QTest::newRow("empty") << QByteArray() << true;
    }
    void badBookmarkFilesGiveAnEmptyFolder()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        ::unlink(RecentFolder::bookmarkFilePath().constData());
        if (present)
            writeBookmarks(content);
        std::unique_ptr<ShellFolder> folder = Namespace::bindToFolder(recentRoot());
        QVERIFY(folder);
        // Hidden is included so that even hidden entries would be counted; the count must still be
        // zero.
        folder->enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
        QCOMPARE(folder->count(), 0);
    }
};

QTEST_MAIN(TestRecentFolder)
#include "tst_recentfolder.moc"
