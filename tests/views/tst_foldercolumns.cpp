/*
 * Checks how FolderColumns turns a folder's column reports into report columns. Each case writes
 * columns as strings; parseColumns turns them into ColumnInfo values, queryOf wraps them as a
 * query by column index, and describe flattens the result to "shellColumn:title" for comparison.
 * The rows pin down which titles are skipped or end a list, how shown-by-default columns cut a
 * list, how titles compare, how alignment and width are bounded, and the cap on a folder that
 * never stops reporting.
 */
#include "FolderColumns.h"

#include <QRandomGenerator>
#include <QtTest>

using Views::FolderColumns;
using Views::ReportColumn;

namespace {

// A column list as a folder reports it: "title|alignment|width|d" (d: shown by default).
std::vector<Shell::ColumnInfo> parseColumns(const QStringList &rows)
{
    std::vector<Shell::ColumnInfo> columns;
    for (const QString &row : rows) {
        // Missing parts come back from value() as empty strings, so "Name" alone gives alignment
        // 0, width 0 and not shown by default.
        const QStringList parts = row.split(QLatin1Char('|'));
        Shell::ColumnInfo info;
        info.title = parts.value(0);
        info.alignment = parts.value(1).toInt();
        info.widthChars = parts.value(2).toInt();
        info.shownByDefault = parts.value(3) == QLatin1String("d");
        columns.push_back(info);
    }
    return columns;
}

FolderColumns::ColumnQuery queryOf(const std::vector<Shell::ColumnInfo> &columns)
{
    // The vector is captured by copy, so the query outlives its argument. An index below zero or
    // past the end yields nullopt, which is the only way a finite report ends.
    return [columns](int column) -> std::optional<Shell::ColumnInfo> {
        if (column < 0 || size_t(column) >= columns.size())
            return std::nullopt;
        return columns[size_t(column)];
    };
}

// "shellColumn:title" for each column taken.
QStringList describe(const std::vector<ReportColumn> &columns)
{
    QStringList out;
    for (const ReportColumn &c : columns)
        out << QStringLiteral("%1:%2").arg(c.shellColumn).arg(c.title);
    return out;
}

} // namespace

class tst_FolderColumns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shellDetails_data();
    void shellDetails();
    void shellFolder2_data();
    void shellFolder2();
    void sameTitle_data();
    void sameTitle();
    void alignmentAndWidth();
    void fallback();
    void endlessFolderIsCut();
    void randomColumnsKeepInvariants();
};

void tst_FolderColumns::shellDetails_data()
{
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QStringList>("taken");
    QTest::newRow("all taken") << QStringList { "Name", "Size", "Type" } << QStringList { "0:Name", "1:Size", "2:Type" };
    QTest::newRow("none") << QStringList {} << QStringList {};
    QTest::newRow("empty title skipped") << QStringList { "Name", "", "Type" } << QStringList { "0:Name", "2:Type" };
    // "name" matches "Name" without regard to case, so the list stops there and "Type" at index 3
    // is never taken.
    QTest::newRow("repeat ends the list") << QStringList { "Name", "Size", "name", "Type" } << QStringList { "0:Name", "1:Size" };
    QTest::newRow("cyrillic case differs: no repeat") << QStringList { "Имя", "имя" } << QStringList { "0:Имя", "1:имя" };
    QTest::newRow("shown-by-default ignored") << QStringList { "Name|0|10|d", "Size|0|5", "Type|0|5|d" }
                                              << QStringList { "0:Name", "1:Size", "2:Type" };
}

void tst_FolderColumns::shellDetails()
{
    QFETCH(QStringList, reported);
    QFETCH(QStringList, taken);
    QCOMPARE(describe(FolderColumns::fromShellDetails(queryOf(parseColumns(reported)))), taken);
}

void tst_FolderColumns::shellFolder2_data()
{
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QStringList>("taken");
    // After the default columns, the first hidden one, "Owner", ends the list, so "Type" is not
    // taken.
    QTest::newRow("default columns then hidden one ends")
        << QStringList { "Name|0|20|d", "Size|1|10|d", "Owner|0|10", "Type|0|10|d" } << QStringList { "0:Name", "1:Size" };
    QTest::newRow("hidden columns before the first default one are taken")
        << QStringList { "Name|0|20", "Size|1|10", "Type|0|10|d", "Owner|0|10" } << QStringList { "0:Name", "1:Size", "2:Type" };
    QTest::newRow("empty and repeated titles skipped, list goes on")
        << QStringList { "Name|0|20|d", "|0|5|d", "NAME|0|5|d", "Type|0|10|d" } << QStringList { "0:Name", "3:Type" };
    // The empty-titled default column at 0 is skipped and counts for nothing, so "Size" still
    // comes before the first default column taken.
    QTest::newRow("skipped default column does not count as taken")
        << QStringList { "|0|20|d", "Size|1|10", "Type|0|10|d" } << QStringList { "1:Size", "2:Type" };
    QTest::newRow("none shown by default") << QStringList { "A|0|1", "B|0|1" } << QStringList { "0:A", "1:B" };
}

void tst_FolderColumns::shellFolder2()
{
    QFETCH(QStringList, reported);
    QFETCH(QStringList, taken);
    QCOMPARE(describe(FolderColumns::fromShellFolder2(queryOf(parseColumns(reported)))), taken);
}

