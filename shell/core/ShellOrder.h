#pragma once

#include <QtGlobal>
#include <vector>

namespace Shell {

class ShellFolder;

/// The orders views show a folder's children in, each in the folder's own name order (its sort
/// keys, compared as raw bytes); children with equal keys keep the folder's order.
class ShellOrder
{
public:
    /// Which children an order holds, and whether folders come first.
    enum class Grouping {
        FoldersFirst, ///< every child, all folders before all non-folders (the lists)
        FoldersOnly, ///< the folders alone (the combo box's entries)
        NameOnly, ///< every child by name alone (the tree's nodes, which enumerate folders only)
    };

    /// The indexes of @p folder's enumerated children in the order @p grouping asks for. Runs on
    /// whichever thread owns the folder.
    static std::vector<qsizetype> of(const ShellFolder &folder, Grouping grouping = Grouping::FoldersFirst);
    /// The same order in 4 bytes an item, as a list keeps it for folders of millions of items.
    static std::vector<quint32> compactOf(const ShellFolder &folder, Grouping grouping = Grouping::FoldersFirst);
};

} // namespace Shell
