/*
 * Reads the recently-used bookmark file with GLib's GBookmarkFile into items holding URI, name,
 * MIME type, last use and sort key. Each child's element is RecentItemPrefix with the URI.
 * enumerate keeps a list for the index accessors and detailsOf, childInfo rereads the file through
 * findItem, and childPath, openChild and runChild work from the URI in the element alone, reading
 * no file. Every item is a link and none binds as a folder.
 */
#include "RecentFolder.h"

#include "DetailText.h"
#include "GioHeaders.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "Launcher.h"
#include "NaturalOrderKey.h"
#include "RawPath.h"

#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

namespace Shell {

namespace {

// The local path of a file:// URI; nothing for other schemes.
std::optional<QByteArray> localPath(const QByteArray &uri)
{
    // g_filename_from_uri gives nothing for URIs that are not local files.
    GPtr<char> path(g_filename_from_uri(uri.constData(), nullptr, nullptr));
    if (!path)
        return std::nullopt;
    return QByteArray(path.get());
}

QDateTime toQDateTime(GDateTime *time)
{
    // A missing time gives an invalid QDateTime.
    if (!time)
        return {};
    // Only whole seconds are kept.
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(time));
}

} // namespace

RecentFolder::RecentFolder(ItemIdList id)
    : ShellFolder(std::move(id))
{ }

QByteArray RecentFolder::bookmarkFilePath()
{
    // Read from the environment each time (GLib would keep the first value it saw).
    return RawPath::join(QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)), "recently-used.xbel");
}

QString RecentFolder::nameOf(const QByteArray &uri, const QString &title)
{
    if (const std::optional<QByteArray> path = localPath(uri))
        return QFile::decodeName(RawPath::fileName(*path));
    if (!title.isEmpty())
        return title;
    // Without a title, a non-local item takes the URL's last segment, or the whole URI when that
    // is empty.
    const QUrl url = QUrl::fromEncoded(uri);
    const QString name = url.fileName();
    return name.isEmpty() ? QString::fromUtf8(uri) : name;
}

QList<RecentFolder::Item> RecentFolder::readItems()
{
    QList<Item> items;
    GBookmarkFile *bookmarks = g_bookmark_file_new();
    // A file that fails to load gives an empty list; the bookmark object is freed either way.
    if (g_bookmark_file_load_from_file(bookmarks, bookmarkFilePath().constData(), nullptr)) {
        gsize length = 0;
        gchar **uris = g_bookmark_file_get_uris(bookmarks, &length);
        for (gsize n = 0; n < length; ++n) {
            Item item;
            item.uri = uris[n];
            GPtr<char> title(g_bookmark_file_get_title(bookmarks, uris[n], nullptr));
            GPtr<char> mimeType(g_bookmark_file_get_mime_type(bookmarks, uris[n], nullptr));
            item.mimeType = QString::fromUtf8(mimeType.get());
            item.name = nameOf(item.uri, QString::fromUtf8(title.get()));
            // Programs that did not know a file's type record a stream of bytes; its name says more.
            if (item.mimeType.isEmpty() || item.mimeType == QLatin1String("application/octet-stream")) {
                const QMimeType byName = IconProvider::mimeTypeForFileName(QFile::encodeName(item.name));
                if (!byName.isDefault())
                    item.mimeType = byName.name();
            }
            const QDateTime visited = toQDateTime(g_bookmark_file_get_visited_date_time(bookmarks, uris[n], nullptr));
            const QDateTime modified = toQDateTime(g_bookmark_file_get_modified_date_time(bookmarks, uris[n], nullptr));
            // The later of the visited and modified times counts as the last use.
            item.lastUsed = std::max(visited, modified);
            // The sort key is built from the name and the URI.
            item.key = NaturalOrderKey::forText(item.name, item.uri);
            items.append(item);
        }
        g_strfreev(uris);
    }
    g_bookmark_file_free(bookmarks);
    return items;
}

std::optional<RecentFolder::Item> RecentFolder::findItem(const QByteArray &element)
{
    const std::optional<QByteArray> uri = ItemElements::payload(element, ItemElements::RecentItemPrefix);
    if (!uri)
        return std::nullopt;
    // Each lookup rereads the whole file and returns the first item with that URI.
    for (const Item &item : readItems()) {
        if (item.uri == *uri)
            return item;
    }
    return std::nullopt;
}

