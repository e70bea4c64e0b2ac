/*
 * Records file changes as items, each holding a from path, a to path and the identity of the entry
 * where it ended up, and undoes or redoes the newest one. start() has undoStep() or redoStep()
 * check every item of the top change against the disk first, so a refusal leaves both stacks
 * untouched. A rename or a folder made or removed at once is settled immediately; anything else
 * comes back as a job for the caller to drive. finish() then passes that job to settle(), which
 * moves what the job carried out to the other stack and leaves the rest on top. Only one job may
 * be pending at a time.
 */
#include "UndoStack.h"

#include "FileErrors.h"
#include "FileMessages.h"
#include "PasteJob.h"
#include "RawPath.h"
#include "SafeRename.h"
#include "Trash.h"
#include "TrashItemJob.h"
#include "TrashJob.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

static QString nameOf(const QByteArray &path)
{
    return FileErrors::displayName(RawPath::fileName(path));
}

// Parent folders without duplicates, in order of first appearance: {"/a/x", "/a/y", "/b/z"} gives
// {"/a", "/b"}.
static QList<QByteArray> foldersOf(const QList<QByteArray> &paths)
{
    QList<QByteArray> folders;
    for (const QByteArray &path : paths) {
        const QByteArray folder = RawPath::directory(path);
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

// The paths in the home trash of the entries @p wanted, found by device and inode (a trashed item
// is renamed into the trash, so it keeps both); an empty path for one not there.
static QList<QByteArray> findInTrash(const QList<FileIdentity> &wanted)
{
    // One slot per wanted entry, all empty at first, so index i of the result always answers
    // wanted[i]; a trash folder that cannot be opened leaves every slot empty.
    QList<QByteArray> found(wanted.size());
    const QByteArray files = Trash::filesPath();
    DIR *dir = ::opendir(files.constData());
    if (!dir)
        return found;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // An entry that cannot be stat'ed is skipped rather than failing the whole search.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const FileIdentity identity = FileIdentity::fromStat(st);
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            // A slot takes only the first entry that matches it; later matches for the same
            // identity are ignored.
            if (found[i].isEmpty() && wanted[i].isSameEntry(identity))
                found[i] = RawPath::join(files, name);
        }
    }
    ::closedir(dir);
    return found;
}

UndoStack &UndoStack::instance()
{
    static UndoStack stack;
    return stack;
}

void UndoStack::push(Change change)
{
    // An empty change, such as a paste that placed nothing, is not recorded.
    if (change.items.isEmpty())
        return;
    m_undo.push_back(std::move(change));
    // Any new change drops the redo stack, since those items were undone from a state that no
    // longer holds.
    m_redo.clear();
}

void UndoStack::recordRename(const QByteArray &from, const QByteArray &to)
{
    // Recorded only when the new name still leads to an entry; otherwise nothing is pushed.
    if (const std::optional<FileIdentity> identity = FileIdentity::of(to))
        push({ Kind::Rename, { { from, to, *identity } } });
}

void UndoStack::recordPaste(const PasteJob &job)
{
    Change change { job.mode() == PasteJob::Mode::Move ? Kind::Move : Kind::Copy, {} };
    for (const PasteJob::ExactTarget &placed : job.placements()) {
        // A placement whose target is already gone is left out of the change.
        if (const std::optional<FileIdentity> identity = FileIdentity::of(placed.target))
            change.items.append({ placed.source, placed.target, *identity });
    }
    push(std::move(change));
}

void UndoStack::recordTrash(const TrashJob &job)
{
    QList<FileIdentity> identities;
    for (const TrashJob::Trashed &trashed : job.trashed())
        identities.append(trashed.identity);
    // inTrash[i] answers job.trashed()[i], so from is the original path and to is the name found
    // in the trash.
    const QList<QByteArray> inTrash = findInTrash(identities);
    Change change { Kind::Trash, {} };
    for (qsizetype i = 0; i < inTrash.size(); ++i) {
        // An item not found in the home trash cannot be restored from here and is left out.
        if (inTrash[i].isEmpty())
            continue;
        if (const std::optional<FileIdentity> identity = FileIdentity::of(inTrash[i]))
            change.items.append({ job.trashed()[i].path, inTrash[i], *identity });
    }
    push(std::move(change));
}

