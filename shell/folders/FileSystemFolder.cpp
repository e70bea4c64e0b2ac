/*
 * Lists one directory into a compact store. m_entries holds one small Entry per child, and m_arena
 * holds, from that Entry's offset, the natural-order key, one separator byte and the raw name,
 * which rawName and sortKey slice out by index. A local folder is read directly; a folder on a
 * remote mount is read inside a BoundedCall on a helper thread, which returns a RawListing that is
 * appended here afterwards. Details come from statx, with only the last index cached; launchers
 * and type slots are cached per index. enumerate must run before any index call, and it resets
 * every cache; the element calls work from the path alone.
 */
#include "FileSystemFolder.h"

#include "BoundedCall.h"
#include "DetailText.h"
#include "DirectoryEntries.h"
#include "GvfsListing.h"
#include "IconProvider.h"
#include "Launcher.h"
#include "MountInfo.h"
#include "NaturalOrderKey.h"
#include "QuantityText.h"
#include "RawPath.h"
#include "StallGuard.h"

#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

using Base::BoundedCall;
using Base::StallGuard;

namespace {

// Per-thread buffer for local directory reads, allocated once on the first enumerate in each
// thread.
constexpr size_t DirentBufferSize = 256 * 1024;

// A directory at least this size holds some thousands of entries (ext4 and tmpfs both grow a
// directory's size with its entries): reading it takes longer than starting a thread.
constexpr qint64 BackgroundReadSize = 64 * 1024;

QString mimeComment(const QString &mimeName)
{
    // One QMimeDatabase lookup per MIME name; after that the comment comes from this process-wide
    // cache.
    static QHash<QString, QString> comments;
    auto it = comments.constFind(mimeName);
    if (it == comments.constEnd())
        it = comments.insert(mimeName, IconProvider::typeName(QMimeDatabase().mimeTypeForName(mimeName)));
    return *it;
}

// Reads a file's details, following a symbolic link; a broken link gives the link's own.
bool readDetails(const QByteArray &path, struct statx &out)
{
    // Follows links first. ENOENT or ELOOP then means a dangling or looping link, so the link
    // itself is read instead; any other error, such as EACCES, fails at once. Birth time is
    // requested, and stx_mask later tells whether the file system supplied it.
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (::statx(AT_FDCWD, path.constData(), AT_STATX_SYNC_AS_STAT, mask, &out) == 0)
        return true;
    if (errno != ENOENT && errno != ELOOP)
        return false;
    return ::statx(AT_FDCWD, path.constData(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, mask, &out) == 0;
}

} // namespace

// The children of one folder as the helper thread of a remote listing reads them: raw names and
// kinds only, the sort keys are built on the UI thread afterwards.
struct FileSystemFolder::RawListing
{
    // offset and length locate the name inside names; kind and flags are already resolved, so the
    // UI thread needs no further system call.
    struct Item
    {
        qsizetype offset;
        qsizetype length;
        Kind kind;
        quint8 flags;
    };
    bool writable = false;
    QByteArray names;
    std::vector<Item> items;
};

FileSystemFolder::FileSystemFolder(ItemIdList id, QByteArray path)
    : ShellFolder(std::move(id))
    , m_path(std::move(path))
{ }

FileSystemFolder::~FileSystemFolder() = default;

// Anything else, regular files and symbolic links included, counts as File.
FileSystemFolder::Kind FileSystemFolder::kindOfMode(unsigned mode)
{
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Fifo;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    if (S_ISCHR(mode))
        return Kind::CharDevice;
    if (S_ISBLK(mode))
        return Kind::BlockDevice;
    return Kind::File;
}

// Known d_type values are trusted without a system call. DT_LNK goes straight to following the
// link. DT_UNKNOWN, which some file systems report, first needs an lstat to tell a link from other
// kinds; if that lstat fails, the result is a plain File.
void FileSystemFolder::classify(int dirFd, const char *name, unsigned char dtype, Kind &kind, quint8 &flags)
{
    struct stat st;
    switch (dtype) {
    case DT_DIR:
    case DT_REG:
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
        kind = kindOfMode(DTTOIF(dtype));
        return;
    case DT_LNK:
        break;
    default:
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            kind = Kind::File;
            return;
        }
        if (!S_ISLNK(st.st_mode)) {
            kind = kindOfMode(st.st_mode);
            return;
        }
        break;
    }
    // A symbolic link shows as what it points to; a broken or looping one as a file.
    flags |= LinkFlag;
    // For example, a link to a directory becomes Folder with LinkFlag, and a link to a missing
    // target becomes File with LinkFlag and BrokenFlag.
    if (::fstatat(dirFd, name, &st, 0) == 0) {
        kind = kindOfMode(st.st_mode);
    } else {
        kind = Kind::File;
        flags |= BrokenFlag;
    }
}

