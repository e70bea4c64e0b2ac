#pragma once

#include "ShellTypes.h"

#include <optional>

namespace Shell {

/// The report columns every file-system folder has (the trash and the desktop show them too).
struct FileSystemColumns
{
    /// The columns, in the order the column interface numbers them.
    enum Column {
        NameColumn,
        SizeColumn,
        TypeColumn,
        ModifiedColumn,
        PermissionsColumn,
        OwnerColumn,
        GroupColumn,
        CreatedColumn,
        AccessedColumn,
        ColumnCount
    };

    /// The description of @p column: its title, alignment, width and whether it shows by default.
    static std::optional<ColumnInfo> info(int column);
};

} // namespace Shell
