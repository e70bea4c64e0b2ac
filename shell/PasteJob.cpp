/*
 * Runs a paste as a state machine that work() advances one small unit per call: it plans each
 * transfer, scans the sources still to be copied, then per transfer copies its entries, finishes
 * the temporary copy and, when asked, deletes the source. The phase and the transfer and entry
 * indexes form the cursor kept between calls. A regular file spans several units, because each
 * unit copies one chunk while the two descriptors stay open in members.
 */
#include "PasteJob.h"

#include "FileErrors.h"
#include "RawPath.h"
#include "SafeRename.h"
#include "TreeRemoval.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

// Bytes read per unit, at most 1 MiB, so a large file spreads over many steps and progress moves
// between them.
static constexpr qint64 chunkBytes = 1 << 20;

static QString nameOf(const QByteArray &path)
{
    return FileErrors::displayName(RawPath::fileName(path));
}

// Compares device and inode after following links, so two paths reaching one folder count as the
// same; a path that cannot be stat-ed never matches.
static bool sameFolder(const QByteArray &a, const QByteArray &b)
{
    struct stat sa, sb;
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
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
    : m_mode(mode)
    , m_clash(Clash::Fail)
{
    Transfer transfer;
    transfer.source = item.source;
    transfer.targetFolder = RawPath::directory(item.target);
    transfer.wantedName = RawPath::fileName(item.target);
    m_transfers.push_back(std::move(transfer));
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

// Handles one unit and returns true while work remains; a false return with a message set is a
// failure, which step() turns into a rollback.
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
            Transfer &transfer = m_transfers[size_t(m_transfer)];
            m_currentName = nameOf(transfer.source);
            if (transfer.scanner->step())
                return true;
            if (transfer.scanner->error()) {
                fail(QStringLiteral("Не удалось прочитать «%1»: %2")
                         .arg(nameOf(transfer.source), FileErrors::describe(transfer.scanner->error())));
                return false;
            }
            if (!transfer.scanner->unreadable().isEmpty()) {
                // Copying part of a folder would look complete and, for a move, lose the rest.
                const QByteArray folder = RawPath::join(transfer.source, transfer.scanner->unreadable().constFirst());
                fail(QStringLiteral("Не удалось прочитать папку «%1»").arg(FileErrors::displayName(folder)));
                return false;
            }
            ++m_transfer;
            return true;
        }
        // The total is known only once every source is scanned, and it leaves out items moved by
        // rename; until then bytesTotal() stays -1.
        m_bytesTotal = 0;
        for (const Transfer &transfer : std::as_const(m_transfers)) {
            if (transfer.copy)
                m_bytesTotal += transfer.scanner->totalBytes();
        }
        m_phase = Phase::Copy;
        // -1 so that the first increment in nextTransfer() lands on index 0; with nothing to copy
        // the phase becomes Done and the job ends here.
        m_transfer = -1;
        nextTransfer();
        return m_phase != Phase::Done;

    case Phase::Copy: {
        Transfer &transfer = m_transfers[size_t(m_transfer)];
        const QList<TreeEntry> &entries = transfer.scanner->entries();
        // The temporary name is chosen once, on the transfer's first unit, and kept until the copy
        // is renamed into place or rolled back.
        if (transfer.temporaryPath.isEmpty()) {
            const QByteArray temporary = RawPath::temporaryName(transfer.targetFolder, transfer.wantedName);
            if (temporary.isEmpty()) {
                fail(QStringLiteral("Не удалось вставить «%1»: нет свободного имени").arg(nameOf(transfer.source)));
                return false;
            }
            transfer.temporaryPath = RawPath::join(transfer.targetFolder, temporary);
        }
        // Entries are copied in scan order, one per unit, so a folder's mkdir precedes its
        // contents only when the scan lists it first.
        if (m_entry < entries.size()) {
            const TreeEntry &entry = entries.at(m_entry);
            m_currentName = FileErrors::displayName(entry.relative.isEmpty() ? transfer.wantedName : RawPath::fileName(entry.relative));
            // A regular file returns false after each chunk without failing, so the unit returns
            // true with the same entry. Example: a 2.5 MiB file takes three chunk units, then a
            // fourth that reads end of file and checks it.
            if (!copyEntry(transfer, entry))
                return !hasFailed();
            ++m_entry;
            return true;
        }
        m_phase = Phase::Finish;
        return true;
    }

    case Phase::Finish: {
        Transfer &transfer = m_transfers[size_t(m_transfer)];
        if (!finish(transfer))
            return false;
        if (transfer.removeSource) {
            m_phase = Phase::RemoveSource;
            // Removal walks the entries backwards, the reverse of the copy order, so a folder's
            // contents go before its rmdir.
            m_entry = transfer.scanner->entries().size() - 1;
            return true;
        }
        nextTransfer();
        return m_phase != Phase::Done;
    }

    case Phase::RemoveSource: {
        Transfer &transfer = m_transfers[size_t(m_transfer)];
        if (m_entry >= 0) {
            if (!removeSourceEntry(transfer, transfer.scanner->entries().at(m_entry)))
                return false;
            --m_entry;
            return true;
        }
        nextTransfer();
        return m_phase != Phase::Done;
    }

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
    } while (m_transfer < transferCount() && !m_transfers[size_t(m_transfer)].copy);
    if (m_transfer >= transferCount())
        m_phase = Phase::Done;
}

