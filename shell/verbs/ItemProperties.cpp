/*
 * Builds the property-sheet contents of one namespace item and changes a file's permission bits.
 * ItemProperties::of first takes the general facts from the namespace. For items with a
 * file-system path, other than printers and applets, it reads the file's status through a bounded
 * call so a slow mount cannot block it. It then fills kindRows by item kind: trashed items from
 * their trash info, fonts from the parent folder's columns plus fontconfig, printers from the
 * print server and applets from their desktop entry. A network place found last overrides type and
 * rows whatever the kind, and setMode refuses the same symbolic links that of marks as
 * unchangeable.
 */
#include "ItemProperties.h"

#include "BoundedCall.h"
#include "DetailText.h"
#include "FileErrors.h"
#include "GioHeaders.h"
#include "GvfsAddress.h"
#include "IShellDetails.h"
#include "IShellFolder2.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "Namespace.h"
#include "NetworkFolder.h"
#include "NetworkProperties.h"
#include "PrintServer.h"
#include "RawPath.h"
#include "ShellFolder.h"
#include "Trash.h"
#include "TrashFolder.h"

#include <QLocale>
#include <cerrno>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {

QString ItemProperties::modeText(unsigned mode)
{
    // The nine letters of the permission bits alone, without the kind and the special bits.
    return DetailText::permissions(mode & 0777).mid(1);
}

// Works on the item itself rather than on what it points to; on failure the result carries the
// errno and the path.
std::optional<FileFailure> ItemProperties::setMode(const QByteArray &path, unsigned mode)
{
    struct stat st;
    // lstat, not stat, so a symbolic link is seen as a link instead of as its target.
    if (::lstat(path.constData(), &st) != 0)
        return FileFailure { FileAction::ChangeMode, errno, path };
    // chmod follows links and would change the target, so a link is refused with EPERM; this
    // matches canChangeMode being false for links.
    if (S_ISLNK(st.st_mode))
        return FileFailure { FileAction::ChangeMode, EPERM, path };
    // The mask keeps the setuid, setgid, sticky and permission bits and drops any file-type bits
    // the caller passed, so 0100644 becomes 0644.
    if (::chmod(path.constData(), mode & 07777) != 0)
        return FileFailure { FileAction::ChangeMode, errno, path };
    return std::nullopt;
}

namespace {

// The detail rows a special folder gives its child through its column interfaces, found by element.
QList<ItemProperties::Row> columnRows(ShellFolder &folder, const QByteArray &element)
{
    QList<ItemProperties::Row> rows;
    // Hidden children are enumerated too, so a hidden item still finds its index.
    folder.enumerate(ObjectType::Folders | ObjectType::NonFolders | ObjectType::Hidden);
    // The child's index is found by comparing element bytes; without a match no rows come back.
    qsizetype index = -1;
    for (qsizetype i = 0; i < folder.count(); ++i) {
        if (folder.childElement(i) == element) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return rows;
    // Column 0 is never read. Columns are asked in order up to 31, and the loop stops at the first
    // one the folder does not describe, so a folder with titles for columns 1 to 4 gives at most
    // four rows.
    for (int column = 1; column < 32; ++column) {
        std::optional<ColumnInfo> info;
        QString value;
        // The details interface is preferred over the folder2 one; with neither, info stays empty
        // and the loop ends at once.
        if (IShellDetails *details = folder.shellDetails()) {
            info = details->columnDetails(column);
            if (info)
                value = details->detailsOf(index, column);
        } else if (IShellFolder2 *details = folder.shellFolder2()) {
            info = details->columnDetailsEx(column);
            if (info)
                value = details->detailsEx(index, column);
        }
        if (!info)
            break;
        // Untitled columns and empty values are dropped, so there may be fewer rows than columns.
        if (!info->title.isEmpty() && !value.isEmpty())
            rows.append({ info->title, value });
    }
    return rows;
}

void readFont(ItemProperties &properties, const QByteArray &element)
{
    // Fontconfig reads the file itself, so an item without a path adds nothing.
    if (!properties.path)
        return;
    // The face index follows the last '#', as in "family.ttc#2" giving 2. No '#', a '#' at
    // position 0 or a non-numeric tail all give 0, the first face.
    const qsizetype hash = element.lastIndexOf('#');
    const int index = hash > 0 ? element.mid(hash + 1).toInt() : 0;
    int count = 0;
    // A null pattern means fontconfig could not read the face, and the rows stay as the columns
    // left them.
    FcPattern *pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(properties.path->constData()), index, nullptr, &count);
    if (!pattern)
        return;
    // The returned strings belong to the pattern, so both are copied into QStrings before it is
    // destroyed.
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &value) == FcResultMatch)
        properties.fontFamily = QString::fromUtf8(reinterpret_cast<const char *>(value));
    if (FcPatternGetString(pattern, FC_STYLE, 0, &value) == FcResultMatch)
        properties.fontStyle = QString::fromUtf8(reinterpret_cast<const char *>(value));
    FcPatternDestroy(pattern);
    // Prepending style and then family puts family first, then style, ahead of the column rows,
    // and the file row goes last. Both rows are added even when fontconfig gave no value, leaving
    // that value empty.
    properties.kindRows.prepend({ QStringLiteral("Начертание"), properties.fontStyle });
    properties.kindRows.prepend({ QStringLiteral("Семейство"), properties.fontFamily });
    properties.kindRows.append({ QStringLiteral("Файл"), FileErrors::displayName(*properties.path) });
}

