#include "ShellOrder.h"

#include "ShellFolder.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace Shell {

namespace {

// 24 bytes an item while sorting, dropped afterwards. The keys are compared 8 bytes at a time, as
// one number: all items by their first 8 bytes, then each run of items whose bytes so far are equal
// by the next 8, and so on. Names in one folder often share long beginnings ("IMG_2024..."), and a
// comparison of two numbers costs far less than a memcmp of the whole keys, which a plain sort of a
// million names spends most of its time in.
struct SortItem
{
    quint64 chunk; // 8 key bytes from the current offset on, big-endian, zero-padded
    const char *key;
    quint32 length;
    quint32 index;
};

quint64 chunkAt(const SortItem &item, quint32 offset)
{
    if (offset >= item.length)
        return 0;
    unsigned char bytes[8] = {};
    std::memcpy(bytes, item.key + offset, std::min<size_t>(item.length - offset, 8));
    return qFromBigEndian<quint64>(bytes);
}

// How many of the 8 bytes from @p offset on the key has: a key that ends among them comes before
// a longer one with the same bytes (zero padding alone cannot tell them apart).
quint32 bytesAt(const SortItem &item, quint32 offset)
{
    return offset >= item.length ? 0 : std::min<quint32>(item.length - offset, 8);
}

// Sorts items whose keys agree on their first @p offset bytes: by the key's bytes, a key before
// the longer keys it begins, equal keys in the folder's order.
void sortFrom(SortItem *begin, SortItem *end, quint32 offset)
{
    if (end - begin < 2)
        return;
    // Steps that all keys share (a common beginning) cost one pass, not a sort.
    for (;; offset += 8) {
        bool shared = true;
        for (SortItem *item = begin; item != end; ++item) {
            item->chunk = chunkAt(*item, offset);
            shared = shared && item->chunk == begin->chunk && bytesAt(*item, offset) == 8;
        }
        if (!shared)
            break;
    }
    std::sort(begin, end, [offset](const SortItem &a, const SortItem &b) {
        if (a.chunk != b.chunk)
            return a.chunk < b.chunk;
        return bytesAt(a, offset) < bytesAt(b, offset);
    });
    for (SortItem *run = begin; run != end;) {
        SortItem *next = run + 1;
        const quint32 bytes = bytesAt(*run, offset);
        while (next != end && next->chunk == run->chunk && bytesAt(*next, offset) == bytes)
            ++next;
        if (next - run > 1) {
            if (bytes == 8)
                sortFrom(run, next, offset + 8);
            else
                std::sort(run, next, [](const SortItem &a, const SortItem &b) { return a.index < b.index; });
        }
        run = next;
    }
}

} // namespace

std::vector<quint32> ShellOrder::compactOf(const ShellFolder &folder, Grouping grouping)
{
    const auto n = quint32(folder.count());
    std::vector<SortItem> items;
    items.reserve(n);
    const auto add = [&items, &folder](quint32 i) {
        const QByteArrayView key = folder.sortKey(i);
        items.push_back(SortItem { 0, key.data(), quint32(key.size()), i });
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
    sortFrom(items.data(), items.data() + front, 0);
    sortFrom(items.data() + front, items.data() + items.size(), 0);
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
