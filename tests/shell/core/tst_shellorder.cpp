/*
 * Checks that ShellOrder::of and ShellOrder::compactOf sort a folder's children by their raw sort
 * keys under each Grouping. KeyedFolder wraps a fixed list of Child entries, so a test can hand
 * ShellOrder chosen keys and folder flags directly. plainOrder writes the expected order out with
 * std::stable_sort. Table rows pin hand-worked orders for ties, shared prefixes, embedded NUL
 * bytes and bytes above 0x7f. The seeded random tests compare thousands of keys against
 * plainOrder.
 */
#include "ShellFolder.h"
#include "ShellOrder.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cstring>

using Shell::ShellOrder;
using Grouping = Shell::ShellOrder::Grouping;

// Lets the Grouping enum travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Shell::ShellOrder::Grouping)

namespace {

// One child as ShellOrder sees it: its raw sort key and whether it reports the Folder attribute.
struct Child
{
    // Serves as both the child's element and its sort key, and may hold any bytes, NUL included.
    QByteArray key;
    bool folder = false;
};

// A folder that holds what it is given: raw sort keys, some of them folders.
class KeyedFolder : public Shell::ShellFolder
{
public:
    // The children are fixed for the folder's whole life; the base gets an empty ItemIdList.
    explicit KeyedFolder(QList<Child> children)
        : ShellFolder(Shell::ItemIdList())
        , m_children(std::move(children))
    { }
    // Does nothing, so count() and the accessors always see the list given to the constructor.
    void enumerate(Shell::ObjectTypes) override { }
    qsizetype count() const override { return m_children.size(); }
    QByteArray childElement(qsizetype i) const override { return m_children[i].key; }
    // Hex of the key, so keys with NUL or high bytes still give a printable name.
    QString displayName(qsizetype i) const override { return QString::fromLatin1(m_children[i].key.toHex()); }
    Shell::ItemAttributes attributes(qsizetype i) const override
    {
        return m_children[i].folder ? Shell::ItemAttributes(Shell::ItemAttribute::Folder) : Shell::ItemAttributes();
    }
    bool hasSubfolders(qsizetype) const override { return false; }
    // A view into the stored key, valid while this folder lives; the temporaries passed to
    // ShellOrder::of below live until that call returns.
    QByteArrayView sortKey(qsizetype i) const override { return m_children[i].key; }
    QIcon icon(qsizetype) const override { return {}; }
    std::unique_ptr<Shell::ShellFolder> bindToChild(const QByteArray &) const override { return nullptr; }
    std::optional<Shell::ItemInfo> childInfo(const QByteArray &) const override { return std::nullopt; }

private:
    QList<Child> m_children;
};

// The order written plainly: keys as raw bytes (memcmp, then length), equal keys in the folder's order.
std::vector<qsizetype> plainOrder(const QList<Child> &children, Grouping grouping)
{
    // Compares as unsigned bytes over the shorter length, then puts the shorter key first. So
    // "IMG" ties with "IMG_2024" over 3 bytes and comes first, and 0x80 sorts after 'z'.
    const auto byKey = [&children](qsizetype a, qsizetype b) {
        const QByteArray &x = children[a].key;
        const QByteArray &y = children[b].key;
        const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        return c != 0 ? c < 0 : x.size() < y.size();
    };
    // Under NameOnly every child goes into others, so the result is one sorted list.
    std::vector<qsizetype> folders, others;
    for (qsizetype i = 0; i < children.size(); ++i)
        (grouping != Grouping::NameOnly && children[i].folder ? folders : others).push_back(i);
    // std::stable_sort keeps equal keys in the folder's index order, the tie rule ShellOrder must
    // match.
    std::stable_sort(folders.begin(), folders.end(), byKey);
    std::stable_sort(others.begin(), others.end(), byKey);
    // FoldersOnly drops every non-folder; the other groupings put all folders before all others.
    if (grouping == Grouping::FoldersOnly)
        return folders;
    folders.insert(folders.end(), others.begin(), others.end());
    return folders;
}

// Appends "/" to each folder key, so a folder and a file with the same key differ in the expected
// lists.
QByteArrayList keysIn(const QList<Child> &children, const std::vector<qsizetype> &order)
{
    QByteArrayList keys;
    for (qsizetype i : order)
        keys << children[i].key + (children[i].folder ? "/" : "");
    return keys;
}

} // namespace

