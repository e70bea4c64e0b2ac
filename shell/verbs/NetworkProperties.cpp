/*
 * Builds the property rows of a network location and asks its file system for free space. rows
 * shows a kernel mount by its mount point and any other location by its parsed URL, then the
 * connection state. Only when the location is mounted does it add the free space from freeSpace,
 * which runs statvfs through a bounded call so an unresponsive server gives nothing instead of
 * blocking.
 */
#include "NetworkProperties.h"

#include "BoundedCall.h"
#include "QuantityText.h"

#include <QFile>
#include <QUrl>
#include <sys/statvfs.h>

namespace Shell {

std::optional<qint64> NetworkProperties::freeSpace(const QByteArray &path)
{
    // An empty path, such as that of a location with nothing mounted, is not asked.
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<std::optional<struct statvfs>> answer = Base::BoundedCall::run(
        path, [path]() -> std::optional<struct statvfs> {
            struct statvfs st = {};
            return ::statvfs(path.constData(), &st) == 0 ? std::optional(st) : std::nullopt;
        });
    // The outer optional is empty when the bounded call gives no answer, and the inner one is
    // empty when statvfs fails.
    if (!answer || !*answer)
        return std::nullopt;
    const struct statvfs &st = **answer;
    // A server that does not tell its space answers with an empty file system.
    if (st.f_blocks == 0)
        return std::nullopt;
    // Blocks free for unprivileged users times the fragment size: 1000 available blocks of 4096
    // bytes give 4,096,000 bytes.
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

QList<ItemProperties::Row> NetworkProperties::rows(const NetworkLocation &location)
{
    QList<ItemProperties::Row> rows;
    const QString protocol = NetworkLocations::protocolName(location.scheme);
    if (location.kernelMount) {
        rows.append({ QStringLiteral("Точка монтирования"), QFile::decodeName(location.key) });
        rows.append({ QStringLiteral("Протокол"), protocol });
    } else {
        const QUrl url(QString::fromUtf8(location.key));
        QString server = url.host();
        if (url.port() > 0)
            server += QLatin1Char(':') + QString::number(url.port());
        rows.append({ QStringLiteral("Адрес"), NetworkLocations::displayAddress(location.key) });
        rows.append({ QStringLiteral("Протокол"), protocol });
        // A server found by its announcement may be addressed by a name that is no host name.
        if (!server.isEmpty())
            rows.append({ QStringLiteral("Сервер"), server });
        if (!url.userName().isEmpty())
            rows.append({ QStringLiteral("Пользователь"), url.userName() });
    }
    rows.append({ QStringLiteral("Состояние"), location.mounted ? QStringLiteral("Подключено") : QStringLiteral("Не подключено") });
    // Free space is asked only for a mounted location; an unknown or failed answer leaves the row
    // out.
    if (location.mounted) {
        if (const std::optional<qint64> free = freeSpace(location.path))
            rows.append({ QStringLiteral("Свободно"), QuantityText::dataSize(*free) });
    }
    return rows;
}

} // namespace Shell
