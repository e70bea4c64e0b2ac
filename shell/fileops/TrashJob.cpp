/*
 * Trashes each path on its own work() call through GIO when Trash::isAvailableFor allows it. For
 * every item that went, it records the identity the item had before. A failure is put to the user:
 * Retry repeats the same path, Skip moves on, and anything else stops the job.
 */
#include "TrashJob.h"

#include "FileErrors.h"
#include "GioHeaders.h"
#include "RawPath.h"
#include "Trash.h"

namespace Shell {

TrashJob::TrashJob(const QList<QByteArray> &paths)
    : m_paths(paths)
{
    m_bytesTotal = 0;
    m_itemsTotal = paths.size();
}

QList<QByteArray> TrashJob::changedFolders() const
{
    QList<QByteArray> folders { Trash::filesPath() };
    for (const QByteArray &path : m_paths) {
        if (!folders.contains(RawPath::directory(path)))
            folders.append(RawPath::directory(path));
    }
    return folders;
}

bool TrashJob::work()
{
    if (m_index >= m_paths.size())
        return false;
    const QByteArray &path = m_paths.at(m_index);
    m_currentName = FileErrors::displayName(RawPath::fileName(path));
    // The identity is taken before trashing, as afterwards the path is gone; an item without one
    // is trashed but not recorded.
    const std::optional<FileIdentity> before = FileIdentity::of(path);
    GError *error = nullptr;
    bool trashed = false;
    QString reason = QStringLiteral("здесь нет корзины, удалить можно только навсегда");
    if (Trash::isAvailableFor(path)) {
        GFile *file = g_file_new_for_path(path.constData());
        trashed = g_file_trash(file, nullptr, &error);
        g_object_unref(file);
        // GIO gives its own words, not the system's number.
        reason = QString::fromUtf8(error ? error->message : "");
    }
    if (trashed && before)
        m_trashed.append({ path, *before });
    if (!trashed) {
        // Errno 0: the reason carries GIO's message, or the no-trash text.
        const FileFailure failure { FileAction::Trash, 0, path, reason };
        if (error)
            g_error_free(error);
        switch (askAbout(failure)) {
        case Answer::Retry:
            return true;
        case Answer::Skip:
            break;
        default:
            return false;
        }
    }
    ++m_index;
    m_itemsDone = m_index;
    return m_index < m_paths.size();
}

} // namespace Shell
