#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Base {

/// The address a user knows a folder of GVfs's FUSE view by. GVfs shows each remote location it
/// mounts as one folder of its FUSE view, named by the location's mount description
/// ("sftp:host=nas,port=2222,user=anna"); a message that names such a folder by its path names a
/// place the user never saw. Reads names and the mount table only, never the mount itself.
class GvfsAddress
{
public:
    /// The address of @p path ("sftp://anna@nas:2222/srv/b") when it lies in a location folder of
    /// the FUSE view mounted at @p fuseRoot; nothing when it does not, or is of a kind not known here.
    static std::optional<QString> of(const QByteArray &path, const QByteArray &fuseRoot);
    /// @p path as a message shows it: by its address when it lies in GVfs's FUSE view of this
    /// process's mount table, as the path itself (UTF-8) otherwise.
    static QString displayPath(const QByteArray &path);
};

} // namespace Base
