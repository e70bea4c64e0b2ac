/*
 * Turns items into drag data, and judges and carries out drops of files on the views. A drag keeps
 * only items that have a file-system path, each path once. A drop reads the local paths back from
 * the same format. accept() runs judge() on the event's paths, the target folder from dropFolder()
 * and the held keys, then sets the cursor's action. drop() does the same, then either reports a
 * folder dropped into itself or hands a copy or move PasteJob to carryOut, just as a paste would.
 */
#include "ItemDrops.h"

#include "ErrorBox.h"
#include "FileClipboard.h"
#include "FileErrors.h"
#include "Namespace.h"
#include "PasteJob.h"
#include "RawPath.h"
#include "ShellContextMenu.h"

#include <QDropEvent>
#include <QMimeData>
#include <sys/stat.h>

namespace Views {

QStringList ItemDrops::dragFormats()
{
    return { QStringLiteral("text/uri-list") };
}

QMimeData *ItemDrops::dragData(const QList<Shell::ItemIdList> &ids)
{
    QList<QByteArray> paths;
    for (const Shell::ItemIdList &id : ids) {
        // Items with no file-system path are left out, and a path already in the list is not added
        // twice.
        if (const std::optional<QByteArray> path = Shell::Namespace::fileSystemPath(id); path && !paths.contains(*path))
            paths.append(*path);
    }
    if (paths.isEmpty())
        return nullptr;
    return Shell::FileClipboard::mimeData(paths, false);
}

QList<QByteArray> ItemDrops::droppedPaths(const QMimeData *data)
{
    return Shell::FileClipboard::contents(data).paths;
}

std::optional<QByteArray> ItemDrops::dropFolder(const Shell::ItemIdList &id)
{
    const std::optional<QByteArray> path = Shell::Namespace::fileSystemPath(id);
    if (!path)
        return std::nullopt;
    // The desktop skips the kind check; any other item must be of kind Folder, and every item must
    // still be a directory when stat() is asked.
    if (!id.isDesktop()) {
        const std::optional<Shell::ItemInfo> info = Shell::Namespace::itemInfo(id);
        if (!info || Shell::ContextMenuModel::kindOf(id, *info) != Shell::ItemKind::Folder)
            return std::nullopt;
    }
    struct stat st;
    if (::stat(path->constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return path;
}

ItemDrops::Verdict ItemDrops::judge(const QList<QByteArray> &sources, const QByteArray &folder, Qt::KeyboardModifiers modifiers)
{
    if (sources.isEmpty())
        return Verdict::Nothing;
    bool allHere = true;
    bool sameFileSystem = true;
    for (const QByteArray &source : sources) {
        // Checked first and for each source: dropping /home/a on /home/a/b returns IntoItself at
        // once, even when other sources would be fine.
        if (Shell::RawPath::isSameOrInside(folder, source))
            return Verdict::IntoItself;
        allHere = allHere && Shell::RawPath::directory(source) == folder;
        sameFileSystem = sameFileSystem && Shell::RawPath::sameFileSystem(source, folder);
    }
    // Only when every source already lies directly in folder: dropping /home/a/x and /home/a/y on
    // /home/a does nothing.
    if (allHere)
        return Verdict::Nothing;
    // Ctrl wins over Shift, and Shift alone moves. With no key held, it copies if any source is on
    // a different file system from folder; otherwise it moves.
    const bool copy = (modifiers & Qt::ControlModifier) || (!(modifiers & Qt::ShiftModifier) && !sameFileSystem);
    return copy ? Verdict::Copy : Verdict::Move;
}

ItemDrops::Verdict ItemDrops::accept(QDropEvent *event, const std::optional<QByteArray> &folder)
{
    const Verdict verdict = folder ? judge(droppedPaths(event->mimeData()), *folder, event->modifiers()) : Verdict::Nothing;
    switch (verdict) {
    case Verdict::Copy:
        event->setDropAction(Qt::CopyAction);
        event->accept();
        break;
    case Verdict::Move:
    case Verdict::IntoItself: // let it land, to say why nothing happens
        event->setDropAction(Qt::MoveAction);
        event->accept();
        break;
    case Verdict::Nothing:
        event->ignore();
        break;
    }
    return verdict;
}

Shell::MenuOutcome ItemDrops::drop(
    QDropEvent *event, const std::optional<QByteArray> &folder, const Shell::ItemIdList &folderId, QWidget *parent)
{
    const QList<QByteArray> sources = droppedPaths(event->mimeData());
    const Verdict verdict = accept(event, folder);
    if (verdict == Verdict::IntoItself) {
        // The error names the last source that the folder lies in or is.
        QByteArray folderSource;
        for (const QByteArray &source : sources) {
            if (Shell::RawPath::isSameOrInside(*folder, source))
                folderSource = source;
        }
        Forms::ErrorBox::show(QStringLiteral("Нельзя переместить папку «%1» в неё саму или в её подпапку")
                                  .arg(Shell::FileErrors::displayName(Shell::RawPath::fileName(folderSource))),
            parent);
        return Shell::MenuOutcome::Failed;
    }
    if (verdict != Verdict::Copy && verdict != Verdict::Move)
        return Shell::MenuOutcome::None;
    // The drop becomes the same invocation a paste from the menu makes, so carryOut runs the job
    // against folderId with its progress and undo record.
    Shell::MenuInvocation invocation;
    invocation.outcome = Shell::MenuOutcome::Pasted;
    invocation.job = std::make_unique<Shell::PasteJob>(
        verdict == Verdict::Copy ? Shell::PasteJob::Mode::Copy : Shell::PasteJob::Mode::Move, sources, *folder);
    // The dragging side learns that the files were taken care of here (no removal on its side).
    event->setDropAction(Qt::CopyAction);
    return ShellContextMenu::carryOut(std::move(invocation), folderId, parent);
}

} // namespace Views
