/*
 * Builds a tree inside a QTemporaryDir and reads it back without following links. The tree holds
 * awkward names, deep paths, link loops, special files and locked folders. The constructor makes
 * the top folders from folders(), fills each one, and marks the tree valid only when every step
 * succeeded. snapshot() walks by descriptors and briefly reopens locked/closed. The destructor
 * restores permissions so the temporary folder can be deleted.
 */
#include "HostileTree.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace TestSupport {

namespace {

bool makeFile(int dirFd, const QByteArray &name)
{
    // O_EXCL makes an existing name count as a failure, and the descriptor is closed at once,
    // leaving an empty file.
    const int fd = ::openat(dirFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool makeFileIn(const QByteArray &folder, const QByteArray &name)
{
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    const bool ok = makeFile(dirFd, name);
    ::close(dirFd);
    return ok;
}

bool makeFolder(const QByteArray &path)
{
    return ::mkdir(path.constData(), 0755) == 0;
}

bool makeLink(const QByteArray &target, const QByteArray &path)
{
    return ::symlink(target.constData(), path.constData()) == 0;
}

bool makeSocket(const QByteArray &path)
{
    sockaddr_un address {};
    // sun_path must keep room for the terminating zero, which the zero-initialised address
    // supplies, so a path as long as the buffer is refused.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Binding creates the socket file, which stays on disk after the descriptor closes.
    const bool ok = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

char typeOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return 'd';
    if (S_ISREG(mode))
        return 'f';
    if (S_ISLNK(mode))
        return 'l';
    if (S_ISFIFO(mode))
        return 'p';
    if (S_ISSOCK(mode))
        return 's';
    return '?';
}

// Walks by directory descriptors, so that paths longer than the system's limit are no trouble.
void walk(int dirFd, const QByteArray &relative, QByteArrayList &out)
{
    // closedir also closes the descriptor given to fdopendir, so a duplicate is used and dirFd
    // stays open for fstatat and openat.
    const int fd = ::dup(dirFd);
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QByteArray path = relative.isEmpty() ? name : relative + '/' + name;
        out.append(path + ' ' + typeOf(st.st_mode));
        if (S_ISDIR(st.st_mode)) {
            // A folder that cannot be opened is listed but not walked into. O_NOFOLLOW makes the
            // open fail rather than follow a link.
            const int child = ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                walk(child, path, out);
                ::close(child);
            }
        }
    }
    ::closedir(dir);
}

} // namespace

QByteArrayList HostileTree::awkwardNames()
{
    // The two adjacent literals before QByteArray(255, 'a') join into one name, and both 255-byte
    // names sit at the usual length limit for a file name.
    return {
        "caf\xe9 latin-1", // not UTF-8
        "\xff\xfe\xfd",
        "half \xd0", // a UTF-8 sequence cut short
        "line\nbreak",
        "tab\there",
        "carriage\rreturn",
        "\x01\x02\x1b[31mescape",
        "del\x7f",
        " leading space",
        "trailing space ",
        "-rf",
        "--help",
        "quote\"s and 'apostrophes'",
        "back\\slash",
        "star*question?",
        "percent %41 %zz %",
        "file:not-a-uri",
        "$(echo no)`echo no`",
        ".hidden",
        "..dots",
        "semi;colon&amp|pipe",
        "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", // "привет"
        "emoji \xf0\x9f\x98\x80",
        "\xe2\x80\xae"
        "gnp.exe", // right-to-left override
        QByteArray(255, 'a'),
        [] {
            QByteArray name;
            // Each step adds two bytes while the total stays within 255. After 127 steps the name
            // is 254 bytes, one more step would make 256, and the final "z" brings it to 255.
            while (name.size() + 2 <= 255)
                name += "\xd1\x8f";
            return name + "z"; // 255 bytes of Cyrillic
        }(),
    };
}

QByteArrayList HostileTree::folders(bool withManyEntries)
{
    QByteArrayList list { "", "names", "deep", "links", "special", "locked", "locked/closed", "doomed" };
    if (withManyEntries)
        list.append("many");
    return list;
}

