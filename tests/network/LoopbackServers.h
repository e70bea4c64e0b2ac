#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/// What the private servers of the network tests share.
namespace LoopbackServers {

/// A TCP port on 127.0.0.1 that nothing listens on now.
int freePort();
/// Whether something accepts connections on 127.0.0.1:@p port.
bool listening(int port);
/// Writes @p text to @p path, with @p permissions when given.
bool writeText(const QString &path, const QByteArray &text, QFile::Permissions permissions = {});

} // namespace LoopbackServers
