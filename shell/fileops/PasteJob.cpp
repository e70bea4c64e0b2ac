#include "PasteJob.h"

#include "FileErrors.h"
#include "FileMessages.h"
#include "GvfsFileCopy.h"
#include "RawPath.h"
#include "SafeRename.h"
#include "TreeRemoval.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

namespace {

constexpr qint64 chunkBytes = 1 << 20;

QString nameOf(const QByteArray &path)
{
    return FileErrors::displayName(RawPath::fileName(path));
}

bool sameFolder(const QByteArray &a, const QByteArray &b)
{
    struct stat sa, sb;
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

QByteArray PasteJob::Transfer::within(const QByteArray &top, const TreeEntry &entry)
{
    return entry.relative.isEmpty() ? top : RawPath::join(top, entry.relative);
}

PasteJob::PasteJob(Mode mode, const QList<QByteArray> &sources, const QByteArray &targetFolder)
    : m_mode(mode)
    , m_clash(Clash::FreeName)
{
    for (const QByteArray &source : sources) {
        Transfer transfer;
        transfer.source = source;
        transfer.targetFolder = targetFolder;
        transfer.wantedName = RawPath::fileName(source);
        m_transfers.push_back(std::move(transfer));
    }
}

PasteJob::PasteJob(Mode mode, const ExactTarget &item)
    : PasteJob(mode, QList<ExactTarget> { item })
{ }

PasteJob::PasteJob(Mode mode, const QList<ExactTarget> &items)
    : m_mode(mode)
    , m_clash(Clash::Fail)
{
    for (const ExactTarget &item : items) {
        Transfer transfer;
        transfer.source = item.source;
        transfer.targetFolder = RawPath::directory(item.target);
        transfer.wantedName = RawPath::fileName(item.target);
        m_transfers.push_back(std::move(transfer));
    }
}

PasteJob::~PasteJob()
{
    if (!isFinished())
        rollback();
}

QString PasteJob::title() const
{
    return m_mode == Mode::Copy ? QStringLiteral("Копирование") : QStringLiteral("Перемещение");
}

QList<QByteArray> PasteJob::involvedPaths() const
{
    QList<QByteArray> paths;
    for (const Transfer &transfer : m_transfers) {
        paths.append(transfer.source);
        if (!paths.contains(transfer.targetFolder))
            paths.append(transfer.targetFolder);
    }
    return paths;
}

QList<QByteArray> PasteJob::changedFolders() const
{
    QList<QByteArray> folders;
    for (const Transfer &transfer : m_transfers) {
        if (!folders.contains(transfer.targetFolder))
            folders.append(transfer.targetFolder);
        const QByteArray from = RawPath::directory(transfer.source);
        if (m_mode == Mode::Move && !folders.contains(from))
            folders.append(from);
    }
    return folders;
}

namespace {

bool isFullError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

} // namespace

bool PasteJob::isLeftOut(const Transfer &transfer, const QByteArray &relative) const
{
    for (const QByteArray &left : transfer.leftOut) {
        if (left.isEmpty() || relative == left || (relative.startsWith(left) && relative.at(left.size()) == '/'))
            return true;
    }
    return false;
}

bool PasteJob::work()
{
    switch (m_phase) {
    case Phase::Plan:
        if (m_transfer < transferCount()) {
            if (!plan(m_transfers[size_t(m_transfer)]))
                return false;
            ++m_transfer;
            return true;
        }
        m_phase = Phase::Scan;
        m_transfer = 0;
        return true;

    case Phase::Scan:
        while (m_transfer < transferCount() && !m_transfers[size_t(m_transfer)].copy)
            ++m_transfer;
        if (m_transfer < transferCount()) {
            if (!scan(m_transfers[size_t(m_transfer)]))
                return !hasFailed() && !isCancelRequested();
            ++m_transfer;
            return true;
        }
        m_bytesTotal = 0;
        m_itemsTotal = 0;
        for (const Transfer &transfer : std::as_const(m_transfers)) {
            if (transfer.copy && !transfer.skipped) {
                m_bytesTotal += transfer.scanner->totalBytes();
                m_itemsTotal += transfer.entries.size();
            }
        }
        m_phase = Phase::Copy;
        m_transfer = -1;
        nextTransfer();
        return m_phase != Phase::Done;

    case Phase::Copy: {
        Transfer &transfer = m_transfers[size_t(m_transfer)];
        if (transfer.temporaryPath.isEmpty()) {
            const QByteArray temporary = RawPath::temporaryName(transfer.targetFolder, transfer.wantedName);
            if (temporary.isEmpty()) {
                fail(FileMessages::noFreeName(transfer.source));
                return false;
            }
            transfer.temporaryPath = RawPath::join(transfer.targetFolder, temporary);
        }
        if (m_entry < transfer.entries.size()) {
            TreeEntry &entry = transfer.entries[m_entry];
            if (isLeftOut(transfer, entry.relative)) {
                ++m_entry;
                ++m_itemsDone;
                return true;
            }
            m_currentName = FileErrors::displayName(entry.relative.isEmpty() ? transfer.wantedName : RawPath::fileName(entry.relative));
            switch (copyEntry(transfer, entry)) {
            case Step::Again:
                return true;
            case Step::Stop:
                return false;
            case Step::Done:
                break;
            }
            ++m_entry;
            ++m_itemsDone;
            return true;
        }
        m_phase = Phase::Finish;
        return true;
    }

    case Phase::Finish: {
        Transfer &transfer = m_transfers[size_t(m_transfer)];
        if (isLeftOut(transfer, {})) {
            // The item itself was skipped: nothing of it goes into place.
            TreeRemoval::removeNow(transfer.temporaryPath);
            transfer.temporaryPath.clear();
        } else if (!finish(transfer)) {
            return false;
        }
        nextTransfer();
        if (m_phase == Phase::Done && m_mode == Mode::Move) {
            // Every copy is in place: only now do sources go.
            m_phase = Phase::RemoveSources;
            m_transfer = 0;
        }
        return m_phase != Phase::Done;
    }

    case Phase::RemoveSources:
        if (m_transfer < transferCount()) {
            Transfer &transfer = m_transfers[size_t(m_transfer)];
            if (!transfer.removeSource || transfer.skipped || isLeftOut(transfer, {}) || removeSources(transfer)) {
                transfer.eraser.reset();
                ++m_transfer;
            }
            return true;
        }
        m_phase = Phase::Done;
        return false;

    case Phase::Done:
        break;
    }
    return false;
}

void PasteJob::nextTransfer()
{
    m_entry = 0;
    m_phase = Phase::Copy;
    do {
        ++m_transfer;
    } while (m_transfer < transferCount() && (!m_transfers[size_t(m_transfer)].copy || m_transfers[size_t(m_transfer)].skipped));
    if (m_transfer >= transferCount())
        m_phase = Phase::Done;
}

bool PasteJob::plan(Transfer &transfer)
{
    m_currentName = nameOf(transfer.source);
    struct stat st;
    if (::lstat(transfer.source.constData(), &st) != 0) {
        switch (askAbout({ FileAction::Find, errno, transfer.source })) {
        case Answer::Retry:
            return plan(transfer);
        case Answer::Skip:
            transfer.skipped = true;
            return true;
        default:
            return false;
        }
    }
    transfer.isFolder = S_ISDIR(st.st_mode);
    struct stat targetStat;
    if (::stat(transfer.targetFolder.constData(), &targetStat) != 0 || !S_ISDIR(targetStat.st_mode)) {
        fail(FileMessages::folderUnavailable(transfer.targetFolder));
        return false;
    }
    if (transfer.isFolder && RawPath::isSameOrInside(transfer.targetFolder, transfer.source)) {
        fail(FileMessages::intoItself(transfer.source));
        return false;
    }
    if (m_mode == Mode::Copy) {
        transfer.copy = true;
    } else {
        // Moving an item to where it already is: nothing to do.
        if (sameFolder(RawPath::directory(transfer.source), transfer.targetFolder)
            && RawPath::fileName(transfer.source) == transfer.wantedName)
            return true;
        // gvfsd-fuse would carry out a rename between two remote locations as a copy of its own,
        // out of reach of progress and cancel: the job copies instead.
        if (GvfsFileCopy::crossesLocations(transfer.source, transfer.targetFolder) || !moveIntoPlace(transfer, transfer.source)) {
            if (hasFailed())
                return false;
            transfer.copy = true;
            transfer.removeSource = true;
        }
    }
    if (transfer.copy)
        transfer.scanner = std::make_unique<TreeScanner>(transfer.source);
    return true;
}

// Scans one transfer a few entries at a time; true once it is scanned (or skipped whole).
bool PasteJob::scan(Transfer &transfer)
{
    m_currentName = nameOf(transfer.source);
    if (transfer.scanner->step())
        return false;
    if (const int error = transfer.scanner->error()) {
        switch (askAbout({ FileAction::Read, error, transfer.source })) {
        case Answer::Retry:
            transfer.scanner = std::make_unique<TreeScanner>(transfer.source);
            return false;
        case Answer::Skip:
            transfer.skipped = true;
            return true;
        default:
            return false;
        }
    }
    for (qsizetype i = 0; i < transfer.scanner->unreadable().size(); ++i) {
        // Copying part of a folder as if it were all of it would look complete and, for a move,
        // lose the rest: the user decides.
        const QByteArray &folder = transfer.scanner->unreadable().at(i);
        switch (askAbout({ FileAction::ReadFolder, transfer.scanner->unreadableErrors().at(i), RawPath::join(transfer.source, folder) })) {
        case Answer::Retry:
            transfer.scanner = std::make_unique<TreeScanner>(transfer.source);
            transfer.leftOut.clear();
            return false;
        case Answer::Skip:
            transfer.leftOut.append(folder);
            break;
        default:
            return false;
        }
    }
    transfer.entries = transfer.scanner->entries();
    return true;
}

// Renames @p from to a free (or the exact wanted) name in the target folder. Returns false without
// failing when the rename crosses file systems, so the caller can copy instead.
bool PasteJob::moveIntoPlace(Transfer &transfer, const QByteArray &from)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = transfer.wantedName;
        if (m_clash == Clash::FreeName) {
            name = RawPath::freeCopyName(transfer.targetFolder, transfer.wantedName, transfer.isFolder);
        } else if (RawPath::exists(RawPath::join(transfer.targetFolder, name))) {
            fail(FileMessages::alreadyExists(RawPath::join(transfer.targetFolder, name)));
            return false;
        }
        if (name.isEmpty()) {
            fail(FileMessages::noFreeName(transfer.source));
            return false;
        }
        const QByteArray target = RawPath::join(transfer.targetFolder, name);
        const int error = SafeRename::moveNoReplace(from, target);
        if (error == 0) {
            m_createdPaths.append(target);
            m_placements.append({ transfer.source, target });
            return true;
        }
        if (error == EEXIST)
            continue; // taken in the meantime: choose again
        if (error == EXDEV && from == transfer.source)
            return false;
        fail(FileMessages::failed({ FileAction::Move, error, transfer.source }));
        return false;
    }
    fail(FileMessages::noFreeName(transfer.source));
    return false;
}

