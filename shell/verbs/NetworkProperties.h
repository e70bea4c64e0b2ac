#pragma once

#include "ItemProperties.h"
#include "NetworkLocations.h"

namespace Shell {

/// The property rows of a network location: its address, protocol, server, user, and the free
/// space when the server tells it (asked with the bound of a network mount).
class NetworkProperties
{
public:
    static QList<ItemProperties::Row> rows(const NetworkLocation &location);
    /// The free bytes of the file system at @p path, asked with a bound; nothing when unknown.
    static std::optional<qint64> freeSpace(const QByteArray &path);
};

} // namespace Shell
