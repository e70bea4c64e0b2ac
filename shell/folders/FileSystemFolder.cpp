#include "FileSystemFolder.h"

#include "GvfsListing.h"

#include "IconProvider.h"
#include "Launcher.h"
#include "MountTable.h"
#include "NaturalOrderKey.h"
#include "QuantityText.h"
#include "RawPath.h"
#include "StallGuard.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Shell {

using Base::StallGuard;

namespace {

// The record getdents64 fills; glibc declares no type for it.
struct LinuxDirent64
{
    quint64 d_ino;
    qint64 d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

constexpr size_t DirentBufferSize = 256 * 1024;

// A directory at least this size holds some thousands of entries (ext4 and tmpfs both grow a
// directory's size with its entries): reading it takes longer than starting a thread.
constexpr qint64 BackgroundReadSize = 64 * 1024;

QString mimeComment(const QString &mimeName)
{
    static QHash<QString, QString> comments;
    auto it = comments.constFind(mimeName);
    if (it == comments.constEnd())
        it = comments.insert(mimeName, IconProvider::typeName(QMimeDatabase().mimeTypeForName(mimeName)));
    return *it;
}

QString formatTime(qint64 seconds)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime(), QLocale::ShortFormat);
}

QString permissionsText(unsigned mode)
{
    QString text(10, QLatin1Char('-'));
    if (S_ISDIR(mode))
        text[0] = QLatin1Char('d');
    else if (S_ISLNK(mode))
        text[0] = QLatin1Char('l');
    else if (S_ISFIFO(mode))
        text[0] = QLatin1Char('p');
    else if (S_ISSOCK(mode))
        text[0] = QLatin1Char('s');
    else if (S_ISCHR(mode))
        text[0] = QLatin1Char('c');
    else if (S_ISBLK(mode))
        text[0] = QLatin1Char('b');
    const char *letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) {
        if (mode & (0400u >> bit))
            text[bit + 1] = QLatin1Char(letters[bit]);
    }
    auto special = [&text](int position, bool set, char withExec, char withoutExec) {
        if (set)
            text[position] = QLatin1Char(text[position] == QLatin1Char('x') ? withExec : withoutExec);
    };
    special(3, mode & S_ISUID, 's', 'S');
    special(6, mode & S_ISGID, 's', 'S');
    special(9, mode & S_ISVTX, 't', 'T');
    return text;
}

QString userName(unsigned uid)
{
    static QHash<unsigned, QString> names;
    auto it = names.constFind(uid);
    if (it != names.constEnd())
        return *it;
    char buffer[4096];
    struct passwd entry;
    struct passwd *result = nullptr;
    QString name = QString::number(uid);
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &result) == 0 && result)
        name = QString::fromLocal8Bit(result->pw_name);
    names.insert(uid, name);
    return name;
}

QString groupName(unsigned gid)
{
    static QHash<unsigned, QString> names;
    auto it = names.constFind(gid);
    if (it != names.constEnd())
        return *it;
    char buffer[4096];
    struct group entry;
    struct group *result = nullptr;
    QString name = QString::number(gid);
    if (getgrgid_r(gid, &entry, buffer, sizeof buffer, &result) == 0 && result)
        name = QString::fromLocal8Bit(result->gr_name);
    names.insert(gid, name);
    return name;
}

