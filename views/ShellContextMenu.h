#pragma once

#include "ContextMenuModel.h"
#include "FileOperationProgress.h"

class QMenu;
class QPoint;
class QWidget;

namespace Views {

/// The shell's context menu for an item, and the commands behind it as the views run them: asks
/// before deleting for good, drives long operations with a progress dialog, empties the clipboard
/// after a cut is pasted, opens the property sheet, and shows failures in the application's error
/// box. Views act on the outcome: refresh after Deleted or Pasted, edit the name on StartRename,
/// show the folder on Navigate.
class ShellContextMenu
{
public:
    /// A menu built from @p model: its default entry bold, disabled entries greyed, "Открыть с
    /// помощью" as a submenu. Each action's data() is its verb. The caller owns the menu.
    static QMenu *createMenu(const Shell::ContextMenuModel &model, QWidget *parent);

    /// Shows item @p id's menu at @p globalPos and runs the chosen entry.
    static Shell::MenuOutcome exec(const Shell::ItemIdList &id, const QPoint &globalPos, QWidget *parent);

    /// Runs @p verb on item @p id as if chosen from its menu; for keys (Delete: "delete",
    /// Shift+Delete: "delete-permanently", Ctrl+X/C/V, F2: "rename", Alt+Enter: "properties").
    static Shell::MenuOutcome run(const Shell::ItemIdList &id, const QString &verb, QWidget *parent);
    /// Runs @p verb from an already built @p model.
    static Shell::MenuOutcome run(const Shell::ContextMenuModel &model, const QString &verb, QWidget *parent);
    /// Carries out @p invocation: reports a failure, opens the property sheet, or drives its job
    /// and records what the job changed for undo.
    static Shell::MenuOutcome carryOut(Shell::MenuInvocation invocation, const Shell::ItemIdList &item, QWidget *parent);
    /// Drives @p job with a progress window and reports what it skipped and how it failed.
    static FileOperationProgress::Result driveJob(const std::shared_ptr<Shell::FileJob> &job, QWidget *parent);
};

} // namespace Views
