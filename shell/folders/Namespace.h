#pragma once

#include "ItemIdList.h"
#include "ShellTypes.h"

#include <QIcon>
#include <memory>
#include <optional>

namespace Shell {

class ShellFolder;

/// The namespace: the desktop at the top, the computer and its volumes, the home folder, the trash,
/// Control Panel with Fonts and Printers, and the recent documents. Everything is reached through
/// item identifier lists.
///
/// Everything here is called from the UI thread only.
class Namespace
{
public:
    /// The identifier list of a root folder; raises ShellError("Error setting path: \"<name>\"")
    /// when the system cannot resolve it.
    static ItemIdList rootId(RootFolder root);
    /// The name a root folder has in forms and messages ("rfDesktop" ...).
    static QString rootName(RootFolder root);

    /// Binds to the folder @p id names; null when it is not a folder or cannot be reached.
    /// The folder is not enumerated yet.
    static std::unique_ptr<ShellFolder> bindToFolder(const ItemIdList &id);

    /// Describes one item; nothing when it cannot be reached.
    static std::optional<ItemInfo> itemInfo(const ItemIdList &id);

    /// The file path of an item in the file system.
    static std::optional<QByteArray> fileSystemPath(const ItemIdList &id);

    /// The open verb (double click): the item's default application, an applet's launch, a
    /// printer's queue, a font's file. Returns whether something was started; callers may ignore it.
    static bool open(const ItemIdList &id);
    /// The default command (Enter): an executable runs, a desktop entry launches, else as open().
    static bool runDefault(const ItemIdList &id);

    /// Renames an item; returns its new identifier list. Raises ShellError("Rename to <name> failed")
    /// when the name is refused. An item that cannot be renamed keeps its name: returns @p id.
    static ItemIdList rename(const ItemIdList &id, const QString &newName);
};

} // namespace Shell
