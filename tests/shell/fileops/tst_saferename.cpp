/*
 * Checks RawPath's byte-level name and path helpers and SafeRename's renames, which never replace
 * an entry, against TempTree fixtures. Name validation is probed with single components.
 * renameEntry and moveNoReplace must return EEXIST rather than replace anything, yet allow
 * case-only renames and non-UTF-8 names. freeCopyName is checked for where the copy suffix goes
 * around extensions, hidden names and the length limit. isSameOrInside and the split and join
 * helpers are checked for path arithmetic, including through a symbolic link.
 */
#include "RawPath.h"
#include "SafeRename.h"
#include "TempTree.h"

#include <QtTest>
#include <cerrno>
#include <unistd.h>

using Shell::RawPath;
using Shell::SafeRename;
using TestSupport::TempTree;

class tst_SafeRename : public QObject
{
    Q_OBJECT

private slots:
    void refusesBadNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("dot") << QByteArray(".");
        QTest::newRow("dotdot") << QByteArray("..");
        QTest::newRow("slash") << QByteArray("a/b");
        QTest::newRow("leading slash") << QByteArray("/etc");
        // The explicit length 3 keeps the embedded NUL inside the QByteArray instead of ending the
        // literal there.
        QTest::newRow("nul") << QByteArray("a\0b", 3);
        // One byte more than the 255 that acceptsOddButValidNames allows.
        QTest::newRow("256 bytes") << QByteArray(256, 'x');
    }
    void refusesBadNames()
    {
        QFETCH(QByteArray, name);
        QVERIFY(!RawPath::isValidName(name));
    }

    void acceptsOddButValidNames()
    {
        // Only "." and ".." themselves are refused. Longer dot names and hidden names pass.
        QVERIFY(RawPath::isValidName("..."));
        QVERIFY(RawPath::isValidName(".hidden"));
        // Names are bytes: a newline or invalid UTF-8 does not make a name invalid.
        QVERIFY(RawPath::isValidName("line\nbreak"));
        QVERIFY(RawPath::isValidName("bad\xff\xfe"));
        QVERIFY(RawPath::isValidName(QByteArray(255, 'x')));
    }

    void neverReplacesAnExistingEntry()
    {
        TempTree tree({ "a=first", "b=second", "dir/", "dir/inner=x", "other/" });
        // renameEntry returns an errno value: 0 on success, EEXIST when the new name is taken.
        QCOMPARE(SafeRename::renameEntry(tree.path(), "a", "b"), EEXIST);
        QCOMPARE(tree.read("a"), QByteArray("first"));
        QCOMPARE(tree.read("b"), QByteArray("second"));
        // A folder onto an empty folder would be replaced by plain rename(2).
        QCOMPARE(SafeRename::renameEntry(tree.path(), "dir", "other"), EEXIST);
        QCOMPARE(tree.read("dir/inner"), QByteArray("x"));
        // moveNoReplace takes two full paths rather than a folder and two names, and refuses the
        // same way.
        QCOMPARE(SafeRename::moveNoReplace(tree.path("a"), tree.path("dir/inner")), EEXIST);
        QCOMPARE(tree.read("dir/inner"), QByteArray("x"));
    }

    void hardLinkWithTheNewNameIsAnotherEntry()
    {
        // Same inode under the exact new name: not a case alias, so the rename is refused.
        TempTree tree({ "a=data" });
        QCOMPARE(::link(tree.path("a").constData(), tree.path("A").constData()), 0);
        QCOMPARE(SafeRename::renameEntry(tree.path(), "a", "A"), EEXIST);
        // Both names survive the refused rename.
        QVERIFY(tree.exists("a"));
        QVERIFY(tree.exists("A"));
    }

    void renamesNonUtf8NameAndBack()
    {
        const QByteArray odd("caf\xe9-\xff.txt");
        TempTree tree({ odd + "=payload" });
        // Non-UTF-8 bytes must round-trip, both as the old name and as the new one.
        QCOMPARE(SafeRename::renameEntry(tree.path(), odd, "plain.txt"), 0);
        QVERIFY(!tree.exists(odd));
        QCOMPARE(tree.read("plain.txt"), QByteArray("payload"));
        QCOMPARE(SafeRename::renameEntry(tree.path(), "plain.txt", odd), 0);
        QCOMPARE(tree.read(odd), QByteArray("payload"));
        QVERIFY(!tree.exists("plain.txt"));
    }

    void caseOnlyRename()
    {
        TempTree tree({ "readme=x" });
        QCOMPARE(SafeRename::renameEntry(tree.path(), "readme", "README"), 0);
        // hasExactEntry matches only the exact bytes, so after the case-only rename just README is
        // found.
        QVERIFY(SafeRename::hasExactEntry(tree.path(), "README"));
        QVERIFY(!SafeRename::hasExactEntry(tree.path(), "readme"));
    }

    void freeCopyNames_data()
    {
        QTest::addColumn<QByteArrayList>("entries");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QByteArrayList {} << QByteArray("a.txt") << false << QStringLiteral("a.txt");
        QTest::newRow("first copy") << QByteArrayList { "a.txt" } << QByteArray("a.txt") << false << QStringLiteral("a (копия).txt");
        // With the first copy name taken, numbering starts at 2.
        QTest::newRow("second copy") << QByteArrayList { "a.txt", "a (копия).txt" } << QByteArray("a.txt") << false
                                     << QStringLiteral("a (копия 2).txt");
        QTest::newRow("no extension") << QByteArrayList { "Makefile" } << QByteArray("Makefile") << false
                                      << QStringLiteral("Makefile (копия)");
        // A leading dot does not start an extension, so the suffix goes at the end.
        QTest::newRow("hidden") << QByteArrayList { ".bashrc" } << QByteArray(".bashrc") << false << QStringLiteral(".bashrc (копия)");
        // The whole ".tar.gz" is kept together as the extension, with the suffix before it.
        QTest::newRow("tarball") << QByteArrayList { "src.tar.gz" } << QByteArray("src.tar.gz") << false
                                 << QStringLiteral("src (копия).tar.gz");
        // Folders get the suffix at the end, whatever dots their names contain.
        QTest::newRow("folder with dot") << QByteArrayList { "v1.2/" } << QByteArray("v1.2") << true << QStringLiteral("v1.2 (копия)");
        // A dangling link still occupies its name.
        QTest::newRow("dangling link counts") << QByteArrayList { "x->nowhere" } << QByteArray("x") << false << QStringLiteral("x (копия)");
    }
    void freeCopyNames()
    {
        QFETCH(QByteArrayList, entries);
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(QString, expected);
        TempTree tree(entries);
        QCOMPARE(QString::fromUtf8(RawPath::freeCopyName(tree.path(), name, folder)), expected);
    }

    void freeCopyNameFitsInALongName()
    {
        // 251 + 4 = 255 bytes, the longest allowed name. The copy must shorten the stem so that it
        // stays within 255 bytes and still ends with the suffix and .txt.
        const QByteArray name = QByteArray(251, 'n') + ".txt";
        TempTree tree({ name });
        const QByteArray copy = RawPath::freeCopyName(tree.path(), name, false);
        QVERIFY(copy.size() <= 255);
        QVERIFY(copy.endsWith(QStringLiteral(" (копия).txt").toUtf8()));
    }

    void sameOrInside()
    {
        TempTree tree({ "a/", "a/b/", "a/b/c/", "ab/", "link->a/b" });
        QVERIFY(RawPath::isSameOrInside(tree.path("a"), tree.path("a")));
        QVERIFY(RawPath::isSameOrInside(tree.path("a/b/c"), tree.path("a")));
        // ab shares the prefix a but is not inside it, so the check works per path component, not
        // by string prefix.
        QVERIFY(!RawPath::isSameOrInside(tree.path("ab"), tree.path("a")));
        // A parent is never inside its own child.
        QVERIFY(!RawPath::isSameOrInside(tree.path("a"), tree.path("a/b")));
        // Through a symbolic link into the tree.
        QVERIFY(RawPath::isSameOrInside(tree.path("link/c"), tree.path("a")));
    }

    void pathParts()
    {
        // A trailing slash is ignored and the raw \xff byte is kept.
        QCOMPARE(RawPath::fileName("/a/b\xff/"), QByteArray("b\xff"));
        QCOMPARE(RawPath::directory("/a/b"), QByteArray("/a"));
        // The parent of a top-level entry is the root itself.
        QCOMPARE(RawPath::directory("/a"), QByteArray("/"));
        // join adds no second slash after the root.
        QCOMPARE(RawPath::join("/", "x"), QByteArray("/x"));
        QCOMPARE(RawPath::join("/a", "x"), QByteArray("/a/x"));
    }
};

QTEST_GUILESS_MAIN(tst_SafeRename)
#include "tst_saferename.moc"
