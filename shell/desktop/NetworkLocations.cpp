#include "NetworkLocations.h"

#include "BoundedCall.h"
#include "GioHeaders.h"
#include "NetworkDiscovery.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>
#include <array>

namespace Shell {

namespace {

// Every match of addresses in this file goes through here, so changing normalized() changes which
// bookmark, mount and discovered server count as one location.
QByteArray comparable(const QByteArray &uri)
{
    return NetworkLocations::normalized(uri);
}

QByteArray schemeOf(const QByteArray &uri)
{
    const qsizetype colon = uri.indexOf(':');
    return colon > 0 ? uri.left(colon).toLower() : QByteArray();
}

QString kernelMountName(const MountEntry &mount)
{
    // "//nas/media" (CIFS) and "nas:/export/media" (NFS) both read as "media на nas".
    QByteArray device = mount.device;
    QByteArray host, share;
    if (device.startsWith("//")) {
        device = device.mid(2);
        const qsizetype slash = device.indexOf('/');
        host = slash < 0 ? device : device.left(slash);
        share = slash < 0 ? QByteArray() : device.mid(slash + 1);
    } else if (const qsizetype colon = device.indexOf(':'); colon > 0) {
        host = device.left(colon);
        share = device.mid(colon + 1);
    }
    // Only the last folder of the share is kept: "nas:/export/media/" becomes "media".
    while (share.endsWith('/'))
        share.chop(1);
    share = share.mid(share.lastIndexOf('/') + 1);
    // A device with neither form (a local device path) has no host, so the last part of the mount
    // point names it.
    if (host.isEmpty())
        return QFile::decodeName(mount.mountPoint.mid(mount.mountPoint.lastIndexOf('/') + 1));
    if (share.isEmpty())
        return QString::fromUtf8(host);
    return QStringLiteral("%1 на %2").arg(QFile::decodeName(share), QString::fromUtf8(host));
}

// The mounts of GIO's volume monitor whose root has a network address.
QList<NetworkLocation> gvfsMounts()
{
    QList<NetworkLocation> found;
    GObjectPtr<GVolumeMonitor> monitor(g_volume_monitor_get());
    GList *mounts = g_volume_monitor_get_mounts(monitor.get());
    for (GList *node = mounts; node; node = node->next) {
        GMount *mount = G_MOUNT(node->data);
        GObjectPtr<GFile> root(g_mount_get_root(mount));
        GPtr<char> uri(g_file_get_uri(root.get()));
        // Mounts with no address, or with a local scheme such as file, are skipped.
        if (!uri || !NetworkLocations::isNetworkScheme(schemeOf(uri.get())))
            continue;
        NetworkLocation location;
        location.key = uri.get();
        location.scheme = QString::fromLatin1(schemeOf(location.key));
        location.name = NetworkLocations::nameForUri(location.key);
        location.mounted = true;
        // GVfs's FUSE view of the location (asks GVfs's daemon, which answers from its own table).
        if (GPtr<char> path(g_file_get_path(root.get())); path)
            location.path = path.get();
        found.append(location);
    }
    // Each mount is unreferenced here; the root and URI above are released by their wrappers at
    // the end of each pass.
    g_list_free_full(mounts, g_object_unref);
    return found;
}

// Where @p uri lies within one of @p mounts: that mount's FUSE path and the rest of the address.
std::optional<QByteArray> pathWithin(const QByteArray &uri, const QList<NetworkLocation> &mounts)
{
    const QByteArray wanted = comparable(uri);
    for (const NetworkLocation &mount : mounts) {
        // Kernel mounts are skipped because their key is a mount point, not an address; GVfs
        // mounts without a FUSE path have nowhere to map to.
        if (mount.kernelMount || mount.path.isEmpty())
            continue;
        const QByteArray root = comparable(mount.key);
        if (wanted == root)
            return mount.path;
        if (wanted.startsWith(root + '/')) {
            const QByteArray rest = QByteArray::fromPercentEncoding(wanted.mid(root.size()));
            return mount.path + rest;
        }
    }
    return std::nullopt;
}

} // namespace

bool NetworkLocations::gvfsAvailable()
{
    GVfs *vfs = g_vfs_get_default();
    if (!vfs || !g_vfs_is_active(vfs))
        return false;
    const gchar *const *schemes = g_vfs_get_supported_uri_schemes(vfs);
    // Only sftp is looked for, so GVfs without its SFTP backend counts as unavailable.
    for (; schemes && *schemes; ++schemes) {
        if (qstrcmp(*schemes, "sftp") == 0)
            return true;
    }
    return false;
}

bool NetworkLocations::isNetworkScheme(const QByteArray &scheme)
{
    // dav+sd and davs+sd: a WebDAV server found on the local network, named by its announcement.
    static const std::array<const char *, 13> schemes
        = { "sftp", "ssh", "smb", "dav", "davs", "dav+sd", "davs+sd", "ftp", "ftps", "nfs", "afp", "ftpis", "afc" };
    for (const char *known : schemes) {
        if (scheme == known)
            return true;
    }
    return false;
}

bool NetworkLocations::isNetworkFileSystem(const QByteArray &fsType)
{
    static const std::array<const char *, 7> types = { "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "davfs" };
    for (const char *known : types) {
        if (fsType == known)
            return true;
    }
    return false;
}

QList<NetworkLocation> NetworkLocations::kernelMounts(const MountTable &table)
{
    QList<NetworkLocation> found;
    for (const MountEntry &mount : table.entries()) {
        if (!isNetworkFileSystem(mount.fsType))
            continue;
        NetworkLocation location;
        // The mount point is the key, so a kernel mount never matches a bookmark or a discovered
        // address.
        location.key = mount.mountPoint;
        location.name = kernelMountName(mount);
        location.scheme = QString::fromLatin1(mount.fsType);
        location.path = mount.mountPoint;
        location.mounted = true;
        location.kernelMount = true;
        found.append(location);
    }
    return found;
}

namespace {

// What the last look at the local network found; the UI thread's only.
QList<NetworkLocation> &lastDiscovered()
{
    // Function-local static, so it starts empty until withDiscovered() first stores a result.
    static QList<NetworkLocation> discovered;
    return discovered;
}

} // namespace

QList<NetworkLocation> NetworkLocations::all()
{
    QList<NetworkLocation> locations = kernelMounts(MountTable::read());
    if (gvfsAvailable())
        locations += gvfsMounts();
    // A copy taken before the bookmarks are appended, so pathWithin() only maps saved addresses
    // onto real mounts, never onto other bookmarks.
    const QList<NetworkLocation> mounts = locations;
    for (const Bookmark &bookmark : savedLocations()) {
        const QByteArray wanted = comparable(bookmark.uri);
        // This also searches the bookmark entries appended so far, so a second bookmark for the
        // same address shows once, taking the later non-empty label.
        auto same = std::find_if(locations.begin(), locations.end(), [&](const NetworkLocation &l) { return comparable(l.key) == wanted; });
        if (same != locations.end()) {
            same->saved = true;
            if (!bookmark.label.isEmpty())
                same->name = bookmark.label;
            continue;
        }
        NetworkLocation location;
        location.key = bookmark.uri;
        location.scheme = QString::fromLatin1(schemeOf(bookmark.uri));
        location.name = bookmark.label.isEmpty() ? nameForUri(bookmark.uri) : bookmark.label;
        location.saved = true;
        // A saved address inside a mounted GVfs location counts as mounted, browsed at the
        // matching FUSE path.
        if (const std::optional<QByteArray> path = pathWithin(bookmark.uri, mounts)) {
            location.path = *path;
            location.mounted = true;
        }
        locations.append(location);
    }
    // Mounted from its announcement: it keeps the name it is announced by, unless the user saved it.
    for (NetworkLocation &location : locations) {
        for (const NetworkLocation &server : lastDiscovered()) {
            // Saved locations keep their bookmark label; for the rest, a matching announcement
            // renames the entry. Kernel mounts, keyed by mount point, never match.
            if (!location.saved && comparable(server.key) == comparable(location.key)) {
                location.discovered = true;
                location.name = server.name;
            }
        }
    }
    return locations;
}

QList<NetworkLocation> NetworkLocations::withDiscovered()
{
    QList<NetworkLocation> discovered;
    if (gvfsAvailable()) {
        // GVfs's own daemons answer, not a server; still, a stuck daemon must not hold the window.
        discovered = Base::BoundedCall::onMount("network:///")([] { return NetworkDiscovery::read(); }).value_or(QList<NetworkLocation>());
    }
    // Stored before all() runs, so all() already applies the fresh announced names to mounted
    // locations.
    lastDiscovered() = discovered;
    QList<NetworkLocation> locations = all();
    for (const NetworkLocation &server : discovered) {
        const QByteArray wanted = comparable(server.key);
        // Only servers that are neither mounted nor saved are added; the others were already
        // renamed by all().
        if (std::none_of(locations.begin(), locations.end(), [&](const NetworkLocation &l) { return comparable(l.key) == wanted; }))
            locations.append(server);
    }
    return locations;
}

std::optional<NetworkLocation> NetworkLocations::find(const QByteArray &key)
{
    // Matches keys exactly, not through normalized(), and re-reads the mount tables and bookmarks
    // on each call. Mounted or saved entries win over a discovered one with the same key.
    for (const NetworkLocation &location : all()) {
        if (location.key == key)
            return location;
    }
    for (const NetworkLocation &location : lastDiscovered()) {
        if (location.key == key)
            return location;
    }
    return std::nullopt;
}

QByteArray NetworkLocations::bookmarksPath()
{
    return QByteArray(g_get_user_config_dir()) + "/gtk-3.0/bookmarks";
}

QList<Bookmark> NetworkLocations::parseBookmarks(const QByteArray &text)
{
    QList<Bookmark> bookmarks;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const qsizetype space = trimmed.indexOf(' ');
        Bookmark bookmark;
        bookmark.uri = space < 0 ? trimmed : trimmed.left(space);
        if (space >= 0)
            bookmark.label = QString::fromUtf8(trimmed.mid(space + 1).trimmed());
        bookmarks.append(bookmark);
    }
    return bookmarks;
}

QList<Bookmark> NetworkLocations::savedLocations()
{
    QFile file(QFile::decodeName(bookmarksPath()));
    // A missing or unreadable file means no saved locations.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Bookmark> saved;
    for (const Bookmark &bookmark : parseBookmarks(file.readAll())) {
        // Other bookmarks, such as local folders, are left out here but kept in the file when it
        // is rewritten.
        if (isNetworkScheme(schemeOf(bookmark.uri)))
            saved.append(bookmark);
    }
    return saved;
}

namespace {

// Rewrites the bookmarks file with @p lines, replacing it in one step so that a reader never sees
// half of it.
bool writeBookmarkLines(const QList<QByteArray> &lines)
{
    const QString path = QFile::decodeName(NetworkLocations::bookmarksPath());
    // Creates the config folder on the first save; QSaveFile writes a temporary file and puts it
    // in place only on commit(), so a failed write leaves the old file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &line : lines) {
        file.write(line);
        file.write("\n");
    }
    return file.commit();
}

QList<QByteArray> bookmarkLines()
{
    QFile file(QFile::decodeName(NetworkLocations::bookmarksPath()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    // Trailing blank lines are dropped so that an appended bookmark does not follow a gap; the
    // other lines stay untouched.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

bool NetworkLocations::saveLocation(const QByteArray &uri, const QString &label)
{
    QList<QByteArray> lines = bookmarkLines();
    for (const QByteArray &line : lines) {
        const QList<Bookmark> parsed = parseBookmarks(line);
        // Already listed counts as success and nothing is written.
        if (!parsed.isEmpty() && comparable(parsed.first().uri) == comparable(uri))
            return true;
    }
    lines.append(label.isEmpty() ? uri : uri + ' ' + label.toUtf8());
    return writeBookmarkLines(lines);
}

bool NetworkLocations::forgetLocation(const QByteArray &uri)
{
    QList<QByteArray> lines = bookmarkLines();
    const qsizetype before = lines.size();
    lines.removeIf([&](const QByteArray &line) {
        const QList<Bookmark> parsed = parseBookmarks(line);
        return !parsed.isEmpty() && comparable(parsed.first().uri) == comparable(uri);
    });
    // When nothing matched, the file is not rewritten and the result is true; every matching line
    // is removed, duplicates included.
    return lines.size() == before || writeBookmarkLines(lines);
}

QByteArray NetworkLocations::normalized(const QByteArray &uri)
{
    // An address with and without its closing slash names one location.
    QByteArray result = uri;
    while (result.endsWith('/') && !result.endsWith("//"))
        result.chop(1);
    return result;
}

std::optional<QList<QByteArray>> NetworkLocations::relativeNames(const QByteArray &root, const QByteArray &uri)
{
    const QByteArray base = normalized(root);
    const QByteArray wanted = normalized(uri);
    if (wanted == base)
        return QList<QByteArray>();
    if (!wanted.startsWith(base + '/'))
        return std::nullopt;
    QList<QByteArray> names;
    for (const QByteArray &part : wanted.mid(base.size() + 1).split('/')) {
        if (!part.isEmpty())
            names.append(QByteArray::fromPercentEncoding(part));
    }
    return names;
}

QString NetworkLocations::displayAddress(const QByteArray &uri)
{
    const QByteArray decoded = QByteArray::fromPercentEncoding(uri);
    // Kept escaped where the bytes are no text: what is shown must still say which place it is.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(decoded);
    // A stateless decoder reports invalid UTF-8 through hasError(); a byte such as "%FF" then
    // keeps the whole address escaped as given.
    return utf8.hasError() ? QString::fromUtf8(uri) : text;
}

QString NetworkLocations::nameForUri(const QByteArray &uri)
{
    const QUrl url(QString::fromUtf8(uri));
    QString host = url.host();
    // With no host, the whole address is the name.
    if (host.isEmpty())
        return QString::fromUtf8(uri);
    // QUrl gives -1 when no port is written, so only an explicit port is shown.
    if (url.port() > 0)
        host += QLatin1Char(':') + QString::number(url.port());
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString what = last.isEmpty() ? url.userName() : last;
    return what.isEmpty() ? host : QStringLiteral("%1 на %2").arg(what, host);
}

QString NetworkLocations::protocolName(const QString &scheme)
{
    if (scheme == QLatin1String("sftp") || scheme == QLatin1String("ssh") || scheme == QLatin1String("fuse.sshfs"))
        return QStringLiteral("SFTP (SSH)");
    if (scheme == QLatin1String("smb") || scheme == QLatin1String("cifs") || scheme == QLatin1String("smb3")
        || scheme == QLatin1String("smbfs"))
        return QStringLiteral("Windows (SMB)");
    if (scheme == QLatin1String("dav") || scheme == QLatin1String("dav+sd") || scheme == QLatin1String("davfs"))
        return QStringLiteral("WebDAV");
    if (scheme == QLatin1String("davs") || scheme == QLatin1String("davs+sd"))
        return QStringLiteral("WebDAV (HTTPS)");
    // The prefix covers ftp, ftps and ftpis; the nfs prefix below covers nfs and nfs4.
    if (scheme.startsWith(QLatin1String("ftp")))
        return QStringLiteral("FTP");
    if (scheme.startsWith(QLatin1String("nfs")))
        return QStringLiteral("NFS");
    if (scheme == QLatin1String("afp"))
        return QStringLiteral("AFP");
    // Unlisted schemes such as "afc" show as uppercase, "AFC".
    return scheme.toUpper();
}

QString NetworkLocations::iconName(const QString &scheme)
{
    if (scheme == QLatin1String("smb") || scheme == QLatin1String("cifs") || scheme == QLatin1String("smb3")
        || scheme == QLatin1String("smbfs") || scheme == QLatin1String("afp"))
        return QStringLiteral("network-server");
    // The dav prefix covers dav, davs, dav+sd, davs+sd and davfs; sftp, ssh, nfs and the rest fall
    // through to folder-remote.
    if (scheme.startsWith(QLatin1String("ftp")) || scheme.startsWith(QLatin1String("dav")))
        return QStringLiteral("network-workgroup");
    return QStringLiteral("folder-remote");
}

bool NetworkLocations::isConnectableAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && isNetworkScheme(url.scheme().toLatin1().toLower());
}

} // namespace Shell