void UndoStack::recordNewFolder(const QByteArray &path)
{
    if (const std::optional<FileIdentity> identity = FileIdentity::of(path))
        push({ Kind::NewFolder, { { {}, path, *identity } } });
}

void UndoStack::recordJob(const FileJob &job)
{
    // Any other job type records nothing.
    if (const auto *paste = dynamic_cast<const PasteJob *>(&job))
        recordPaste(*paste);
    else if (const auto *trash = dynamic_cast<const TrashJob *>(&job))
        recordTrash(*trash);
}

QString UndoStack::describe(const Change &change)
{
    // Relies on the change having at least one item, which push() and settle() ensure by never
    // storing an empty change.
    const Item &first = change.items.constFirst();
    QString name;
    switch (change.kind) {
    case Kind::Rename:
        // Rename and NewFolder changes hold one item, so they return without the count of further
        // items.
        return QStringLiteral("переименование «%1»").arg(nameOf(first.from));
    case Kind::NewFolder:
        return QStringLiteral("создание папки «%1»").arg(nameOf(first.to));
    case Kind::Move:
        name = QStringLiteral("перемещение «%1»").arg(nameOf(first.from));
        break;
    case Kind::Copy:
        name = QStringLiteral("копирование «%1»").arg(nameOf(first.from));
        break;
    case Kind::Trash:
        name = QStringLiteral("удаление «%1» в корзину").arg(nameOf(first.from));
        break;
    }
    // Three items give "… и ещё 2".
    if (change.items.size() > 1)
        name += QStringLiteral(" и ещё %1").arg(change.items.size() - 1);
    return name;
}

QString UndoStack::undoText() const
{
    return canUndo() ? QStringLiteral("Отменить: ") + describe(m_undo.back()) : QString();
}

QString UndoStack::redoText() const
{
    return canRedo() ? QStringLiteral("Повторить: ") + describe(m_redo.back()) : QString();
}

UndoStack::Step UndoStack::undo()
{
    return start(Direction::Undo);
}

UndoStack::Step UndoStack::redo()
{
    return start(Direction::Redo);
}

UndoStack::Step UndoStack::start(Direction direction)
{
    std::vector<Change> &stack = direction == Direction::Undo ? m_undo : m_redo;
    // While a job is pending, or with nothing to undo or redo, an empty Step is returned: no
    // error, no job, not done.
    if (m_pending || stack.empty())
        return {};
    // The change is read from the top of the stack but not popped; the stacks change only in
    // settle().
    Step step = direction == Direction::Undo ? undoStep(stack.back()) : redoStep(stack.back());
    if (!step.error.isEmpty())
        return step;
    // A job's direction is remembered for finish(); a step done at once is settled now with no
    // job, so every item counts as carried out.
    if (step.job) {
        m_pending = true;
        m_pendingDirection = direction;
    } else if (step.done) {
        settle(direction, stack.back(), nullptr);
    }
    return step;
}

void UndoStack::finish(const FileJob *job)
{
    // Without a pending step, for example when called twice, nothing happens.
    if (!m_pending)
        return;
    // Cleared even for a null job, so a job given up still running leaves the change on its stack
    // and another undo or redo may start.
    m_pending = false;
    std::vector<Change> &stack = m_pendingDirection == Direction::Undo ? m_undo : m_redo;
    // What the job did is read from the job itself, whole or part done.
    if (job && !stack.empty())
        settle(m_pendingDirection, stack.back(), job);
}

void UndoStack::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_pending = false;
}

// Gives a renamed item its old name back (undo) or its new name again (redo), never over another entry.
static UndoStack::Step renameStep(const QByteArray &oldPath, const QByteArray &newPath, bool undo)
{
    UndoStack::Step step;
    // A nonzero errno from moveNoReplace() refuses the step; undo moves newPath back to oldPath,
    // redo the other way.
    if (const int error = undo ? SafeRename::moveNoReplace(newPath, oldPath) : SafeRename::moveNoReplace(oldPath, newPath)) {
        step.error = FileMessages::failed({ undo ? FileAction::RenameBack : FileAction::Rename, error, oldPath });
        return step;
    }
    step.done = true;
    step.changedFolders = foldersOf({ oldPath, newPath });
    return step;
}

