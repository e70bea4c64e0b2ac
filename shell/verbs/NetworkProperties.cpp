#include "NetworkProperties.h"

#include "MountInfo.h"
#include "QuantityText.h"
#include "StallGuard.h"

#include <QFile>
#include <QUrl>
#include <sys/statvfs.h>

namespace Shell {

std::optional<qint64> NetworkProperties::freeSpace(const QByteArray &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // Owned by the helper thread too: it may outlive this call on a server that stopped answering.
    struct Answer
    {
        bool ok = false;
        struct statvfs st = {};
    };
    auto answer = std::make_shared<Answer>();
    const auto ask = [answer, path] { answer->ok = ::statvfs(path.constData(), &answer->st) == 0; };
    const QByteArray mount = Base::MountInfo::remoteMountOf(Base::MountInfo::read(), path);
    if (mount.isEmpty())
        ask();
    else if (!Base::StallGuard::run(mount, ask))
        return std::nullopt;
    // A server that does not tell its space answers with an empty file system.
    if (!answer->ok || answer->st.f_blocks == 0)
        return std::nullopt;
    return qint64(answer->st.f_bavail) * qint64(answer->st.f_frsize);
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
        rows.append({ QStringLiteral("Адрес"), QString::fromUtf8(location.key) });
        rows.append({ QStringLiteral("Протокол"), protocol });
        rows.append({ QStringLiteral("Сервер"), server });
        if (!url.userName().isEmpty())
            rows.append({ QStringLiteral("Пользователь"), url.userName() });
    }
    rows.append({ QStringLiteral("Состояние"), location.mounted ? QStringLiteral("Подключено") : QStringLiteral("Не подключено") });
    if (location.mounted) {
        if (const std::optional<qint64> free = freeSpace(location.path))
            rows.append({ QStringLiteral("Свободно"), QuantityText::dataSize(*free) });
    }
    return rows;
}

} // namespace Shell
