/*
 * Lists a tree breadth first without following symbolic links, in bounded steps. The first step
 * stats the root, and each later step reads up to 256 entries of one folder, queuing subfolders to
 * be opened later. A folder is always listed before anything inside it. Folders that cannot be
 * opened, and remote mounts inside the tree, go to the unreadable list instead of being read. Only
 * a failure at the root sets the error.
 */
#include "TreeScanner.h"

#include "MountInfo.h"
#include "RawPath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Shell {

TreeScanner::TreeScanner(QByteArray root)
    : m_root(std::move(root))
{
    // Read from the kernel's table as text: nothing here touches those mounts.
    QByteArray top = m_root;
    // Trailing slashes are dropped so "/mnt/" compares equal to the mount point "/mnt"; a lone "/"
    // stays as it is.
    while (top.size() > 1 && top.endsWith('/'))
        top.chop(1);
    for (const Base::Mount &mount : Base::MountInfo::read()) {
        // The root's own mount is excluded; only remote mounts strictly inside the tree are
        // avoided.
        if (Base::MountInfo::isRemoteType(mount.fileSystem) && mount.mountPoint != top && Base::MountInfo::isWithin(mount.mountPoint, top))
            m_remoteMountsBelow.insert(mount.mountPoint);
    }
}

TreeScanner::~TreeScanner()
{
    if (m_dir)
        ::closedir(m_dir);
}

void TreeScanner::add(const QByteArray &relative, const struct stat &st)
{
    TreeEntry entry;
    entry.relative = relative;
    entry.mode = st.st_mode;
    // Only regular files add to the byte total; folders, links and devices count as zero.
    entry.size = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    entry.rdev = st.st_rdev;
    entry.accessed = st.st_atim;
    entry.modified = st.st_mtim;
    m_entries.append(entry);
    if (S_ISDIR(st.st_mode)) {
        m_pendingFolders.append(relative);
        // The root is listed but not counted among the folders.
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
        // lstat lists a symbolic-link root as the link itself; a missing root leaves ENOENT in
        // m_error.
        if (::lstat(m_root.constData(), &st) != 0) {
            m_error = errno;
            return false;
        }
        add({}, st);
        // A root that is not a folder finishes the scan in this first step.
        return !m_pendingFolders.isEmpty();
    }
    if (!m_dir) {
        if (m_pendingFolders.isEmpty())
            return false;
        // Taking from the front of the queue makes the walk breadth first.
        m_openFolder = m_pendingFolders.takeFirst();
        const QByteArray path = m_openFolder.isEmpty() ? m_root : RawPath::join(m_root, m_openFolder);
        m_dir = ::opendir(path.constData());
        if (!m_dir) {
            // Only the root's failure is an error; a subfolder that cannot be opened is merely
            // recorded.
            if (m_openFolder.isEmpty())
                m_error = errno;
            else
                m_unreadable.append(m_openFolder);
            // Scanning goes on with the other queued folders unless the root itself failed.
            return m_error == 0 && !m_pendingFolders.isEmpty();
        }
    }
    // A bounded number of entries per step keeps huge folders from stalling the caller.
    const int dirFd = ::dirfd(m_dir);
    for (int n = 0; n < 256; ++n) {
        const dirent *entry = ::readdir(m_dir);
        if (!entry) {
            ::closedir(m_dir);
            m_dir = nullptr;
            // This folder is exhausted; the next step opens the next queued folder.
            return !m_pendingFolders.isEmpty();
        }
        const QByteArrayView name(entry->d_name);
        if (name == QByteArrayView(".") || name == QByteArrayView(".."))
            continue;
        const QByteArray relative = m_openFolder.isEmpty() ? name.toByteArray() : m_openFolder + '/' + name.toByteArray();
        // Even a stat of a mount point asks the mounted file system.
        if (!m_remoteMountsBelow.isEmpty() && m_remoteMountsBelow.contains(RawPath::join(m_root, relative))) {
            // Such a mount point is recorded as unreadable and never entered.
            m_unreadable.append(relative);
            continue;
        }
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        add(relative, st);
    }
    // The folder may have more entries, so the caller should step again.
    return true;
}

} // namespace Shell
