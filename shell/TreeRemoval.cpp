/*
 * Deletes each root in two phases. First a TreeScanner lists the whole tree step by step. Then the
 * entries are removed one per step, from the last listed back to the first, so a folder's contents
 * go before the folder. A scan error or an unreadable folder fails the job before any of that root
 * is removed. A root that is already gone is passed over.
 */
#include "TreeRemoval.h"

#include "FileErrors.h"
#include "RawPath.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

TreeRemoval::TreeRemoval(const QList<QByteArray> &paths)
    : m_paths(paths)
{ }

bool TreeRemoval::removeNow(const QByteArray &path)
{
    TreeRemoval removal({ path });
    // Folders are made writable first, so a read-only folder left by an unfinished copy can still
    // be emptied.
    removal.m_makeWritable = true;
    return removal.run() == State::Succeeded;
}

bool TreeRemoval::work()
{
    if (m_index >= m_paths.size())
        return false;
    const QByteArray &root = m_paths.at(m_index);
    if (!m_scanner) {
        m_scanner = std::make_unique<TreeScanner>(root);
        // m_entry below zero means this root is still being scanned.
        m_entry = -1;
        m_currentName = FileErrors::displayName(RawPath::fileName(root));
    }
    if (m_entry < 0) {
        if (m_scanner->step())
            return true;
        // A root that no longer exists counts as removed; move on to the next root.
        if (m_scanner->error() == ENOENT) {
            m_scanner.reset();
            ++m_index;
            return true;
        }
        if (m_scanner->error() || !m_scanner->unreadable().isEmpty()) {
            // Unreadable folders carry no errno of their own, so they are reported as a permission
            // error.
            const int error = m_scanner->error() ? m_scanner->error() : EACCES;
            fail(QStringLiteral("Не удалось удалить «%1»: %2")
                     .arg(FileErrors::displayName(RawPath::fileName(root)), FileErrors::describe(error)));
            return false;
        }
        // A negative total is replaced by zero before the first root's bytes are added.
        if (m_bytesTotal < 0)
            m_bytesTotal = 0;
        m_bytesTotal += m_scanner->totalBytes();
        // The scanner lists a folder before anything inside it, so working from the last entry
        // backwards removes children first.
        m_entry = m_scanner->entries().size() - 1;
        if (m_makeWritable) {
            for (const TreeEntry &entry : m_scanner->entries()) {
                if (S_ISDIR(entry.mode))
                    ::chmod((entry.relative.isEmpty() ? root : RawPath::join(root, entry.relative)).constData(), 0700);
            }
        }
        return true;
    }
    const TreeEntry &entry = m_scanner->entries().at(m_entry);
    const QByteArray path = entry.relative.isEmpty() ? root : RawPath::join(root, entry.relative);
    m_currentName = FileErrors::displayName(RawPath::fileName(path));
    const int result = S_ISDIR(entry.mode) ? ::rmdir(path.constData()) : ::unlink(path.constData());
    // An entry that vanished meanwhile is fine; any other error stops the job at that entry.
    if (result != 0 && errno != ENOENT) {
        fail(QStringLiteral("Не удалось удалить «%1»: %2").arg(FileErrors::displayName(path), FileErrors::describe(errno)));
        return false;
    }
    m_bytesDone += entry.size;
    // Index 0 is the root itself, so dropping below zero means this root is done.
    if (--m_entry < 0) {
        m_scanner.reset();
        ++m_index;
    }
    return true;
}

} // namespace Shell
