#pragma once

#include "ShellTypes.h"

#include <QObject>

/// The types the three shell controls (TShellComboBox, TShellTreeView, TShellListView) share. The
/// controls' properties name them here, where Qt finds their value names for the form files.
namespace Views::ShellControls {
Q_NAMESPACE

/// The folders a control may start at.
enum RootFolder { rfDesktop, rfControlPanel, rfFonts, rfPrinters, rfRecent };
Q_ENUM_NS(RootFolder)

/// The kinds of children a control lists.
enum ObjectType { otFolders = 0x1, otNonFolders = 0x2, otHidden = 0x4 };
Q_DECLARE_FLAGS(ObjectTypes, ObjectType)
Q_FLAG_NS(ObjectTypes)

// The controls hand these to the shell as they are.
static_assert(int(rfDesktop) == int(Shell::RootFolder::Desktop) && int(rfControlPanel) == int(Shell::RootFolder::ControlPanel)
    && int(rfFonts) == int(Shell::RootFolder::Fonts) && int(rfPrinters) == int(Shell::RootFolder::Printers)
    && int(rfRecent) == int(Shell::RootFolder::Recent));
static_assert(int(otFolders) == int(Shell::ObjectType::Folders) && int(otNonFolders) == int(Shell::ObjectType::NonFolders)
    && int(otHidden) == int(Shell::ObjectType::Hidden));

/// The shell's root folder @p root names.
constexpr Shell::RootFolder toShell(RootFolder root)
{
    return Shell::RootFolder(root);
}

/// The shell's object types @p types name.
inline Shell::ObjectTypes toShell(ObjectTypes types)
{
    return Shell::ObjectTypes::fromInt(types.toInt());
}

} // namespace Views::ShellControls

Q_DECLARE_OPERATORS_FOR_FLAGS(Views::ShellControls::ObjectTypes)