// A problem with one entry: a full target stops the job; anything else is put to the user.
PasteJob::Step PasteJob::problem(Transfer &transfer, const TreeEntry &entry, FileAction action, int error, const QString &reason)
{
    const QByteArray source = transfer.sourceOf(entry);
    const QByteArray target = transfer.copyOf(entry);
    // What was half made of this entry goes, whatever comes next.
    if (m_targetFd >= 0 || S_ISREG(entry.mode)) {
        closeFiles();
        ::unlink(target.constData());
    }
    if (isFullError(error)) {
        fail(FileMessages::targetFull(transfer.targetFolder, source));
        return Step::Stop;
    }
    switch (askAbout({ action, error, source, reason })) {
    case Answer::Retry:
        return Step::Again;
    case Answer::Skip:
        transfer.leftOut.append(entry.relative);
        return Step::Done;
    default:
        return Step::Stop;
    }
}

PasteJob::Step PasteJob::copyEntry(Transfer &transfer, TreeEntry &entry)
{
    if (S_ISREG(entry.mode))
        return copyFileChunk(transfer, entry);
    const QByteArray source = transfer.sourceOf(entry);
    const QByteArray target = transfer.copyOf(entry);
    int result = 0;
    if (S_ISDIR(entry.mode)) {
        // Writable until finished; the folder's own mode is set in finish().
        result = ::mkdir(target.constData(), 0700);
    } else if (S_ISLNK(entry.mode)) {
        QByteArray link(4096, Qt::Uninitialized);
        ssize_t length;
        while ((length = ::readlink(source.constData(), link.data(), size_t(link.size()))) == link.size())
            link.resize(link.size() * 2);
        result = length < 0 ? -1 : ::symlink(link.left(length).constData(), target.constData());
        struct stat st;
        if (result == 0 && ::lstat(source.constData(), &st) == 0)
            entry.setIdentity(st); // what was copied
    } else if (S_ISFIFO(entry.mode)) {
        result = ::mkfifo(target.constData(), entry.mode & 07777);
    } else {
        result = ::mknod(target.constData(), entry.mode, entry.rdev);
    }
    if (result != 0)
        return problem(transfer, entry, FileAction::Copy, errno);
    return Step::Done;
}