// Reads a file's details, following a symbolic link; a broken link gives the link's own.
bool readDetails(const QByteArray &path, struct statx &out)
{
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (::statx(AT_FDCWD, path.constData(), AT_STATX_SYNC_AS_STAT, mask, &out) == 0)
        return true;
    if (errno != ENOENT && errno != ELOOP)
        return false;
    return ::statx(AT_FDCWD, path.constData(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, mask, &out) == 0;
}

// The mount point of the network or FUSE mount @p path lies in; empty on a local file system.
QByteArray remoteMountOf(const MountTable &mounts, const QByteArray &path)
{
    const MountEntry *mount = mounts.mountOf(path);
    return mount && mount->remote ? mount->mountPoint : QByteArray();
}

QByteArray remoteMountOf(const QByteArray &path)
{
    return remoteMountOf(MountTable::read(), path);
}

// stat or lstat of a path on a mount that may not answer; nothing when it failed or timed out.
std::optional<struct stat> boundedStat(const QByteArray &mountPoint, const QByteArray &path, bool follow, bool *answered = nullptr)
{
    struct Result
    {
        struct stat st;
        bool ok = false;
    };
    auto result = std::make_shared<Result>();
    const bool inTime = StallGuard::run(mountPoint, [result, path, follow] {
        result->ok = (follow ? ::stat(path.constData(), &result->st) : ::lstat(path.constData(), &result->st)) == 0;
    });
    if (answered)
        *answered = inTime;
    if (!inTime || !result->ok)
        return std::nullopt;
    return result->st;
}

} // namespace

