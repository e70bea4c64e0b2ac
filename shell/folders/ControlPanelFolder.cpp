/*
 * Lists Control Panel's children and serves them by index from m_items, so enumerate must run
 * before count, displayName, icon and the other index calls. Enumerating puts the two fixed
 * folders first and then every GIO desktop entry that passes isApplet. The element-based calls
 * (childInfo, openChild) ignore m_items and reload the applet from its desktop-file id each time,
 * so an element still works after the list is rebuilt or before it is built at all. Icons are
 * built on first request and kept in the item.
 */
#include "ControlPanelFolder.h"

#include "FontsFolder.h"
#include "GioHeaders.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "Launcher.h"
#include "NaturalOrderKey.h"
#include "PrintersFolder.h"

#include <algorithm>

namespace Shell {

namespace {

// Built once; bindToChild and childInfo compare incoming elements against these to recognise the
// two fixed folders.
const QByteArray FontsElement = ItemElements::element(ItemElements::Fonts);
const QByteArray PrintersElement = ItemElements::element(ItemElements::Printers);

enum class Kind { Fonts, Printers, Applet };

// Matches whole ';'-separated entries only: "GNOME;Settings;" splits into "GNOME", "Settings" and
// "", so "Settings" matches, while a category such as "SettingsX" does not. A null string gives
// false.
bool hasCategory(const char *categories, QByteArrayView wanted)
{
    if (!categories)
        return false;
    const QList<QByteArray> list = QByteArray(categories).split(';');
    return std::any_of(list.begin(), list.end(), [&](const QByteArray &c) { return c == wanted; });
}

/// True if @p info is a settings applet the desktop shows.
bool isApplet(GAppInfo *info)
{
    // Only desktop-file app infos carry Categories, so any other GAppInfo type is rejected before
    // the cast.
    if (!info || !G_IS_DESKTOP_APP_INFO(info))
        return false;
    return g_app_info_should_show(info) && hasCategory(g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(info)), "Settings");
}

/// Loads the applet with desktop-file id @p id; null when there is none or it is no visible applet.
GObjectPtr<GAppInfo> loadApplet(const QByteArray &id)
{
    // Only a plain desktop-file id reaches GIO. An id with '/' is refused, and one with an
    // embedded NUL would be cut short by constData(), so a different id would be looked up.
    if (id.isEmpty() || id.contains('\0') || id.contains('/'))
        return {};
    // The pointer takes over the new reference. A null result from GIO fails isApplet and gives an
    // empty pointer.
    GObjectPtr<GAppInfo> info(G_APP_INFO(g_desktop_app_info_new(id.constData())));
    if (!isApplet(info.get()))
        return {};
    return info;
}

QString textOf(const char *text)
{
    // GIO returns null for an absent name or description; that becomes an empty string rather than
    // a crash in fromUtf8.
    return text ? QString::fromUtf8(text) : QString();
}

/// The theme icon a GIO icon names (its first name the theme has), or the icon file it points at.
QIcon iconOf(GIcon *gicon)
{
    // A themed icon uses the first of its names the current theme has. A file icon is used only if
    // Qt finds sizes in it. Anything else, including a null icon, falls through to the generic
    // settings icon.
    if (gicon && G_IS_THEMED_ICON(gicon)) {
        const char *const *names = g_themed_icon_get_names(G_THEMED_ICON(gicon));
        for (; names && *names; ++names) {
            const QString name = QString::fromUtf8(*names);
            if (QIcon::hasThemeIcon(name))
                return QIcon::fromTheme(name);
        }
    } else if (gicon && G_IS_FILE_ICON(gicon)) {
        GPtr<char> path(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(gicon))));
        if (path) {
            QIcon icon(QString::fromLocal8Bit(path.get()));
            if (!icon.availableSizes().isEmpty())
                return icon;
        }
    }
    return IconProvider::themed(QStringLiteral("preferences-system"), IconProvider::Fallback::Applet);
}

QIcon fontsIcon()
{
    return IconProvider::themed(QStringLiteral("preferences-desktop-font"), IconProvider::Fallback::Font);
}

QIcon printersIcon()
{
    return IconProvider::themed(QStringLiteral("printer"), IconProvider::Fallback::Printer);
}

} // namespace

// gicon holds its own reference so the icon can be built later, after GIO's list is freed. icon is
// mutable because the const icon() fills it on first use.
struct ControlPanelFolder::Item
{
    Kind kind;
    QByteArray element;
    QString name;
    QString comment;
    QByteArray sortKey;
    GObjectPtr<GIcon> gicon;
    mutable std::optional<QIcon> icon;
};

ControlPanelFolder::ControlPanelFolder(ItemIdList id)
    : ShellFolder(std::move(id))
{ }

ControlPanelFolder::~ControlPanelFolder() = default;

QByteArray ControlPanelFolder::appletId(const QByteArray &element)
{
    return ItemElements::payload(element, ItemElements::AppletPrefix).value_or(QByteArray());
}

