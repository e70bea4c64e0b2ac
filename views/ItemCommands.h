#pragma once

#include "ContextMenuModel.h"
#include "ItemIdList.h"

#include <QByteArray>
#include <optional>

class QKeyEvent;
class QWidget;

namespace Views {

/// The commands the lists and the tree run from the keyboard beyond their own keys: the clipboard
/// (Ctrl+C, Ctrl+X, Ctrl+V), the trash (Delete), deleting for good after a question (Shift+Delete),
/// renaming in place (F2), a new folder (Ctrl+Shift+N), undo and redo (Ctrl+Z, Ctrl+Shift+Z).
/// They start the same jobs as the item context menu and are recorded for undo the same way.
class ItemCommands
{
public:
    enum class Command { None, Copy, Cut, Paste, Trash, DeleteForGood, Rename, NewFolder, Undo, Redo };

    /// The command @p event stands for; None for any other key.
    static Command commandFor(const QKeyEvent *event);

    /// What a command acts on in a view.
    struct Target
    {
        std::optional<Shell::ItemIdList> item; ///< the selected item or node
        std::optional<Shell::ItemIdList> folder; ///< the folder to paste into or make a folder in
    };
    /// What the view does after a command.
    struct Outcome
    {
        Shell::MenuOutcome outcome = Shell::MenuOutcome::None;
        QByteArray newFolder; ///< the folder made by NewFolder, to select and rename
    };
    /// Runs @p command on @p target, reporting failures over @p parent.
    static Outcome run(Command command, const Target &target, QWidget *parent);

    /// Renames @p id to @p name through the shell and records the change for undo. Returns the
    /// renamed item (@p id itself when nothing changed); throws Shell::ShellError when the shell
    /// refuses the name.
    static Shell::ItemIdList rename(const Shell::ItemIdList &id, const QString &name);

    /// Undoes the most recent change (or redoes the most recently undone one); a refusal or a
    /// failure is shown in the error box. Returns whether anything changed.
    static bool undo(QWidget *parent);
    static bool redo(QWidget *parent);
};

} // namespace Views
