#include "NetworkDiscovery.h"

#include "GioHeaders.h"

namespace Shell {

std::optional<NetworkLocation> NetworkDiscovery::locationOf(const QString &displayName, const QByteArray &targetUri)
{
    // Read by hand, not as a URL: a WebDAV server found by its announcement is addressed by the
    // announced name, spaces and all ("davs+sd://Secure%20Cloud._webdavs._tcp.local").
    const qsizetype separator = targetUri.indexOf("://");
    // A negative result means there is no "://", and zero means the scheme is empty; both are
    // rejected.
    if (separator <= 0)
        return std::nullopt;
    const QByteArray scheme = targetUri.left(separator).toLower();
    QByteArray authority = targetUri.mid(separator + 3);
    if (const qsizetype slash = authority.indexOf('/'); slash >= 0)
        authority.truncate(slash);
    authority = authority.mid(authority.lastIndexOf('@') + 1);
    if (authority.isEmpty() || authority.startsWith(':') || !NetworkLocations::isNetworkScheme(scheme))
        return std::nullopt;
    NetworkLocation location;
    location.key = targetUri;
    location.scheme = QString::fromLatin1(scheme);
    location.name = displayName.trimmed().isEmpty() ? NetworkLocations::nameForUri(targetUri) : displayName;
    location.discovered = true;
    return location;
}

QList<NetworkLocation> NetworkDiscovery::read()
{
    QList<NetworkLocation> found;
    GVfs *vfs = g_vfs_get_default();
    if (!vfs || !g_vfs_is_active(vfs))
        return found;
    GObjectPtr<GFile> network(g_file_new_for_uri("network:///"));
    if (g_file_is_native(network.get()))
        return found;
    GError *error = nullptr;
    GObjectPtr<GFileEnumerator> enumerator(g_file_enumerate_children(network.get(),
        G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME "," G_FILE_ATTRIBUTE_STANDARD_TARGET_URI, G_FILE_QUERY_INFO_NONE, nullptr, &error));
    if (!enumerator) {
        // No network backend (GVfs without its discovery parts): nothing discovered, nothing to say.
        g_clear_error(&error);
        return found;
    }
    // Null means either the end of the list or an error; in both cases the loop stops and the
    // error is cleared below.
    while (GFileInfo *info = g_file_enumerator_next_file(enumerator.get(), nullptr, &error)) {
        const char *target = g_file_info_get_attribute_string(info, G_FILE_ATTRIBUTE_STANDARD_TARGET_URI);
        const char *name = g_file_info_get_attribute_string(info, G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME);
        if (target) {
            // A missing display name becomes empty, so locationOf() names the location from its
            // address.
            if (std::optional<NetworkLocation> location = locationOf(QString::fromUtf8(name ? name : ""), target))
                found.append(*location);
        }
        g_object_unref(info);
    }
    g_clear_error(&error);
    return found;
}

} // namespace Shell