// Decides how a transfer is done before anything is written. In Copy mode it is a copy. In Move
// mode it is a rename, nothing when the item is already in place, or a copy plus source removal
// when the rename crosses file systems.
bool PasteJob::plan(Transfer &transfer)
{
    m_currentName = nameOf(transfer.source);
    struct stat st;
    // lstat, so a link is pasted as a link even when it points to a folder, and the folder checks
    // below skip it.
    if (::lstat(transfer.source.constData(), &st) != 0) {
        fail(QStringLiteral("Не удалось найти «%1»: %2").arg(nameOf(transfer.source), FileErrors::describe(errno)));
        return false;
    }
    transfer.isFolder = S_ISDIR(st.st_mode);
    struct stat targetStat;
    if (::stat(transfer.targetFolder.constData(), &targetStat) != 0 || !S_ISDIR(targetStat.st_mode)) {
        fail(QStringLiteral("Папка «%1» недоступна").arg(FileErrors::displayName(transfer.targetFolder)));
        return false;
    }
    if (transfer.isFolder && RawPath::isSameOrInside(transfer.targetFolder, transfer.source)) {
        fail(QStringLiteral("Нельзя вставить папку «%1» в неё саму или в её подпапку").arg(nameOf(transfer.source)));
        return false;
    }
    if (m_mode == Mode::Copy) {
        transfer.copy = true;
    } else {
        // Moving an item to where it already is: nothing to do.
        if (sameFolder(RawPath::directory(transfer.source), transfer.targetFolder)
            && RawPath::fileName(transfer.source) == transfer.wantedName)
            return true;
        if (!moveIntoPlace(transfer, transfer.source)) {
            if (hasFailed())
                return false;
            // Only a cross-device rename returns false with no message, and the move turns into a
            // copy that later removes its source.
            transfer.copy = true;
            transfer.removeSource = true;
        }
    }
    if (transfer.copy)
        transfer.scanner = std::make_unique<TreeScanner>(transfer.source);
    return true;
}