static bool isSameEntryAt(const QByteArray &path, const FileIdentity &identity)
{
    const std::optional<FileIdentity> now = FileIdentity::of(path);
    return now && now->isSameEntry(identity);
}

UndoStack::Step UndoStack::undoStep(Change &change)
{
    Step step;
    QList<QByteArray> current;
    // Every item is checked before anything is touched, so one stale item refuses the whole
    // change.
    for (const Item &item : std::as_const(change.items)) {
        if (change.kind == Kind::Trash) {
            // For a trashed item, to is its name in the trash.
            if (!isSameEntryAt(item.to, item.identity)) {
                step.error = FileMessages::notInTrash(item.from);
                return step;
            }
        } else if (!isSameEntryAt(item.to, item.identity)) {
            step.error = FileMessages::undoGone(true, item.to);
            return step;
        }
        if (change.kind == Kind::Copy) {
            const std::optional<FileIdentity> now = FileIdentity::of(item.to);
            // An edited copy is refused even when it is still the same entry.
            if (!now || !now->isUnchanged(item.identity)) {
                step.error = FileMessages::copyChangedSince(item.to);
                return step;
            }
        }
        // Rename, Move and Trash put the item back at from, so that name must be free; Copy and
        // NewFolder put nothing there.
        if (change.kind != Kind::Copy && change.kind != Kind::NewFolder && RawPath::exists(item.from)) {
            step.error = FileMessages::undoNameTaken(true, item.from);
            return step;
        }
        current.append(item.to);
    }

    switch (change.kind) {
    case Kind::Rename:
        return renameStep(change.items.constFirst().from, change.items.constFirst().to, true);
    case Kind::Move: {
        QList<PasteJob::ExactTarget> back;
        for (const Item &item : std::as_const(change.items))
            back.append({ item.to, item.from });
        step.job = std::make_unique<PasteJob>(PasteJob::Mode::Move, back);
        break;
    }
    case Kind::Copy:
        // Undoing a copy sends the copies to the trash rather than deleting them.
        step.job = std::make_unique<TrashJob>(current);
        break;
    case Kind::Trash: {
        QList<QByteArray> names;
        for (const Item &item : std::as_const(change.items))
            names.append(RawPath::fileName(item.to));
        // Restoring works from the names the items have inside the trash.
        step.job = std::make_unique<TrashItemJob>(TrashItemJob::Action::Restore, names);
        break;
    }
    case Kind::NewFolder: {
        const Item &item = change.items.constFirst();
        // An empty folder is simply removed (rmdir refuses a folder with anything in it, so
        // nothing put there meanwhile can go); one no longer empty goes to the trash.
        if (::rmdir(item.to.constData()) == 0) {
            step.done = true;
            step.changedFolders = foldersOf({ item.to });
        } else if (errno == ENOTEMPTY || errno == EEXIST) {
            step.job = std::make_unique<TrashJob>(current);
        } else {
            step.error = FileMessages::failed({ FileAction::RemoveFolder, errno, item.to });
        }
        break;
    }
    }
    return step;
}

UndoStack::Step UndoStack::redoStep(Change &change)
{
    Step step;
    for (const Item &item : std::as_const(change.items)) {
        // NewFolder has no from; a copy only needs its source to exist, while the other kinds need
        // the very entry recorded.
        if (change.kind != Kind::NewFolder
            && !(change.kind == Kind::Copy ? RawPath::exists(item.from) : isSameEntryAt(item.from, item.identity))) {
            step.error = FileMessages::undoGone(false, item.from);
            return step;
        }
        // For Trash, to is the old name in the trash, and trashing again gives a new one, so it is
        // not checked.
        if (change.kind != Kind::Trash && RawPath::exists(item.to)) {
            step.error = FileMessages::undoNameTaken(false, item.to);
            return step;
        }
    }

    switch (change.kind) {
    case Kind::Rename:
        return renameStep(change.items.constFirst().from, change.items.constFirst().to, false);
    case Kind::Move:
    case Kind::Copy: {
        QList<PasteJob::ExactTarget> again;
        for (const Item &item : std::as_const(change.items))
            again.append({ item.from, item.to });
        step.job = std::make_unique<PasteJob>(change.kind == Kind::Move ? PasteJob::Mode::Move : PasteJob::Mode::Copy, again);
        break;
    }
    case Kind::Trash: {
        QList<QByteArray> paths;
        for (const Item &item : std::as_const(change.items))
            paths.append(item.from);
        step.job = std::make_unique<TrashJob>(paths);
        break;
    }
    case Kind::NewFolder: {
        const Item &item = change.items.constFirst();
        // The requested mode 0777 is reduced by the process umask.
        if (::mkdir(item.to.constData(), 0777) != 0) {
            step.error = FileMessages::failed({ FileAction::CreateFolder, errno, item.to });
            return step;
        }
        step.done = true;
        step.changedFolders = foldersOf({ item.to });
        break;
    }
    }
    return step;
}

