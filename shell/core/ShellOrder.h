#pragma once

#include <QtGlobal>
#include <vector>

namespace Shell {

class ShellFolder;

/// The order a list shows a folder's children in: all folders before all non-folders, each group
/// in the folder's own name order (its sort keys).
class ShellOrder
{
public:
    /// The indexes of @p folder's enumerated children in the shell's order. Runs on whichever
    /// thread owns the folder.
    static std::vector<qsizetype> of(const ShellFolder &folder);
    /// The same order in 4 bytes an item, as a list keeps it for folders of millions of items.
    static std::vector<quint32> compactOf(const ShellFolder &folder);
};

} // namespace Shell
