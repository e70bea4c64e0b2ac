/*
 * Resolves MIME types and icons for file names and type names, caching every answer for the life
 * of the process. A file name is reduced to a key of its last one or two extensions, or the whole
 * name. The key gets a slot in a table that only grows, and the slot holds the type found by glob
 * and, once asked for, its icon. Icons come from the theme through iconForMimeType, else from
 * icons shipped as Qt resources. setUpTheme() sets the search paths and theme name that every
 * later theme lookup depends on.
 */
#include "IconProvider.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <vector>

namespace Shell {

namespace {

struct TypeEntry
{
    QMimeType type;
    // Filled by iconOf() on first request; iconResolved, not the icon's emptiness, records that
    // the lookup was done.
    QIcon icon; // resolved on first request
    bool iconResolved = false;
};

struct TypeCache
{
    QMimeDatabase database;
    QHash<QByteArray, int> slotByKey;
    // Entries are only appended, never removed, so a slot stays valid; index 0 is the placeholder
    // that mimeTypeOf and iconOf refuse.
    std::vector<TypeEntry> entries { TypeEntry {} }; // slot 0 stays empty: "not resolved yet"
    QHash<QString, QIcon> iconByMimeName;
};

TypeCache &cache()
{
    static TypeCache instance;
    return instance;
}

// The part of a name that decides its type by glob: the last two extensions ("tar.gz" patterns
// exist), or the whole name when it has no extension ("Makefile", "README" patterns exist).
QByteArrayView cacheKey(QByteArrayView name)
{
    // Examples: "archive.tar.gz" gives ".tar.gz", "photo.jpg" gives ".jpg", "Makefile" gives
    // itself. A dot at index 0 does not count, so ".bashrc" is keyed whole and ".config.json" keys
    // on ".json".
    const qsizetype lastDot = name.lastIndexOf('.');
    if (lastDot <= 0)
        return name;
    const qsizetype previousDot = name.first(lastDot).lastIndexOf('.');
    if (previousDot > 0)
        return name.sliced(previousDot);
    return name.sliced(lastDot);
}

QString fallbackPath(IconProvider::Fallback which)
{
    switch (which) {
    case IconProvider::Fallback::Folder:
        return QStringLiteral(":/ombrel/icons/folder.svg");
    case IconProvider::Fallback::File:
        return QStringLiteral(":/ombrel/icons/file.svg");
    case IconProvider::Fallback::Computer:
        return QStringLiteral(":/ombrel/icons/computer.svg");
    case IconProvider::Fallback::Drive:
        return QStringLiteral(":/ombrel/icons/drive.svg");
    case IconProvider::Fallback::Printer:
        return QStringLiteral(":/ombrel/icons/printer.svg");
    case IconProvider::Fallback::Font:
        return QStringLiteral(":/ombrel/icons/font.svg");
    case IconProvider::Fallback::Applet:
        return QStringLiteral(":/ombrel/icons/applet.svg");
    case IconProvider::Fallback::Trash:
        return QStringLiteral(":/ombrel/icons/trash.svg");
    case IconProvider::Fallback::Home:
        return QStringLiteral(":/ombrel/icons/home.svg");
    case IconProvider::Fallback::Desktop:
        return QStringLiteral(":/ombrel/icons/desktop.svg");
    }
    return QStringLiteral(":/ombrel/icons/file.svg");
}

bool themeExists(const QString &name, const QStringList &searchPaths)
{
    for (const QString &path : searchPaths) {
        if (QFile::exists(path + QLatin1Char('/') + name + QStringLiteral("/index.theme")))
            return true;
    }
    return false;
}

} // namespace

void IconProvider::setUpTheme()
{
    // Existing search paths stay first; the usual icon folders are appended, each only when it
    // exists and is not already listed.
    QStringList paths = QIcon::themeSearchPaths();
    QStringList wanted;
    wanted << QDir::homePath() + QStringLiteral("/.icons");
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        wanted << dir + QStringLiteral("/icons");
    wanted << QStringLiteral("/usr/share/icons");
    for (const QString &path : std::as_const(wanted)) {
        if (!paths.contains(path) && QFileInfo::exists(path))
            paths << path;
    }
    QIcon::setThemeSearchPaths(paths);

    const QString current = QIcon::themeName();
    // An empty name, "hicolor" or a theme with no folder on the paths is replaced by the first of
    // Adwaita, breeze and gnome found; with none found the name stays.
    if (current.isEmpty() || current == QLatin1String("hicolor") || !themeExists(current, paths)) {
        for (const QString &candidate : { QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("gnome") }) {
            if (themeExists(candidate, paths)) {
                QIcon::setThemeName(candidate);
                break;
            }
        }
    }
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

QIcon IconProvider::fallback(Fallback which)
{
    static QHash<int, QIcon> icons;
    auto it = icons.find(int(which));
    if (it == icons.end())
        it = icons.insert(int(which), QIcon(fallbackPath(which)));
    return *it;
}

QIcon IconProvider::themed(const QString &name, Fallback which)
{
    // Cached by name alone: the first call for a name decides, so a later call with another
    // fallback, or after a theme change, gets the first answer.
    static QHash<QString, QIcon> icons;
    auto it = icons.find(name);
    if (it == icons.end())
        it = icons.insert(name, QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : fallback(which));
    return *it;
}

QIcon IconProvider::folderIcon()
{
    return themed(QStringLiteral("folder"), Fallback::Folder);
}

QIcon IconProvider::openFolderIcon()
{
    static const QIcon icon
        = QIcon::hasThemeIcon(QStringLiteral("folder-open")) ? QIcon::fromTheme(QStringLiteral("folder-open")) : folderIcon();
    return icon;
}

int IconProvider::slotForFileName(QByteArrayView rawName)
{
    TypeCache &c = cache();
    // Only the key is cached, while the database is asked with the whole name, so the first name
    // seen for a key decides the type of all later names sharing it.
    const QByteArray key = cacheKey(rawName).toByteArray();
    auto it = c.slotByKey.constFind(key);
    if (it != c.slotByKey.constEnd())
        return *it;
    QMimeType type;
    const QList<QMimeType> candidates = c.database.mimeTypesForFileName(QFile::decodeName(rawName.toByteArray()));
    // With several glob candidates the first is taken; with none, the generic octet-stream type.
    type = candidates.isEmpty() ? c.database.mimeTypeForName(QStringLiteral("application/octet-stream")) : candidates.first();
    // The new slot is the table's size before the push, so the first slot handed out is 1.
    const int slot = int(c.entries.size());
    c.entries.push_back(TypeEntry { type, {}, false });
    c.slotByKey.insert(key, slot);
    return slot;
}

QString IconProvider::typeName(const QMimeType &type)
{
    const QString comment = type.comment();
    // NOTE: QMimeType offers no way to ask which language a description is in; a Russian one is
    // written in Cyrillic.
    const bool russian = std::any_of(comment.cbegin(), comment.cend(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
    if (russian)
        return comment;
    if (type.name() == QLatin1String("inode/directory"))
        return QStringLiteral("Папка");
    // Types common on a desktop that the MIME database describes in English only.
    static const QHash<QString, QString> ownNames {
        { QStringLiteral("application/x-desktop"), QStringLiteral("Ярлык") },
        { QStringLiteral("audio/x-mpegurl"), QStringLiteral("Список воспроизведения") },
        { QStringLiteral("application/vnd.apple.mpegurl"), QStringLiteral("Список воспроизведения") },
        { QStringLiteral("application/toml"), QStringLiteral("Файл настроек TOML") },
        { QStringLiteral("application/x-troff-man"), QStringLiteral("Страница справочника") },
        { QStringLiteral("image/avif"), QStringLiteral("Изображение AVIF") },
        { QStringLiteral("image/jxl"), QStringLiteral("Изображение JPEG XL") },
    };
    const auto own = ownNames.constFind(type.name());
    if (own != ownNames.constEnd())
        return *own;
    const QString suffix = type.preferredSuffix();
    // Example: a type with suffix "xyz" and neither a Russian description nor an own name becomes
    // "Файл XYZ"; with no suffix it is just "Файл".
    return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл %1").arg(suffix.toUpper());
}

QMimeType IconProvider::mimeTypeOf(int slot)
{
    TypeCache &c = cache();
    // Slot 0, negative and unknown slots give an invalid QMimeType instead of reading outside the
    // table.
    if (slot <= 0 || size_t(slot) >= c.entries.size())
        return {};
    return c.entries[size_t(slot)].type;
}

QIcon IconProvider::iconOf(int slot)
{
    TypeCache &c = cache();
    if (slot <= 0 || size_t(slot) >= c.entries.size())
        return fallback(Fallback::File);
    TypeEntry &entry = c.entries[size_t(slot)];
    if (!entry.iconResolved) {
        entry.icon = iconForMimeType(entry.type.name());
        entry.iconResolved = true;
    }
    return entry.icon;
}

QMimeType IconProvider::mimeTypeForFileName(QByteArrayView rawName)
{
    return mimeTypeOf(slotForFileName(rawName));
}

QIcon IconProvider::iconForFileName(QByteArrayView rawName)
{
    return iconOf(slotForFileName(rawName));
}

QIcon IconProvider::iconForMimeType(const QString &name)
{
    TypeCache &c = cache();
    auto it = c.iconByMimeName.constFind(name);
    if (it != c.iconByMimeName.constEnd())
        return *it;
    QIcon icon;
    const QMimeType type = c.database.mimeTypeForName(name);
    // An unknown type still gets a try: "text/x-foo" is looked up as "text-x-foo".
    const QString iconName = type.isValid() ? type.iconName() : QString(name).replace(QLatin1Char('/'), QLatin1Char('-'));
    if (QIcon::hasThemeIcon(iconName)) {
        icon = QIcon::fromTheme(iconName);
    } else if (type.isValid() && QIcon::hasThemeIcon(type.genericIconName())) {
        icon = QIcon::fromTheme(type.genericIconName());
    } else if (name == QLatin1String("inode/directory")) {
        icon = fallback(Fallback::Folder);
    } else {
        icon = fallback(Fallback::File);
    }
    // Fallbacks are cached too, so a name the theme lacks is not looked up again.
    c.iconByMimeName.insert(name, icon);
    return icon;
}

} // namespace Shell
