#include "GvfsAddress.h"

#include "MountInfo.h"

#include <QHash>

namespace Base {

namespace {

// The keys and values of a location folder's name: "sftp:host=nas,port=2222,user=anna" gives
// type "sftp", host "nas" ... Values are percent-encoded and hold no comma of their own.
std::optional<QHash<QByteArray, QByteArray>> parseLocationName(const QByteArray &name)
{
    const qsizetype colon = name.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    QHash<QByteArray, QByteArray> fields;
    fields.insert("type", name.left(colon));
    for (const QByteArray &item : name.mid(colon + 1).split(',')) {
        if (item.isEmpty())
            continue;
        const qsizetype equals = item.indexOf('=');
        if (equals <= 0)
            return std::nullopt;
        fields.insert(item.left(equals), QByteArray::fromPercentEncoding(item.mid(equals + 1)));
    }
    return fields;
}

QString text(const QByteArray &raw)
{
    return QString::fromUtf8(raw);
}

} // namespace

std::optional<QString> GvfsAddress::of(const QByteArray &path, const QByteArray &fuseRoot)
{
    if (fuseRoot.isEmpty() || !path.startsWith(fuseRoot + '/'))
        return std::nullopt;
    const QByteArray inside = path.mid(fuseRoot.size() + 1);
    const qsizetype slash = inside.indexOf('/');
    const std::optional<QHash<QByteArray, QByteArray>> fields = parseLocationName(slash < 0 ? inside : inside.left(slash));
    if (!fields)
        return std::nullopt;
    const QByteArray type = fields->value("type");
    QByteArray rest = slash < 0 ? QByteArray() : inside.mid(slash);
    while (rest.endsWith('/'))
        rest.chop(1);

    // Each kind of location and where its address keeps the host and the first folders.
    QByteArray scheme = type;
    QByteArray host = fields->value("host");
    QByteArray root = fields->value("prefix");
    if (type == "smb-share") {
        scheme = "smb";
        host = fields->value("server");
        root = '/' + fields->value("share");
    } else if (type == "afp-volume") {
        scheme = "afp";
        root = '/' + fields->value("volume");
    } else if (type == "dav" || type == "dav+sd") {
        if (fields->value("ssl") == "true")
            scheme = type == "dav" ? "davs" : "davs+sd";
    } else if (type != "sftp" && type != "ftp" && type != "ftps" && type != "ftpis" && type != "nfs") {
        return std::nullopt;
    }
    if (host.isEmpty())
        return std::nullopt;
    while (root.endsWith('/'))
        root.chop(1);

    QString address = text(scheme) + QStringLiteral("://");
    // What would end the user's part of the address stays escaped; the rest reads as it is.
    const auto escaped
        = [](QByteArray part) { return part.replace('%', "%25").replace('@', "%40").replace(':', "%3A").replace(';', "%3B"); };
    QByteArray user = escaped(fields->value("user"));
    if (!fields->value("domain").isEmpty() && !user.isEmpty())
        user = escaped(fields->value("domain")) + ';' + user;
    if (!user.isEmpty())
        address += text(user) + QLatin1Char('@');
    // A numeric IPv6 address is written in brackets in an address.
    address += host.contains(':') ? QLatin1Char('[') + text(host) + QLatin1Char(']') : text(host);
    if (const QByteArray port = fields->value("port"); !port.isEmpty())
        address += QLatin1Char(':') + text(port);
    address += text(root + rest);
    if (root.isEmpty() && rest.isEmpty())
        address += QLatin1Char('/');
    return address;
}

QString GvfsAddress::displayPath(const QByteArray &path)
{
    // Most paths are nowhere near the FUSE view: spare them the mount table.
    if (path.contains("/gvfs/")) {
        for (const Mount &mount : MountInfo::read()) {
            if (mount.fileSystem != "fuse.gvfsd-fuse")
                continue;
            if (const std::optional<QString> address = of(path, mount.mountPoint))
                return *address;
        }
    }
    return QString::fromUtf8(path);
}

} // namespace Base
