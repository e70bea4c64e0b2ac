/*
 * Builds the shell context menu from a ContextMenuModel and runs the verb chosen from it or given
 * by a key. `run` checks the verb is available, asks for confirmation when the model has a
 * question, handles undo and network mount/unmount through NetworkOpen, and passes anything else
 * to `model.invoke`. `carryOut` then reports a failed invocation, opens the property sheet, or
 * drives the invocation's file job with a progress window, records the finished job for undo and,
 * after a clean cut-and-paste, clears the clipboard.
 */
#include "ShellContextMenu.h"

#include "ErrorBox.h"
#include "FileOperationProgress.h"
#include "ItemCommands.h"
#include "NetworkOpen.h"
#include "PropertySheet.h"
#include "UndoStack.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace Views {

static void addEntries(QMenu *menu, const QList<Shell::MenuEntry> &entries)
{
    for (const Shell::MenuEntry &entry : entries) {
        if (entry.separator) {
            // No separator first, last or twice in a row.
            if (!menu->actions().isEmpty() && !menu->actions().constLast()->isSeparator())
                menu->addSeparator();
            continue;
        }
        // "openwith" is always a submenu, even with no entries, so it keeps its submenu look.
        if (!entry.submenu.isEmpty() || entry.verb == QStringLiteral("openwith")) {
            QMenu *submenu = menu->addMenu(entry.icon, entry.caption);
            // The submenu's own action carries the verb too, like plain actions.
            submenu->menuAction()->setData(entry.verb);
            submenu->setEnabled(entry.enabled);
            addEntries(submenu, entry.submenu);
            continue;
        }
        QAction *action = menu->addAction(entry.icon, entry.caption);
        action->setData(entry.verb);
        action->setEnabled(entry.enabled);
        if (entry.isDefault) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
            // The default action is also what QMenu marks and triggers as default, besides the
            // bold font.
            menu->setDefaultAction(action);
        }
    }
    if (!menu->actions().isEmpty() && menu->actions().constLast()->isSeparator())
        menu->removeAction(menu->actions().constLast());
}

QMenu *ShellContextMenu::createMenu(const Shell::ContextMenuModel &model, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ShellContextMenu"));
    addEntries(menu, model.entries());
    return menu;
}

Shell::MenuOutcome ShellContextMenu::exec(const Shell::ItemIdList &id, const QPoint &globalPos, QWidget *parent)
{
    // One model serves both the menu and the run, so the chosen verb is checked against the same
    // entries that were shown.
    const Shell::ContextMenuModel model(id);
    if (model.entries().isEmpty())
        return Shell::MenuOutcome::None;
    // Owned here and deleted after exec, though it has a parent.
    std::unique_ptr<QMenu> menu(createMenu(model, parent));
    const QAction *chosen = menu->exec(globalPos);
    // A menu dismissed without a choice does nothing.
    if (!chosen)
        return Shell::MenuOutcome::None;
    return run(model, chosen->data().toString(), parent);
}

Shell::MenuOutcome ShellContextMenu::run(const Shell::ItemIdList &id, const QString &verb, QWidget *parent)
{
    // Key shortcuts build a fresh model, so availability reflects the item as it is now.
    return run(Shell::ContextMenuModel(id), verb, parent);
}

// What a job left out or left in place, said once it ended.
static void showSkipped(const QStringList &skipped, QWidget *parent)
{
    constexpr int shownAtMost = 12;
    // At most 12 names show: with 15 skipped, 12 lines appear plus a line for the other 3.
    QStringList lines = skipped.mid(0, shownAtMost);
    if (skipped.size() > shownAtMost)
        lines.append(QStringLiteral("…и ещё %1").arg(skipped.size() - shownAtMost));
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(),
        QStringLiteral("Операция завершена, но не всё удалось сделать:"), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("SkippedReport"));
    box.setEscapeButton(box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole));
    box.setInformativeText(lines.join(u'\n'));
    box.exec();
}

static bool confirm(const QString &question, QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), question, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("DeleteConfirmation"));
    QPushButton *yes = box.addButton(QStringLiteral("Удалить"), QMessageBox::DestructiveRole);
    QPushButton *no = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Cancel is both default and escape button, so Enter or Esc never deletes.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

Shell::MenuOutcome ShellContextMenu::run(const Shell::ContextMenuModel &model, const QString &verb, QWidget *parent)
{
    // Unavailable verbs, such as a key for a disabled entry, do nothing and return None.
    if (!model.isAvailable(verb))
        return Shell::MenuOutcome::None;
    const QString question = model.confirmation(verb);
    if (!question.isEmpty() && !confirm(question, parent))
        return Shell::MenuOutcome::None;

    if (verb == QStringLiteral("undo"))
        return ItemCommands::undo(parent) ? Shell::MenuOutcome::Done : Shell::MenuOutcome::Failed;
    // Network locations mount and unmount through GIO without waiting here; the view follows when done.
    if (verb == QStringLiteral("unmount")) {
        NetworkOpen::unmount(model.item(), parent);
        return Shell::MenuOutcome::Done;
    }
    // Open falls through to the ordinary invoke when NetworkOpen::open declines the item.
    if (verb == QStringLiteral("open") && NetworkOpen::open(model.item(), parent))
        return Shell::MenuOutcome::Done;
    return carryOut(model.invoke(verb), model.item(), parent);
}

FileOperationProgress::Result ShellContextMenu::driveJob(const std::shared_ptr<Shell::FileJob> &job, QWidget *parent)
{
    const FileOperationProgress::Result result = FileOperationProgress::drive(job, parent);
    if (!result.skipped.isEmpty())
        showSkipped(result.skipped, parent);
    // Skipped items are shown before the failure message.
    if (result.state == Shell::FileJob::State::Failed)
        Forms::ErrorBox::show(result.errorMessage, parent);
    return result;
}

Shell::MenuOutcome ShellContextMenu::carryOut(Shell::MenuInvocation invocation, const Shell::ItemIdList &item, QWidget *parent)
{
    if (invocation.outcome == Shell::MenuOutcome::Failed) {
        Forms::ErrorBox::show(invocation.error, parent);
        return invocation.outcome;
    }
    if (invocation.outcome == Shell::MenuOutcome::ShowProperties) {
        PropertySheet::showFor(item, parent);
        return invocation.outcome;
    }
    // Outcomes without a job, e.g. StartRename or Navigate, go back to the view unchanged.
    if (!invocation.job)
        return invocation.outcome;

    const std::shared_ptr<Shell::FileJob> job(std::move(invocation.job));
    const FileOperationProgress::Result result = driveJob(job, parent);
    // A job given up on a mount that stopped answering still runs: what it did is not known yet.
    if (job->isFinished())
        Shell::UndoStack::instance().recordJob(*job);
    switch (result.state) {
    case Shell::FileJob::State::Succeeded:
        // The clipboard is kept when anything was skipped, so the items not moved can be pasted
        // again.
        if (invocation.clearsClipboard && result.skipped.isEmpty())
            QGuiApplication::clipboard()->clear();
        return invocation.outcome;
    case Shell::FileJob::State::Failed:
        return Shell::MenuOutcome::Failed;
    default:
        return invocation.outcome; // cancelled: what finished before it stays, so the view refreshes
    }
}

} // namespace Views
