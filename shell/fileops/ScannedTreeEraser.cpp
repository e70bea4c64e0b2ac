/*
 * Removes a scanned tree bottom-up through verified folder handles. The constructor turns the
 * scanner's parents-first list into a post-order (m_order), and removeCurrent walks that order one
 * entry per call. folderFd keeps a single chain of open folders, from the root's parent down, each
 * checked by device and inode when opened. A kept entry marks its folders in m_holdingKept, so
 * those folders are passed over rather than removed, and skip or passSubtree move m_next past
 * whatever a failure leaves behind.
 */
#include "ScannedTreeEraser.h"

#include "RawPath.h"

#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

namespace {

QByteArray parentOf(const QByteArray &relative)
{
    const qsizetype slash = relative.lastIndexOf('/');
    // "a/b/c" gives "a/b"; a top-level "a" gives "", the root.
    return slash < 0 ? QByteArray() : relative.left(slash);
}

QByteArray lastPart(const QByteArray &relative)
{
    const qsizetype slash = relative.lastIndexOf('/');
    return slash < 0 ? relative : relative.mid(slash + 1);
}

// Whether folder @p folder is @p relative or one of its ancestors ("" is the root, above all).
bool holds(const QByteArray &folder, const QByteArray &relative)
{
    // The '/' check keeps "ab" from counting as inside "a"; at(folder.size()) is only reached when
    // relative starts with folder and is longer, so the index is in range.
    return folder.isEmpty() || relative == folder || (relative.startsWith(folder) && relative.at(folder.size()) == '/');
}

} // namespace

ScannedTreeEraser::ScannedTreeEraser(QByteArray root, const QList<TreeEntry> &entries, Check check)
    : m_root(std::move(root))
    , m_entries(entries)
    , m_check(check)
{
    // Children are keyed by their parent's path; the root itself (empty relative) is nobody's
    // child.
    QHash<QByteArray, std::vector<qsizetype>> children;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const TreeEntry &entry = m_entries.at(i);
        if (S_ISDIR(entry.mode))
            m_folderIndex.insert(entry.relative, i);
        if (!entry.relative.isEmpty())
            children[parentOf(entry.relative)].push_back(i);
    }
    // Without a root entry first, m_order stays empty and the eraser is at its end at once.
    if (m_entries.isEmpty() || !m_entries.constFirst().relative.isEmpty())
        return;
    // Depth first, each folder after everything in it, so only one chain of folders is open at a time.
    struct Frame
    {
        qsizetype index;
        size_t child;
    };
    // Iterative post-order from the root: a folder's frame pushes its next child until all are
    // done, then the folder itself is emitted. Entries root, a, a/x, b give the order a/x, a, b,
    // root.
    std::vector<Frame> stack { { 0, 0 } };
    while (!stack.empty()) {
        Frame &top = stack.back();
        const std::vector<qsizetype> &below = children[m_entries.at(top.index).relative];
        if (S_ISDIR(m_entries.at(top.index).mode) && top.child < below.size()) {
            stack.push_back({ below[top.child++], 0 });
            continue;
        }
        m_order.push_back(top.index);
        stack.pop_back();
    }
}

ScannedTreeEraser::~ScannedTreeEraser()
{
    closeAbove(0);
    if (m_parentFd >= 0)
        ::close(m_parentFd);
}

void ScannedTreeEraser::closeAbove(qsizetype depth)
{
    while (qsizetype(m_open.size()) > depth) {
        ::close(m_open.back().fd);
        m_open.pop_back();
    }
}

int ScannedTreeEraser::openChild(int parentFd, const QByteArray &name, const TreeEntry &expected, int *error)
{
    struct stat st;
    // Only a folder still matching the scanned identity is made writable, so another folder
    // swapped in under that name is never chmodded.
    if (m_makeWritable && ::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)
        && st.st_dev == expected.device && st.st_ino == expected.inode)
        ::fchmodat(parentFd, name.constData(), 0700, 0);
    // ELOOP (a link) or ENOTDIR (no longer a folder) means the name now holds something else,
    // reported as Changed.
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *error = (errno == ELOOP || errno == ENOTDIR) ? Changed : errno;
        return -1;
    }
    // The identity is checked again on the opened handle, since the name may have changed between
    // fstatat and openat.
    if (::fstat(fd, &st) != 0 || st.st_dev != expected.device || st.st_ino != expected.inode) {
        ::close(fd);
        *error = Changed;
        return -1;
    }
    return fd;
}