// Moves the items of @p change that the undo or redo carried out to the other stack (with the
// identity each has where it now is); the rest stay where they were, so a partial failure can be
// tried again or undone for what was done.
void UndoStack::settle(Direction direction, Change &change, const FileJob *job)
{
    const bool undoing = direction == Direction::Undo;
    Change done { change.kind, {} };
    Change rest { change.kind, {} };
    const auto *paste = dynamic_cast<const PasteJob *>(job);
    const auto *trash = dynamic_cast<const TrashJob *>(job);
    QList<FileIdentity> retrashed;
    QList<qsizetype> retrashedAt;

    for (Item item : std::as_const(change.items)) {
        // Without a job (a step done at once) every item counts as carried out.
        bool carried = !job;
        if (paste) {
            // Undoing a move pastes from to back to from, so the job's source is item.to; redoing
            // pastes from item.from.
            const QByteArray &source = undoing ? item.to : item.from;
            for (const PasteJob::ExactTarget &placed : paste->placements())
                carried = carried || placed.source == source;
        } else if (trash) {
            // A trash job trashes item.to when undoing a copy or a new folder, and item.from when
            // redoing a trash.
            const QByteArray &source = (undoing || change.kind != Kind::Trash) ? item.to : item.from;
            for (const TrashJob::Trashed &trashed : trash->trashed())
                carried = carried || trashed.path == source;
            if (carried && !undoing) {
                retrashed.append(item.identity);
                // Remembers where each retrashed item sits in done, so its new name in the trash
                // can be filled in after the loop.
                retrashedAt.append(done.items.size());
            }
        } else if (job) {
            // The only other job here is the restore, which reports the original paths it
            // recreated.
            carried = job->createdPaths().contains(item.from); // restored from the trash
        }
        if (!carried) {
            rest.items.append(item);
            continue;
        }
        const QByteArray &now = undoing ? item.from : item.to;
        // An undone copy keeps the identity recorded for the copy; every other item takes the
        // identity of the entry where it now is.
        if (change.kind != Kind::Copy || !undoing) {
            if (const std::optional<FileIdentity> identity = FileIdentity::of(change.kind == Kind::Trash && !undoing ? item.from : now))
                item.identity = *identity;
        }
        // An undone new folder no longer exists, and redoing NewFolder never checks an identity.
        if (change.kind == Kind::NewFolder && undoing)
            item.identity = {};
        done.items.append(item);
    }
    if (!retrashed.isEmpty()) {
        // Trashed again: each item has a new name in the trash.
        const QList<QByteArray> inTrash = findInTrash(retrashed);
        // Walks backwards so removing a later item does not shift the indexes still to be used:
        // with retrashedAt {0, 2}, removing index 2 first leaves index 0 valid.
        for (qsizetype i = retrashed.size() - 1; i >= 0; --i) {
            Item &item = done.items[retrashedAt[i]];
            if (inTrash[i].isEmpty()) {
                // An item not found in the home trash is dropped from what can be undone again.
                done.items.removeAt(retrashedAt[i]);
                continue;
            }
            item.to = inTrash[i];
            if (const std::optional<FileIdentity> identity = FileIdentity::of(inTrash[i]))
                item.identity = *identity;
        }
    }

    std::vector<Change> &from = undoing ? m_undo : m_redo;
    std::vector<Change> &to = undoing ? m_redo : m_undo;
    // Undoing a move of three items where the job moved two leaves one item on top of the undo
    // stack and puts two on top of the redo stack.
    from.pop_back();
    if (!rest.items.isEmpty())
        from.push_back(std::move(rest));
    if (!done.items.isEmpty())
        to.push_back(std::move(done));
}

} // namespace Shell