// Renames @p from to a free (or the exact wanted) name in the target folder. Returns false without
// failing when the rename crosses file systems, so the caller can copy instead.
bool PasteJob::moveIntoPlace(Transfer &transfer, const QByteArray &from)
{
    // Each attempt picks a name and renames without replacing; losing a race with EEXIST tries
    // again, at most 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = transfer.wantedName;
        // With Clash::Fail the exact name is kept, and an entry already there, including one that
        // appeared after an EEXIST, fails the job.
        if (m_clash == Clash::FreeName) {
            name = RawPath::freeCopyName(transfer.targetFolder, transfer.wantedName, transfer.isFolder);
        } else if (RawPath::exists(RawPath::join(transfer.targetFolder, name))) {
            fail(QStringLiteral("«%1» уже существует").arg(FileErrors::displayName(RawPath::join(transfer.targetFolder, name))));
            return false;
        }
        if (name.isEmpty()) {
            fail(QStringLiteral("Не удалось вставить «%1»: нет свободного имени").arg(nameOf(transfer.source)));
            return false;
        }
        const QByteArray target = RawPath::join(transfer.targetFolder, name);
        const int error = SafeRename::moveNoReplace(from, target);
        if (error == 0) {
            m_createdPaths.append(target);
            return true;
        }
        if (error == EEXIST)
            continue; // taken in the meantime: choose again
        // Only the planning rename of the source may fall back to copying; for a temporary copy
        // any other error is a failure.
        if (error == EXDEV && from == transfer.source)
            return false;
        fail(QStringLiteral("Не удалось переместить «%1»: %2").arg(nameOf(transfer.source), FileErrors::describe(error)));
        return false;
    }
    fail(QStringLiteral("Не удалось вставить «%1»: нет свободного имени").arg(nameOf(transfer.source)));
    return false;
}

bool PasteJob::copyEntry(Transfer &transfer, const TreeEntry &entry)
{
    const QByteArray source = entry.relative.isEmpty() ? transfer.source : RawPath::join(transfer.source, entry.relative);
    const QByteArray target = entry.relative.isEmpty() ? transfer.temporaryPath : RawPath::join(transfer.temporaryPath, entry.relative);
    int result = 0;
    if (S_ISREG(entry.mode)) {
        return copyFileChunk(transfer, entry);
    } else if (S_ISDIR(entry.mode)) {
        // Writable until finished; the folder's own mode is set in finish().
        result = ::mkdir(target.constData(), 0700);
    } else if (S_ISLNK(entry.mode)) {
        // readlink adds no terminator and cuts long targets silently, so a result that fills the
        // buffer is retried with twice the room. Example: a 5000-byte target fills 4096 bytes,
        // then fits in 8192.
        QByteArray link(4096, Qt::Uninitialized);
        ssize_t length;
        while ((length = ::readlink(source.constData(), link.data(), size_t(link.size()))) == link.size())
            link.resize(link.size() * 2);
        result = length < 0 ? -1 : ::symlink(link.left(length).constData(), target.constData());
    } else if (S_ISFIFO(entry.mode)) {
        // A FIFO is made anew, empty, with the source's permission bits; any other type, such as a
        // device node, goes to mknod with the full mode and device number.
        result = ::mkfifo(target.constData(), entry.mode & 07777);
    } else {
        result = ::mknod(target.constData(), entry.mode, entry.rdev);
    }
    if (result != 0) {
        fail(QStringLiteral("Не удалось скопировать «%1»: %2").arg(FileErrors::displayName(source), FileErrors::describe(errno)));
        return false;
    }
    return true;
}

