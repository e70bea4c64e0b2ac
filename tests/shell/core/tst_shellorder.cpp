#include "ItemIdList.h"
#include "ShellFolder.h"
#include "ShellOrder.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <numeric>

using namespace Shell;

namespace {

// A folder of given sort keys, some of them folders.
class KeyFolder : public ShellFolder
{
public:
    KeyFolder(QByteArrayList keys, QList<bool> folders)
        : ShellFolder(ItemIdList())
        , m_keys(std::move(keys))
        , m_folders(std::move(folders))
    { }
    void enumerate(ObjectTypes) override { }
    qsizetype count() const override { return m_keys.size(); }
    QByteArray childElement(qsizetype i) const override { return m_keys[i]; }
    QString displayName(qsizetype) const override { return {}; }
    ItemAttributes attributes(qsizetype i) const override
    {
        return m_folders[i] ? ItemAttributes(ItemAttribute::Folder) : ItemAttributes();
    }
    bool hasSubfolders(qsizetype) const override { return false; }
    QByteArrayView sortKey(qsizetype i) const override { return m_keys[i]; }
    QIcon icon(qsizetype) const override { return {}; }
    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &) const override { return nullptr; }
    std::optional<ItemInfo> childInfo(const QByteArray &) const override { return std::nullopt; }

    // The order spelled out: folders first, then the keys' bytes, a key before the longer keys it
    // begins, equal keys in the folder's order.
    std::vector<quint32> plainOrder() const
    {
        std::vector<quint32> order(size_t(m_keys.size()));
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [this](quint32 a, quint32 b) {
            if (m_folders[a] != m_folders[b])
                return m_folders[a];
            const QByteArray &x = m_keys[a];
            const QByteArray &y = m_keys[b];
            const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
            return c != 0 ? c < 0 : x.size() < y.size();
        });
        return order;
    }

private:
    QByteArrayList m_keys;
    QList<bool> m_folders;
};

} // namespace

class tst_ShellOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysCompareByTheirBytesThenLength()
    {
        // Keys that agree on whole 8-byte steps and end on, before and after their edges; zero
        // bytes inside keys (which padding must not be mistaken for); equal keys; bytes above 0x7F.
        const QByteArrayList keys = { QByteArray("abcdefgh"), QByteArray("abcdefg"), QByteArray("abcdefgh\0", 9), QByteArray("abcdefghi"),
            QByteArray("abcdefgh"), QByteArray(""), QByteArray("\0", 1), QByteArray("abcdefghabcdefgh"), QByteArray("abcdefghabcdefg\xff"),
            QByteArray("abcdefghabcdefgh\x01"), QByteArray("\xff\xfe"), QByteArray("b"), QByteArray("abcdefgh") };
        KeyFolder folder(keys, QList<bool>(keys.size(), false));
        QCOMPARE(ShellOrder::compactOf(folder), folder.plainOrder());
        // Keys that all share their beginning, or are all the same; one key; none.
        for (const QByteArrayList &same : { QByteArrayList { "IMG_2024_0001_b", "IMG_2024_0001_a", "IMG_2024_0001" },
                 QByteArrayList(3, "IMG_2024_0001_a"), QByteArrayList { "IMG_2024_0001_a" }, QByteArrayList {} }) {
            KeyFolder shared(same, QList<bool>(same.size(), true));
            QCOMPARE(ShellOrder::compactOf(shared), shared.plainOrder());
        }
    }

    void foldersComeFirstAndManyKeysSortAsThePlainComparison()
    {
        // Names with long shared beginnings, as in big folders, from a small alphabet so that many
        // agree for several steps and some are equal.
        QRandomGenerator random(17);
        QByteArrayList keys;
        QList<bool> folders;
        const QByteArrayList beginnings = { "", "IMG_2024", "document-number-",
            "0\x05"
            "12345" };
        for (int i = 0; i < 20000; ++i) {
            QByteArray key = beginnings[random.bounded(int(beginnings.size()))];
            const int extra = random.bounded(20);
            for (int j = 0; j < extra; ++j)
                key += "\0\1ab"[random.bounded(4)];
            keys << key;
            folders << (random.bounded(10) == 0);
        }
        KeyFolder folder(keys, folders);
        const std::vector<quint32> order = ShellOrder::compactOf(folder);
        QCOMPARE(order, folder.plainOrder());
        QVERIFY(folders[order.front()]);
    }
};

QTEST_MAIN(tst_ShellOrder)
#include "tst_shellorder.moc"