// The children of one folder as the helper thread of a remote listing reads them: raw names and
// kinds only, the sort keys are built on the UI thread afterwards.
struct FileSystemFolder::RawListing
{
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

void FileSystemFolder::classify(int dirFd, const char *name, unsigned char dtype, Kind &kind, quint8 &flags)
{
    struct stat st;
    switch (dtype) {
    case DT_DIR:
        kind = Kind::Folder;
        return;
    case DT_REG:
        kind = Kind::File;
        return;
    case DT_FIFO:
        kind = Kind::Fifo;
        return;
    case DT_SOCK:
        kind = Kind::Socket;
        return;
    case DT_CHR:
        kind = Kind::CharDevice;
        return;
    case DT_BLK:
        kind = Kind::BlockDevice;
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
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool full = false;
    while (!full) {
        const long read = ::syscall(SYS_getdents64, fd, buffer, bufferSize);
        if (read <= 0)
            break; // the end, or the folder went away while we read it: keep what we have
        for (long position = 0; position < read && !full;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + position);
            position += entry->d_reclen;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            const bool hidden = name[0] == '.';
            if (hidden && !(types & ObjectType::Hidden))
                continue;
            Kind kind = Kind::File;
            quint8 flags = hidden ? HiddenFlag : 0;
            classify(fd, name, entry->d_type, kind, flags);
            if (!(types & (kind == Kind::Folder ? ObjectType::Folders : ObjectType::NonFolders)))
                continue;
            full = !sink(QByteArrayView(name, qsizetype(std::strlen(name))), kind, flags);
        }
    }
    ::close(fd);
    return true;
}

void FileSystemFolder::enumerate(ObjectTypes types)
{
    m_entries.clear();
    m_launchers.clear();
    m_arena.clear();
    m_detailsIndex = -1;
    m_remoteMountsBelow.clear();
    m_enumerationError.clear();
    if (!(types & (ObjectType::Folders | ObjectType::NonFolders)))
        return;

    const MountTable mounts = MountTable::read();
    m_remoteMount = remoteMountOf(mounts, m_path);
    m_remote = !m_remoteMount.isEmpty();
    for (const MountEntry &mount : mounts.entries()) {
        const qsizetype slash = mount.mountPoint.lastIndexOf('/');
        if (mount.remote && slash >= 0 && RawPath::join(m_path, mount.mountPoint.mid(slash + 1)) == mount.mountPoint)
            m_remoteMountsBelow.append(mount.mountPoint.mid(slash + 1));
    }

    const auto append = [this](QByteArrayView name, Kind kind, quint8 flags) {
        if (stopRequested())
            return false;
        if (size_t(m_arena.size()) + 4 * size_t(name.size()) + 8 > std::numeric_limits<quint32>::max())
            return false; // offsets are 32 bits: a folder that large is listed in part
        const auto offset = quint32(m_arena.size());
        const qsizetype naturalLength = NaturalOrderKey::append(m_arena, name);
        m_entries.push_back(Entry { offset, quint16(naturalLength), quint16(name.size()), kind, flags, 0 });
        return true;
    };
    if (m_remote) {
        // A network or FUSE mount may not answer: read it on a helper thread, with a bound.
        auto listing = std::make_shared<RawListing>();
        const bool answered = StallGuard::run(m_remoteMount, [listing, path = m_path, types] {
            listing->writable = ::access(path.constData(), W_OK) == 0;
            // GVfs's FUSE view gives no child's type (one round trip each to find out); GIO has them all at once.
            if (const std::optional<std::vector<GvfsListing::Child>> children = GvfsListing::read(path)) {
                for (const GvfsListing::Child &child : *children) {
                    const bool hidden = child.name.startsWith('.');
                    const Kind kind = child.type == GvfsListing::Type::Folder ? Kind::Folder : Kind::File;
                    if ((hidden && !(types & ObjectType::Hidden))
                        || !(types & (kind == Kind::Folder ? ObjectType::Folders : ObjectType::NonFolders)))
                        continue;
                    const auto flags = quint8((hidden ? HiddenFlag : 0) | (child.link ? LinkFlag : 0) | (child.broken ? BrokenFlag : 0));
                    listing->items.push_back(RawListing::Item { listing->names.size(), child.name.size(), kind, flags });
                    listing->names.append(child.name);
                }
                return;
            }
            std::vector<char> buffer(64 * 1024);
            readEntries(path, types, buffer.data(), buffer.size(), [&listing](QByteArrayView name, Kind kind, quint8 flags) {
                listing->items.push_back(RawListing::Item { listing->names.size(), name.size(), kind, flags });
                listing->names.append(name);
                return true;
            });
        });
        if (!answered) {
            m_writable = false;
            m_enumerationError = StallGuard::notAnswering(m_path);
            return;
        }
        m_writable = listing->writable;
        for (const RawListing::Item &item : listing->items)
            append(QByteArrayView(listing->names).sliced(item.offset, item.length), item.kind, item.flags);
    } else {
        m_writable = ::access(m_path.constData(), W_OK) == 0;
        // One buffer per thread: big folders are read on workers.
        thread_local std::unique_ptr<char[]> buffer(new char[DirentBufferSize]);
        readEntries(m_path, types, buffer.get(), DirentBufferSize, append);
    }
    m_arena.squeeze();
    m_entries.shrink_to_fit();
}

bool FileSystemFolder::readsInBackground() const
{
    // A network or FUSE mount keeps its bounded read (StallGuard), and a small folder reads faster
    // than a thread starts.
    if (!remoteMountOf(m_path).isEmpty())
        return false;
    struct stat st;
    return ::stat(m_path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_size >= BackgroundReadSize;
}

QByteArrayView FileSystemFolder::rawName(qsizetype i) const
{
    const Entry &e = m_entries[size_t(i)];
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
    const QByteArray path = childPathAt(i);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[32 * 1024];
    bool found = false;
    while (!found) {
        const long read = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (read <= 0)
            break;
        for (long position = 0; position < read && !found;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + position);
            position += entry->d_reclen;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            if (entry->d_type == DT_DIR) {
                found = true;
            } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                Kind kind = Kind::File;
                quint8 flags = 0;
                classify(fd, name, entry->d_type, kind, flags);
                found = kind == Kind::Folder;
            }
        }
    }
    ::close(fd);
    return found;
}

QByteArrayView FileSystemFolder::sortKey(qsizetype i) const
{
    const Entry &e = m_entries[size_t(i)];
    return QByteArrayView(m_arena.constData() + e.offset, e.naturalLength + 1 + e.nameLength);
}

int FileSystemFolder::typeSlot(qsizetype i) const
{
    const Entry &e = m_entries[size_t(i)];
    if (e.typeSlot)
        return e.typeSlot;
    const int slot = IconProvider::slotForFileName(rawName(i));
    if (slot <= 0xFFFF)
        e.typeSlot = quint16(slot);
    return slot;
}

