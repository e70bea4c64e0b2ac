/*
 * Builds the benchmark folder and times raw listings of it. build() makes the folders and empty
 * files, and timeRawListing() walks the entries with getdents64, optionally lstat'ing each one.
 * itemIdOf() turns the folder's path into the namespace's identifier list.
 */
#include "BenchFolder.h"

#include "ItemElements.h"

#include <QElapsedTimer>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// Mirrors the kernel's linux_dirent64 record. The name is null-terminated and reaches to the end
// of the record, whose length is reclen.
struct Dirent64
{
    quint64 ino;
    qint64 off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

// Names as people have them: mixed case, numbers, several scripts and lengths.
QByteArray fileName(int i)
{
    // The pattern is picked by i modulo 5, so i = 7 gives "отчёт-7.pdf". The number keeps every
    // name distinct.
    switch (i % 5) {
    case 0:
        return "IMG_2024" + QByteArray::number(100000 + i) + ".jpg";
    case 1:
        return "Document " + QByteArray::number(i) + " (final).odt";
    case 2:
        return "отчёт-" + QByteArray::number(i) + ".pdf";
    case 3:
        return "track" + QByteArray::number(i) + ".mp3";
    default:
        return "notes_" + QByteArray::number(i);
    }
}

} // namespace

namespace BenchFolder {

bool build(const QByteArray &root, int fileCount)
{
    std::printf("building %d files and %d folders in %s ...\n", fileCount, FolderCount, root.constData());
    std::fflush(stdout);
    if (::mkdir(root.constData(), 0755) != 0 && errno != EEXIST)
        return false;
    for (int i = 0; i < FolderCount; ++i) {
        // Only root may already exist. Any existing folder makes this fail, and so does any
        // existing file through O_EXCL, so a second build on the same root returns false.
        if (::mkdir((root + "/Folder " + QByteArray::number(i)).constData(), 0755) != 0)
            return false;
    }
    for (int i = 0; i < fileCount; ++i) {
        const int fd = ::open((root + '/' + fileName(i)).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

qint64 timeRawListing(const QByteArray &root, bool withLstat, long *entries)
{
    static std::vector<char> buffer(256 * 1024);
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    long count = 0;
    for (;;) {
        // When open failed, fd is -1, this call fails, and the count stays 0. The count includes
        // "." and "..".
        const long read = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
        if (read <= 0)
            break;
        for (long position = 0; position < read;) {
            const auto *entry = reinterpret_cast<const Dirent64 *>(buffer.data() + position);
            // The position moves on before the lstat, so a skipped entry still advances to the
            // next record.
            position += entry->reclen;
            struct stat st;
            if (withLstat && ::fstatat(fd, entry->name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            ++count;
        }
    }
    ::close(fd);
    const qint64 elapsed = timer.nsecsElapsed();
    if (entries)
        *entries = count;
    return elapsed;
}

Shell::ItemIdList itemIdOf(const QByteArray &path)
{
    using namespace Shell::ItemElements;
    // The list starts at the root volume, then adds one child per non-empty path segment. For
    // example, "/tmp/bench" adds "tmp" and then "bench".
    Shell::ItemIdList id({ element(Computer), withPayload(VolumePrefix, "/") });
    for (const QByteArray &name : path.split('/')) {
        if (!name.isEmpty())
            id = id.child(name);
    }
    return id;
}

} // namespace BenchFolder
