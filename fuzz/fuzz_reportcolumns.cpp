// Report columns built from an arbitrary column table, as a folder's column interface might
// report it: titles of any text and case, any alignment code and width, shown by default or not.
// The rules must hold whatever the table: no empty or repeated titles, columns in the shell's
// order, widths within bounds, and the column interface never asked past where the rules stop.

#include "FolderColumns.h"
#include "FuzzCheck.h"

#include <QString>
#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <iterator>
#include <vector>

using Fuzz::check;
using Shell::ColumnInfo;
using Views::FolderColumns;
using Views::ReportColumn;

namespace {

// Titles from a small alphabet, so that repeats and case variants turn up often.
QString title(FuzzedDataProvider &input)
{
    static const char16_t alphabet[] = { u'a', u'A', u'b', u'B', u'z', u'Z', u'я', u'Я', u'ё', u'Ё', u' ', u'é', u'É', u'ß', u'İ', u'ı' };
    QString text;
    const size_t length = input.ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t i = 0; i < length; ++i)
        text += QChar(alphabet[input.ConsumeIntegralInRange<size_t>(0, std::size(alphabet) - 1)]);
    return text;
}

void checkColumns(const std::vector<ReportColumn> &columns, const std::vector<ColumnInfo> &table)
{
    int previous = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ReportColumn &c = columns[i];
        check(c.shellColumn > previous && c.shellColumn < int(table.size()));
        previous = c.shellColumn;
        check(!c.title.isEmpty() && c.title == table[size_t(c.shellColumn)].title);
        check(c.widthChars >= 0 && c.widthChars <= FolderColumns::MaxWidthChars);
        check(c.alignment == Qt::AlignLeft || c.alignment == Qt::AlignRight || c.alignment == Qt::AlignHCenter);
        check(c.alignment == FolderColumns::alignment(table[size_t(c.shellColumn)].alignment));
        for (size_t j = 0; j < i; ++j)
            check(!FolderColumns::sameTitle(columns[j].title, c.title));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<ColumnInfo> table(input.ConsumeIntegralInRange<size_t>(0, 40));
    for (ColumnInfo &info : table) {
        info.title = title(input);
        info.alignment = input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 3) : input.ConsumeIntegral<int>();
        info.widthChars = input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 40) : input.ConsumeIntegral<int>();
        info.shownByDefault = input.ConsumeBool();
    }
    int asked = -1;
    const auto query = [&](int column) -> std::optional<ColumnInfo> {
        check(column == asked + 1); // in order, from the first
        asked = column;
        if (column < 0 || size_t(column) >= table.size())
            return std::nullopt;
        return table[size_t(column)];
    };

    // Older interface: empty titles skipped; the first repeated title ends the list.
    const std::vector<ReportColumn> details = FolderColumns::fromShellDetails(query);
    checkColumns(details, table);
    const int detailsEnd = asked;
    for (int k = 0; k < detailsEnd && k < int(table.size()); ++k) {
        const bool taken = std::any_of(details.begin(), details.end(), [k](const ReportColumn &c) { return c.shellColumn == k; });
        check(taken == !table[size_t(k)].title.isEmpty());
    }

    // Newer interface: empty and repeated titles skipped; ends at the first column not shown by
    // default once a shown-by-default column was taken.
    asked = -1;
    const std::vector<ReportColumn> folder2 = FolderColumns::fromShellFolder2(query);
    checkColumns(folder2, table);
    bool shownTaken = false;
    for (const ReportColumn &c : folder2) {
        const ColumnInfo &info = table[size_t(c.shellColumn)];
        check(!shownTaken || info.shownByDefault);
        shownTaken = shownTaken || info.shownByDefault;
    }
    for (int k = 0; k < asked && k < int(table.size()); ++k) {
        const bool taken = std::any_of(folder2.begin(), folder2.end(), [k](const ReportColumn &c) { return c.shellColumn == k; });
        if (!taken) {
            const ColumnInfo &info = table[size_t(k)];
            const bool repeated = std::any_of(folder2.begin(), folder2.end(),
                [&](const ReportColumn &c) { return c.shellColumn < k && FolderColumns::sameTitle(c.title, info.title); });
            check(info.title.isEmpty() || repeated);
        }
    }
    return 0;
}