PasteJob::Step PasteJob::copyFileChunk(Transfer &transfer, TreeEntry &entry)
{
    const QByteArray source = transfer.sourceOf(entry);
    const QByteArray target = transfer.copyOf(entry);
    const auto failWith = [&](int error) {
        m_bytesDone -= m_fileCopied;
        m_fileCopied = 0;
        return problem(transfer, entry, FileAction::Copy, error);
    };
    if (m_sourceFd < 0 && GvfsFileCopy::isNeeded(source, target))
        return copyFileThroughGvfs(transfer, entry);
    if (m_sourceFd < 0) {
        m_sourceFd = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_sourceFd < 0)
            return failWith(errno);
        if (::fstat(m_sourceFd, &m_opened) != 0)
            return failWith(errno);
        m_targetFd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_targetFd < 0)
            return failWith(errno);
        m_fileCopied = 0;
        m_kernelCopy = true;
        if (qint64(m_opened.st_size) != entry.size) {
            // Changed since the scan: copy it as it is now.
            m_bytesTotal += qint64(m_opened.st_size) - entry.size;
            entry.size = qint64(m_opened.st_size);
        }
        if (m_buffer.isEmpty())
            m_buffer.resize(chunkBytes);
    }
    // In the kernel where it can (no copy through this process); plain reads and writes elsewhere.
    ssize_t n = -1;
    if (m_kernelCopy) {
        n = ::copy_file_range(m_sourceFd, nullptr, m_targetFd, nullptr, size_t(chunkBytes), 0);
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) && m_fileCopied == 0)
            m_kernelCopy = false;
        else if (n < 0)
            return failWith(errno);
    }
    if (!m_kernelCopy) {
        n = ::read(m_sourceFd, m_buffer.data(), size_t(m_buffer.size()));
        if (n < 0)
            return failWith(errno);
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(m_targetFd, m_buffer.constData() + written, size_t(n - written));
            if (w < 0)
                return failWith(errno);
            written += w;
        }
    }
    if (n > 0) {
        m_fileCopied += n;
        m_bytesDone += n;
        // All of it as it was opened: the checks below see whether it grew since, which saves a
        // read to the end of every small file.
        if (m_fileCopied < qint64(m_opened.st_size))
            return Step::Again;
    }

    // End of the source: check the copy against the file as it was opened and as it is now.
    struct stat sourceStat, targetStat;
    if (::fstat(m_sourceFd, &sourceStat) != 0 || ::fstat(m_targetFd, &targetStat) != 0)
        return failWith(errno);
    if (m_fileCopied != qint64(m_opened.st_size) || sourceStat.st_size != m_opened.st_size || targetStat.st_size != m_fileCopied
        || sourceStat.st_mtim.tv_sec != m_opened.st_mtim.tv_sec || sourceStat.st_mtim.tv_nsec != m_opened.st_mtim.tv_nsec) {
        m_bytesDone -= m_fileCopied;
        m_fileCopied = 0;
        return problem(transfer, entry, FileAction::CopyChanged, 0);
    }
    const timespec times[2] = { sourceStat.st_atim, sourceStat.st_mtim };
    ::fchmod(m_targetFd, sourceStat.st_mode & 07777);
    ::futimens(m_targetFd, times);
    // The source goes away after a move: the copy must be on the disk first.
    if (transfer.removeSource && ::fsync(m_targetFd) != 0)
        return failWith(errno);
    const int closeResult = ::close(m_targetFd);
    m_targetFd = -1;
    if (closeResult != 0)
        return failWith(errno);
    entry.setIdentity(sourceStat); // a move removes the source only while it is still this
    closeFiles();
    return Step::Done;
}

