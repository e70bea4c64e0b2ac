#include "ShellOrder.h"

#include "ShellFolder.h"

#include <algorithm>
#include <cstring>

namespace Shell {

namespace {

// 24 bytes an item while sorting, dropped afterwards. Names in one folder often share long
// beginnings ("IMG_2024..."): the first 8 key bytes, as one number, settle most comparisons
// without touching the keys themselves.
struct SortItem
{
    quint64 head; // the key's first 8 bytes, big-endian, zero-padded
    const char *key;
    quint32 length;
    quint32 index;
};

quint64 headOf(QByteArrayView key)
{
    unsigned char bytes[8] = {};
    if (!key.isEmpty()) // an empty key may have no data at all
        std::memcpy(bytes, key.data(), size_t(std::min<qsizetype>(key.size(), 8)));
    quint64 head = 0;
    for (const unsigned char byte : bytes)
        head = head << 8 | byte;
    return head;
}

bool keyLess(const SortItem &a, const SortItem &b)
{
    if (a.head != b.head)
        return a.head < b.head;
    // Equal heads: the first 8 bytes (or all of the shorter key) are equal.
    if (const quint32 common = std::min(a.length, b.length); common > 8) {
        if (const int c = std::memcmp(a.key + 8, b.key + 8, common - 8); c != 0)
            return c < 0;
    }
    if (a.length != b.length)
        return a.length < b.length;
    return a.index < b.index; // equal keys keep the folder's order
}

} // namespace

std::vector<quint32> ShellOrder::compactOf(const ShellFolder &folder, Grouping grouping)
{
    const auto n = quint32(folder.count());
    std::vector<SortItem> items;
    items.reserve(n);
    const auto add = [&items, &folder](quint32 i) {
        const QByteArrayView key = folder.sortKey(i);
        items.push_back(SortItem { headOf(key), key.data(), quint32(key.size()), i });
    };
    // Folders go to the front, the others after them (unless the order is by name alone), and each
    // group is then sorted by key.
    std::ptrdiff_t front = 0; // how many items the folders at the front take
    if (grouping == Grouping::NameOnly) {
        for (quint32 i = 0; i < n; ++i)
            add(i);
    } else {
        for (quint32 i = 0; i < n; ++i) {
            if (folder.attributes(i).testFlag(ItemAttribute::Folder))
                add(i);
        }
        front = std::ptrdiff_t(items.size());
        if (grouping == Grouping::FoldersFirst) {
            for (quint32 i = 0; i < n; ++i) {
                if (!folder.attributes(i).testFlag(ItemAttribute::Folder))
                    add(i);
            }
        }
    }
    std::sort(items.begin(), items.begin() + front, keyLess);
    std::sort(items.begin() + front, items.end(), keyLess);
    std::vector<quint32> order;
    order.reserve(items.size());
    for (const SortItem &item : items)
        order.push_back(item.index);
    return order;
}

std::vector<qsizetype> ShellOrder::of(const ShellFolder &folder, Grouping grouping)
{
    const std::vector<quint32> order = compactOf(folder, grouping);
    return std::vector<qsizetype>(order.begin(), order.end());
}

} // namespace Shell
