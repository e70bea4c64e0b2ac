/*
 * Path helpers that work on raw bytes. join, fileName and directory only split and join strings,
 * while isSameOrInside, sameFileSystem, exists and makePath call stat, lstat, realpath and mkdir.
 * freeCopyName and temporaryName probe the directory through exists for a name not yet taken, and
 * use the helpers below to split names and fit them to 255 bytes.
 */
#include "RawPath.h"

#include <QRandomGenerator>
#include <QString>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace Shell {

namespace {

constexpr qsizetype maxNameBytes = 255;

} // namespace

QByteArray RawPath::join(const QByteArray &directory, const QByteArray &name)
{
    if (directory.endsWith('/'))
        return directory + name;
    return directory + '/' + name;
}

QByteArray RawPath::fileName(const QByteArray &path)
{
    QByteArray trimmed = path;
    // Trailing slashes are dropped but a lone "/" is kept, so "/a/b/" gives "b" and "/" gives an
    // empty name.
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QByteArray RawPath::directory(const QByteArray &path)
{
    QByteArray trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    // "a" gives ".", "/a" gives "/", and "/a/b/" gives "/a".
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return trimmed.left(slash);
}

bool RawPath::isValidName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0') && name.size() <= maxNameBytes;
}

bool RawPath::isSameOrInside(const QByteArray &candidate, const QByteArray &folder)
{
    struct stat folderStat;
    if (::stat(folder.constData(), &folderStat) != 0)
        return false;
    // realpath follows links, so the walk below runs over candidate's real parents; a candidate
    // that does not exist yields false.
    char *resolved = ::realpath(candidate.constData(), nullptr);
    if (!resolved)
        return false;
    QByteArray path(resolved);
    ::free(resolved);
    // Each ancestor is compared with folder by device and inode. An ancestor that fails stat is
    // passed over rather than ending the search, and the walk ends after "/".
    for (;;) {
        struct stat st;
        if (::stat(path.constData(), &st) == 0 && st.st_dev == folderStat.st_dev && st.st_ino == folderStat.st_ino)
            return true;
        if (path == "/")
            return false;
        path = directory(path);
    }
}

bool RawPath::sameFileSystem(const QByteArray &a, const QByteArray &b)
{
    struct stat sa, sb;
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

bool RawPath::exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

bool RawPath::makePath(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const QByteArray parent = directory(path);
    // The recursion ends at "/", which is its own parent, or at "." for a relative path.
    if (parent != path && parent != "." && !makePath(parent))
        return false;
    // A failed mkdir still counts as success when a folder is there afterwards, for example one
    // created in the meantime.
    return ::mkdir(path.constData(), 0755) == 0 || (::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode));
}

namespace {

// Splits "name.ext" into stem and extension; hidden names (".bashrc") and folders have none, and a
// compressed tarball keeps both suffixes together (".tar.gz").
std::pair<QByteArray, QByteArray> splitExtension(const QByteArray &name, bool isFolder)
{
    if (isFolder)
        return { name, {} };
    qsizetype dot = name.lastIndexOf('.');
    // dot <= 0 covers names with no dot and hidden names, and a trailing dot as in "a." gives no
    // extension.
    if (dot <= 0 || dot == name.size() - 1)
        return { name, {} };
    const qsizetype tar = name.lastIndexOf(".tar.", dot);
    // For "x.tar.gz", dot is 5 and ".tar." is found at 1; since 1 + 4 == 5, the extension becomes
    // ".tar.gz".
    if (tar > 0 && tar + 4 == dot)
        dot = tar;
    return { name.left(dot), name.mid(dot) };
}

// Cuts @p stem so that stem + suffix + extension fits in a name, never inside a UTF-8 sequence.
QByteArray fitName(QByteArray stem, const QByteArray &suffix, const QByteArray &extension)
{
    const qsizetype room = maxNameBytes - suffix.size() - extension.size();
    if (room <= 0)
        return {};
    if (stem.size() > room) {
        qsizetype cut = room;
        // Backs off over UTF-8 continuation bytes (10xxxxxx), so the cut falls just before a lead
        // byte.
        while (cut > 0 && (uchar(stem.at(cut)) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return stem + suffix + extension;
}

} // namespace

QByteArray RawPath::freeCopyName(const QByteArray &directory, const QByteArray &name, bool isFolder)
{
    if (!exists(join(directory, name)))
        return name;
    const auto [stem, extension] = splitExtension(name, isFolder);
    for (int n = 1; n < 100000; ++n) {
        // n = 1 gives " (копия)" and n = 2 gives " (копия 2)", both as UTF-8 bytes.
        const QByteArray suffix = n == 1 ? QStringLiteral(" (копия)").toUtf8() : QStringLiteral(" (копия %1)").arg(n).toUtf8();
        const QByteArray candidate = fitName(stem, suffix, extension);
        // An empty result means suffix and extension leave no room for the stem; later suffixes
        // are no shorter, so the search stops.
        if (candidate.isEmpty())
            return {};
        if (!exists(join(directory, candidate)))
            return candidate;
    }
    return {};
}

QByteArray RawPath::temporaryName(const QByteArray &directory, const QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random number is written in base 36. The leading dot makes the name hidden, and
        // fitName may shorten the stem to stay within 255 bytes.
        const QByteArray suffix = ".ombrel-" + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        const QByteArray candidate = fitName("." + name, suffix, {});
        if (!candidate.isEmpty() && !exists(join(directory, candidate)))
            return candidate;
    }
    return {};
}

} // namespace Shell