// One whole file to or from a remote location, through GVfs itself (see GvfsFileCopy).
PasteJob::Step PasteJob::copyFileThroughGvfs(Transfer &transfer, TreeEntry &entry)
{
    const QByteArray source = transfer.sourceOf(entry);
    const QByteArray target = transfer.copyOf(entry);
    const qint64 before = m_bytesDone;
    const GvfsFileCopy::Result copied = GvfsFileCopy::copy(source, target, [&](qint64 bytes) {
        m_bytesDone = before + bytes;
        publish();
        beat();
        return !isCancelRequested();
    });
    m_bytesDone = before;
    if (copied.cancelled)
        return Step::Stop; // the rollback takes the unfinished copy
    if (!copied.ok())
        return problem(transfer, entry, copied.changed ? FileAction::CopyChanged : FileAction::Copy, copied.error, copied.reason);
    m_bytesDone = before + copied.size;
    struct stat sourceStat;
    if (::lstat(source.constData(), &sourceStat) == 0)
        entry.setIdentity(sourceStat); // a move removes the source only while it is still this
    return Step::Done;
}

bool PasteJob::finish(Transfer &transfer)
{
    // Folders get their own modes and times last, deepest first, once nothing more is written in them.
    for (qsizetype i = transfer.entries.size() - 1; i >= 0; --i) {
        const TreeEntry &entry = transfer.entries.at(i);
        if (isLeftOut(transfer, entry.relative))
            continue;
        const QByteArray target = transfer.copyOf(entry);
        const timespec times[2] = { entry.accessed, entry.modified };
        if (S_ISDIR(entry.mode))
            ::chmod(target.constData(), entry.mode & 07777);
        if (!S_ISREG(entry.mode))
            ::utimensat(AT_FDCWD, target.constData(), times, AT_SYMLINK_NOFOLLOW);
    }
    if (!moveIntoPlace(transfer, transfer.temporaryPath)) {
        if (!hasFailed())
            fail(FileMessages::pasteFailed(transfer.source));
        return false;
    }
    transfer.temporaryPath.clear();
    return true;
}