void readPrinter(ItemProperties &properties)
{
    // The printer is matched by its display name, built as the queue name or "queue/instance";
    // with no match kindRows stays as it was.
    for (const PrinterInfo &printer : PrintServer::destinations()) {
        QString name = QString::fromUtf8(printer.name);
        if (!printer.instance.isEmpty())
            name += u'/' + QString::fromUtf8(printer.instance);
        if (name != properties.name)
            continue;
        // Only states 5 and 4 have their own texts; every other value shows the third text.
        const QString state = printer.state == 5 ? QStringLiteral("Остановлен")
            : printer.state == 4                 ? QStringLiteral("Печатает")
                                                 : QStringLiteral("Готов");
        // Replaces any rows already there; a negative job count shows as an empty value.
        properties.kindRows = {
            { QStringLiteral("Состояние"),
                printer.stateMessage.isEmpty() ? state : state + QStringLiteral(" (") + printer.stateMessage + u')' },
            { QStringLiteral("Расположение"), printer.location },
            { QStringLiteral("Модель"), printer.makeAndModel },
            { QStringLiteral("Очередь"), QString::fromUtf8(printer.name) },
            { QStringLiteral("Заданий в очереди"), printer.queuedJobs < 0 ? QString() : QString::number(printer.queuedJobs) },
            { QStringLiteral("Адрес"), QString::fromUtf8(printer.uri) },
        };
        if (printer.isDefault)
            properties.kindRows.append({ QStringLiteral("По умолчанию"), QStringLiteral("да") });
        return;
    }
}

void readApplet(ItemProperties &properties, const QByteArray &element)
{
    // An element without the applet prefix gives no id and no rows.
    const std::optional<QByteArray> id = ItemElements::payload(element, ItemElements::AppletPrefix);
    if (!id)
        return;
    // The GObject pointer releases the app info when it leaves scope; an id that names no desktop
    // entry gives null and no rows.
    GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(id->constData()));
    if (!app)
        return;
    const char *comment = g_app_info_get_description(G_APP_INFO(app.get()));
    const char *command = g_app_info_get_commandline(G_APP_INFO(app.get()));
    // A null description or command is shown as empty text rather than being passed to fromUtf8.
    properties.kindRows = {
        { QStringLiteral("Описание"), QString::fromUtf8(comment ? comment : "") },
        { QStringLiteral("Команда"), QString::fromUtf8(command ? command : "") },
    };
    if (const char *file = g_desktop_app_info_get_filename(app.get()))
        properties.kindRows.append({ QStringLiteral("Файл"), QString::fromUtf8(file) });
}

} // namespace

