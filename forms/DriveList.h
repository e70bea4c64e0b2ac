#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace Base {
struct Mount;
}

namespace Forms {

/// The drives of the drive box: the mounted volumes a user would see, read from the kernel's
/// mount table (/proc/self/mountinfo). System-internal file systems (proc, sysfs, cgroups, ...)
/// and mounts under system folders (/proc, /sys, /dev, /run, /boot, ...) are left out, and so is
/// any volume of a kind the box has no picture for. Reading never touches a volume itself: no stat
/// of network mounts, no reading of removable media.
class DriveList
{
public:
    enum class Kind { Removable, Fixed, Network, Optical, Ram };

    struct Drive
    {
        QByteArray mountPoint; ///< raw bytes, as the kernel has it
        QByteArray source; ///< the mounted device or remote share
        QByteArray fileSystem;
        Kind kind = Kind::Fixed;
        QString label; ///< the volume label, empty when none can be read
        /// What the box shows: "/media/stick", "/: [label]" or "/net: server:/export".
        QString caption() const;
    };

    /// What classifying a mount needs to know about its device; the system's answers by default.
    struct Probe
    {
        std::function<bool(const QByteArray &device)> isRemovable;
        std::function<QString(const QByteArray &device)> label;
    };

    /// Answers from sysfs (/sys/class/block/NAME/removable); labels from /dev/disk/by-label, else libblkid.
    static Probe systemProbe();

    /// The drives in @p mountInfo (text in the format of /proc/self/mountinfo), in mount-point
    /// order. A mount point mounted over keeps only its topmost mount.
    static QList<Drive> parse(const QByteArray &mountInfo, const Probe &probe);

    /// The drives mounted now.
    static QList<Drive> read();

    /// The drive holding @p path (absolute, raw): the one with the longest mount point that is
    /// @p path or one of its ancestors; -1 when none is.
    static int driveOf(const QList<Drive> &drives, const QByteArray &path);

private:
    static QList<Drive> fromMounts(const QList<Base::Mount> &mounts, const Probe &probe);
};

} // namespace Forms
