#include "DirectoryReader.h"

#include "InOutError.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Forms {

namespace {

// Closes the folder however reading ends.
struct DirCloser
{
    DIR *dir;
    ~DirCloser() { ::closedir(dir); }
};

} // namespace

QList<QByteArray> DirectoryReader::list(const QByteArray &path, Kind kind, const std::function<void()> &onManyNames)
{
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        throw InOutError(errno);
    const DirCloser closer { dir };
    QList<QByteArray> names;
    const int fd = ::dirfd(dir);
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                throw InOutError(errno);
            break;
        }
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
        if (kind == Kind::Directories ? !isDirectory : !isFile)
            continue;
        names.append(QByteArray(entry->d_name));
        if (names.size() == 100 && onManyNames)
            onManyNames();
    }
    sortNames(names);
    return names;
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