// An item the namespace cannot describe gives nothing; every later step only fills in a value that
// already exists.
std::optional<ItemProperties> ItemProperties::of(const ItemIdList &id)
{
    const std::optional<ItemInfo> info = Namespace::itemInfo(id);
    if (!info)
        return std::nullopt;
    ItemProperties properties;
    properties.kind = ContextMenuModel::kindOf(id, *info);
    properties.name = info->displayName;
    properties.icon = info->icon;
    properties.isFolder = info->attributes.testFlag(ItemAttribute::Folder);
    properties.path = Namespace::fileSystemPath(id);
    // The desktop has no parent, so its location is left empty here.
    if (!id.isDesktop()) {
        if (const std::optional<ItemInfo> parent = Namespace::itemInfo(id.parent()))
            properties.location = parent->displayName;
    }

    // Printers and applets may carry a path but are not described by file status.
    if (properties.path && properties.kind != ItemKind::Printer && properties.kind != ItemKind::Applet) {
        struct Facts
        {
            struct statx st;
            QByteArray linkTarget;
        };
        // onRemoteMount records whether the call is bounded for this path.
        const Base::BoundedCall call(*properties.path);
        properties.onRemoteMount = call.isBounded();
        // The lambda holds its own copy of the path. The result is nested: the outer optional is
        // empty when the bounded call gives no answer, and the inner one is empty when statx
        // fails. Either way hasFileFacts stays false and the file fields keep their defaults.
        const std::optional<std::optional<Facts>> read = call([path = *properties.path]() -> std::optional<Facts> {
            Facts facts;
            // AT_SYMLINK_NOFOLLOW describes a link itself, not its target; the birth time is asked
            // for but may not be returned.
            if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &facts.st) != 0)
                return std::nullopt;
            if (S_ISLNK(facts.st.stx_mode)) {
                // readlink writes no terminating zero, so only the returned length is kept; a
                // result of 0 or -1 leaves linkTarget empty.
                QByteArray target(4096, Qt::Uninitialized);
                const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
                if (length > 0)
                    facts.linkTarget = target.left(length);
            }
            return facts;
        });
        if (read && *read) {
            const Facts &facts = **read;
            const struct statx &st = facts.st;
            properties.hasFileFacts = true;
            properties.size = qint64(st.stx_size);
            properties.modified = DetailText::timeOf(st.stx_mtime);
            properties.accessed = DetailText::timeOf(st.stx_atime);
            properties.changed = DetailText::timeOf(st.stx_ctime);
            // created is set only when the file system reported a birth time; otherwise it stays
            // an invalid QDateTime.
            if (st.stx_mask & STATX_BTIME)
                properties.created = DetailText::timeOf(st.stx_btime);
            properties.owner = DetailText::userName(st.stx_uid);
            properties.group = DetailText::groupName(st.stx_gid);
            // Keeps the permission and special bits, the same range setMode accepts.
            properties.mode = st.stx_mode & 07777;
            const bool isLink = S_ISLNK(st.stx_mode);
            // Mirrors setMode, which refuses links, and chmod, which needs the owner or root, so
            // changing is offered only where the call can work.
            properties.canChangeMode = !isLink && (::geteuid() == 0 || ::geteuid() == st.stx_uid);
            if (!facts.linkTarget.isEmpty())
                properties.linkTarget = FileErrors::displayName(facts.linkTarget);
        }
        // For these kinds the parent's display name is replaced by the path's containing
        // directory, shown as a gvfs display path.
        if (properties.kind == ItemKind::File || properties.kind == ItemKind::Folder || properties.kind == ItemKind::TrashItem)
            properties.location = Base::GvfsAddress::displayPath(RawPath::directory(*properties.path));
    }
    // A folder gets the folder text; otherwise the type comes from the MIME type of the path's
    // file name. Applets and items without a path keep an empty type unless their kind sets one
    // below.
    if (properties.isFolder)
        properties.type = QStringLiteral("Папка");
    else if (properties.path && properties.kind != ItemKind::Applet)
        properties.type = IconProvider::typeName(IconProvider::mimeTypeForFileName(RawPath::fileName(*properties.path)));

    switch (properties.kind) {
    case ItemKind::TrashItem: {
        // The trash info is looked up by the trashed name stored in the item's last element.
        const TrashInfo trashInfo = Trash::readInfo(*TrashFolder::trashedName(id.last()));
        // A trashed item's type comes from its display name, not from the path's file name.
        properties.type = properties.isFolder ? QStringLiteral("Папка")
                                              : IconProvider::typeName(IconProvider::mimeTypeForFileName(properties.name.toUtf8()));
        properties.kindRows = {
            { QStringLiteral("Исходное расположение"),
                trashInfo.originalPath.isEmpty() ? QString() : FileErrors::displayName(RawPath::directory(trashInfo.originalPath)) },
            { QStringLiteral("Дата удаления"),
                trashInfo.deletionDate.isValid() ? QLocale().toString(trashInfo.deletionDate, QLocale::LongFormat) : QString() },
        };
        break;
    }
    case ItemKind::Font:
        properties.type = QStringLiteral("Шрифт");
        // The column rows come first, and readFont then adds its rows around them; if the parent
        // cannot be bound, kindRows holds only readFont's rows.
        if (std::unique_ptr<ShellFolder> parent = Namespace::bindToFolder(id.parent()))
            properties.kindRows = columnRows(*parent, id.last());
        readFont(properties, id.last());
        break;
    case ItemKind::Printer:
        properties.type = QStringLiteral("Принтер");
        readPrinter(properties);
        break;
    case ItemKind::Applet:
        properties.type = QStringLiteral("Элемент панели управления");
        readApplet(properties, id.last());
        break;
    default:
        break;
    }
    // Checked after the switch, so a network place replaces the type and rows set for any kind;
    // the connect item keeps them.
    if (const std::optional<NetworkFolder::Place> place = NetworkFolder::placeOf(id); place && !place->isConnectItem) {
        properties.type = QStringLiteral("Сетевая папка");
        properties.kindRows = NetworkProperties::rows(place->location);
    }
    return properties;
}

} // namespace Shell
