#pragma once

#include "FileSystemColumns.h"
#include "IShellFolder2.h"
#include "ShellFolder.h"
#include "TrustedLauncher.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <vector>

struct statx;

namespace Shell {

/// A folder of the file system. Children are identified by their raw file names.
///
/// Enumeration reads the directory with getdents64 and takes each child's kind from its directory
/// entry; it stats a child only when the entry's type is unknown or a symbolic link (to show the
/// link as its target's kind; a broken or looping link shows as a file). Nothing is opened and no
/// content is read, so FIFOs, sockets and devices are safe to list. Each child costs one small
/// fixed record plus its sort key and name, kept together in one arena per folder (the name is the
/// key's tail). Types, icons and details are resolved on first request.
///
/// A folder on a network or FUSE mount is read on a helper thread the UI waits for with a bound
/// (Base::BoundedCall): a mount that stops answering gives an empty folder and enumerationError().
///
/// A big local folder reads in background (readsInBackground()): enumerate() then touches only this
/// object and gives up early when asked to stop. Everything else is called from the UI thread only.
class FileSystemFolder : public ShellFolder, public IShellFolder2
{
public:
    /// The folder at raw path @p path, identified in the namespace by @p id.
    FileSystemFolder(ItemIdList id, QByteArray path);
    ~FileSystemFolder() override;

    /// The columns, in the order the column interface numbers them.
    using Column = FileSystemColumns::Column;
    using enum FileSystemColumns::Column;

    const QByteArray &path() const { return m_path; }
    std::optional<QByteArray> fileSystemPath() const override { return m_path; }

    void enumerate(ObjectTypes types) override;
    bool readsInBackground() const override;
    QString enumerationError() const override { return m_enumerationError; }
    qsizetype count() const override { return qsizetype(m_entries.size()); }
    QByteArray childElement(qsizetype i) const override { return rawName(i).toByteArray(); }
    QString displayName(qsizetype i) const override;
    ItemAttributes attributes(qsizetype i) const override;
    bool hasSubfolders(qsizetype i) const override;
    QByteArrayView sortKey(qsizetype i) const override;
    QIcon icon(qsizetype i) const override;
    QIcon openIcon(qsizetype i) const override;

    IShellFolder2 *shellFolder2() override { return this; }
    std::optional<ColumnInfo> columnDetailsEx(int column) const override;
    QString detailsEx(qsizetype i, int column) const override;
    std::optional<FileDetails> fileDetails(qsizetype i, int *errorCode) const override;

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
    std::optional<QByteArray> childPath(const QByteArray &element) const override;
    bool openChild(const QByteArray &element) const override;
    bool runChild(const QByteArray &element) const override;

    /// The raw file name of child @p i; valid until the next enumerate().
    QByteArrayView rawName(qsizetype i) const;
    /// The raw path of child @p i.
    QByteArray childPathAt(qsizetype i) const;
    /// True if child @p i is a folder or a link to one.
    bool isFolder(qsizetype i) const;
    /// The bytes this folder holds for its children (records, arena, icon slots).
    qsizetype storageBytes() const;

    /// The description of @p column (the same columns every file-system folder has).
    static std::optional<ColumnInfo> fileSystemColumn(int column) { return FileSystemColumns::info(column); }

private:
    enum class Kind : quint8 { File, Folder, Fifo, Socket, CharDevice, BlockDevice };
    enum Flag : quint8 { HiddenFlag = 1, LinkFlag = 2, BrokenFlag = 4 };
    // 12 bytes a child: the arena holds the key's natural part, a NUL, then the raw name.
    struct Entry
    {
        quint32 offset;
        quint16 naturalLength;
        quint16 nameLength;
        Kind kind;
        quint8 flags;
        mutable quint16 typeSlot; // 0 until the file type is first asked for
    };

    struct RawListing;
    template<typename Sink>
    static bool readEntries(const QByteArray &path, ObjectTypes types, char *buffer, size_t bufferSize, Sink &&sink);
    static void classify(int dirFd, const char *name, unsigned char dtype, Kind &kind, quint8 &flags);
    static Kind kindOfMode(unsigned mode);
    static QString inodeMimeType(Kind kind); ///< empty for a file
    static QIcon iconForKind(Kind kind, QByteArrayView name);
    int typeSlot(qsizetype i) const;
    bool statChild(qsizetype i, struct statx &out) const;
    bool childIsRemote(qsizetype i) const;
    /// The trusted launcher child @p i is, read once; null when it is none.
    const TrustedLauncher *launcherAt(qsizetype i) const;

    QByteArray m_path;
    std::vector<Entry> m_entries;
    QByteArray m_arena;
    bool m_writable = false; // children may be renamed and deleted
    bool m_remote = false; // lies in a network or FUSE mount: never read ahead, read with a bound
    QByteArray m_remoteMount; // the mount point of that mount
    QString m_enumerationError;
    QList<QByteArray> m_remoteMountsBelow; // names of children that are network or FUSE mount points
    mutable qsizetype m_detailsIndex = -1; // one-entry cache: views ask several columns of one row
    mutable std::unique_ptr<struct statx> m_details;
    mutable bool m_detailsOk = false;
    mutable QHash<qsizetype, std::optional<TrustedLauncher>> m_launchers; // by child, once asked
};

} // namespace Shell
