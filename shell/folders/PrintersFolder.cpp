/*
 * Lists the print server's destinations as children, none of them folders. enumerate copies
 * PrintServer::destinations() into m_items with a display name and sort key, and the index
 * accessors read m_items. A child's element is PrinterPrefix with the name, plus "/instance" when
 * there is one; lookups by element go through findPrinter, which asks the server again and
 * compares elements. Icons are built on first use and kept per item, the default printer's with an
 * emblem. Opening a printer launches a print-queue viewer found among the desktop entries.
 */
#include "PrintersFolder.h"

#include "GioHeaders.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "Launcher.h"
#include "NaturalOrderKey.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace Shell {

namespace {

QByteArray elementOf(const PrinterInfo &printer)
{
    // Both listing and lookup build elements through printerElement, so they compare equal.
    return PrintersFolder::printerElement(printer.name, printer.instance);
}

QString displayNameOf(const PrinterInfo &printer)
{
    QString name = QString::fromUtf8(printer.name);
    // Name "lab" with instance "duplex" shows as "lab/duplex".
    if (!printer.instance.isEmpty())
        name += u'/' + QString::fromUtf8(printer.instance);
    return name;
}

std::optional<PrinterInfo> findPrinter(const QByteArray &element)
{
    // Elements of other kinds are rejected before the server is asked.
    if (!ItemElements::payload(element, ItemElements::PrinterPrefix))
        return std::nullopt;
    for (PrinterInfo &printer : PrintServer::destinations()) {
        if (elementOf(printer) == element)
            return std::move(printer);
    }
    return std::nullopt;
}

QString stateText(const PrinterInfo &printer)
{
    QString text;
    switch (printer.state) {
    case 3:
        text = QStringLiteral("Готов");
        break;
    case 4:
        text = QStringLiteral("Печать");
        break;
    case 5:
        text = QStringLiteral("Остановлен");
        break;
    // States other than 3, 4 and 5 leave the text empty.
    default:
        break;
    }
    if (!printer.acceptingJobs)
        text += text.isEmpty() ? QStringLiteral("Не принимает задания") : QStringLiteral(", не принимает задания");
    return text;
}

/// The printer icon; the default printer's carries a check emblem in its lower right corner.
QIcon printerIcon(bool isDefault)
{
    const QIcon base = IconProvider::themed(QStringLiteral("printer"), IconProvider::Fallback::Printer);
    if (!isDefault)
        return base;
    const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-default"));
    // Without an emblem in the theme the default printer keeps the plain icon.
    if (emblem.isNull())
        return base;
    QIcon marked;
    for (const int size : { 16, 22, 24, 32, 48, 64 }) {
        QPixmap pixmap = base.pixmap(size, size);
        // Sizes the base icon cannot give are left out of the marked icon.
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        // The emblem is half the size, at least 8, in the lower right: at 16 it is 8 wide at (8,
        // 8), at 48 it is 24 wide at (24, 24).
        const int emblemSize = std::max(8, size / 2);
        painter.drawPixmap(size - emblemSize, size - emblemSize, emblem.pixmap(emblemSize, emblemSize));
        // Painting is ended before the pixmap is copied into the icon.
        painter.end();
        marked.addPixmap(pixmap);
    }
    // If no size gave a pixmap, the plain icon is used.
    return marked.isNull() ? base : marked;
}

/// The desktop's print-queue viewer: a desktop entry of the category Printing meant for this
/// desktop, the one with the smallest id when there are several; and whether it takes URIs.
std::optional<std::pair<QByteArray, bool>> queueViewer()
{
    std::optional<std::pair<QByteArray, bool>> best;
    GList *all = g_app_info_get_all();
    for (GList *node = all; node; node = node->next) {
        GAppInfo *info = G_APP_INFO(node->data);
        // Only desktop entries shown in the current desktop count.
        if (!G_IS_DESKTOP_APP_INFO(info) || !g_desktop_app_info_get_show_in(G_DESKTOP_APP_INFO(info), nullptr))
            continue;
        const char *categories = g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(info));
        // The category list is split on ';' and must hold "Printing" exactly.
        if (!categories || !QByteArray(categories).split(';').contains("Printing"))
            continue;
        const QByteArray id(g_app_info_get_id(info));
        // Keeping the smallest id, compared bytewise, gives the same viewer whatever order GLib
        // lists them in.
        if (!id.isEmpty() && (!best || id < best->first))
            best = std::make_pair(id, bool(g_app_info_supports_uris(info)));
    }
    // The id is already copied, so freeing the list and its app infos is done last.
    g_list_free_full(all, g_object_unref);
    return best;
}

} // namespace

PrintersFolder::PrintersFolder(ItemIdList id)
    : ShellFolder(std::move(id))
{ }