void ControlPanelFolder::enumerate(ObjectTypes types)
{
    m_items.clear();
    // The fixed folders get fixed keys 0 and 1, so they keep this order ahead of the applets,
    // whose keys come from their names.
    if (types & ObjectType::Folders) {
        m_items.push_back({ Kind::Fonts, FontsElement, QStringLiteral("Шрифты"), {}, NaturalOrderKey::fixedKey(0), {}, {} });
        m_items.push_back({ Kind::Printers, PrintersElement, QStringLiteral("Принтеры"), {}, NaturalOrderKey::fixedKey(1), {}, {} });
    }
    if (!(types & ObjectType::NonFolders))
        return;
    // g_app_info_get_all() already drops Hidden entries, entries whose TryExec or Exec program is
    // missing, and ids shadowed by an earlier data folder; should_show() applies NoDisplay and
    // OnlyShowIn/NotShowIn against XDG_CURRENT_DESKTOP.
    GList *all = g_app_info_get_all();
    // The list owns one reference per entry and frees them all at the end, so nothing kept in an
    // Item may borrow from it.
    for (GList *node = all; node; node = node->next) {
        GAppInfo *info = G_APP_INFO(node->data);
        if (!isApplet(info))
            continue;
        const QByteArray id(g_app_info_get_id(info));
        // An entry without an id could not be found again by appletId or loadApplet, so it is not
        // listed.
        if (id.isEmpty())
            continue;
        Item item { Kind::Applet, ItemElements::withPayload(ItemElements::AppletPrefix, id), textOf(g_app_info_get_name(info)),
            textOf(g_app_info_get_description(info)), {}, {}, {} };
        item.sortKey = NaturalOrderKey::forText(item.name, item.element);
        // g_app_info_get_icon returns a borrowed pointer; the extra reference keeps it alive after
        // g_list_free_full below.
        if (GIcon *gicon = g_app_info_get_icon(info))
            item.gicon.reset(G_ICON(g_object_ref(gicon)));
        m_items.push_back(std::move(item));
    }
    g_list_free_full(all, g_object_unref);
}

qsizetype ControlPanelFolder::count() const
{
    return qsizetype(m_items.size());
}

QByteArray ControlPanelFolder::childElement(qsizetype i) const
{
    return m_items.at(i).element;
}

QString ControlPanelFolder::displayName(qsizetype i) const
{
    return m_items.at(i).name;
}

ItemAttributes ControlPanelFolder::attributes(qsizetype i) const
{
    // Fonts and Printers are folders; applets carry no attributes at all.
    return m_items.at(i).kind == Kind::Applet ? ItemAttributes() : ItemAttributes(ItemAttribute::Folder);
}

bool ControlPanelFolder::hasSubfolders(qsizetype) const
{
    return false;
}

QByteArrayView ControlPanelFolder::sortKey(qsizetype i) const
{
    return m_items.at(i).sortKey;
}

QIcon ControlPanelFolder::icon(qsizetype i) const
{
    const Item &item = m_items.at(i);
    // The icon is looked up once per item and reused on later calls until the next enumerate.
    if (!item.icon) {
        switch (item.kind) {
        case Kind::Fonts:
            item.icon = fontsIcon();
            break;
        case Kind::Printers:
            item.icon = printersIcon();
            break;
        case Kind::Applet:
            item.icon = iconOf(item.gicon.get());
            break;
        }
    }
    return *item.icon;
}

std::optional<ColumnInfo> ControlPanelFolder::columnDetailsEx(int column) const
{
    // Two columns, both shown by default: the name at width 25 and the applet's description at
    // width 50.
    switch (column) {
    case 0:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 25, true };
    case 1:
        return ColumnInfo { QStringLiteral("Описание"), AlignLeft, 50, true };
    default:
        return std::nullopt;
    }
}

QString ControlPanelFolder::detailsEx(qsizetype item, int column) const
{
    // An out-of-range index gives an empty string instead of letting at() throw.
    if (item < 0 || item >= count())
        return {};
    switch (column) {
    case 0:
        return m_items.at(item).name;
    case 1:
        return m_items.at(item).comment;
    default:
        return {};
    }
}

std::unique_ptr<ShellFolder> ControlPanelFolder::bindToChild(const QByteArray &element) const
{
    // Only the two fixed folders bind. An applet element gives null because applets are launched
    // through openChild, not browsed.
    if (element == FontsElement)
        return std::make_unique<FontsFolder>(id().child(element));
    if (element == PrintersElement)
        return std::make_unique<PrintersFolder>(id().child(element));
    return nullptr;
}

std::optional<ItemInfo> ControlPanelFolder::childInfo(const QByteArray &element) const
{
    if (element == FontsElement) {
        const QIcon icon = fontsIcon();
        return ItemInfo { QStringLiteral("Шрифты"), ItemAttribute::Folder, icon, icon };
    }
    if (element == PrintersElement) {
        const QIcon icon = printersIcon();
        return ItemInfo { QStringLiteral("Принтеры"), ItemAttribute::Folder, icon, icon };
    }
    // Any other element must still name a visible Settings applet. The desktop entry is read again
    // here, so an entry removed since the listing gives nullopt.
    const GObjectPtr<GAppInfo> info = loadApplet(appletId(element));
    if (!info)
        return std::nullopt;
    const QIcon icon = iconOf(g_app_info_get_icon(info.get()));
    return ItemInfo { textOf(g_app_info_get_name(info.get())), {}, icon, icon };
}

bool ControlPanelFolder::openChild(const QByteArray &element) const
{
    const QByteArray id = appletId(element);
    // The id is checked again before launching, so an element for an entry that has since been
    // hidden or deleted gives false, and the launch is skipped.
    return loadApplet(id) && Launcher::launchDesktopId(id);
}

} // namespace Shell
