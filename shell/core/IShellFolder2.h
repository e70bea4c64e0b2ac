#pragma once

#include "ShellTypes.h"

#include <optional>

namespace Shell {

/// The newer detail-column interface: like IShellDetails, and each column also says whether it is
/// shown by default (ColumnInfo::shownByDefault).
class IShellFolder2
{
public:
    virtual ~IShellFolder2() = default;
    /// The description of column @p column (0 is the name column), or nothing past the last one.
    virtual std::optional<ColumnInfo> columnDetailsEx(int column) const = 0;
    /// The text of child @p item in shell column @p column; empty when it cannot be given.
    virtual QString detailsEx(qsizetype item, int column) const = 0;
};

} // namespace Shell