void RecentFolder::enumerate(ObjectTypes types)
{
    m_items.clear();
    // Recent items are non-folders, so a folders-only listing stays empty.
    if (types & ObjectType::NonFolders)
        m_items = readItems();
}

QByteArray RecentFolder::childElement(qsizetype i) const
{
    return ItemElements::withPayload(ItemElements::RecentItemPrefix, m_items[i].uri);
}

ItemAttributes RecentFolder::attributes(qsizetype i) const
{
    Q_UNUSED(i);
    // Every item is a link.
    return ItemAttribute::Link;
}

bool RecentFolder::hasSubfolders(qsizetype i) const
{
    Q_UNUSED(i);
    return false;
}

QIcon RecentFolder::icon(qsizetype i) const
{
    const Item &item = m_items[i];
    if (!item.mimeType.isEmpty())
        return IconProvider::iconForMimeType(item.mimeType);
    // Without a MIME type the icon is chosen by the file name.
    return IconProvider::iconForFileName(QFile::encodeName(item.name));
}

std::optional<ColumnInfo> RecentFolder::columnDetails(int column) const
{
    switch (column) {
    case NameColumn:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 25, true };
    case LocationColumn:
        return ColumnInfo { QStringLiteral("Расположение"), AlignLeft, 30, true };
    case TypeColumn:
        return ColumnInfo { QStringLiteral("Тип"), AlignLeft, 16, true };
    case LastUsedColumn:
        return ColumnInfo { QStringLiteral("Последнее использование"), AlignLeft, 25, true };
    default:
        return std::nullopt;
    }
}

QString RecentFolder::detailsOf(qsizetype itemIndex, int column) const
{
    if (itemIndex < 0 || itemIndex >= count())
        return {};
    const Item &item = m_items[itemIndex];
    switch (column) {
    case NameColumn:
        return item.name;
    case LocationColumn:
        // A local item shows its directory; others show the URI without its last segment.
        if (const std::optional<QByteArray> path = localPath(item.uri))
            return QFile::decodeName(RawPath::directory(*path));
        return QUrl::fromEncoded(item.uri).adjusted(QUrl::RemoveFilename).toDisplayString();
    case TypeColumn:
        // No MIME type gives an empty type cell.
        return item.mimeType.isEmpty() ? QString() : IconProvider::typeName(QMimeDatabase().mimeTypeForName(item.mimeType));
    case LastUsedColumn:
        return DetailText::dateCell(item.lastUsed);
    default:
        return {};
    }
}

std::unique_ptr<ShellFolder> RecentFolder::bindToChild(const QByteArray &element) const
{
    Q_UNUSED(element);
    return nullptr; // shortcuts, not folders: opening one opens its target
}

std::optional<ItemInfo> RecentFolder::childInfo(const QByteArray &element) const
{
    const std::optional<Item> item = findItem(element);
    if (!item)
        return std::nullopt;
    ItemInfo info;
    info.displayName = item->name;
    info.attributes = ItemAttribute::Link;
    info.icon = item->mimeType.isEmpty() ? IconProvider::iconForFileName(QFile::encodeName(item->name))
                                         : IconProvider::iconForMimeType(item->mimeType);
    info.openIcon = info.icon;
    return info;
}

std::optional<QByteArray> RecentFolder::childPath(const QByteArray &element) const
{
    const std::optional<QByteArray> uri = ItemElements::payload(element, ItemElements::RecentItemPrefix);
    if (!uri)
        return std::nullopt;
    return localPath(*uri);
}

bool RecentFolder::openChild(const QByteArray &element) const
{
    const std::optional<QByteArray> uri = ItemElements::payload(element, ItemElements::RecentItemPrefix);
    // The URI is handed to Launcher as it stands.
    return uri && Launcher::openUri(*uri);
}

bool RecentFolder::runChild(const QByteArray &element) const
{
    const std::optional<QByteArray> uri = ItemElements::payload(element, ItemElements::RecentItemPrefix);
    if (!uri)
        return false;
    // A local item goes to runPath with its file path; other URIs are opened as by openChild.
    if (const std::optional<QByteArray> path = localPath(*uri))
        return Launcher::runPath(*path);
    return Launcher::openUri(*uri);
}

} // namespace Shell
