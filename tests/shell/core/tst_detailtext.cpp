/*
 * Checks Shell::DetailText's wording for item details: the ten-letter permission string built from
 * a stat mode, user and group names looked up by id, and date cells, including conversion of a
 * statx timestamp to local time.
 */
#include "DetailText.h"

#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using Shell::DetailText;

class tst_DetailText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void permissions_data();
    void permissions();
    void namesOfUnknownIdsAreTheirNumbers();
    void dateCells();
};

void tst_DetailText::permissions_data()
{
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<QString>("text");
    // Each row pairs a full st_mode, type bits included, with the expected ls-style string: the
    // type letter first, then the owner, group and others triplets.
    QTest::newRow("file") << unsigned(S_IFREG | 0640) << "-rw-r-----";
    QTest::newRow("folder") << unsigned(S_IFDIR | 0755) << "drwxr-xr-x";
    QTest::newRow("link") << unsigned(S_IFLNK | 0777) << "lrwxrwxrwx";
    QTest::newRow("fifo") << unsigned(S_IFIFO | 0600) << "prw-------";
    QTest::newRow("socket") << unsigned(S_IFSOCK | 0755) << "srwxr-xr-x";
    QTest::newRow("char device") << unsigned(S_IFCHR | 0666) << "crw-rw-rw-";
    QTest::newRow("block device") << unsigned(S_IFBLK | 0660) << "brw-rw----";
    // A set special bit shows in the execute slot of its triplet. It is a lowercase s or t when
    // that slot's x bit is also set, and an uppercase S or T when it is not, so 04644 gives
    // -rwSr--r--.
    QTest::newRow("setuid, executable") << unsigned(S_IFREG | 04755) << "-rwsr-xr-x";
    QTest::newRow("setuid, not executable") << unsigned(S_IFREG | 04644) << "-rwSr--r--";
    QTest::newRow("setgid folder") << unsigned(S_IFDIR | 02775) << "drwxrwsr-x";
    QTest::newRow("setgid, not executable") << unsigned(S_IFREG | 02604) << "-rw---Sr--";
    QTest::newRow("sticky folder") << unsigned(S_IFDIR | 01777) << "drwxrwxrwt";
    QTest::newRow("sticky, others cannot enter") << unsigned(S_IFDIR | 01770) << "drwxrwx--T";
    // With no type bits at all, 0754 still gets a leading '-', the same as a regular file.
    QTest::newRow("bits alone") << 0754u << "-rwxr-xr--";
}

void tst_DetailText::permissions()
{
    QFETCH(unsigned, mode);
    QFETCH(QString, text);
    QCOMPARE(DetailText::permissions(mode), text);
}

void tst_DetailText::namesOfUnknownIdsAreTheirNumbers()
{
    // This expects id 0 to resolve to root in the account database of the machine running the
    // test.
    QCOMPARE(DetailText::userName(0), QStringLiteral("root"));
    QCOMPARE(DetailText::groupName(0), QStringLiteral("root"));
    // Ids no account has: asked twice, the kept answer is the same.
    QCOMPARE(DetailText::userName(3999999), QStringLiteral("3999999"));
    QCOMPARE(DetailText::userName(3999999), QStringLiteral("3999999"));
    QCOMPARE(DetailText::groupName(3999998), QStringLiteral("3999998"));
}

void tst_DetailText::dateCells()
{
    // A default QDateTime is invalid and must give an empty cell rather than locale text.
    QCOMPARE(DetailText::dateCell({}), QString());
    const QDateTime utc(QDate(2024, 3, 9), QTime(17, 5, 42, 250), Qt::UTC);
    // The expected cell is the instant converted to local time and written in QLocale's short
    // format.
    QCOMPARE(DetailText::dateCell(utc), QLocale().toString(utc.toLocalTime(), QLocale::ShortFormat));

    statx_timestamp stamp {};
    stamp.tv_sec = utc.toSecsSinceEpoch();
    // 250'999'999 ns must truncate to 250 ms, not round to 251, for the result to equal utc with
    // its 250 ms.
    stamp.tv_nsec = 250'999'999;
    // To the millisecond, in local time.
    QCOMPARE(DetailText::timeOf(stamp), utc.toLocalTime());
    // Equal QDateTimes can differ in spec, so the local spec is checked on its own.
    QCOMPARE(DetailText::timeOf(stamp).timeSpec(), Qt::LocalTime);
}

QTEST_GUILESS_MAIN(tst_DetailText)
#include "tst_detailtext.moc"