HostileTree::HostileTree(bool withManyEntries)
{
    if (!m_dir.isValid())
        return;
    // Each step comes before "&& ok", so it runs even after an earlier step failed, while ok
    // remembers the failure.
    bool ok = true;
    const QByteArray root = path();
    for (const QByteArray &folder : folders(withManyEntries)) {
        // The root already exists, and locked/closed must be made and filled before locked turns
        // read-only, so both are skipped here.
        if (!folder.isEmpty() && folder != "locked/closed")
            ok = makeFolder(root + '/' + folder) && ok;
    }

    // names/: every awkward name as a file, and one as a folder with a child.
    const int names = ::open(path("names").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray &name : awkwardNames())
        ok = makeFile(names, name) && ok;
    ok = ::mkdirat(names, "folder \xff\nname", 0755) == 0 && ok;
    ::close(names);
    ok = makeFileIn(path("names/folder \xff\nname"), "inside") && ok;

    // deep/: 20 folders of 200 bytes each, a file at the bottom: about 4,050 bytes of path.
    QByteArray deep = path("deep");
    for (int level = 0; level < 20; ++level) {
        // Each name is 199 copies of one letter plus the level's last digit, 200 bytes. With the
        // slashes that makes 4,020 bytes below deep/.
        deep += '/' + QByteArray(199, char('a' + level)) + QByteArray::number(level % 10);
        ok = makeFolder(deep) && ok;
    }
    ok = makeFileIn(deep, "bottom") && ok;

    // links/: loops, chains and dangling ends.
    const QByteArray links = path("links");
    ok = makeLink("self", links + "/self") && ok;
    ok = makeLink("pong", links + "/ping") && ok;
    ok = makeLink("ping", links + "/pong") && ok;
    ok = makeLink("..", links + "/up") && ok; // a folder that contains itself, through the link
    ok = makeLink(".", links + "/here") && ok;
    ok = makeLink("/nonexistent/nowhere", links + "/dangling") && ok;
    ok = makeLink("../special", links + "/chain0") && ok;
    // chain0 points at ../special and each chainN points at chain(N-1), so chain20 reaches the
    // folder through 21 links.
    for (int i = 1; i <= 20; ++i)
        ok = makeLink("chain" + QByteArray::number(i - 1), links + "/chain" + QByteArray::number(i)) && ok;
    ok = makeFileIn(links, "target.txt") && ok;
    ok = makeLink("target.txt", links + "/file link") && ok;
    ok = makeLink("file link", links + "/link to file link") && ok;
    ok = makeLink("\xff\xfe", links + "/to invalid name") && ok;

    // special/: a FIFO and a socket (opening either for reading would block or fail).
    ok = ::mkfifo(path("special/fifo").constData(), 0644) == 0 && ok;
    ok = makeSocket(path("special/socket")) && ok;
    ok = makeFileIn(path("special"), "plain") && ok;

    // locked/: a folder with content that nobody may read or enter, and a read-only one.
    ok = makeFolder(path("locked/closed")) && ok;
    ok = makeFileIn(path("locked/closed"), "secret") && ok;
    // closed is locked only once secret is inside it, and locked becomes read-only last, after
    // nothing more is created in it.
    ok = ::chmod(path("locked/closed").constData(), 0) == 0 && ok;
    ok = ::chmod(path("locked").constData(), 0555) == 0 && ok;

    // doomed/: content for a folder that goes away while shown.
    const int doomed = ::open(path("doomed").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < 50; ++i)
        ok = makeFile(doomed, "file" + QByteArray::number(i)) && ok;
    ::close(doomed);
    ok = makeFolder(path("doomed/sub")) && ok;

    if (withManyEntries) {
        const int many = ::open(path("many").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Unlike the other steps, this loop stops at the first failure rather than trying up to
        // 100,000 more files.
        for (int i = 0; i < ManyEntries && ok; ++i)
            ok = makeFile(many, "entry " + QByteArray::number(i)) && ok;
        ::close(many);
    }
    m_valid = ok;
}

// This body runs before the QTemporaryDir member is destroyed, so the folders are writable again
// when the tree is deleted.
HostileTree::~HostileTree()
{
    // Give back the permissions taken away, so that the temporary folder can be removed.
    ::chmod(path("locked").constData(), 0755);
    ::chmod(path("locked/closed").constData(), 0755);
}

QByteArray HostileTree::path(const QByteArray &relative) const
{
    const QByteArray root = QFile::encodeName(m_dir.path());
    return relative.isEmpty() ? root : root + '/' + relative;
}

QByteArrayList HostileTree::snapshot() const
{
    QByteArrayList entries;
    const int fd = ::open(path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return entries;
    // The closed folder is walked as its owner sees it: open it for the walk, close it again.
    ::chmod(path("locked/closed").constData(), 0700);
    walk(fd, {}, entries);
    ::chmod(path("locked/closed").constData(), 0);
    ::close(fd);
    // Sorting makes snapshots taken before and after a test comparable line by line, whatever
    // order readdir gave.
    std::sort(entries.begin(), entries.end());
    return entries;
}

void HostileTree::removeDoomed()
{
    QDir(QFile::decodeName(path("doomed"))).removeRecursively();
}

} // namespace TestSupport
