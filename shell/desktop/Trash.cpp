/*
 * Finds the home trash under $XDG_DATA_HOME, or under ~/.local/share when that is unset or
 * relative, and builds the paths of items in files/ and of their .trashinfo files in info/.
 * readInfo opens an item's info file without following a link, reads at most 64 KiB of it and
 * passes the text to parseInfo. A relative Path is resolved against what RawPath::directory
 * returns for the trash folder. itemNames lists files/ as raw names.
 */
#include "Trash.h"

#include "FileUri.h"
#include "GvfsListing.h"
#include "RawPath.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

namespace Shell {

QByteArray Trash::homeTrashPath()
{
    QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // A relative value is rejected as well as an empty one, so the trash is never placed relative
    // to the working directory.
    if (dataHome.isEmpty() || !dataHome.startsWith('/'))
        dataHome = QFile::encodeName(QDir::homePath()) + "/.local/share";
    return dataHome + "/Trash";
}

bool Trash::isAvailableFor(const QByteArray &path)
{
    return !GvfsListing::isInFuseView(path, g_get_user_runtime_dir());
}

QByteArray Trash::itemPath(const QByteArray &name)
{
    return RawPath::join(filesPath(), name);
}

QByteArray Trash::infoFilePath(const QByteArray &name)
{
    return RawPath::join(infoPath(), name + ".trashinfo");
}

TrashInfo Trash::parseInfo(QByteArrayView text, const QByteArray &topDirectory)
{
    TrashInfo info;
    bool inGroup = false;
    bool seenGroup = false;
    bool havePath = false;
    bool haveDate = false;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Only the first group counts. With [Other] before [Trash Info], seenGroup is already true
        // at the second header, so inGroup stays false and no key is read.
        if (line.startsWith('[')) {
            // Keys count only in the first group, which must be [Trash Info].
            inGroup = !seenGroup && line == QByteArrayView("[Trash Info]");
            seenGroup = true;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArrayView key = line.first(eq).trimmed();
        const QByteArrayView value = line.sliced(eq + 1).trimmed();
        // havePath is set before the value is checked, so a malformed first Path leaves the path
        // empty instead of falling back to a later Path line; DeletionDate works the same way.
        if (key == QByteArrayView("Path") && !havePath) {
            havePath = true;
            std::optional<QByteArray> path = FileUri::percentDecode(value);
            if (!path || path->isEmpty())
                continue;
            if (!path->startsWith('/'))
                *path = RawPath::join(topDirectory, *path);
            // A path whose file name is empty, or the root itself, names no item to restore and is
            // dropped.
            if (RawPath::fileName(*path).isEmpty() || *path == "/")
                continue;
            info.originalPath = *path;
        } else if (key == QByteArrayView("DeletionDate") && !haveDate) {
            haveDate = true;
            // A date with an offset or in UTC is converted to local time; one without an offset is
            // read as local time and kept as it is.
            const QDateTime date = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
            if (date.isValid())
                info.deletionDate = date.timeSpec() == Qt::LocalTime ? date : date.toLocalTime();
        }
    }
    return info;
}

TrashInfo Trash::readInfo(const QByteArray &name)
{
    const int fd = ::open(infoFilePath(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    // Info files are a few lines long; anything much bigger is not one.
    QByteArray text(65536, Qt::Uninitialized);
    qsizetype size = 0;
    ssize_t n;
    // Reading stops at end of file, on a read error, or once the buffer is full; a longer file is
    // parsed from its first 64 KiB only.
    while (size < text.size() && (n = ::read(fd, text.data() + size, size_t(text.size() - size))) > 0)
        size += n;
    ::close(fd);
    text.truncate(size);
    return parseInfo(text, RawPath::directory(homeTrashPath()));
}

QList<QByteArray> Trash::itemNames()
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(filesPath().constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name != QByteArrayView(".") && name != QByteArrayView(".."))
            names.append(name.toByteArray());
    }
    ::closedir(dir);
    return names;
}

} // namespace Shell
