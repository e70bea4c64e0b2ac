#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

namespace Shell {

/// Lists a folder of GVfs's FUSE view through GIO instead: GVfs's daemon reads the remote folder
/// with every child's type in one exchange, while the FUSE view gives no types and would cost one
/// round trip to the server per child (10,000 files: 0.4 s against 8 s over loopback SFTP).
///
/// Blocks until the server answers: call it on a helper thread with a bound (StallGuard).
class GvfsListing
{
public:
    enum class Type { File, Folder, Special };
    struct Child
    {
        QByteArray name; ///< raw, as the server has it
        Type type = Type::File; ///< of the link's target for a symbolic link
        bool link = false;
        bool broken = false; ///< a symbolic link whose target is not there
    };

    /// Whether @p path lies in GVfs's FUSE view of the runtime folder @p runtimeDir.
    static bool isInFuseView(const QByteArray &path, const QByteArray &runtimeDir);
    /// The children of the folder at FUSE path @p path; nothing when GVfs cannot list it this way
    /// (the caller then reads the FUSE path itself).
    static std::optional<std::vector<Child>> read(const QByteArray &path);
};

} // namespace Shell
