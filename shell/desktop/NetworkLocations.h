#pragma once

#include "MountTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace Shell {

/// One network location the desktop knows of: mounted now, saved in the shared bookmarks, or both.
struct NetworkLocation
{
    /// What identifies it: the address of a GVfs location (sftp://user@host:2222/), or the mount
    /// point of a network file system the kernel mounted (/mnt/nas).
    QByteArray key;
    QString name; ///< what the user sees
    QString scheme; ///< "sftp", "smb", "davs" ...; the file-system type for a kernel mount
    /// Where it is browsed: the FUSE path of a GVfs location, or the kernel's mount point; empty
    /// while it is not mounted (or GVfs shows it through no FUSE path).
    QByteArray path;
    bool mounted = false;
    bool saved = false; ///< listed in the shared bookmarks
    bool kernelMount = false;
    bool discovered = false; ///< announced on the local network (GVfs's network:///)
};

/// One line of the shared bookmarks file (GTK's, read by every desktop file manager).
struct Bookmark
{
    QByteArray uri;
    QString label; ///< empty when the line has none
};

/// The network locations of the desktop, read through GIO (its volume monitor's mounts, whose root
/// has a remote address), the kernel's mount table (NFS, CIFS, SSHFS) and the bookmarks file
/// ($XDG_CONFIG_HOME/gtk-3.0/bookmarks), so that a server saved in another file manager shows
/// here and one saved here shows there.
///
/// Nothing here touches a remote file system: mounts come from tables and GVfs's own daemon.
/// Everything here is called from the UI thread only (GIO's volume monitor lives there).
class NetworkLocations
{
public:
    /// Whether GVfs answers in this session: its client module is loaded and knows sftp://.
    static bool gvfsAvailable();
    /// Whether an address with scheme @p scheme names a network location.
    static bool isNetworkScheme(const QByteArray &scheme);
    /// Whether a kernel file system of type @p fsType is a network share a user mounted.
    static bool isNetworkFileSystem(const QByteArray &fsType);

    /// Everything "Сеть" lists: the mounted locations, then the saved ones (a saved location that
    /// is mounted shows once, as mounted). A location mounted from a server's announcement keeps the
    /// announced name, as withDiscovered() last found it.
    static QList<NetworkLocation> all();
    /// all(), then the servers discovered on the local network that are neither mounted nor saved
    /// (a mounted one takes the name it is announced by). Asks GVfs with a bound (StallGuard): a
    /// discovery that does not answer in time adds none. Remembers what it found, for find().
    static QList<NetworkLocation> withDiscovered();
    /// The location with key @p key, when it is mounted or saved now, or was discovered when
    /// withDiscovered() last looked.
    static std::optional<NetworkLocation> find(const QByteArray &key);
    /// The kernel's network mounts of @p table.
    static QList<NetworkLocation> kernelMounts(const MountTable &table);

    /// The bookmarks file's path.
    static QByteArray bookmarksPath();
    /// The lines of a bookmarks file; blank lines are skipped.
    static QList<Bookmark> parseBookmarks(const QByteArray &text);
    /// The saved network locations (the bookmarks with a network address).
    static QList<Bookmark> savedLocations();
    /// Adds @p uri to the bookmarks unless it is there already; returns false when the file could
    /// not be written. Other lines stay as they were, byte for byte.
    static bool saveLocation(const QByteArray &uri, const QString &label = {});
    /// Drops @p uri from the bookmarks; returns false when the file could not be written.
    static bool forgetLocation(const QByteArray &uri);

    /// @p uri as addresses are compared: without a closing slash.
    static QByteArray normalized(const QByteArray &uri);
    /// The raw names of the folders from @p root down to @p uri, when @p uri lies within @p root;
    /// nothing when it does not (an empty list when they are the same).
    static std::optional<QList<QByteArray>> relativeNames(const QByteArray &root, const QByteArray &uri);

    /// @p uri as the user reads it: escaped letters shown as letters ("dav+sd://Облако._webdav._tcp.local").
    static QString displayAddress(const QByteArray &uri);
    /// What a user calls a location at @p uri when it has no label: "user на host" or the host.
    static QString nameForUri(const QByteArray &uri);
    /// The name of the protocol of @p scheme ("SFTP", "Windows (SMB)" ...).
    static QString protocolName(const QString &scheme);
    /// The theme icon name for a location of @p scheme.
    static QString iconName(const QString &scheme);
    /// Whether @p text is an address "Подключиться к серверу…" accepts (a known scheme and a host).
    static bool isConnectableAddress(const QString &text);
};

} // namespace Shell
