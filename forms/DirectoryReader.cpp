#include "DirectoryReader.h"

#include "BoundedCall.h"
#include "InOutError.h"
#include "StallGuard.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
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

} // namespace

QList<QByteArray> DirectoryReader::list(const QByteArray &path, Kind kind, const std::function<void()> &onManyNames)
{
    struct Listing
    {
        QList<QByteArray> names;
        int error = 0;
    };
    const Base::BoundedCall call(path);
    // A helper thread says nothing while it reads: the hundredth name is told of afterwards.
    std::optional<Listing> listing = call([path, kind, onManyNames = call.isBounded() ? std::function<void()>() : onManyNames] {
        Listing listing;
        listing.error = readNames(path, kind, listing.names, onManyNames);
        return listing;
    });
    if (!listing)
        throw InOutError(ETIMEDOUT, StallGuard::notAnswering(path));
    if (listing->error != 0)
        throw InOutError(listing->error);
    QList<QByteArray> names = std::move(listing->names);
    if (call.isBounded() && names.size() >= 100 && onManyNames)
        onManyNames();
    sortNames(names);
    return names;
}

void DirectoryReader::enter(const QByteArray &path)
{
    // NOTE: on a mount that answers after the bound the change of directory still takes effect;
    // the boxes keep showing the directory they showed, and the next choice sets it again.
    const std::optional<int> error = Base::BoundedCall::run(path, [path] { return ::chdir(path.constData()) == 0 ? 0 : errno; });
    if (!error)
        throw InOutError(ETIMEDOUT, StallGuard::notAnswering(path));
    if (*error != 0)
        throw InOutError(*error);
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