template<typename Sink>
bool FileSystemFolder::readEntries(const QByteArray &path, ObjectTypes types, char *buffer, size_t bufferSize, Sink &&sink)
{
    // O_DIRECTORY makes a non-directory fail here. The function returns false only when the open
    // fails: a sink that stops early still gives true.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    forEachDirectoryEntry(fd, buffer, bufferSize, [&](const char *name, unsigned char type) {
        // Names starting with '.' are hidden and skipped unless Hidden is requested. The
        // Folders/NonFolders filter runs after classify, so a link to a folder counts as a folder.
        const bool hidden = name[0] == '.';
        if (hidden && !(types & ObjectType::Hidden))
            return true;
        Kind kind = Kind::File;
        quint8 flags = hidden ? HiddenFlag : 0;
        classify(fd, name, type, kind, flags);
        if (!(types & (kind == Kind::Folder ? ObjectType::Folders : ObjectType::NonFolders)))
            return true;
        // A false from the sink ends the walk; the enumerate sink returns false on a stop request
        // or when the arena would overflow.
        return bool(sink(QByteArrayView(name, qsizetype(std::strlen(name))), kind, flags));
    });
    ::close(fd);
    return true;
}

void FileSystemFolder::enumerate(ObjectTypes types)
{
    // Every index-based cache is cleared, because indices from the previous listing no longer
    // match.
    m_entries.clear();
    m_launchers.clear();
    m_arena.clear();
    m_detailsIndex = -1;
    m_remoteMountsBelow.clear();
    m_enumerationError.clear();
    if (!(types & (ObjectType::Folders | ObjectType::NonFolders)))
        return;

    // The mount table is read once. The remote mount containing the folder decides whether reads
    // are bounded. Remote mounts directly below the folder are kept by name: for /mnt, a mount at
    // /mnt/share keeps "share", but one at /mnt/a/share fails the comparison below.
    const QList<Base::Mount> mounts = Base::MountInfo::read();
    const BoundedCall call = BoundedCall::onMount(Base::MountInfo::remoteMountOf(mounts, m_path));
    m_remoteMount = call.remoteMount();
    m_remote = call.isBounded();
    for (const QByteArray &mountPoint : Base::MountInfo::remoteMountsBelow(mounts, m_path)) {
        const QByteArray name = RawPath::fileName(mountPoint);
        if (RawPath::join(m_path, name) == mountPoint)
            m_remoteMountsBelow.append(name);
    }

    const auto append = [this](QByteArrayView name, Kind kind, quint8 flags) {
        if (stopRequested())
            return false;
        // The check allows, per name, four times its length plus 8 bytes of arena growth, and
        // refuses the name if the 32-bit offset limit could be passed.
        if (size_t(m_arena.size()) + 4 * size_t(name.size()) + 8 > std::numeric_limits<quint32>::max())
            return false; // offsets are 32 bits: a folder that large is listed in part
        const auto offset = quint32(m_arena.size());
        // rawName and sortKey read the key's length, then skip one byte, then read the name, so
        // the bytes written from offset must follow that layout.
        const qsizetype naturalLength = NaturalOrderKey::append(m_arena, name);
        m_entries.push_back(Entry { offset, quint16(naturalLength), quint16(name.size()), kind, flags, 0 });
        return true;
    };
    if (!m_remote) {
        // Writability of the folder itself decides CanRename and CanDelete for every child.
        m_writable = ::access(m_path.constData(), W_OK) == 0;
        // One buffer per thread: big folders are read on workers.
        thread_local std::unique_ptr<char[]> buffer(new char[DirentBufferSize]);
        readEntries(m_path, types, buffer.get(), DirentBufferSize, append);
    } else {
        // Raw names and kinds only on the helper; the sort keys are built here afterwards.
        const std::optional<RawListing> listing = call([path = m_path, types] {
            RawListing listing;
            listing.writable = ::access(path.constData(), W_OK) == 0;
            // GVfs's FUSE view gives no child's type (one round trip each to find out); GIO has them all at once.
            if (const std::optional<std::vector<GvfsListing::Child>> children = GvfsListing::read(path)) {
                for (const GvfsListing::Child &child : *children) {
                    const bool hidden = child.name.startsWith('.');
                    const Kind kind = child.type == GvfsListing::Type::Folder ? Kind::Folder : Kind::File;
                    if ((hidden && !(types & ObjectType::Hidden))
                        || !(types & (kind == Kind::Folder ? ObjectType::Folders : ObjectType::NonFolders)))
                        continue;
                    const auto flags = quint8((hidden ? HiddenFlag : 0) | (child.link ? LinkFlag : 0) | (child.broken ? BrokenFlag : 0));
                    listing.items.push_back(RawListing::Item { listing.names.size(), child.name.size(), kind, flags });
                    listing.names.append(child.name);
                }
                return listing;
            }
            std::vector<char> buffer(64 * 1024);
            // This sink never stops, so stop requests are honoured only later, when the entries
            // are appended on this thread.
            readEntries(path, types, buffer.data(), buffer.size(), [&listing](QByteArrayView name, Kind kind, quint8 flags) {
                listing.items.push_back(RawListing::Item { listing.names.size(), name.size(), kind, flags });
                listing.names.append(name);
                return true;
            });
            return listing;
        });
        // No answer leaves an empty list, a read-only folder and an error text for the caller to
        // show.
        if (!listing) {
            m_writable = false;
            m_enumerationError = StallGuard::notAnswering(m_path);
            return;
        }
        m_writable = listing->writable;
        for (const RawListing::Item &item : listing->items)
            append(QByteArrayView(listing->names).sliced(item.offset, item.length), item.kind, item.flags);
    }
    // The listing is kept as long as the folder, so spare capacity is released.
    m_arena.squeeze();
    m_entries.shrink_to_fit();
}