Q_DECLARE_METATYPE(Child)

class tst_ShellOrder : public QObject
{
    Q_OBJECT

private slots:
    // Worked case for mixed under FoldersFirst: folders d, c, a sort to a/, c/, d/, then files b,
    // a sort to a, b.
    void orders_data()
    {
        QTest::addColumn<QList<Child>>("children");
        QTest::addColumn<Grouping>("grouping");
        QTest::addColumn<QByteArrayList>("expected");

        // Folders are marked with a trailing "/" in the expected lists.
        const QList<Child> mixed { { "b", false }, { "d", true }, { "a", false }, { "c", true }, { "a", true } };
        QTest::newRow("folders first") << mixed << Grouping::FoldersFirst << QByteArrayList { "a/", "c/", "d/", "a", "b" };
        QTest::newRow("folders only") << mixed << Grouping::FoldersOnly << QByteArrayList { "a/", "c/", "d/" };
        // Both keys "a" tie here; the file at index 2 precedes the folder at index 4.
        QTest::newRow("name only") << mixed << Grouping::NameOnly << QByteArrayList { "a", "a/", "b", "c/", "d/" };
        QTest::newRow("folders only, none there")
            << QList<Child> { { "x", false }, { "y", false } } << Grouping::FoldersOnly << QByteArrayList {};
        QTest::newRow("empty folder") << QList<Child> {} << Grouping::FoldersFirst << QByteArrayList {};

        // Keys that agree on their first 8 bytes, or end within them.
        const QList<Child> prefixes { { "IMG_2024_10", false }, { "IMG_2024_09", false }, { "IMG_2024", false },
            { QByteArray("IMG_2024\0", 9), false }, { QByteArray("IMG_2024\0x", 10), false }, { "IMG", false }, { "", false } };
        // The empty key comes first, and a prefix comes before every longer key. "IMG_2024\0"
        // precedes "IMG_2024_09" because NUL is below '_' at byte 8, yet follows "IMG_2024"
        // because it is longer.
        QTest::newRow("long shared beginnings and prefixes") << prefixes << Grouping::FoldersFirst
                                                             << QByteArrayList { "", "IMG", "IMG_2024", QByteArray("IMG_2024\0", 9),
                                                                    QByteArray("IMG_2024\0x", 10), "IMG_2024_09", "IMG_2024_10" };
        // Bytes compare unsigned, 0x01 < 'z' < 0x80 < 0xff; a signed comparison would put the last
        // two first.
        QTest::newRow("bytes above 0x7f after the others") << QList<Child> { { "\xff", true }, { "\x80z", true }, { "z", true },
            { "\x01", true } } << Grouping::FoldersOnly << QByteArrayList { "\x01/", "z/", "\x80z/", "\xff/" };
    }
    // compactOf must give the same indexes as of, only narrowed to quint32; they are widened back
    // to compare.
    void orders()
    {
        QFETCH(QList<Child>, children);
        QFETCH(Grouping, grouping);
        QFETCH(QByteArrayList, expected);
        const KeyedFolder folder(children);
        const std::vector<qsizetype> order = ShellOrder::of(folder, grouping);
        QCOMPARE(keysIn(children, order), expected);
        const std::vector<quint32> compact = ShellOrder::compactOf(folder, grouping);
        QCOMPARE(std::vector<qsizetype>(compact.begin(), compact.end()), order);
    }

