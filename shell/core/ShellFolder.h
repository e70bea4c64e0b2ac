#pragma once

#include "ItemIdList.h"
#include "ShellTypes.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QIcon>
#include <atomic>
#include <memory>
#include <optional>

namespace Shell {

class IShellDetails;
class IShellFolder2;

/// Size, extension and modification time of a file-system child, for views that must build their
/// own columns when a folder offers neither column interface.
struct FileDetails
{
    qint64 size = -1; ///< -1 for a folder
    QString extension; ///< with the dot; empty when none
    QDateTime modified;
};

/// A folder of the namespace and the children its last enumerate() read. Children are addressed
/// by index into that enumeration, in the order the folder read them (not sorted).
///
/// Everything here is called from the thread that owns the folder: the UI thread, or a worker that
/// reads a folder whose readsInBackground() says so while no other thread touches it.
class ShellFolder
{
public:
    explicit ShellFolder(ItemIdList id)
        : m_id(std::move(id))
    { }
    virtual ~ShellFolder() = default;
    ShellFolder(const ShellFolder &) = delete;
    ShellFolder &operator=(const ShellFolder &) = delete;

    const ItemIdList &id() const { return m_id; }
    /// The path of this folder when it lies in the file system.
    virtual std::optional<QByteArray> fileSystemPath() const { return std::nullopt; }

    /// Reads the children of the given types, replacing what was read before. A folder that cannot
    /// be read is left empty, with no message of its own.
    virtual void enumerate(ObjectTypes types) = 0;
    /// Whether enumerate() is better run on a worker thread: the folder may be big, and reading it
    /// touches nothing the UI thread uses meanwhile (no icons, no shared caches).
    virtual bool readsInBackground() const { return false; }
    /// Asks an enumerate() running on another thread to give up early; the caller then drops the
    /// incomplete children. Callable from any thread.
    void requestStop() { m_stopRequested.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return m_stopRequested.load(std::memory_order_relaxed); }
    /// What the user must be told when the last enumerate() gave up on a folder that did not answer
    /// in time (a network or FUSE mount); empty otherwise, also when the folder could not be read.
    virtual QString enumerationError() const { return {}; }
    virtual qsizetype count() const = 0;

    /// The element that identifies child @p i within this folder.
    virtual QByteArray childElement(qsizetype i) const = 0;
    ItemIdList childId(qsizetype i) const { return m_id.child(childElement(i)); }
    virtual QString displayName(qsizetype i) const = 0;
    virtual ItemAttributes attributes(qsizetype i) const = 0;
    /// Whether child folder @p i has folders of its own; may read that folder (local ones only).
    virtual bool hasSubfolders(qsizetype i) const = 0;
    /// The key of the shell's name order: keys compare as raw bytes (memcmp, then length).
    virtual QByteArrayView sortKey(qsizetype i) const = 0;
    /// The item's icon (resolved on first request and cached).
    virtual QIcon icon(qsizetype i) const = 0;
    /// The icon a selected, open folder shows in a tree.
    virtual QIcon openIcon(qsizetype i) const { return icon(i); }

    /// The column interfaces this folder offers; null when it does not offer one.
    virtual IShellDetails *shellDetails() { return nullptr; }
    virtual IShellFolder2 *shellFolder2() { return nullptr; }
    /// Raw file details of child @p i for the fallback columns; nothing when the child is not in the
    /// file system, and @p errorCode set (an errno) when it is but cannot be read.
    virtual std::optional<FileDetails> fileDetails(qsizetype i, int *errorCode) const
    {
        Q_UNUSED(i);
        if (errorCode)
            *errorCode = 0;
        return std::nullopt;
    }

    // Items addressed by their element, whether or not they were enumerated. The namespace reaches
    // any item by walking from the desktop through bindToChild(), then asks the last folder.

    /// Binds to child folder @p element (not enumerated yet); null when it is no folder or unreachable.
    virtual std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const = 0;
    /// Describes child @p element; nothing when there is no such child.
    virtual std::optional<ItemInfo> childInfo(const QByteArray &element) const = 0;
    /// The file path of child @p element when it lies in the file system.
    virtual std::optional<QByteArray> childPath(const QByteArray &element) const
    {
        Q_UNUSED(element);
        return std::nullopt;
    }
    /// The open verb for child @p element (double click); returns whether something was started.
    virtual bool openChild(const QByteArray &element) const
    {
        Q_UNUSED(element);
        return false;
    }
    /// The default command for child @p element (Enter); by default the same as opening it.
    virtual bool runChild(const QByteArray &element) const { return openChild(element); }

private:
    ItemIdList m_id;
    std::atomic<bool> m_stopRequested { false };
};

} // namespace Shell