// Removes a little of one moved source; true once it is done with.
bool PasteJob::removeSources(Transfer &transfer)
{
    if (!transfer.eraser) {
        QList<TreeEntry> entries;
        QList<QByteArray> kept;
        for (const TreeEntry &entry : std::as_const(transfer.entries)) {
            if (isLeftOut(transfer, entry.relative))
                kept.append(entry.relative);
            else
                entries.append(entry);
        }
        transfer.eraser = std::make_unique<ScannedTreeEraser>(transfer.source, entries, ScannedTreeEraser::Check::Unchanged);
        // What was left out stays where it is, and so do the folders holding it.
        for (const QByteArray &relative : std::as_const(kept)) {
            const qsizetype slash = relative.lastIndexOf('/');
            transfer.eraser->keep(slash < 0 ? QByteArray() : relative.left(slash));
        }
    }
    if (transfer.eraser->atEnd())
        return true;
    const TreeEntry &entry = transfer.eraser->current();
    const QByteArray path = transfer.sourceOf(entry);
    m_currentName = FileErrors::displayName(RawPath::fileName(path));
    ScannedTreeEraser::Failure failure;
    if (transfer.eraser->removeCurrent(&failure))
        return transfer.eraser->atEnd();
    // The copy is complete and in place; what cannot go, or changed since it was copied, stays.
    const QByteArray left = failure.relative.isEmpty() ? transfer.source : RawPath::join(transfer.source, failure.relative);
    if (failure.error == ScannedTreeEraser::Changed)
        noteSkipped(FileMessages::changedAfterCopy(left));
    else
        noteSkipped(FileMessages::copiedNotRemoved(left, failure.error));
    transfer.eraser->skip(failure);
    return transfer.eraser->atEnd();
}

void PasteJob::closeFiles()
{
    if (m_sourceFd >= 0)
        ::close(m_sourceFd);
    if (m_targetFd >= 0)
        ::close(m_targetFd);
    m_sourceFd = m_targetFd = -1;
}

void PasteJob::rollback()
{
    closeFiles();
    // Only the unfinished copy under its temporary name goes; sources and finished items stay.
    for (Transfer &transfer : m_transfers) {
        if (!transfer.temporaryPath.isEmpty()) {
            TreeRemoval::removeNow(transfer.temporaryPath);
            transfer.temporaryPath.clear();
        }
    }
}

} // namespace Shell
