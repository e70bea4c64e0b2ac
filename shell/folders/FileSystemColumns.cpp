/*
 * Maps a column number to its title, alignment, width and default visibility. Name, size, type and
 * modified show by default; permissions, owner, group, created and accessed are off until chosen.
 */
#include "FileSystemColumns.h"

namespace Shell {

std::optional<ColumnInfo> FileSystemColumns::info(int column)
{
    switch (column) {
    case NameColumn:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 25, true };
    case SizeColumn:
        return ColumnInfo { QStringLiteral("Размер"), AlignRight, 10, true };
    case TypeColumn:
        return ColumnInfo { QStringLiteral("Тип"), AlignLeft, 16, true };
    case ModifiedColumn:
        return ColumnInfo { QStringLiteral("Изменён"), AlignLeft, 18, true };
    case PermissionsColumn:
        return ColumnInfo { QStringLiteral("Права"), AlignLeft, 10, false };
    case OwnerColumn:
        return ColumnInfo { QStringLiteral("Владелец"), AlignLeft, 10, false };
    case GroupColumn:
        return ColumnInfo { QStringLiteral("Группа"), AlignLeft, 10, false };
    case CreatedColumn:
        return ColumnInfo { QStringLiteral("Создан"), AlignLeft, 18, false };
    case AccessedColumn:
        return ColumnInfo { QStringLiteral("Открыт"), AlignLeft, 18, false };
    // ColumnCount and any other number give nullopt, which callers can use to find the end of the
    // columns.
    default:
        return std::nullopt;
    }
}

} // namespace Shell