bool PasteJob::copyFileChunk(Transfer &transfer, const TreeEntry &entry)
{
    const QByteArray source = entry.relative.isEmpty() ? transfer.source : RawPath::join(transfer.source, entry.relative);
    const QByteArray target = entry.relative.isEmpty() ? transfer.temporaryPath : RawPath::join(transfer.temporaryPath, entry.relative);
    const auto failWith = [&](int error) {
        fail(QStringLiteral("Не удалось скопировать «%1»: %2").arg(FileErrors::displayName(source), FileErrors::describe(error)));
        closeFiles();
        return false;
    };
    // Both descriptors open on a file's first chunk and stay in members across units; a negative
    // source descriptor means no file is in progress.
    if (m_sourceFd < 0) {
        // O_NOFOLLOW fails the open when the scanned path is now a link. O_EXCL with 0600 below
        // never opens an existing entry and leaves the copy readable only by its owner until its
        // mode is set.
        m_sourceFd = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_sourceFd < 0)
            return failWith(errno);
        m_targetFd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_targetFd < 0)
            return failWith(errno);
        m_fileCopied = 0;
    }
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    const ssize_t n = ::read(m_sourceFd, buffer.data(), size_t(buffer.size()));
    if (n < 0)
        return failWith(errno);
    if (n > 0) {
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(m_targetFd, buffer.constData() + written, size_t(n - written));
            if (w < 0)
                return failWith(errno);
            written += w;
        }
        m_fileCopied += n;
        m_bytesDone += n;
        return false;
    }

    // End of the source: check the copy against what the scan saw and the file as it is now.
    struct stat sourceStat, targetStat;
    if (::fstat(m_sourceFd, &sourceStat) != 0 || ::fstat(m_targetFd, &targetStat) != 0)
        return failWith(errno);
    // The bytes read must equal the scanned size and both files' current sizes. Example: a file
    // scanned at 10 bytes that grew to 12 reads 12, so the copy fails.
    if (m_fileCopied != entry.size || sourceStat.st_size != m_fileCopied || targetStat.st_size != m_fileCopied) {
        fail(QStringLiteral("«%1» изменился во время копирования").arg(FileErrors::displayName(source)));
        closeFiles();
        return false;
    }
    const timespec times[2] = { entry.accessed, entry.modified };
    ::fchmod(m_targetFd, entry.mode & 07777);
    ::futimens(m_targetFd, times);
    // The source goes away after a move: the copy must be on the disk first.
    if (transfer.removeSource && ::fsync(m_targetFd) != 0)
        return failWith(errno);
    // The target is closed on its own so that an error from close, which can report a failed
    // write, fails the job; closeFiles() then closes the source.
    const int closeResult = ::close(m_targetFd);
    m_targetFd = -1;
    if (closeResult != 0)
        return failWith(errno);
    closeFiles();
    return true;
}

// Gives the temporary copy its scanned modes and times, then renames it with the job's clash rule;
// clearing the temporary path afterwards keeps rollback from removing the placed item.
bool PasteJob::finish(Transfer &transfer)
{
    // Folders get their own modes and times last, deepest first, once nothing more is written in them.
    const QList<TreeEntry> &entries = transfer.scanner->entries();
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const TreeEntry &entry = entries.at(i);
        const QByteArray target = entry.relative.isEmpty() ? transfer.temporaryPath : RawPath::join(transfer.temporaryPath, entry.relative);
        const timespec times[2] = { entry.accessed, entry.modified };
        // Files got their mode in copyFileChunk and links have none to set, so only folders are
        // chmod-ed; AT_SYMLINK_NOFOLLOW gives a link its own times.
        if (S_ISDIR(entry.mode))
            ::chmod(target.constData(), entry.mode & 07777);
        ::utimensat(AT_FDCWD, target.constData(), times, AT_SYMLINK_NOFOLLOW);
    }
    if (!moveIntoPlace(transfer, transfer.temporaryPath)) {
        if (!hasFailed())
            fail(QStringLiteral("Не удалось вставить «%1»").arg(nameOf(transfer.source)));
        return false;
    }
    transfer.temporaryPath.clear();
    return true;
}

bool PasteJob::removeSourceEntry(Transfer &transfer, const TreeEntry &entry)
{
    const QByteArray source = entry.relative.isEmpty() ? transfer.source : RawPath::join(transfer.source, entry.relative);
    m_currentName = FileErrors::displayName(RawPath::fileName(source));
    const int result = S_ISDIR(entry.mode) ? ::rmdir(source.constData()) : ::unlink(source.constData());
    // ENOENT counts as removed; rmdir and unlink act on the entry itself, so a link's target is
    // never touched.
    if (result != 0 && errno != ENOENT) {
        // The copy is complete and in place; the rest of the source stays where it was.
        fail(QStringLiteral("«%1» скопирован, но исходный объект не удалось удалить: %2")
                 .arg(nameOf(transfer.source), FileErrors::describe(errno)));
        return false;
    }
    return true;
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
