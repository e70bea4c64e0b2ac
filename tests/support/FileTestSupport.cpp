/*
 * Helpers that work on raw byte paths through POSIX calls, so names that are not UTF-8 pass
 * through unchanged. They cover listing one folder, reading and writing whole files, writing and
 * checking a position-dependent byte pattern, and listing a whole tree. treeListing recurses
 * through list(), which builds on entryNames(), and readFile hands off to TempTree.
 */
#include "FileTestSupport.h"

#include "TempTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileTestSupport {

// A folder that is missing or cannot be opened gives an empty list, the same as an empty folder.
QByteArrayList entryNames(const QByteArray &path)
{
    QByteArrayList names;
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray readFile(const QByteArray &path)
{
    return TestSupport::TempTree::readFile(path);
}

bool writeFile(const QByteArray &path, const QByteArray &content, int flags)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | flags, 0644);
    if (fd < 0)
        return false;
    // A short write counts as failure, and close still runs and its result counts too.
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && ok;
}

static char patternByte(qint64 offset)
{
    // Example: offset 1 gives 131, and offset 4096 gives 1, because 4096 × 131 is a multiple of
    // 256 and offset / 4096 adds 1, so data moved by 4 KiB no longer matches.
    return char((offset * 131 + offset / 4096) & 0xFF);
}

bool writePattern(const QByteArray &path, qint64 size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (qint64 offset = 0; offset < size;) {
        const qint64 n = std::min<qint64>(block.size(), size - offset);
        for (qint64 i = 0; i < n; ++i)
            block[i] = patternByte(offset + i);
        if (::write(fd, block.constData(), size_t(n)) != n) {
            ::close(fd);
            return false;
        }
        offset += n;
    }
    return ::close(fd) == 0;
}

bool hasPattern(const QByteArray &path, qint64 size)
{
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    QByteArray block(1 << 16, Qt::Uninitialized);
    qint64 offset = 0;
    ssize_t n;
    bool same = true;
    while (same && (n = ::read(fd, block.data(), size_t(block.size()))) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (block.at(qsizetype(i)) != patternByte(offset + i)) {
                same = false;
                break;
            }
        }
        offset += n;
    }
    ::close(fd);
    // The offset check rejects a file that matches so far but is shorter or longer than size.
    return same && offset == size;
}

static void list(const QByteArray &root, const QByteArray &relative, QByteArrayList &out)
{
    const QByteArray folder = relative.isEmpty() ? root : root + '/' + relative;
    for (const QByteArray &name : entryNames(folder)) {
        const QByteArray child = relative.isEmpty() ? name : relative + '/' + name;
        struct stat st;
        // lstat keeps a link to a folder as a plain entry, so link loops cannot recurse forever.
        if (::lstat((root + '/' + child).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            out.append(child + '/');
            list(root, child, out);
        } else {
            out.append(child);
        }
    }
}

QByteArrayList treeListing(const QByteArray &path)
{
    QByteArrayList out;
    list(path, {}, out);
    // Sorting again is needed because depth-first order is not byte order: folder "a" yields "a/"
    // and "a/x" before its sibling "a-b", yet "a-b" sorts first since '-' comes before '/'.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace FileTestSupport
