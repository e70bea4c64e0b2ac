/*
 * Checks that Forms::assignAccessLetters gives an access letter to each menu entry that has none,
 * choosing letters that are unique among siblings. Each data row lists captions and the captions
 * expected afterwards, with "-" standing for a separator. siblings builds a QMenu from these
 * captions, runs the function and reads the texts back. A second test runs it over a menu bar with
 * a nested menu: each menu's entries draw from their own set of letters, and a second pass leaves
 * captions that are already marked alone.
 */
#include "AccessLetters.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

// Access letters given to menu entries that have none.
class tst_AccessLetters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void siblings_data();
    void siblings();
    void submenusHaveTheirOwnLetters();
};

void tst_AccessLetters::siblings_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("expected");
    // Turns UTF-8 literals into a QStringList so the Cyrillic captions reach Qt intact.
    const auto s = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *c : list)
            out << QString::fromUtf8(c);
        return out;
    };
    QTest::newRow("cyrillic alone gets none") << s({ "Назад", "Обновить" }) << s({ "Назад", "Обновить" });
    QTest::newRow("first latin letter") << s({ "Дополнительно", "Info версии" }) << s({ "Дополнительно", "&Info версии" });
    QTest::newRow("explicit letter stays and is taken")
        << s({ "&Идти на сайт", "Internet" }) << s({ "&Идти на сайт", "&Internet" }); // Cyrillic И is not Latin I
    QTest::newRow("explicit latin blocks a sibling") << s({ "&Info", "Internet" }) << s({ "&Info", "I&nternet" });
    // Letters are compared ignoring case: open takes o, so Other skips its O and takes t.
    QTest::newRow("case-insensitive") << s({ "open", "Other" }) << s({ "&open", "O&ther" });
    QTest::newRow("digits count") << s({ "1 file", "2 files" }) << s({ "&1 file", "&2 files" });
    // "ab" takes a and "ba" takes b, so the one-letter caption "a" has no free letter and stays
    // unmarked rather than reuse one.
    QTest::newRow("no letter left") << s({ "ab", "ba", "a" }) << s({ "&ab", "&ba", "a" });
    // "&&" is an escaped ampersand, so both captions count as unmarked; the first gets a mark
    // before C, giving "&&&Co", and the second takes Q.
    QTest::newRow("literal ampersand is not a mark") << s({ "&&Co", "Q&&A" }) << s({ "&&&Co", "&Q&&A" });
    // Exit skips E, which Edit has taken, and takes x; the separator takes no letter.
    QTest::newRow("separators are skipped") << s({ "Edit", "-", "Exit" }) << s({ "&Edit", "-", "E&xit" });
}

void tst_AccessLetters::siblings()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, expected);
    QMenu menu;
    // Only the exact caption "-" becomes a separator, and separators are read back as "-" so both
    // lists keep the same length.
    for (const QString &caption : captions) {
        if (caption == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(caption);
    }
    Forms::assignAccessLetters(&menu);
    QStringList result;
    for (QAction *a : menu.actions())
        result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(result, expected);
}

void tst_AccessLetters::submenusHaveTheirOwnLetters()
{
    QMenuBar bar;
    QMenu *file = bar.addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Find"));
    QMenu *sub = file->addMenu(QStringLiteral("Fonts"));
    sub->addAction(QStringLiteral("Fixed"));
    Forms::assignAccessLetters(&bar);
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(file->actions().at(0)->text(), QStringLiteral("&Find"));
    // Fonts is a sibling of Find inside File, so F is taken and the next letter, o, is used; Fixed
    // sits one level deeper and takes F again.
    QCOMPARE(sub->title(), QStringLiteral("F&onts"));
    QCOMPARE(sub->actions().at(0)->text(), QStringLiteral("&Fixed"));
    // Running again changes nothing.
    Forms::assignAccessLetters(&bar);
    QCOMPARE(sub->title(), QStringLiteral("F&onts"));
}

QTEST_MAIN(tst_AccessLetters)
#include "tst_accessletters.moc"