QIcon FileSystemFolder::iconForKind(Kind kind, QByteArrayView name)
{
    switch (kind) {
    case Kind::Folder:
        return IconProvider::folderIcon();
    case Kind::Fifo:
        return IconProvider::iconForMimeType(QStringLiteral("inode/fifo"));
    case Kind::Socket:
        return IconProvider::iconForMimeType(QStringLiteral("inode/socket"));
    case Kind::CharDevice:
        return IconProvider::iconForMimeType(QStringLiteral("inode/chardevice"));
    case Kind::BlockDevice:
        return IconProvider::iconForMimeType(QStringLiteral("inode/blockdevice"));
    case Kind::File:
        break;
    }
    return IconProvider::iconForFileName(name);
}

QIcon FileSystemFolder::icon(qsizetype i) const
{
    if (const TrustedLauncher *launcher = launcherAt(i))
        return launcher->icon;
    const Entry &e = m_entries[size_t(i)];
    if (e.kind == Kind::File)
        return IconProvider::iconOf(typeSlot(i));
    return iconForKind(e.kind, rawName(i));
}

QIcon FileSystemFolder::openIcon(qsizetype i) const
{
    return isFolder(i) ? IconProvider::openFolderIcon() : icon(i);
}

std::optional<ColumnInfo> FileSystemFolder::fileSystemColumn(int column)
{
    switch (column) {
    case NameColumn:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 25, true };
    case SizeColumn:
        return ColumnInfo { QStringLiteral("Размер"), AlignRight, 10, true };
    case TypeColumn:
        return ColumnInfo { QStringLiteral("Тип"), AlignLeft, 16, true };
    case ModifiedColumn:
        return ColumnInfo { QStringLiteral("Изменён"), AlignLeft, 18, true };
    case PermissionsColumn:
        return ColumnInfo { QStringLiteral("Права"), AlignLeft, 10, false };
    case OwnerColumn:
        return ColumnInfo { QStringLiteral("Владелец"), AlignLeft, 10, false };
    case GroupColumn:
        return ColumnInfo { QStringLiteral("Группа"), AlignLeft, 10, false };
    case CreatedColumn:
        return ColumnInfo { QStringLiteral("Создан"), AlignLeft, 18, false };
    case AccessedColumn:
        return ColumnInfo { QStringLiteral("Открыт"), AlignLeft, 18, false };
    default:
        return std::nullopt;
    }
}

std::optional<ColumnInfo> FileSystemFolder::columnDetailsEx(int column) const
{
    return fileSystemColumn(column);
}

bool FileSystemFolder::statChild(qsizetype i, struct statx &out) const
{
    if (m_detailsIndex != i) {
        if (!m_details)
            m_details = std::make_unique<struct statx>();
        if (m_remote || childIsRemote(i)) {
            auto details = std::make_shared<struct statx>();
            auto ok = std::make_shared<bool>(false);
            const QByteArray path = childPathAt(i);
            const QByteArray mount = m_remote ? m_remoteMount : path;
            m_detailsOk = StallGuard::run(mount, [details, ok, path] { *ok = readDetails(path, *details); }) && *ok;
            if (m_detailsOk)
                *m_details = *details;
            else
                errno = EIO;
        } else {
            m_detailsOk = readDetails(childPathAt(i), *m_details);
        }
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
        switch (e.kind) {
        case Kind::Folder:
            return mimeComment(QStringLiteral("inode/directory"));
        case Kind::Fifo:
            return mimeComment(QStringLiteral("inode/fifo"));
        case Kind::Socket:
            return mimeComment(QStringLiteral("inode/socket"));
        case Kind::CharDevice:
            return mimeComment(QStringLiteral("inode/chardevice"));
        case Kind::BlockDevice:
            return mimeComment(QStringLiteral("inode/blockdevice"));
        case Kind::File:
            return IconProvider::typeName(IconProvider::mimeTypeOf(typeSlot(i)));
        }
        return {};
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
        return formatTime(st.stx_mtime.tv_sec);
    case PermissionsColumn:
        return permissionsText(st.stx_mode);
    case OwnerColumn:
        return userName(st.stx_uid);
    case GroupColumn:
        return groupName(st.stx_gid);
    case CreatedColumn:
        return (st.stx_mask & STATX_BTIME) ? formatTime(st.stx_btime.tv_sec) : QString();
    case AccessedColumn:
        return formatTime(st.stx_atime.tv_sec);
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
        if (errorCode)
            *errorCode = errno ? errno : EIO;
        return std::nullopt;
    }
    FileDetails details;
    const bool folder = isFolder(i);
    details.size = folder ? -1 : qint64(st.stx_size);
    const QString name = displayName(i);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (!folder && dot > 0)
        details.extension = name.mid(dot);
    details.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.stx_mtime.tv_sec) * 1000 + st.stx_mtime.tv_nsec / 1000000).toLocalTime();
    return details;
}

