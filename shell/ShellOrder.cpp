/*
 * Produces the display order of a folder's items as a list of their indexes: folders come first,
 * then items by sort key compared byte by byte. The keys are held as views into what the folder
 * returns.
 */
#include "ShellOrder.h"

#include "ShellFolder.h"

#include <algorithm>
#include <cstring>

namespace Shell {

namespace {

struct SortItem
{
    QByteArrayView key;
    qsizetype index;
    bool folder;
};

bool keyLess(QByteArrayView a, QByteArrayView b)
{
    // Compares the shared prefix first; when it is equal, the shorter key comes first, so "ab"
    // sorts before "abc".
    const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    return c != 0 ? c < 0 : a.size() < b.size();
}

} // namespace

std::vector<qsizetype> ShellOrder::of(const ShellFolder &folder)
{
    const qsizetype n = folder.count();
    std::vector<SortItem> items;
    items.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        items.push_back(SortItem { folder.sortKey(i), i, folder.attributes(i).testFlag(ItemAttribute::Folder) });
    std::sort(items.begin(), items.end(), [](const SortItem &a, const SortItem &b) {
        // A folder always goes before a file; the key decides only between two items of the same
        // kind.
        if (a.folder != b.folder)
            return a.folder;
        return keyLess(a.key, b.key);
    });
    std::vector<qsizetype> order;
    order.reserve(size_t(n));
    for (const SortItem &item : items)
        order.push_back(item.index);
    return order;
}

} // namespace Shell