bool ScannedTreeEraser::openRootParent(Failure *failure)
{
    if (m_parentFd >= 0)
        return true;
    // The folder holding the root is the user's own choice of place: its path is taken as it is.
    m_parentFd = ::open(RawPath::directory(m_root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_parentFd >= 0)
        return true;
    *failure = { errno, {}, true };
    return false;
}

int ScannedTreeEraser::folderFd(const QByteArray &relative, Failure *failure)
{
    if (!openRootParent(failure))
        return -1;
    // First drop open folders that are neither relative nor its ancestors, then open downward one
    // component at a time.
    while (!m_open.empty() && !holds(m_open.back().relative, relative))
        closeAbove(qsizetype(m_open.size()) - 1);
    while (m_open.empty() || m_open.back().relative != relative) {
        // The next folder down the chain to @p relative.
        QByteArray next;
        if (!m_open.empty()) {
            const QByteArray &at = m_open.back().relative;
            // With "a" open and relative "a/b/c", the search starts after "a/" and next is "a/b";
            // an empty chain starts at the root, with next "".
            const qsizetype from = at.isEmpty() ? 0 : at.size() + 1;
            const qsizetype slash = relative.indexOf('/', from);
            next = slash < 0 ? relative : relative.left(slash);
        }
        const auto found = m_folderIndex.constFind(next);
        // A path the scan never recorded as a folder cannot be verified, so it counts as Changed.
        if (found == m_folderIndex.constEnd()) {
            *failure = { Changed, next, true };
            return -1;
        }
        const int parentFd = m_open.empty() ? m_parentFd : m_open.back().fd;
        // The root is opened by its own name within m_parentFd; deeper folders by their last
        // component within the folder above.
        const QByteArray name = next.isEmpty() ? RawPath::fileName(m_root) : lastPart(next);
        int error = 0;
        const int fd = openChild(parentFd, name, m_entries.at(*found), &error);
        if (fd < 0) {
            *failure = { error, next, true };
            return -1;
        }
        m_open.push_back({ next, fd });
    }
    return m_open.back().fd;
}

void ScannedTreeEraser::markKept(const QByteArray &relative)
{
    QByteArray folder = relative;
    while (true) {
        // Marks the folder and every ancestor up to the root: "a/b" marks "a/b", "a" and "".
        m_holdingKept.insert(folder);
        if (folder.isEmpty())
            break;
        folder = parentOf(folder);
    }
}

void ScannedTreeEraser::passSubtree(const QByteArray &folder)
{
    // Everything below a folder comes right before it in the order.
    while (!atEnd() && holds(folder, current().relative) && current().relative != folder)
        ++m_next;
    // The folder itself, last of its subtree, is passed too; for the root "" everything left is
    // passed.
    if (!atEnd() && current().relative == folder)
        ++m_next;
}

bool ScannedTreeEraser::removeCurrent(Failure *failure)
{
    const TreeEntry &entry = current();
    const bool isFolder = S_ISDIR(entry.mode);
    // A folder holding a kept entry stays without a failure: its parent stays marked and the order
    // moves on.
    if (isFolder && m_holdingKept.contains(entry.relative)) {
        if (!entry.relative.isEmpty())
            markKept(parentOf(entry.relative));
        ++m_next;
        return true;
    }
    int parentFd = -1;
    QByteArray name;
    if (entry.relative.isEmpty()) {
        // The whole chain is closed before the root itself is removed.
        closeAbove(0);
        if (!openRootParent(failure))
            return false;
        parentFd = m_parentFd;
        name = RawPath::fileName(m_root);
    } else {
        parentFd = folderFd(parentOf(entry.relative), failure);
        if (parentFd < 0) {
            // A folder on the way that vanished took its contents with it, so its subtree is
            // passed over as done; a missing root is still a failure.
            if (failure->error == ENOENT && !failure->relative.isEmpty()) {
                passSubtree(failure->relative); // that folder went, with everything in it
                return true;
            }
            return false;
        }
        name = lastPart(entry.relative);
    }
    if (isFolder && !m_open.empty() && m_open.back().relative == entry.relative)
        closeAbove(qsizetype(m_open.size()) - 1);

    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            ++m_next; // gone already
            return true;
        }
        *failure = { errno, entry.relative, false };
        return false;
    }
    bool same = false;
    // A folder must be the scanned one; with Check::Unchanged a file must match its recorded
    // identity; with Check::Folders any non-folder at the name will do.
    if (isFolder)
        same = st.st_dev == entry.device && st.st_ino == entry.inode;
    else if (m_check == Check::Unchanged)
        same = entry.isSameAs(st);
    else
        same = !S_ISDIR(st.st_mode); // a folder that took a file's name was never chosen
    if (!same) {
        *failure = { Changed, entry.relative, false };
        return false;
    }
    // A folder that gained an entry since the scan fails here (ENOTEMPTY) and is reported, so the
    // new entry stays.
    if (::unlinkat(parentFd, name.constData(), isFolder ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT) {
        *failure = { errno, entry.relative, false };
        return false;
    }
    // Only files count toward bytesRemoved, at their scanned size.
    if (!isFolder)
        m_bytesRemoved += entry.size;
    ++m_next;
    return true;
}

void ScannedTreeEraser::skip(const Failure &failure)
{
    // A failed folder on the way is kept with its subtree, and its ancestors are marked so they
    // stay too; for the root, everything left is passed.
    if (failure.isFolderOnTheWay) {
        passSubtree(failure.relative);
        if (!failure.relative.isEmpty())
            markKept(parentOf(failure.relative));
        return;
    }
    if (atEnd())
        return;
    // Skipping a single entry keeps it, so its parent and every ancestor must stay.
    if (!current().relative.isEmpty())
        markKept(parentOf(current().relative));
    ++m_next;
}

} // namespace Shell