std::unique_ptr<ShellFolder> FileSystemFolder::bindToChild(const QByteArray &element) const
{
    if (!RawPath::isValidName(element))
        return nullptr;
    QByteArray path = RawPath::join(m_path, element);
    if (const QByteArray mount = remoteMountOf(path); !mount.isEmpty()) {
        // A mount that does not answer still binds: its enumeration then says it does not answer.
        bool answered = false;
        const std::optional<struct stat> st = boundedStat(mount, path, true, &answered);
        if (answered && (!st || !S_ISDIR(st->st_mode)))
            return nullptr;
        return std::make_unique<FileSystemFolder>(id().child(element), std::move(path));
    }
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    return std::make_unique<FileSystemFolder>(id().child(element), std::move(path));
}

std::optional<ItemInfo> FileSystemFolder::childInfo(const QByteArray &element) const
{
    if (!RawPath::isValidName(element))
        return std::nullopt;
    const QByteArray path = RawPath::join(m_path, element);
    Kind kind = Kind::File;
    bool link = false;
    bool writable = false;
    QString readError;
    if (const QByteArray mount = remoteMountOf(path); !mount.isEmpty()) {
        // Asked of folders on the way to the current one (tree nodes, combo entries): one that
        // does not answer shows as a folder, the kind it most likely has.
        struct Result
        {
            bool exists = false;
            bool link = false;
            Kind kind = Kind::File;
            bool writable = false;
        };
        auto result = std::make_shared<Result>();
        const bool answered = StallGuard::run(mount, [result, path, folder = m_path] {
            struct stat st;
            if (::lstat(path.constData(), &st) != 0)
                return;
            result->exists = true;
            result->kind = kindOfMode(st.st_mode);
            if (S_ISLNK(st.st_mode)) {
                result->link = true;
                result->kind = ::stat(path.constData(), &st) == 0 ? kindOfMode(st.st_mode) : Kind::File;
            }
            result->writable = ::access(folder.constData(), W_OK) == 0;
        });
        if (answered && !result->exists)
            return std::nullopt;
        kind = answered ? result->kind : Kind::Folder;
        if (!answered)
            readError = StallGuard::notAnswering(path);
        link = answered && result->link;
        writable = answered && result->writable;
    } else {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            return std::nullopt;
        kind = kindOfMode(st.st_mode);
        if (S_ISLNK(st.st_mode)) {
            link = true;
            kind = ::stat(path.constData(), &st) == 0 ? kindOfMode(st.st_mode) : Kind::File;
        }
        writable = ::access(m_path.constData(), W_OK) == 0;
    }
    ItemAttributes attributes = ItemAttribute::FileSystem;
    if (link)
        attributes |= ItemAttribute::Link;
    if (kind == Kind::Folder)
        attributes |= ItemAttribute::Folder;
    if (element.startsWith('.'))
        attributes |= ItemAttribute::Hidden;
    if (writable)
        attributes |= ItemAttribute::CanRename | ItemAttribute::CanDelete;
    ItemInfo info;
    info.readError = readError;
    info.displayName = QFile::decodeName(element);
    info.attributes = attributes;
    info.icon = iconForKind(kind, element);
    info.openIcon = kind == Kind::Folder ? IconProvider::openFolderIcon() : info.icon;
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
    return Launcher::runPath(RawPath::join(m_path, element));
}

} // namespace Shell
