/*
 * Checks Shell::QuantityText's Russian wording for amounts. count picks one of three given noun
 * forms by the number and groups thousands. dataSize writes bytes or binary units, with one
 * decimal for the small values shown. folderContents joins a file count and a folder count.
 */
#include "QuantityText.h"

#include <QtTest>

using Shell::QuantityText;

class tst_QuantityText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void counts_data();
    void counts();
    void sizes_data();
    void sizes();
};

void tst_QuantityText::counts_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("folders");
    // The form follows the last two digits. A final 1, except 11, takes the first form; a final 2
    // to 4, except 12 to 14, takes the second; every other number, 0 included, takes the third. So
    // 101 gives файл and 111 gives файлов.
    QTest::newRow("0") << qint64(0) << "0 файлов"
                       << "0 папок";
    QTest::newRow("1") << qint64(1) << "1 файл"
                       << "1 папка";
    QTest::newRow("2") << qint64(2) << "2 файла"
                       << "2 папки";
    QTest::newRow("4") << qint64(4) << "4 файла"
                       << "4 папки";
    QTest::newRow("5") << qint64(5) << "5 файлов"
                       << "5 папок";
    QTest::newRow("11") << qint64(11) << "11 файлов"
                        << "11 папок";
    QTest::newRow("12") << qint64(12) << "12 файлов"
                        << "12 папок";
    QTest::newRow("14") << qint64(14) << "14 файлов"
                        << "14 папок";
    QTest::newRow("21") << qint64(21) << "21 файл"
                        << "21 папка";
    QTest::newRow("22") << qint64(22) << "22 файла"
                        << "22 папки";
    QTest::newRow("25") << qint64(25) << "25 файлов"
                        << "25 папок";
    QTest::newRow("101") << qint64(101) << "101 файл"
                         << "101 папка";
    QTest::newRow("111") << qint64(111) << "111 файлов"
                         << "111 папок";
    // Thousands are grouped with a no-break space.
    QTest::newRow("1000000") << qint64(1000000) << "1\u00A0000\u00A0000 файлов"
                             << "1\u00A0000\u00A0000 папок";
}

void tst_QuantityText::counts()
{
    QFETCH(qint64, n);
    QFETCH(QString, files);
    QFETCH(QString, folders);
    QCOMPARE(QuantityText::count(n, QStringLiteral("файл"), QStringLiteral("файла"), QStringLiteral("файлов")), files);
    QCOMPARE(QuantityText::count(n, QStringLiteral("папка"), QStringLiteral("папки"), QStringLiteral("папок")), folders);
}

void tst_QuantityText::sizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Zero, like 5, takes the байт form.
    QTest::newRow("0") << qint64(0) << "0 байт";
    QTest::newRow("1") << qint64(1) << "1 байт";
    QTest::newRow("2") << qint64(2) << "2 байта";
    QTest::newRow("5") << qint64(5) << "5 байт";
    QTest::newRow("22") << qint64(22) << "22 байта";
    // Below 1024 the size stays in bytes, with the count's grouping and noun forms.
    QTest::newRow("1023") << qint64(1023) << "1\u00A0023 байта";
    // 1024 shows as 1,0 with a comma decimal, while 12 MiB shows as 12 with none, so only smaller
    // values keep a decimal here.
    QTest::newRow("1 KiB") << qint64(1024) << "1,0 КБ";
    QTest::newRow("1.5 KiB") << qint64(1536) << "1,5 КБ";
    QTest::newRow("12 MiB") << qint64(12) * 1024 * 1024 << "12 МБ";
    // 3435973837 / 1024³ ≈ 3.2, written 3,2 ГБ.
    QTest::newRow("3.2 GiB") << qint64(3435973837) << "3,2 ГБ";
}

void tst_QuantityText::sizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(QuantityText::dataSize(bytes), text);
    // folderContents uses the count forms, 21 файл and 3 папки, joined by a comma. It runs in
    // every sizes row without using the row's data.
    QCOMPARE(QuantityText::folderContents(21, 3), QStringLiteral("21 файл, 3 папки"));
}

QTEST_GUILESS_MAIN(tst_QuantityText)
#include "tst_quantitytext.moc"