void tst_FolderColumns::sameTitle_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // Only ASCII letters fold: "Größe" and "GRÖSSE" also differ in length, and é and É differ.
    QTest::newRow("latin case") << "Size"
                                << "sIZE" << true;
    QTest::newRow("identical") << "Тип"
                               << "Тип" << true;
    QTest::newRow("cyrillic case") << "Тип"
                                   << "ТИП" << false;
    QTest::newRow("latin-1 case") << "Größe"
                                  << "GRÖSSE" << false;
    QTest::newRow("accented case") << "é"
                                   << "É" << false;
    QTest::newRow("length") << "Size"
                            << "Sizes" << false;
    // '[' and '{' differ by the same bit as 'A' and 'a', so a fold that ignored that bit for every
    // character would wrongly match them.
    QTest::newRow("bracket vs letter") << "["
                                       << "{" << false;
}

void tst_FolderColumns::sameTitle()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(FolderColumns::sameTitle(a, b), same);
    // Both orders are checked, so the comparison must be symmetric.
    QCOMPARE(FolderColumns::sameTitle(b, a), same);
}

void tst_FolderColumns::alignmentAndWidth()
{
    // Expected results: alignment 0 is left, 1 right and 2 centred, while 3 and -1 fall back to
    // left. Width -3 becomes 0, and 100000 is cut to MaxWidthChars.
    const auto columns = FolderColumns::fromShellDetails(queryOf(parseColumns({ "A|0|5", "B|1|-3", "C|2|7", "D|3|100000", "E|-1|0" })));
    QCOMPARE(columns.size(), size_t(5));
    QCOMPARE(columns[0].alignment, Qt::AlignLeft);
    QCOMPARE(columns[1].alignment, Qt::AlignRight);
    QCOMPARE(columns[2].alignment, Qt::AlignHCenter);
    QCOMPARE(columns[3].alignment, Qt::AlignLeft);
    QCOMPARE(columns[4].alignment, Qt::AlignLeft);
    QCOMPARE(columns[0].widthChars, 5);
    QCOMPARE(columns[1].widthChars, 0);
    QCOMPARE(columns[3].widthChars, FolderColumns::MaxWidthChars);
}

void tst_FolderColumns::fallback()
{
    // With true, the result is four fixed columns with set widths, and Size is right-aligned. With
    // false, it is Name alone.
    const std::vector<ReportColumn> files = FolderColumns::fallback(true);
    QCOMPARE(describe(files), (QStringList { "0:Name", "1:Size", "2:Type", "3:Modified" }));
    QCOMPARE(files[0].widthChars, 25);
    QCOMPARE(files[1].widthChars, 10);
    QCOMPARE(files[1].alignment, Qt::AlignRight);
    QCOMPARE(files[2].widthChars, 10);
    QCOMPARE(files[3].widthChars, 14);
    QCOMPARE(describe(FolderColumns::fallback(false)), QStringList { "0:Name" });
}

void tst_FolderColumns::endlessFolderIsCut()
{
    int asked = 0;
    // This query never returns nullopt and gives each column a distinct default title, so only the
    // cap stops either method.
    const auto endless = [&asked](int column) -> std::optional<Shell::ColumnInfo> {
        ++asked;
        return Shell::ColumnInfo { QStringLiteral("C%1").arg(column), 0, 1, true };
    };
    QCOMPARE(FolderColumns::fromShellDetails(endless).size(), size_t(FolderColumns::MaxShellColumns));
    QCOMPARE(FolderColumns::fromShellFolder2(endless).size(), size_t(FolderColumns::MaxShellColumns));
    // Each method asks exactly MaxShellColumns times: it stops at the cap without asking one
    // column more.
    QCOMPARE(asked, 2 * FolderColumns::MaxShellColumns);
}

void tst_FolderColumns::randomColumnsKeepInvariants()
{
    // Whatever a folder reports: no empty or repeated titles, shell columns in increasing order.
    QRandomGenerator random(20261212);
    // The titles include an empty one and case variants of one another to drive the skip and
    // repeat rules. Each round draws 0 to 11 columns, alignments -1 to 3 and widths -5 to 34. The
    // fixed seed gives every run the same 500 reports.
    const QStringList titles { "", "Name", "name", "NAME", "Size", "Имя", "имя", "Type", "X" };
    for (int round = 0; round < 500; ++round) {
        std::vector<Shell::ColumnInfo> reported(size_t(random.bounded(12)));
        for (Shell::ColumnInfo &info : reported)
            info = { titles.at(random.bounded(int(titles.size()))), int(random.bounded(5)) - 1, int(random.bounded(40)) - 5,
                random.bounded(2) == 1 };
        for (const auto &columns :
            { FolderColumns::fromShellDetails(queryOf(reported)), FolderColumns::fromShellFolder2(queryOf(reported)) }) {
            for (size_t i = 0; i < columns.size(); ++i) {
                QVERIFY(!columns[i].title.isEmpty());
                QVERIFY(columns[i].widthChars >= 0);
                // Each taken column carries the title reported at its shellColumn, so shellColumn
                // is an index into the report.
                QCOMPARE(columns[i].title, reported[size_t(columns[i].shellColumn)].title);
                for (size_t j = 0; j < i; ++j) {
                    // Strictly increasing shell columns also rule out taking one column twice.
                    QVERIFY(columns[j].shellColumn < columns[i].shellColumn);
                    QVERIFY(!FolderColumns::sameTitle(columns[j].title, columns[i].title));
                }
            }
        }
    }
}

// No widgets are made, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(tst_FolderColumns)
#include "tst_foldercolumns.moc"
