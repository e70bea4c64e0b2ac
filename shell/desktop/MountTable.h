#pragma once

#include <QByteArray>
#include <QList>

namespace Shell {

/// What kind of volume a mount is, for its icon and type name.
enum class VolumeKind { Fixed, Removable, Optical, Network, Ram };

/// One mounted file system, as the system's mount table lists it.
struct MountEntry
{
    QByteArray mountPoint;
    QByteArray fsType;
    QByteArray device;
    VolumeKind kind = VolumeKind::Fixed;
    bool userVisible = false; ///< a volume a user would see in the computer folder
    bool remote = false; ///< its file system may block or is slow to read: network or FUSE
};

/// A snapshot of the kernel's mount table (Base::MountInfo) with what the desktop makes of each
/// mount: its kind and whether a user would see it (GIO's guess). Reading it never touches a
/// mounted file system, so it is safe with network mounts that do not answer.
class MountTable
{
public:
    MountTable() = default;
    explicit MountTable(QList<MountEntry> entries)
        : m_entries(std::move(entries))
    { }
    /// Reads the current mount table.
    static MountTable read();

    const QList<MountEntry> &entries() const { return m_entries; }
    /// The mount @p path lies in (the one with the longest mount point that is a prefix of it).
    const MountEntry *mountOf(const QByteArray &path) const;
    /// The mount whose mount point is exactly @p path; null when there is none.
    const MountEntry *mountAt(const QByteArray &path) const;

    /// Whether a mount is one of the desktop's helpers rather than a volume: GVfs's FUSE view of its
    /// remote locations, the document portal's files (both under the user's runtime folder).
    /// GIO's own rule shows them when the runtime folder lies in the home folder.
    static bool isDesktopHelper(const QByteArray &fsType, const QByteArray &mountPoint, const QByteArray &runtimeDir);

    /// The kind of a mount from its file-system type, mount point and device alone.
    static VolumeKind classify(const QByteArray &fsType, const QByteArray &mountPoint, const QByteArray &device);

private:
    QList<MountEntry> m_entries;
};

} // namespace Shell
