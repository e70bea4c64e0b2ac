/*
 * Builds the ItemInfo of the fixed virtual items through one helper. Each is a Folder with a
 * themed icon, the same icon when open, and a fallback for themes that lack it; only the home
 * folder also carries FileSystem. info compares the element with each ItemElements constant in
 * turn and gives nothing for any other element. homePath gives the home folder as raw bytes.
 */
#include "VirtualItems.h"

#include "IconProvider.h"
#include "ItemElements.h"

#include <QDir>
#include <QFile>

namespace Shell {

namespace {

// extra is added to Folder and never replaces it.
ItemInfo folderInfo(const QString &name, const QString &iconName, IconProvider::Fallback fallback, ItemAttributes extra = {})
{
    ItemInfo info;
    info.displayName = name;
    info.attributes = ItemAttribute::Folder | extra;
    info.icon = IconProvider::themed(iconName, fallback);
    info.openIcon = info.icon;
    return info;
}

} // namespace

ItemInfo VirtualItems::desktop()
{
    return folderInfo(QStringLiteral("Рабочий стол"), QStringLiteral("user-desktop"), IconProvider::Fallback::Desktop);
}

std::optional<ItemInfo> VirtualItems::info(const QByteArray &element)
{
    using namespace ItemElements;
    if (is(element, Computer))
        return folderInfo(QStringLiteral("Компьютер"), QStringLiteral("computer"), IconProvider::Fallback::Computer);
    if (is(element, Home))
        return folderInfo(
            QStringLiteral("Домашняя папка"), QStringLiteral("user-home"), IconProvider::Fallback::Home, ItemAttribute::FileSystem);
    if (is(element, Network))
        return folderInfo(QStringLiteral("Сеть"), QStringLiteral("network-workgroup"), IconProvider::Fallback::Computer);
    if (is(element, Trash))
        return folderInfo(QStringLiteral("Корзина"), QStringLiteral("user-trash"), IconProvider::Fallback::Trash);
    if (is(element, ControlPanel))
        return folderInfo(QStringLiteral("Панель управления"), QStringLiteral("preferences-system"), IconProvider::Fallback::Applet);
    if (is(element, Recent))
        return folderInfo(QStringLiteral("Недавние документы"), QStringLiteral("document-open-recent"), IconProvider::Fallback::Folder);
    return std::nullopt;
}

QByteArray VirtualItems::homePath()
{
    // HOME wins when it is set and non-empty; otherwise Qt's home path is used, encoded to bytes
    // with QFile::encodeName.
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty())
        home = QFile::encodeName(QDir::homePath());
    // Trailing slashes are chopped but a lone slash is kept: "/home/u//" becomes "/home/u" and "/"
    // stays "/".
    while (home.size() > 1 && home.endsWith('/'))
        home.chop(1);
    return home;
}

} // namespace Shell