bool FileSystemFolder::readsInBackground() const
{
    // A network or FUSE mount keeps its bounded read, and a small folder reads faster than a
    // thread starts.
    if (BoundedCall(m_path).isBounded())
        return false;
    struct stat st;
    // For example, a 4 KiB directory is read inline, while one of 64 KiB or more is read in the
    // background.
    return ::stat(m_path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_size >= BackgroundReadSize;
}

QByteArrayView FileSystemFolder::rawName(qsizetype i) const
{
    const Entry &e = m_entries[size_t(i)];
    // Skips the natural key and its one separator byte to reach the raw name.
    return QByteArrayView(m_arena.constData() + e.offset + e.naturalLength + 1, e.nameLength);
}

QByteArray FileSystemFolder::childPathAt(qsizetype i) const
{
    return RawPath::join(m_path, rawName(i).toByteArray());
}

bool FileSystemFolder::isFolder(qsizetype i) const
{
    return m_entries[size_t(i)].kind == Kind::Folder;
}

qsizetype FileSystemFolder::storageBytes() const
{
    return qsizetype(m_entries.capacity() * sizeof(Entry)) + m_arena.capacity();
}

const TrustedLauncher *FileSystemFolder::launcherAt(qsizetype i) const
{
    // Only names ending in ".desktop" are looked at, and never on a mount that may not answer.
    const Entry &e = m_entries[size_t(i)];
    if (e.kind != Kind::File || !TrustedLauncher::mayBeLauncher(rawName(i)) || childIsRemote(i))
        return nullptr;
    // Every result is cached, a failed read included, so a .desktop file that is not a trusted
    // launcher is read only once per listing.
    auto found = m_launchers.find(i);
    if (found == m_launchers.end())
        found = m_launchers.insert(i, TrustedLauncher::read(childPathAt(i)));
    return found->has_value() ? &**found : nullptr;
}

QString FileSystemFolder::displayName(qsizetype i) const
{
    if (const TrustedLauncher *launcher = launcherAt(i))
        return launcher->name;
    const QByteArrayView name = rawName(i);
    // fromRawData avoids copying the arena bytes before decodeName produces its own string.
    return QFile::decodeName(QByteArray::fromRawData(name.data(), name.size()));
}

ItemAttributes FileSystemFolder::attributes(qsizetype i) const
{
    const Entry &e = m_entries[size_t(i)];
    ItemAttributes attributes = ItemAttribute::FileSystem;
    if (e.kind == Kind::Folder)
        attributes |= ItemAttribute::Folder;
    if (e.flags & HiddenFlag)
        attributes |= ItemAttribute::Hidden;
    if (e.flags & LinkFlag)
        attributes |= ItemAttribute::Link;
    if (m_writable)
        attributes |= ItemAttribute::CanRename | ItemAttribute::CanDelete;
    return attributes;
}

// A child counts as remote when the whole folder is, or when its name is a remote mount point
// directly below the folder.
bool FileSystemFolder::childIsRemote(qsizetype i) const
{
    if (m_remote)
        return true;
    const QByteArrayView name = rawName(i);
    for (const QByteArray &mountName : m_remoteMountsBelow) {
        if (QByteArrayView(mountName) == name)
            return true;
    }
    return false;
}

bool FileSystemFolder::hasSubfolders(qsizetype i) const
{
    if (!isFolder(i))
        return false;
    // Reading a network or FUSE folder may block: say yes and let expanding find out.
    if (childIsRemote(i))
        return true;
    // The scan stops at the first folder found. Plain non-directories cost no system call; links
    // and unknown types are classified, which follows links. A folder that cannot be opened, for
    // example for lack of permission, reports no subfolders.
    const int fd = ::open(childPathAt(i).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[32 * 1024];
    bool found = false;
    forEachDirectoryEntry(fd, buffer, sizeof buffer, [&](const char *name, unsigned char type) {
        if (type == DT_DIR) {
            found = true;
        } else if (type == DT_LNK || type == DT_UNKNOWN) {
            Kind kind = Kind::File;
            quint8 flags = 0;
            classify(fd, name, type, kind, flags);
            found = kind == Kind::Folder;
        }
        return !found;
    });
    ::close(fd);
    return found;
}

QByteArrayView FileSystemFolder::sortKey(qsizetype i) const
{
    const Entry &e = m_entries[size_t(i)];
    // The key includes the raw name after the natural part, so two names with the same natural key
    // are still ordered by their bytes.
    return QByteArrayView(m_arena.constData() + e.offset, e.naturalLength + 1 + e.nameLength);
}

int FileSystemFolder::typeSlot(qsizetype i) const
{
    const Entry &e = m_entries[size_t(i)];
    // 0 means nothing cached yet. A slot of 0 or above 0xFFFF cannot be stored and is looked up
    // again on every call.
    if (e.typeSlot)
        return e.typeSlot;
    const int slot = IconProvider::slotForFileName(rawName(i));
    if (slot <= 0xFFFF)
        e.typeSlot = quint16(slot);
    return slot;
}

QString FileSystemFolder::inodeMimeType(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return QStringLiteral("inode/directory");
    case Kind::Fifo:
        return QStringLiteral("inode/fifo");
    case Kind::Socket:
        return QStringLiteral("inode/socket");
    case Kind::CharDevice:
        return QStringLiteral("inode/chardevice");
    case Kind::BlockDevice:
        return QStringLiteral("inode/blockdevice");
    case Kind::File:
        break;
    }
    // Regular files give an empty type here; they are typed by name through the icon provider
    // instead.
    return {};
}

QIcon FileSystemFolder::iconForKind(Kind kind, QByteArrayView name)
{
    if (kind == Kind::Folder)
        return IconProvider::folderIcon();
    if (kind == Kind::File)
        return IconProvider::iconForFileName(name);
    return IconProvider::iconForMimeType(inodeMimeType(kind));
}

QIcon FileSystemFolder::icon(qsizetype i) const
{
    if (const TrustedLauncher *launcher = launcherAt(i))
        return launcher->icon;
    const Entry &e = m_entries[size_t(i)];
    // Regular files take their icon from the cached type slot; other kinds use a fixed icon for
    // their kind.
    if (e.kind == Kind::File)
        return IconProvider::iconOf(typeSlot(i));
    return iconForKind(e.kind, rawName(i));
}

QIcon FileSystemFolder::openIcon(qsizetype i) const
{
    return isFolder(i) ? IconProvider::openFolderIcon() : icon(i);
}

std::optional<ColumnInfo> FileSystemFolder::columnDetailsEx(int column) const
{
    return fileSystemColumn(column);
}

bool FileSystemFolder::statChild(qsizetype i, struct statx &out) const
{
    // Only the last successfully read index is cached, so asking several columns of the same row
    // costs one statx. A failure resets the index so the next call tries again.
    if (m_detailsIndex != i) {
        if (!m_details)
            m_details = std::make_unique<struct statx>();
        // A child that is itself a network or FUSE mount point is read with its own bound.
        const QByteArray path = childPathAt(i);
        // A bound applies when the whole folder is remote (its own mount) or when this child is a
        // remote mount point (the child's path); otherwise no mount is given.
        const BoundedCall call = BoundedCall::onMount(m_remote ? m_remoteMount : childIsRemote(i) ? path : QByteArray());
        const std::optional<std::optional<struct statx>> details = call([path] {
            struct statx st;
            return readDetails(path, st) ? std::optional(st) : std::nullopt;
        });
        // The outer optional is empty when the mount did not answer, the inner one when statx
        // failed.
        m_detailsOk = details && *details;
        if (m_detailsOk)
            *m_details = **details;
        else if (call.isBounded())
            errno = EIO;
        m_detailsIndex = m_detailsOk ? i : -1;
        if (!m_detailsOk)
            return false;
    }
    out = *m_details;
    return true;
}

QString FileSystemFolder::detailsEx(qsizetype i, int column) const
{
    if (i < 0 || i >= count())
        return {};
    const Entry &e = m_entries[size_t(i)];
    switch (column) {
    case NameColumn:
        return displayName(i);
    case TypeColumn:
        // Type needs no stat; size is empty for anything but regular files. The columns that break
        // out of this switch go on to the stat below.
        if (e.kind == Kind::File)
            return IconProvider::typeName(IconProvider::mimeTypeOf(typeSlot(i)));
        return mimeComment(inodeMimeType(e.kind));
    case SizeColumn:
        if (e.kind != Kind::File)
            return {};
        break;
    case ModifiedColumn:
    case PermissionsColumn:
    case OwnerColumn:
    case GroupColumn:
    case CreatedColumn:
    case AccessedColumn:
        break;
    default:
        return {};
    }
    struct statx st;
    if (!statChild(i, st))
        return {};
    switch (column) {
    case SizeColumn:
        return QuantityText::dataSize(qint64(st.stx_size));
    case ModifiedColumn:
        return DetailText::dateCell(DetailText::timeOf(st.stx_mtime));
    case PermissionsColumn:
        return DetailText::permissions(st.stx_mode);
    case OwnerColumn:
        return DetailText::userName(st.stx_uid);
    case GroupColumn:
        return DetailText::groupName(st.stx_gid);
    case CreatedColumn:
        // Birth time is shown only when the file system reported it in stx_mask.
        return (st.stx_mask & STATX_BTIME) ? DetailText::dateCell(DetailText::timeOf(st.stx_btime)) : QString();
    case AccessedColumn:
        return DetailText::dateCell(DetailText::timeOf(st.stx_atime));
    default:
        return {};
    }
}

std::optional<FileDetails> FileSystemFolder::fileDetails(qsizetype i, int *errorCode) const
{
    if (errorCode)
        *errorCode = 0;
    if (i < 0 || i >= count())
        return std::nullopt;
    struct statx st;
    if (!statChild(i, st)) {
        // A failure that left errno at 0 is reported as EIO, so the caller always gets a nonzero
        // code on failure.
        if (errorCode)
            *errorCode = errno ? errno : EIO;
        return std::nullopt;
    }
    FileDetails details;
    const bool folder = isFolder(i);
    // Folders report size -1. The extension comes from the display name: "a.tar.gz" gives ".gz",
    // while ".bashrc" gets none because its dot is at position 0.
    details.size = folder ? -1 : qint64(st.stx_size);
    const QString name = displayName(i);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (!folder && dot > 0)
        details.extension = name.mid(dot);
    details.modified = DetailText::timeOf(st.stx_mtime);
    return details;
}

std::unique_ptr<ShellFolder> FileSystemFolder::bindToChild(const QByteArray &element) const
{
    if (!RawPath::isValidName(element))
        return nullptr;
    QByteArray path = RawPath::join(m_path, element);
    // The result is empty when the mount does not answer; only a definite "not a directory" is
    // refused below.
    const std::optional<bool> isFolder = BoundedCall::run(path, [path] {
        struct stat st;
        return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    });
    // A mount that does not answer still binds: its enumeration then says it does not answer.
    if (isFolder == false)
        return nullptr;
    return std::make_unique<FileSystemFolder>(id().child(element), std::move(path));
}

std::optional<ItemInfo> FileSystemFolder::childInfo(const QByteArray &element) const
{
    if (!RawPath::isValidName(element))
        return std::nullopt;
    const QByteArray path = RawPath::join(m_path, element);
    struct Facts
    {
        Kind kind = Kind::File;
        bool link = false;
        bool writable = false;
    };
    const BoundedCall call(path);
    // Links are read with lstat and then followed with stat; a broken link ends up as a File.
    // Writability comes from the parent folder. An empty inner result means the child does not
    // exist.
    const std::optional<std::optional<Facts>> read = call([path, folder = m_path]() -> std::optional<Facts> {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            return std::nullopt;
        Facts facts { kindOfMode(st.st_mode), bool(S_ISLNK(st.st_mode)), false };
        if (facts.link)
            facts.kind = ::stat(path.constData(), &st) == 0 ? kindOfMode(st.st_mode) : Kind::File;
        facts.writable = ::access(folder.constData(), W_OK) == 0;
        return facts;
    });
    if (read && !*read)
        return std::nullopt;
    // Asked of folders on the way to the current one (tree nodes, combo entries): one on a mount
    // that does not answer shows as a folder, the kind it most likely has.
    const Facts facts = read ? **read : Facts { Kind::Folder, false, false };
    ItemAttributes attributes = ItemAttribute::FileSystem;
    if (facts.link)
        attributes |= ItemAttribute::Link;
    if (facts.kind == Kind::Folder)
        attributes |= ItemAttribute::Folder;
    if (element.startsWith('.'))
        attributes |= ItemAttribute::Hidden;
    if (facts.writable)
        attributes |= ItemAttribute::CanRename | ItemAttribute::CanDelete;
    ItemInfo info;
    // readError is set only when the mount gave no answer; the facts are then the guessed folder
    // ones.
    if (!read)
        info.readError = StallGuard::notAnswering(path);
    info.displayName = QFile::decodeName(element);
    info.attributes = attributes;
    info.icon = iconForKind(facts.kind, element);
    info.openIcon = facts.kind == Kind::Folder ? IconProvider::openFolderIcon() : info.icon;
    return info;
}

std::optional<QByteArray> FileSystemFolder::childPath(const QByteArray &element) const
{
    if (!RawPath::isValidName(element))
        return std::nullopt;
    return RawPath::join(m_path, element);
}

bool FileSystemFolder::openChild(const QByteArray &element) const
{
    if (!RawPath::isValidName(element))
        return false;
    const QByteArray path = RawPath::join(m_path, element);
    // A trusted launcher starts its program; any other desktop entry opens as a document.
    if (TrustedLauncher::mayBeLauncher(element) && !m_remote && TrustedLauncher::read(path))
        return Launcher::launchDesktopEntry(path);
    return Launcher::openPath(path);
}

bool FileSystemFolder::runChild(const QByteArray &element) const
{
    if (!RawPath::isValidName(element))
        return false;
    // Running bypasses launcher handling and hands the path straight to the launcher's run call.
    return Launcher::runPath(RawPath::join(m_path, element));
}

} // namespace Shell
