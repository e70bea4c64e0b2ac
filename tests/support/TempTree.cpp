/*
 * Builds small temporary trees from one-line entries and reads them back through raw byte paths.
 * add() reads an entry in one of four forms: "name/" makes a folder, "name->target" a symbolic
 * link, "name=content" a file with that content, and a bare name an empty file. Entries are made
 * in list order, so a folder must come before what it holds, and failures are ignored.
 */
#include "TempTree.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

TempTree::TempTree(const QByteArrayList &entries)
{
    for (const QByteArray &entry : entries)
        add(entry);
}

QByteArray TempTree::path(const QByteArray &relative) const
{
    const QByteArray root = QFile::encodeName(m_dir.path());
    return relative.isEmpty() ? root : root + '/' + relative;
}

QString TempTree::qpath(const QByteArray &relative) const
{
    return QFile::decodeName(path(relative));
}

void TempTree::add(const QByteArray &entry)
{
    if (entry.endsWith('/')) {
        ::mkdir(path(entry.chopped(1)).constData(), 0755);
        return;
    }
    const qsizetype arrow = entry.indexOf("->");
    if (arrow > 0) {
        // The arrow is checked before '=', so "l->a=b" links to "a=b", and an entry starting with
        // "->" is not a link.
        [[maybe_unused]] int rc = ::symlink(entry.mid(arrow + 2).constData(), path(entry.left(arrow)).constData());
        return;
    }
    const qsizetype eq = entry.indexOf('=');
    const QByteArray name = eq > 0 ? entry.left(eq) : entry;
    const QByteArray content = eq > 0 ? entry.mid(eq + 1) : QByteArray();
    const int fd = ::open(path(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] ssize_t n = ::write(fd, content.constData(), size_t(content.size()));
        ::close(fd);
    }
}

bool TempTree::exists(const QByteArray &relative) const
{
    struct stat st;
    // lstat counts a dangling link as existing.
    return ::lstat(path(relative).constData(), &st) == 0;
}

QByteArray TempTree::read(const QByteArray &relative) const
{
    return readFile(path(relative));
}

QByteArray TempTree::readFile(const QByteArray &path)
{
    // Raw open: QFile would decode the name and miss a file whose name is not UTF-8.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (fd < 0)
        return {};
    QByteArray content;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, n);
    ::close(fd);
    return content;
}

} // namespace TestSupport
