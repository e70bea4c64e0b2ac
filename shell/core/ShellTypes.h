#pragma once

#include <QFlags>
#include <QIcon>
#include <QString>
#include <stdexcept>

namespace Shell {

/// The folders a view may start at.
enum class RootFolder { Desktop, ControlPanel, Fonts, Printers, Recent };

/// Which children a folder enumerates.
enum class ObjectType { Folders = 1, NonFolders = 2, Hidden = 4 };
Q_DECLARE_FLAGS(ObjectTypes, ObjectType)
Q_DECLARE_OPERATORS_FOR_FLAGS(ObjectTypes)

/// What an item is and what may be done with it. Cheap to compute: no attribute here needs more
/// than what enumeration already read (has-subfolders is asked separately, as it may read a folder).
enum class ItemAttribute {
    Folder = 0x1, ///< can be browsed into
    FileSystem = 0x2, ///< has a file path
    CanRename = 0x4,
    CanDelete = 0x8,
    Hidden = 0x10,
    Link = 0x20, ///< a symbolic link or a shortcut to its target
    ReadOnly = 0x40,
};
Q_DECLARE_FLAGS(ItemAttributes, ItemAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(ItemAttributes)

/// Column alignment codes as the column interfaces report them; any other value means left.
enum ColumnAlignment : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

/// One detail column as a folder describes it.
struct ColumnInfo
{
    QString title;
    int alignment = AlignLeft; ///< a ColumnAlignment code, or any other value
    int widthChars = 0; ///< in widths of the letter "X" of the view's font
    bool shownByDefault = false; ///< meaningful for IShellFolder2 only
};

/// One item described on its own, outside any enumeration (for tree nodes and combo entries).
struct ItemInfo
{
    QString displayName;
    ItemAttributes attributes;
    QIcon icon;
    QIcon openIcon; ///< what a selected, open folder shows in a tree
    QString readError = {}; ///< set when the item could not be read (its mount did not answer): the error box's text
};

/// An error the namespace raises for the user to see (through the application's error box).
/// what() is the message in UTF-8.
class ShellError : public std::runtime_error
{
public:
    explicit ShellError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace Shell
