#include "DirectoryReader.h"

#include "InOutError.h"
#include "MountInfo.h"
#include "StallGuard.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Forms {

using Base::StallGuard;

namespace {

// Closes the folder however reading ends.
struct DirCloser
{
    DIR *dir;
    ~DirCloser() { ::closedir(dir); }
};

// Appends the names of @p kind in @p path to @p names, unsorted; the system's error number, 0
// when the folder was read to its end. Throws nothing: it may run on a helper thread.
int readNames(const QByteArray &path, DirectoryReader::Kind kind, QList<QByteArray> &names, const std::function<void()> &onManyNames)
{
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return errno;
    const DirCloser closer { dir };
    const int fd = ::dirfd(dir);
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            return errno;
        // Hidden entries, "." and ".." included, are never shown.
        if (entry->d_name[0] == '.')
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // Only links and file systems that do not say need a stat.
            struct stat st;
            if (::fstatat(fd, entry->d_name, &st, 0) != 0)
                continue;
            isDirectory = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (kind == DirectoryReader::Kind::Directories ? !isDirectory : !isFile)
            continue;
        names.append(QByteArray(entry->d_name));
        if (names.size() == 100 && onManyNames)
            onManyNames();
    }
}

// The network or FUSE mount @p path lies in; empty on a local file system.
QByteArray remoteMountOf(const QByteArray &path)
{
    return Base::MountInfo::remoteMountOf(Base::MountInfo::read(), path);
}

} // namespace

QList<QByteArray> DirectoryReader::list(const QByteArray &path, Kind kind, const std::function<void()> &onManyNames)
{
    QList<QByteArray> names;
    if (const QByteArray mount = remoteMountOf(path); !mount.isEmpty()) {
        // The helper owns what it fills: after a timeout it may still be blocked in the kernel.
        struct Listing
        {
            QList<QByteArray> names;
            int error = 0;
        };
        auto listing = std::make_shared<Listing>();
        if (!StallGuard::run(mount, [listing, path, kind] { listing->error = readNames(path, kind, listing->names, {}); }))
            throw InOutError(ETIMEDOUT, StallGuard::notAnswering(path));
        if (listing->error != 0)
            throw InOutError(listing->error);
        names = std::move(listing->names);
        if (names.size() >= 100 && onManyNames)
            onManyNames();
    } else if (const int error = readNames(path, kind, names, onManyNames); error != 0) {
        throw InOutError(error);
    }
    sortNames(names);
    return names;
}

void DirectoryReader::enter(const QByteArray &path)
{
    if (const QByteArray mount = remoteMountOf(path); !mount.isEmpty()) {
        // NOTE: a change of directory that comes back after the bound still takes effect; the
        // boxes keep showing the directory they showed, and the next choice sets it again.
        auto error = std::make_shared<int>(0);
        if (!StallGuard::run(mount, [error, path] { *error = ::chdir(path.constData()) == 0 ? 0 : errno; }))
            throw InOutError(ETIMEDOUT, StallGuard::notAnswering(path));
        if (*error != 0)
            throw InOutError(*error);
        return;
    }
    if (::chdir(path.constData()) != 0)
        throw InOutError(errno);
}

void DirectoryReader::sortNames(QList<QByteArray> &names)
{
    // The keys are made once, not in every comparison.
    struct Keyed
    {
        QString key;
        QByteArray name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (QByteArray &name : names)
        keyed.push_back({ QFile::decodeName(name).toCaseFolded(), std::move(name) });
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].name);
}

QByteArray DirectoryReader::join(const QByteArray &path, const QByteArray &name)
{
    return path.endsWith('/') ? path + name : path + '/' + name;
}

} // namespace Forms