PrintersFolder::~PrintersFolder() = default;

QByteArray PrintersFolder::printerElement(const QByteArray &name, const QByteArray &instance)
{
    // Without an instance the payload is the name alone.
    return ItemElements::withPayload(ItemElements::PrinterPrefix, instance.isEmpty() ? name : name + '/' + instance);
}

void PrintersFolder::enumerate(ObjectTypes types)
{
    m_items.clear();
    // Printers are never folders, so a folders-only listing stays empty.
    if (!(types & ObjectType::NonFolders))
        return;
    for (PrinterInfo &printer : PrintServer::destinations()) {
        // The name and sort key are filled after the move, from the moved printer.
        Item item { std::move(printer), {}, {}, {} };
        item.name = displayNameOf(item.printer);
        item.sortKey = NaturalOrderKey::forText(item.name, elementOf(item.printer));
        m_items.push_back(std::move(item));
    }
}

qsizetype PrintersFolder::count() const
{
    return qsizetype(m_items.size());
}

QByteArray PrintersFolder::childElement(qsizetype i) const
{
    return elementOf(m_items.at(i).printer);
}

QString PrintersFolder::displayName(qsizetype i) const
{
    return m_items.at(i).name;
}

ItemAttributes PrintersFolder::attributes(qsizetype) const
{
    return {};
}

bool PrintersFolder::hasSubfolders(qsizetype) const
{
    return false;
}

QByteArrayView PrintersFolder::sortKey(qsizetype i) const
{
    return m_items.at(i).sortKey;
}

QIcon PrintersFolder::icon(qsizetype i) const
{
    const Item &item = m_items.at(i);
    // The icon is built on first request and kept in the mutable field.
    if (!item.icon)
        item.icon = printerIcon(item.printer.isDefault);
    return *item.icon;
}

bool PrintersFolder::isDefault(qsizetype i) const
{
    return m_items.at(i).printer.isDefault;
}

std::optional<ColumnInfo> PrintersFolder::columnDetailsEx(int column) const
{
    switch (column) {
    case 0:
        return ColumnInfo { QStringLiteral("Имя"), AlignLeft, 25, true };
    case 1:
        return ColumnInfo { QStringLiteral("Документы"), AlignRight, 10, true };
    case 2:
        return ColumnInfo { QStringLiteral("Состояние"), AlignLeft, 15, true };
    case 3:
        return ColumnInfo { QStringLiteral("Расположение"), AlignLeft, 20, true };
    case 4:
        return ColumnInfo { QStringLiteral("Модель"), AlignLeft, 25, true };
    case 5:
        return ColumnInfo { QStringLiteral("Сообщение"), AlignLeft, 30, false };
    case 6:
        return ColumnInfo { QStringLiteral("Описание"), AlignLeft, 25, false };
    default:
        return std::nullopt;
    }
}

QString PrintersFolder::detailsEx(qsizetype item, int column) const
{
    // An index outside the list gives empty text.
    if (item < 0 || item >= count())
        return {};
    const PrinterInfo &printer = m_items.at(item).printer;
    switch (column) {
    case 0:
        return m_items.at(item).name;
    case 1:
        // A negative job count shows as an empty cell.
        return printer.queuedJobs < 0 ? QString() : QString::number(printer.queuedJobs);
    case 2:
        return stateText(printer);
    case 3:
        return printer.location;
    case 4:
        return printer.makeAndModel;
    case 5:
        return printer.stateMessage;
    case 6:
        return printer.info;
    default:
        return {};
    }
}

std::unique_ptr<ShellFolder> PrintersFolder::bindToChild(const QByteArray &) const
{
    // No printer binds as a folder.
    return nullptr;
}

std::optional<ItemInfo> PrintersFolder::childInfo(const QByteArray &element) const
{
    const std::optional<PrinterInfo> printer = findPrinter(element);
    if (!printer)
        return std::nullopt;
    // The icon is built afresh here: the element lookup has no cached item.
    const QIcon icon = printerIcon(printer->isDefault);
    return ItemInfo { displayNameOf(*printer), {}, icon, icon };
}

bool PrintersFolder::openChild(const QByteArray &element) const
{
    const std::optional<PrinterInfo> printer = findPrinter(element);
    if (!printer)
        return false;
    const std::optional<std::pair<QByteArray, bool>> viewer = queueViewer();
    if (!viewer)
        return false;
    const auto &[viewerId, takesUris] = *viewer;
    // The URI is passed only when the viewer takes URIs and the printer has one; otherwise the
    // viewer starts alone.
    if (takesUris && !printer->uri.isEmpty())
        return Launcher::launchDesktopIdWithUri(viewerId, printer->uri);
    return Launcher::launchDesktopId(viewerId);
}

} // namespace Shell