    void equalKeysKeepTheFoldersOrder_data()
    {
        QTest::addColumn<Grouping>("grouping");
        QTest::newRow("folders first") << Grouping::FoldersFirst;
        QTest::newRow("folders only") << Grouping::FoldersOnly;
        QTest::newRow("name only") << Grouping::NameOnly;
    }
    void equalKeysKeepTheFoldersOrder()
    {
        QFETCH(Grouping, grouping);
        QList<Child> children;
        // Forty children over two keys, one a prefix of the other. Indexes divisible by 3 get
        // "same" and even indexes are folders, so both keys tie many times among folders and among
        // files.
        for (int i = 0; i < 40; ++i)
            children.append({ i % 3 == 0 ? "same" : "same name, longer", i % 2 == 0 });
        const std::vector<qsizetype> order = ShellOrder::of(KeyedFolder(children), grouping);
        QCOMPARE(order, plainOrder(children, grouping));
    }

    // Many keys over a small alphabet after a few common beginnings, so that keys tie, agree on
    // their first 8 bytes and end before, at or after them; some keys are null.
    void agreesWithThePlainOrder_data() { equalKeysKeepTheFoldersOrder_data(); }
    void agreesWithThePlainOrder()
    {
        QFETCH(Grouping, grouping);
        // Fixed seed, so a failing run repeats exactly.
        QRandomGenerator random(20241212);
        // NUL as the lowest byte, 0x7f and 0x80 on either side of the signed boundary, and 0xff.
        static const char alphabet[] = { '\0', '\x01', 'a', 'b', '\x7f', '\x80', '\xff' };
        // A null array, eight NULs, and beginnings of 7, 8 and 9 bytes, so keys end before, at or
        // after the eighth byte.
        const QByteArray beginnings[] = { QByteArray(), QByteArray(8, '\0'), "IMG_2024", "IMG_202", "IMG_2024_" };
        QList<Child> children;
        for (int i = 0; i < 5000; ++i) {
            QByteArray key = beginnings[random.bounded(int(std::size(beginnings)))];
            // bounded(0, 5) excludes 5, so 0 to 4 bytes are added; a null beginning with none
            // added stays a null key.
            const int length = random.bounded(0, 5);
            for (int j = 0; j < length; ++j)
                key += alphabet[random.bounded(int(sizeof alphabet))];
            children.append({ key, random.bounded(4) == 0 });
        }
        const std::vector<qsizetype> order = ShellOrder::of(KeyedFolder(children), grouping);
        QCOMPARE(order, plainOrder(children, grouping));
    }

    // Keys that agree over several 8-byte steps, all of them sharing a long beginning or not, and
    // ending anywhere among the steps; a folder of one child.
    void agreesOverSeveralSteps_data()
    {
        QTest::addColumn<QByteArray>("beginning");
        QTest::addColumn<bool>("allShare");
        // 17 bytes, so every key agrees past two whole 8-byte steps.
        QTest::newRow("all share 17 bytes") << QByteArray("IMG_2024_0001_ab_") << true;
        // Exactly 16 bytes, and cut short for about half of the keys.
        QTest::newRow("some share 16 bytes") << QByteArray("document-number-") << false;
    }
    void agreesOverSeveralSteps()
    {
        QFETCH(QByteArray, beginning);
        QFETCH(bool, allShare);
        QRandomGenerator random(17);
        QList<Child> children;
        for (int i = 0; i < 3000; ++i) {
            // Parses as (allShare || coin) ? ... : ...; when allShare is true no coin is drawn.
            // Otherwise half the keys get a prefix of 0 to size-1 bytes.
            QByteArray key = allShare || random.bounded(2) ? beginning : beginning.left(random.bounded(int(beginning.size())));
            // 0 to 19 more bytes, each NUL, 0x01, 'a' or 'b'; the literal's terminating NUL is
            // never picked.
            const int length = random.bounded(0, 20);
            for (int j = 0; j < length; ++j)
                key += "\0\1ab"[random.bounded(4)];
            children.append({ key, random.bounded(10) == 0 });
        }
        // Called without a grouping, and expected to match FoldersFirst.
        QCOMPARE(ShellOrder::of(KeyedFolder(children)), plainOrder(children, Grouping::FoldersFirst));
        const QList<Child> one { { beginning, false } };
        QCOMPARE(ShellOrder::of(KeyedFolder(one)), plainOrder(one, Grouping::FoldersFirst));
    }
};

QTEST_GUILESS_MAIN(tst_ShellOrder)
#include "tst_shellorder.moc"
