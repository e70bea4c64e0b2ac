/*
 * Moves each given path to the GIO trash, one path per call of work(). It stops at the first
 * failure with a Russian message that names the item and GIO's reason.
 */
#include "TrashJob.h"

#include "FileErrors.h"
#include "GioHeaders.h"
#include "RawPath.h"

namespace Shell {

TrashJob::TrashJob(const QList<QByteArray> &paths)
    : m_paths(paths)
{
    // Trashing reports no byte progress, so the total is zero.
    m_bytesTotal = 0;
}

bool TrashJob::work()
{
    if (m_index >= m_paths.size())
        return false;
    const QByteArray &path = m_paths.at(m_index);
    m_currentName = FileErrors::displayName(RawPath::fileName(path));
    GFile *file = g_file_new_for_path(path.constData());
    GError *error = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (!trashed) {
        fail(
            QStringLiteral("Не удалось переместить «%1» в корзину: %2").arg(m_currentName, QString::fromUtf8(error ? error->message : "")));
        if (error)
            g_error_free(error);
        return false;
    }
    ++m_index;
    // True while items remain. After the last item, or after a failure, false ends the job.
    return m_index < m_paths.size();
}

} // namespace Shell
