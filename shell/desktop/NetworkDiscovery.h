#pragma once

#include "NetworkLocations.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace Shell {

/// The servers GVfs discovers on the local network: the entries of its folder network:///, fed by
/// its DNS-SD backend (servers announcing SFTP, FTP, WebDAV or AFP through Avahi) and its SMB
/// browser. Each entry is a shortcut whose target is the server's address. Where GVfs or its
/// discovery backends are missing the folder lists nothing or does not exist: no servers, no error.
class NetworkDiscovery
{
public:
    /// The location an entry of network:/// stands for: its display name and target address
    /// (standard::target-uri); nothing for an entry that names no server (GVfs's "Windows Network",
    /// smb:///, is a place to browse workgroups, not a server) or whose address is no network one.
    static std::optional<NetworkLocation> locationOf(const QString &displayName, const QByteArray &targetUri);

    /// Reads network:/// through GIO. Blocks on GVfs's daemons (starting the network backend takes
    /// a second or two the first time): call it on a helper thread with a bound. Any thread.
    static QList<NetworkLocation> read();
};

} // namespace Shell
