#pragma once

#include "ShellTypes.h"

#include <optional>

namespace Shell {

/// The older detail-column interface: column descriptions by index, and an item's text per column.
class IShellDetails
{
public:
    virtual ~IShellDetails() = default;
    /// The description of column @p column (0 is the name column), or nothing past the last one.
    virtual std::optional<ColumnInfo> columnDetails(int column) const = 0;
    /// The text of child @p item (an index into the folder's last enumeration) in shell column
    /// @p column; empty when the detail cannot be given. May read the file system.
    virtual QString detailsOf(qsizetype item, int column) const = 0;
};

} // namespace Shell
