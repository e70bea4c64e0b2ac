#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>

namespace Shell {

/// What a .trashinfo file says of a trashed item. A field the file does not give, or gives
/// malformed, is left empty.
struct TrashInfo
{
    QByteArray originalPath; ///< absolute raw path; empty when unknown
    QDateTime deletionDate; ///< local time; invalid when unknown
};

/// The home trash as freedesktop.org lays it out: $XDG_DATA_HOME/Trash with its files/
/// and info/ folders. Items in it are named by their name in files/.
class Trash
{
public:
    /// The home trash folder ($XDG_DATA_HOME/Trash, or ~/.local/share/Trash).
    static QByteArray homeTrashPath();
    static QByteArray filesPath() { return homeTrashPath() + "/files"; }
    static QByteArray infoPath() { return homeTrashPath() + "/info"; }
    /// The path of trashed item @p name and of its info file.
    static QByteArray itemPath(const QByteArray &name);
    static QByteArray infoFilePath(const QByteArray &name);

    /// Parses the text of a .trashinfo file; a relative Path is taken relative to @p topDirectory.
    static TrashInfo parseInfo(QByteArrayView text, const QByteArray &topDirectory);
    /// Reads the info of trashed item @p name; empty fields when it is missing or malformed.
    static TrashInfo readInfo(const QByteArray &name);
    /// The names in files/ of the home trash, in directory order.
    static QList<QByteArray> itemNames();
    /// Whether an item at @p path can go to a trash at all. A location of GVfs's FUSE view (SFTP,
    /// WebDAV, SMB...) has none: GIO refuses to trash there, and GVfs's own backends keep no trash.
    /// Decided from the path alone, so that asking never waits for a server.
    static bool isAvailableFor(const QByteArray &path);
};

} // namespace Shell
