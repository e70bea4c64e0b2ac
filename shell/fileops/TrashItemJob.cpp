/*
 * Restores or deletes trash items one by one, each through a sub-job: a TreeRemoval of the item
 * for Delete, or a PasteJob moving it to its recorded original path for Restore. work() creates
 * the sub-job for the current name and steps it. On success it gathers the sub-job's created paths
 * and skipped notes, then removes the item's info file unless something was skipped. rollback()
 * cancels an unfinished sub-job and lets it run to its end.
 */
#include "TrashItemJob.h"

#include "FileMessages.h"
#include "PasteJob.h"
#include "RawPath.h"
#include "Trash.h"
#include "TreeRemoval.h"

#include <cerrno>
#include <unistd.h>

namespace Shell {

TrashItemJob::TrashItemJob(Action action, const QList<QByteArray> &names)
    : m_action(action)
    , m_names(names)
{
    m_itemsTotal = names.size();
}

TrashItemJob::~TrashItemJob() = default;

QString TrashItemJob::title() const
{
    return m_action == Action::Restore ? QStringLiteral("Восстановление") : QStringLiteral("Удаление");
}

QList<QByteArray> TrashItemJob::involvedPaths() const
{
    QList<QByteArray> paths { Trash::filesPath() };
    for (const QByteArray &name : m_names) {
        // The trash info is read on each call, for each item's original folder.
        if (m_action == Action::Restore)
            paths.append(RawPath::directory(Trash::readInfo(name).originalPath));
    }
    return paths;
}

QList<QByteArray> TrashItemJob::changedFolders() const
{
    QList<QByteArray> folders { Trash::filesPath() };
    for (const QByteArray &path : m_createdPaths) {
        if (!folders.contains(RawPath::directory(path)))
            folders.append(RawPath::directory(path));
    }
    return folders;
}

bool TrashItemJob::startItem(const QByteArray &name)
{
    const QByteArray item = Trash::itemPath(name);
    if (m_action == Action::Delete) {
        m_itemJob = std::make_unique<TreeRemoval>(QList<QByteArray> { item });
        return true;
    }
    const TrashInfo info = Trash::readInfo(name);
    // Without an original path in the info there is nowhere to restore to.
    if (info.originalPath.isEmpty()) {
        fail(FileMessages::originUnknown(name));
        return false;
    }
    // The folder it came from may have gone since: make it again, as other file managers do.
    const QByteArray folder = RawPath::directory(info.originalPath);
    if (!RawPath::makePath(folder)) {
        fail(FileMessages::originFolderUnavailable(name, folder));
        return false;
    }
    // ExactTarget makes the move fail instead of replacing an entry now at the original path.
    m_itemJob = std::make_unique<PasteJob>(PasteJob::Mode::Move, PasteJob::ExactTarget { item, info.originalPath });
    return true;
}

bool TrashItemJob::work()
{
    if (m_index >= m_names.size())
        return false;
    const QByteArray &name = m_names.at(m_index);
    if (!m_itemJob) {
        if (!startItem(name))
            return false;
        // The sub-job's problems are put to the user through this job's ask().
        m_itemJob->setAsker([this](const Problem &problem) { return ask(problem); });
    }
    // While the sub-job still has work, its current name is mirrored for progress.
    if (m_itemJob->step(5)) {
        m_currentName = m_itemJob->currentName();
        return true;
    }
    if (!m_itemJob->succeeded()) {
        QString message = m_itemJob->errorMessage();
        // A restore failure without its own message gets a generic one naming the item.
        if (m_action == Action::Restore && message.isEmpty())
            message = FileMessages::restoreFailed(name);
        fail(message);
        return false;
    }
    m_createdPaths += m_itemJob->createdPaths();
    const QStringList skipped = m_itemJob->skipped();
    // The sub-job is dropped so the next call starts the next item.
    m_itemJob.reset();
    for (const QString &sentence : skipped)
        noteSkipped(sentence);
    // Part of the item stayed in the trash: it keeps its info, so it can still be restored.
    if (skipped.isEmpty())
        ::unlink(Trash::infoFilePath(name).constData());
    ++m_index;
    m_itemsDone = m_index;
    return m_index < m_names.size();
}

void TrashItemJob::rollback()
{
    // An unfinished sub-job is cancelled and then run, so it ends its own way before being
    // dropped.
    if (m_itemJob && !m_itemJob->isFinished()) {
        m_itemJob->cancel();
        m_itemJob->run();
    }
    m_itemJob.reset();
}

} // namespace Shell
