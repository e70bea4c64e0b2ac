#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

struct __dirstream;

namespace Shell {

/// One entry of a scanned tree: its path relative to the tree's root ("" for the root itself) and
/// what lstat() said of it. Device, inode and the change time tell later whether the entry is still
/// the one scanned (a file saved by renaming a new one over it has another inode).
struct TreeEntry
{
    QByteArray relative;
    mode_t mode = 0;
    qint64 size = 0;
    dev_t rdev = 0;
    dev_t device = 0;
    ino_t inode = 0;
    timespec accessed {};
    timespec modified {};
    timespec changed {};

    /// Takes the identity and times of @p st (after a copy: what was copied).
    void setIdentity(const struct stat &st);
    /// Whether @p st is still this entry: same device, inode, type, size, modification and change times.
    bool isSameAs(const struct stat &st) const;
};

/// Lists a tree step by step, parents before their children, without following symbolic links.
/// It does not go into a network or FUSE mount below the root, which may not answer at all: such a
/// mount point is not even stat'ed and counts as unreadable. A folder that can be listed but not
/// searched (read but no execute permission) counts as unreadable too, never as empty. Only
/// callable from the thread that uses it.
class TreeScanner
{
public:
    explicit TreeScanner(QByteArray root);
    ~TreeScanner();
    TreeScanner(const TreeScanner &) = delete;
    TreeScanner &operator=(const TreeScanner &) = delete;

    /// Reads a few entries; returns whether more remain.
    bool step();
    /// An errno when the root itself could not be read (folders below that cannot be read are
    /// recorded in unreadable()).
    int error() const { return m_error; }
    const QByteArray &root() const { return m_root; }
    const QList<TreeEntry> &entries() const { return m_entries; }
    /// Folders whose contents could not be listed, network and FUSE mount points among them.
    const QList<QByteArray> &unreadable() const { return m_unreadable; }
    /// Why each of unreadable() could not be read: an errno, EREMOTE for a network or FUSE mount.
    const QList<int> &unreadableErrors() const { return m_unreadableErrors; }
    qint64 totalBytes() const { return m_totalBytes; }
    qint64 fileCount() const { return m_files; }
    qint64 folderCount() const { return m_folders; }

private:
    void add(const QByteArray &relative, const struct stat &st);
    void markUnreadable(int error);

    QByteArray m_root;
    QSet<QByteArray> m_remoteMountsBelow; // absolute mount points
    QList<TreeEntry> m_entries;
    struct PendingFolder
    {
        QByteArray relative;
        dev_t device = 0;
        ino_t inode = 0;
    };
    QList<PendingFolder> m_pendingFolders;
    QList<QByteArray> m_unreadable;
    QList<int> m_unreadableErrors;
    QByteArray m_openFolder;
    __dirstream *m_dir = nullptr;
    bool m_started = false;
    int m_error = 0;
    qint64 m_totalBytes = 0;
    qint64 m_files = 0;
    qint64 m_folders = 0;
};

} // namespace Shell
