/*
 * Deletes each path in two stages. A TreeScanner lists the tree over several work() calls, then a
 * ScannedTreeEraser removes it one entry per call, with folders checked by identity and files
 * taken as found (Check::Folders). Folders the scan cannot read are asked about and, if skipped,
 * kept with their ancestors; entries changed since the scan are noted and left without a question.
 * m_bytesBefore sums the bytes of finished items, so progress runs across all paths.
 */
#include "TreeRemoval.h"

#include "FileErrors.h"
#include "FileMessages.h"
#include "RawPath.h"

#include <cerrno>
#include <sys/stat.h>

namespace Shell {

TreeRemoval::TreeRemoval(const QList<QByteArray> &paths)
    : m_paths(paths)
{
    m_itemsTotal = paths.size();
}

TreeRemoval::~TreeRemoval() = default;

bool TreeRemoval::removeNow(const QByteArray &path)
{
    TreeRemoval removal({ path });
    // Runs to the end in place, making folders writable; true only when everything went.
    removal.m_makeWritable = true;
    return removal.run() == State::Succeeded && removal.skipped().isEmpty();
}

QList<QByteArray> TreeRemoval::changedFolders() const
{
    QList<QByteArray> folders;
    for (const QByteArray &path : m_paths)
        folders.append(RawPath::directory(path));
    return folders;
}

void TreeRemoval::nextItem()
{
    // The eraser's bytes are added before it is dropped, or they would vanish from progress.
    if (m_eraser)
        m_bytesBefore += m_eraser->bytesRemoved();
    m_scanner.reset();
    m_eraser.reset();
    ++m_index;
    m_itemsDone = m_index;
}

bool TreeRemoval::work()
{
    if (m_index >= m_paths.size())
        return false;
    const QByteArray &root = m_paths.at(m_index);
    if (!m_scanner) {
        m_scanner = std::make_unique<TreeScanner>(root);
        m_currentName = FileErrors::displayName(RawPath::fileName(root));
    }
    if (!m_eraser)
        return scanStep(root);
    return eraseStep(root);
}

bool TreeRemoval::scanStep(const QByteArray &root)
{
    if (m_scanner->step())
        return true;
    // An item already gone counts as done, without a question.
    if (m_scanner->error() == ENOENT) {
        nextItem();
        return true;
    }
    if (m_scanner->error()) {
        switch (askAbout({ FileAction::Remove, m_scanner->error(), root })) {
        case Answer::Retry:
            // Retry drops the scanner, so the next call scans the item again from the start.
            m_scanner.reset();
            return true;
        case Answer::Skip:
            nextItem();
            return true;
        default:
            return false;
        }
    }
    for (qsizetype i = 0; i < m_scanner->unreadable().size(); ++i) {
        // What cannot be listed cannot be deleted; the rest of the item can.
        switch (askAbout(
            { FileAction::ReadFolderToRemove, m_scanner->unreadableErrors().at(i), RawPath::join(root, m_scanner->unreadable().at(i)) })) {
        case Answer::Retry:
            m_scanner.reset();
            return true;
        case Answer::Skip:
            break;
        default:
            return false;
        }
    }
    // A negative total is lifted to 0 before this item's bytes are added.
    if (m_bytesTotal < 0)
        m_bytesTotal = 0;
    m_bytesTotal += m_scanner->totalBytes();
    QList<TreeEntry> entries = m_scanner->entries();
    m_eraser = std::make_unique<ScannedTreeEraser>(root, entries, ScannedTreeEraser::Check::Folders);
    m_eraser->setMakeWritable(m_makeWritable);
    // Folders left unread keep their place, and so do the folders holding them.
    for (const QByteArray &folder : m_scanner->unreadable())
        m_eraser->keep(folder);
    return true;
}

bool TreeRemoval::eraseStep(const QByteArray &root)
{
    if (m_eraser->atEnd()) {
        nextItem();
        // False once the last item is done, which ends the job.
        return m_index < m_paths.size();
    }
    const TreeEntry &entry = m_eraser->current();
    const QByteArray path = entry.relative.isEmpty() ? root : RawPath::join(root, entry.relative);
    m_currentName = FileErrors::displayName(RawPath::fileName(path));
    ScannedTreeEraser::Failure failure;
    if (m_eraser->removeCurrent(&failure)) {
        m_bytesDone = m_bytesBefore + m_eraser->bytesRemoved();
        return true;
    }
    const QByteArray failed = failure.relative.isEmpty() ? root : RawPath::join(root, failure.relative);
    if (failure.error == ScannedTreeEraser::Changed) {
        // Not what was chosen any more (a folder swapped for a link): left alone, without a question.
        noteSkipped(FileMessages::changedDuringRemoval(failed));
        m_eraser->skip(failure);
        return true;
    }
    // On Retry the eraser is still on the failed entry, so the next call tries it again.
    switch (askAbout({ FileAction::RemoveEntry, failure.error, failed })) {
    case Answer::Retry:
        return true;
    case Answer::Skip:
        m_eraser->skip(failure);
        return true;
    default:
        return false;
    }
}

} // namespace Shell
