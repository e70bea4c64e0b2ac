#pragma once

#include "TreeScanner.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <vector>

namespace Shell {

/// Removes the entries of a scanned tree one at a time, each folder's contents before the folder,
/// working relative to folder handles: every folder on the way is opened without following links
/// (O_NOFOLLOW | O_DIRECTORY) and must be the very folder scanned (device and inode), so a folder
/// swapped for a link or another folder since the scan never leads the removal outside the tree.
/// Only what was scanned is removed; an entry added since keeps its folder.
///
/// With Check::Unchanged, an entry is also removed only while it is exactly as recorded (device,
/// inode, size, modification and change times): for the sources of a move, recorded when each was
/// copied. Only callable from the thread that uses it.
class ScannedTreeEraser
{
public:
    enum class Check { Folders, Unchanged };
    /// What stopped the current entry: an errno, or Changed when it (or a folder on its way) is no
    /// longer what was scanned.
    static constexpr int Changed = -1;
    struct Failure
    {
        int error = 0;
        QByteArray relative; ///< the entry, or the folder on its way that failed
        bool isFolderOnTheWay = false; ///< skipping then keeps that folder's whole subtree
    };

    /// @p entries as the scanner gave them (parents first), for the tree at @p root.
    ScannedTreeEraser(QByteArray root, const QList<TreeEntry> &entries, Check check);
    ~ScannedTreeEraser();
    ScannedTreeEraser(const ScannedTreeEraser &) = delete;
    ScannedTreeEraser &operator=(const ScannedTreeEraser &) = delete;

    /// Makes each folder writable before going into it: only for trees the program made itself.
    void setMakeWritable(bool on) { m_makeWritable = on; }

    bool atEnd() const { return m_next >= qsizetype(m_order.size()); }
    /// The entry to be removed next.
    const TreeEntry &current() const { return m_entries.at(m_order.at(size_t(m_next))); }
    /// Removes the current entry and moves on; on failure stays on it and says why. A folder whose
    /// contents were kept is kept too, without a failure of its own.
    bool removeCurrent(Failure *failure);
    /// Leaves what the last failure named in place (a folder on the way: with its whole subtree).
    void skip(const Failure &failure);
    /// Leaves folder @p relative (one the scan could not read) and the folders holding it in place.
    void keep(const QByteArray &relative) { markKept(relative); }
    /// Bytes of the files removed so far.
    qint64 bytesRemoved() const { return m_bytesRemoved; }

private:
    bool openRootParent(Failure *failure);
    int folderFd(const QByteArray &relative, Failure *failure);
    void passSubtree(const QByteArray &folder);
    int openChild(int parentFd, const QByteArray &name, const TreeEntry &expected, int *error);
    void closeAbove(qsizetype depth);
    void markKept(const QByteArray &relative);

    QByteArray m_root;
    QList<TreeEntry> m_entries;
    Check m_check;
    bool m_makeWritable = false;
    std::vector<qsizetype> m_order; // entry indices, each folder's contents before it
    qsizetype m_next = 0;
    QHash<QByteArray, qsizetype> m_folderIndex;
    QSet<QByteArray> m_holdingKept; // folders that keep an entry and so stay
    int m_parentFd = -1; // the folder holding the root
    struct Open
    {
        QByteArray relative;
        int fd;
    };
    std::vector<Open> m_open; // the chain of verified folders from the root down
    qint64 m_bytesRemoved = 0;
};

} // namespace Shell
