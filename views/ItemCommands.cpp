/*
 * Maps key presses to commands and carries them out on a target item or folder. Copy, cut and
 * delete are run as shell context-menu verbs on the item. Paste and new folder need the target
 * folder's file-system path. Undo and redo carry out steps from the UndoStack singleton. Renames
 * record an undo entry, and folder changes are announced through FolderChanges.
 */
#include "ItemCommands.h"

#include "ErrorBox.h"
#include "FileMessages.h"
#include "FolderChanges.h"
#include "Namespace.h"
#include "NewFolder.h"
#include "RawPath.h"
#include "ShellContextMenu.h"
#include "UndoStack.h"

#include <QKeyEvent>

namespace Views {

ItemCommands::Command ItemCommands::commandFor(const QKeyEvent *event)
{
    // Modifiers are masked to these four and compared exactly, so Ctrl+Shift+C gives None.
    // Examples: Shift+Delete gives DeleteForGood, and Ctrl+Shift+Z gives Redo.
    const Qt::KeyboardModifiers modifiers
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_C:
        return ctrl ? Command::Copy : Command::None;
    case Qt::Key_X:
        return ctrl ? Command::Cut : Command::None;
    case Qt::Key_V:
        return ctrl ? Command::Paste : Command::None;
    case Qt::Key_Delete:
        return modifiers == Qt::NoModifier ? Command::Trash : modifiers == Qt::ShiftModifier ? Command::DeleteForGood : Command::None;
    case Qt::Key_F2:
        return modifiers == Qt::NoModifier ? Command::Rename : Command::None;
    case Qt::Key_N:
        return ctrlShift ? Command::NewFolder : Command::None;
    case Qt::Key_Z:
        return ctrl ? Command::Undo : ctrlShift ? Command::Redo : Command::None;
    default:
        return Command::None;
    }
}

// Without an item there is nothing to run, and the outcome is None.
static Shell::MenuOutcome onItem(const ItemCommands::Target &target, const QString &verb, QWidget *parent)
{
    if (!target.item)
        return Shell::MenuOutcome::None;
    return ShellContextMenu::run(*target.item, verb, parent);
}

ItemCommands::Outcome ItemCommands::run(Command command, const Target &target, QWidget *parent)
{
    // Left empty when there is no target folder or it has no file-system path; Paste and NewFolder
    // then do nothing.
    const std::optional<QByteArray> folder = target.folder ? Shell::Namespace::fileSystemPath(*target.folder) : std::nullopt;
    switch (command) {
    case Command::Copy:
        return { onItem(target, QStringLiteral("copy"), parent), {} };
    case Command::Cut:
        return { onItem(target, QStringLiteral("cut"), parent), {} };
    case Command::Trash:
        return { onItem(target, QStringLiteral("delete"), parent), {} };
    case Command::DeleteForGood:
        return { onItem(target, QStringLiteral("delete-permanently"), parent), {} };
    case Command::Rename:
        // Nothing is renamed here: StartRename tells the caller to begin editing, and only when
        // the menu offers rename.
        if (target.item && Shell::ContextMenuModel(*target.item).isAvailable(QStringLiteral("rename")))
            return { Shell::MenuOutcome::StartRename, {} };
        return {};
    case Command::Paste:
        if (!folder)
            return {};
        return { ShellContextMenu::carryOut(Shell::ContextMenuModel::pasteInto(*folder), *target.folder, parent), {} };
    case Command::NewFolder: {
        if (!folder)
            return {};
        const Shell::FileResult<QByteArray> made = Shell::NewFolder::makeIn(*folder);
        // On failure the error box is shown and nothing is recorded for undo.
        if (!made.ok()) {
            Forms::ErrorBox::show(Shell::FileMessages::failed(made.failure()), parent);
            return { Shell::MenuOutcome::Failed, {} };
        }
        Shell::UndoStack::instance().recordNewFolder(made.value());
        emit FolderChanges::instance().changed({ *folder });
        // The new folder's path comes back as the second member, for the caller.
        return { Shell::MenuOutcome::Pasted, made.value() };
    }
    case Command::Undo:
        return { undo(parent) ? Shell::MenuOutcome::Done : Shell::MenuOutcome::None, {} };
    case Command::Redo:
        return { redo(parent) ? Shell::MenuOutcome::Done : Shell::MenuOutcome::None, {} };
    case Command::None:
        break;
    }
    return {};
}

Shell::ItemIdList ItemCommands::rename(const Shell::ItemIdList &id, const QString &name)
{
    // The old path is read before the rename, while id still names the item.
    const std::optional<QByteArray> from = Shell::Namespace::fileSystemPath(id);
    const Shell::ItemIdList renamed = Shell::Namespace::rename(id, name);
    if (renamed == id)
        return id;
    // Undo is recorded only when both paths are known; an unchanged id means nothing was renamed
    // and nothing is recorded.
    if (const std::optional<QByteArray> to = Shell::Namespace::fileSystemPath(renamed); from && to)
        Shell::UndoStack::instance().recordRename(*from, *to);
    return renamed;
}

// A step carries either an error, which is shown and gives false, or is already done, which
// announces its folders and gives true, or holds a job to drive. A step with none of these gives
// false.
static bool carryOutStep(Shell::UndoStack::Step step, QWidget *parent)
{
    if (!step.error.isEmpty()) {
        Forms::ErrorBox::show(step.error, parent);
        return false;
    }
    if (step.done) {
        emit FolderChanges::instance().changed(step.changedFolders);
        return true;
    }
    if (!step.job)
        return false;
    const std::shared_ptr<Shell::FileJob> job(std::move(step.job));
    const FileOperationProgress::Result result = ShellContextMenu::driveJob(job, parent);
    // A job given up on a mount that stopped answering still runs; its change stays where it was.
    Shell::UndoStack::instance().finish(job->isFinished() ? job.get() : nullptr);
    // Only a job that ended in Succeeded counts as carried out.
    return result.state == Shell::FileJob::State::Succeeded;
}

bool ItemCommands::undo(QWidget *parent)
{
    return carryOutStep(Shell::UndoStack::instance().undo(), parent);
}

bool ItemCommands::redo(QWidget *parent)
{
    return carryOutStep(Shell::UndoStack::instance().redo(), parent);
}

} // namespace Views
