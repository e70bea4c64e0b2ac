#include "TreeScanner.h"

#include "MountInfo.h"
#include "RawPath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

TreeScanner::TreeScanner(QByteArray root)
    : m_root(std::move(root))
{
    // Read from the kernel's table as text: nothing here touches those mounts.
    QByteArray top = m_root;
    while (top.size() > 1 && top.endsWith('/'))
        top.chop(1);
    for (const QByteArray &mountPoint : Base::MountInfo::remoteMountsBelow(Base::MountInfo::read(), top))
        m_remoteMountsBelow.insert(mountPoint);
}

TreeScanner::~TreeScanner()
{
    if (m_dir)
        ::closedir(m_dir);
}

static bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void TreeEntry::setIdentity(const struct stat &st)
{
    mode = st.st_mode;
    size = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    rdev = st.st_rdev;
    device = st.st_dev;
    inode = st.st_ino;
    accessed = st.st_atim;
    modified = st.st_mtim;
    changed = st.st_ctim;
}

bool TreeEntry::isSameAs(const struct stat &st) const
{
    return st.st_dev == device && st.st_ino == inode && (st.st_mode & S_IFMT) == (mode & S_IFMT)
        && (S_ISREG(st.st_mode) ? qint64(st.st_size) : 0) == size && st.st_mtim == modified && st.st_ctim == changed;
}

void TreeScanner::add(const QByteArray &relative, const struct stat &st)
{
    TreeEntry entry;
    entry.relative = relative;
    entry.setIdentity(st);
    m_entries.append(entry);
    if (S_ISDIR(st.st_mode)) {
        m_pendingFolders.append({ relative, st.st_dev, st.st_ino });
        if (!relative.isEmpty())
            ++m_folders;
    } else {
        ++m_files;
        m_totalBytes += entry.size;
    }
}

bool TreeScanner::step()
{
    if (!m_started) {
        m_started = true;
        struct stat st;
        if (::lstat(m_root.constData(), &st) != 0) {
            m_error = errno;
            return false;
        }
        add({}, st);
        return !m_pendingFolders.isEmpty();
    }
    if (!m_dir) {
        if (m_pendingFolders.isEmpty())
            return false;
        const PendingFolder folder = m_pendingFolders.takeFirst();
        m_openFolder = folder.relative;
        const QByteArray path = m_openFolder.isEmpty() ? m_root : RawPath::join(m_root, m_openFolder);
        // Never through a link, and only the very folder scanned: a folder swapped for a link or
        // another folder since must not bring foreign entries into the tree.
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        const bool same = fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == folder.device && st.st_ino == folder.inode;
        if (same)
            m_dir = ::fdopendir(fd);
        if (!m_dir) {
            const int error = fd < 0 ? errno : same ? errno : ENOENT;
            if (fd >= 0)
                ::close(fd);
            if (m_openFolder.isEmpty()) {
                m_error = error;
            } else {
                m_unreadable.append(m_openFolder);
                m_unreadableErrors.append(error);
            }
            return m_error == 0 && !m_pendingFolders.isEmpty();
        }
    }
    // A bounded number of entries per step keeps huge folders from stalling the caller.
    const int dirFd = ::dirfd(m_dir);
    for (int n = 0; n < 256; ++n) {
        errno = 0;
        const dirent *entry = ::readdir(m_dir);
        if (!entry) {
            const int error = errno;
            ::closedir(m_dir);
            m_dir = nullptr;
            if (error != 0)
                markUnreadable(error);
            return m_error == 0 && !m_pendingFolders.isEmpty();
        }
        const QByteArrayView name(entry->d_name);
        if (name == QByteArrayView(".") || name == QByteArrayView(".."))
            continue;
        const QByteArray relative = m_openFolder.isEmpty() ? name.toByteArray() : m_openFolder + '/' + name.toByteArray();
        // Even a stat of a mount point asks the mounted file system.
        if (!m_remoteMountsBelow.isEmpty() && m_remoteMountsBelow.contains(RawPath::join(m_root, relative))) {
            m_unreadable.append(relative);
            m_unreadableErrors.append(EREMOTE);
            continue;
        }
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Listed but not searchable: its entries cannot be reached, so the folder is not
            // "empty", it is unreadable. An entry gone since it was listed is simply gone.
            if (errno == ENOENT)
                continue;
            const int error = errno;
            ::closedir(m_dir);
            m_dir = nullptr;
            markUnreadable(error);
            return m_error == 0 && !m_pendingFolders.isEmpty();
        }
        add(relative, st);
    }
    return true;
}

void TreeScanner::markUnreadable(int error)
{
    // Drop what was taken from the folder before the failure, with the counts.
    const auto dropLastEntry = [this] {
        const TreeEntry &entry = m_entries.constLast();
        if (S_ISDIR(entry.mode)) {
            m_pendingFolders.removeLast();
            --m_folders;
        } else {
            --m_files;
            m_totalBytes -= entry.size;
        }
        m_entries.removeLast();
    };
    while (!m_entries.isEmpty() && !m_openFolder.isEmpty() && m_entries.constLast().relative.startsWith(m_openFolder + '/'))
        dropLastEntry();
    if (m_openFolder.isEmpty()) {
        // The root itself: nothing of it can be taken.
        while (m_entries.size() > 1)
            dropLastEntry();
        m_error = error;
        return;
    }
    m_unreadable.append(m_openFolder);
    m_unreadableErrors.append(error);
}

} // namespace Shell
