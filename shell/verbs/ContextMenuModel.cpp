/*
 * Builds one item's context menu and runs its verbs. The constructor looks the item up in
 * Namespace; when that fails the menu stays empty and m_info unset, so isAvailable is false and
 * invoke does nothing for every verb. Otherwise kindOf classifies the item and build lays out the
 * entries for that kind. invoke runs a verb only when isAvailable finds its entry enabled, so the
 * built entries also serve as the check of what may run. Quick verbs act at once, while deleting,
 * restoring, emptying the trash and pasting come back as a FileJob in the MenuInvocation for the
 * caller to drive.
 */
#include "ContextMenuModel.h"

#include "FileClipboard.h"
#include "FileMessages.h"
#include "GioHeaders.h"
#include "IconProvider.h"
#include "ItemElements.h"
#include "Launcher.h"
#include "Namespace.h"
#include "NetworkFolder.h"
#include "NetworkLocations.h"
#include "PasteJob.h"
#include "RawPath.h"
#include "ShellFolder.h"
#include "Trash.h"
#include "TrashFolder.h"
#include "TrashItemJob.h"
#include "TrashJob.h"
#include "TreeRemoval.h"
#include "UndoStack.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Shell {

namespace {

// A verb with this prefix carries a desktop id after it; invoke strips the prefix and passes the
// rest to openWith.
const QString openWithPrefix = QStringLiteral("openwith:");

// With no theme name the icon stays null.
MenuEntry action(const QString &verb, const QString &caption, const QString &iconName = {}, bool enabled = true)
{
    MenuEntry entry;
    entry.verb = verb;
    entry.caption = caption;
    entry.enabled = enabled;
    if (!iconName.isEmpty())
        entry.icon = QIcon::fromTheme(iconName);
    return entry;
}

MenuEntry separator()
{
    MenuEntry entry;
    entry.separator = true;
    return entry;
}

// A root that cannot be resolved throws ShellError, and that counts as not this root, so the menu
// is still built.
bool isRoot(const ItemIdList &id, RootFolder root)
{
    try {
        return Namespace::rootId(root) == id;
    } catch (const ShellError &) {
        return false;
    }
}

} // namespace

// The first matching check wins. The trash and its items are tested before the attributes, so a
// trashed file that carries FileSystem is still a TrashItem. An item is a TrashItem only when its
// parent is the one-element trash id and its last element decodes to a valid trashed name.
ItemKind ContextMenuModel::kindOf(const ItemIdList &id, const ItemInfo &info)
{
    if (id.isDesktop())
        return ItemKind::VirtualFolder;
    const ItemIdList trashId({ ItemElements::element(ItemElements::Trash) });
    if (id == trashId)
        return ItemKind::Trash;
    if (id.parent() == trashId && TrashFolder::trashedName(id.last()))
        return ItemKind::TrashItem;
    if (ItemElements::payload(id.last(), ItemElements::AppletPrefix))
        return ItemKind::Applet;
    if (isRoot(id.parent(), RootFolder::Fonts))
        return ItemKind::Font;
    if (isRoot(id.parent(), RootFolder::Printers))
        return ItemKind::Printer;
    // Only FileSystem items become File or Folder, so only they get the open-with, clipboard,
    // delete and rename entries.
    if (info.attributes.testFlag(ItemAttribute::FileSystem))
        return info.attributes.testFlag(ItemAttribute::Folder) ? ItemKind::Folder : ItemKind::File;
    if (info.attributes.testFlag(ItemAttribute::Folder))
        return ItemKind::VirtualFolder;
    return ItemKind::Other;
}

bool ContextMenuModel::clipboardHasFiles()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && FileClipboard::hasFiles(clipboard->mimeData());
}

ContextMenuModel::ContextMenuModel(const ItemIdList &id)
    : m_id(id)
{
    // On failure m_path stays unset and m_kind stays Other, and no entry is built at all.
    m_info = Namespace::itemInfo(id);
    if (!m_info)
        return;
    m_path = Namespace::fileSystemPath(id);
    m_kind = kindOf(id, *m_info);
    build();
}

void ContextMenuModel::build()
{
    const ItemAttributes attributes = m_info->attributes;
    // Deleting also needs a file path, so a deletable item with no path gets cut and delete
    // disabled.
    const bool canDelete = attributes.testFlag(ItemAttribute::CanDelete) && m_path;
    const bool canRename = attributes.testFlag(ItemAttribute::CanRename);
    // Open comes first in every built menu and is its default entry.
    MenuEntry open = action(QStringLiteral("open"), QStringLiteral("Открыть"), QStringLiteral("document-open"));
    open.isDefault = true;
    m_entries.append(open);

    switch (m_kind) {
    case ItemKind::File:
    case ItemKind::Folder: {
        if (m_kind == ItemKind::Folder && m_path)
            m_entries.append(
                action(QStringLiteral("explore"), QStringLiteral("Открыть в файловом менеджере"), QStringLiteral("system-file-manager")));
        MenuEntry openWith = action(QStringLiteral("openwith"), QStringLiteral("Открыть с помощью"));
        openWith.submenu = openWithEntries();
        // An empty application list disables the entry.
        openWith.enabled = !openWith.submenu.isEmpty();
        m_entries.append(openWith);
        m_entries.append(separator());
        m_entries.append(action(QStringLiteral("cut"), QStringLiteral("Вырезать"), QStringLiteral("edit-cut"), canDelete));
        m_entries.append(action(QStringLiteral("copy"), QStringLiteral("Копировать"), QStringLiteral("edit-copy"), m_path.has_value()));
        if (m_kind == ItemKind::Folder)
            m_entries.append(
                action(QStringLiteral("paste"), QStringLiteral("Вставить"), QStringLiteral("edit-paste"), m_path && clipboardHasFiles()));
        m_entries.append(separator());
        // Where the path has no trash, the entry keeps the verb "delete" but says the removal is
        // permanent; confirmation and invoke check hasNoTrash again, to ask first and then remove
        // for good.
        if (hasNoTrash())
            m_entries.append(
                action(QStringLiteral("delete"), QStringLiteral("Удалить навсегда"), QStringLiteral("edit-delete"), canDelete));
        else
            m_entries.append(action(QStringLiteral("delete"), QStringLiteral("Удалить"), QStringLiteral("user-trash"), canDelete));
        m_entries.append(action(QStringLiteral("rename"), QStringLiteral("Переименовать"), QStringLiteral("edit-rename"), canRename));
        break;
    }
    case ItemKind::TrashItem:
        m_entries.append(separator());
        // Restore and permanent deletion of a trash item are always enabled.
        m_entries.append(action(QStringLiteral("restore"), QStringLiteral("Восстановить"), QStringLiteral("edit-undo")));
        m_entries.append(action(QStringLiteral("delete-permanently"), QStringLiteral("Удалить навсегда"), QStringLiteral("edit-delete")));
        break;
    case ItemKind::Trash:
        m_entries.append(separator());
        // Enabled only while the trash holds items, counted when the menu is built.
        m_entries.append(action(QStringLiteral("empty-trash"), QStringLiteral("Очистить корзину"), QStringLiteral("edit-delete"),
            !Trash::itemNames().isEmpty()));
        break;
    case ItemKind::Font:
        m_entries.append(separator());
        m_entries.append(action(QStringLiteral("copy"), QStringLiteral("Копировать"), QStringLiteral("edit-copy"), m_path.has_value()));
        break;
    case ItemKind::Applet:
    case ItemKind::Printer:
    case ItemKind::VirtualFolder:
    case ItemKind::Other:
        break;
    }
    // Network entries follow the kind's entries for any kind of item; the connect item gets none.
    // Unmount appears only when mounted, forget only when saved.
    if (const std::optional<NetworkFolder::Place> place = NetworkFolder::placeOf(m_id); place && !place->isConnectItem) {
        // The views unmount (asynchronously, with GIO's unmount operation); the menu only offers it.
        m_entries.append(separator());
        if (place->location.mounted)
            m_entries.append(action(QStringLiteral("unmount"), QStringLiteral("Отключить"), QStringLiteral("media-eject")));
        if (place->location.saved)
            m_entries.append(action(QStringLiteral("forget"), QStringLiteral("Удалить из списка"), QStringLiteral("list-remove")));
    }
    m_entries.append(separator());
    m_entries.append(action(QStringLiteral("properties"), QStringLiteral("Свойства"), QStringLiteral("document-properties")));
    // Undo appears in every built menu while the undo stack can undo, captioned with the stack's
    // own text.
    if (UndoStack::instance().canUndo()) {
        m_entries.append(separator());
        m_entries.append(action(QStringLiteral("undo"), UndoStack::instance().undoText(), QStringLiteral("edit-undo")));
    }
}

QList<MenuEntry> ContextMenuModel::openWithEntries() const
{
    QList<MenuEntry> entries;
    if (!m_path)
        return entries;
    // Folders use inode/directory. Files use the MIME type guessed from the file name alone, not
    // from the content.
    const QString mimeType = m_kind == ItemKind::Folder ? QStringLiteral("inode/directory")
                                                        : IconProvider::mimeTypeForFileName(RawPath::fileName(*m_path)).name();
    const QByteArray type = mimeType.toUtf8();
    const auto entryFor = [](GAppInfo *app) {
        MenuEntry entry = action(openWithPrefix + QString::fromUtf8(g_app_info_get_id(app)), QString::fromUtf8(g_app_info_get_name(app)));
        if (GIcon *icon = g_app_info_get_icon(app); icon && G_IS_THEMED_ICON(icon)) {
            const gchar *const *names = g_themed_icon_get_names(G_THEMED_ICON(icon));
            if (names && names[0])
                entry.icon = QIcon::fromTheme(QString::fromUtf8(names[0]));
        }
        return entry;
    };
    // The default application first (mimeapps.list may name one the type's list lacks), then the others.
    GObjectPtr<GAppInfo> defaultApp(g_app_info_get_default_for_type(type.constData(), false));
    QByteArray defaultId;
    // An app with no id is left out, since no verb could name it.
    if (defaultApp && g_app_info_get_id(defaultApp.get())) {
        defaultId = g_app_info_get_id(defaultApp.get());
        entries.append(entryFor(defaultApp.get()));
    }
    GList *apps = g_app_info_get_all_for_type(type.constData());
    for (GList *node = apps; node; node = node->next) {
        GAppInfo *app = G_APP_INFO(node->data);
        const char *id = g_app_info_get_id(app);
        // The default app, already listed, is skipped here, as are apps that ask not to be shown.
        // Duplicates are only removed against the default.
        if (id && defaultId != id && g_app_info_should_show(app))
            entries.append(entryFor(app));
    }
    // QString::fromUtf8 copies the names, so the entries stay valid once the apps are released
    // here.
    g_list_free_full(apps, g_object_unref);
    return entries;
}

namespace {

// Depth-first: an entry's own submenu is searched before the next entry, so the first match in
// that order wins. Separators never match.
const MenuEntry *findEntry(const QList<MenuEntry> &entries, const QString &verb)
{
    for (const MenuEntry &entry : entries) {
        if (!entry.separator && entry.verb == verb)
            return &entry;
        if (const MenuEntry *inner = findEntry(entry.submenu, verb))
            return inner;
    }
    return nullptr;
}

} // namespace

const MenuEntry *ContextMenuModel::entry(const QString &verb) const
{
    return findEntry(m_entries, verb);
}

bool ContextMenuModel::isAvailable(const QString &verb) const
{
    if (!m_info)
        return false;
    // delete-permanently on a file or folder has no entry of its own, so it is checked here
    // directly: it needs a path and CanDelete, the same as the delete entry.
    if (verb == QStringLiteral("delete-permanently") && (m_kind == ItemKind::File || m_kind == ItemKind::Folder))
        return m_path && m_info->attributes.testFlag(ItemAttribute::CanDelete);
    const MenuEntry *found = entry(verb);
    // "openwith" itself is the submenu's title; its entries carry the verbs.
    return found && found->enabled && found->submenu.isEmpty();
}

// Only permanent removals ask first: delete-permanently, delete where there is no trash, and
// empty-trash. Any other verb gives an empty string. Availability is not checked here.
QString ContextMenuModel::confirmation(const QString &verb) const
{
    if (!m_info)
        return {};
    if (verb == QStringLiteral("delete-permanently"))
        return QStringLiteral("Удалить «%1» навсегда? Восстановить его будет нельзя.").arg(m_info->displayName);
    if (verb == QStringLiteral("delete") && hasNoTrash())
        return QStringLiteral("На сервере нет корзины. Удалить «%1» навсегда? Восстановить его будет нельзя.").arg(m_info->displayName);
    if (verb == QStringLiteral("empty-trash"))
        return QStringLiteral("Удалить навсегда всё, что лежит в корзине? Восстановить это будет нельзя.");
    return {};
}

bool ContextMenuModel::hasNoTrash() const
{
    // Only files and folders with a path can lack a trash; any other kind is treated as having
    // one.
    return (m_kind == ItemKind::File || m_kind == ItemKind::Folder) && m_path && !Trash::isAvailableFor(*m_path);
}

bool ContextMenuModel::openWith(const QByteArray &desktopId) const
{
    if (!m_path)
        return false;
    // An unknown desktop id or a missing path gives false.
    GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(desktopId.constData()));
    if (!app)
        return false;
    GObjectPtr<GFile> file(g_file_new_for_path(m_path->constData()));
    // A single list node built on the stack holds the one file. It only needs to live through the
    // launch call below.
    GList files = { file.get(), nullptr, nullptr };
    return g_app_info_launch(G_APP_INFO(app.get()), &files, nullptr, nullptr);
}

MenuInvocation ContextMenuModel::paste() const
{
    if (!m_path)
        return {};
    return pasteInto(*m_path);
}

// The clipboard's paths are read now, but the job does the copying or moving. A cut becomes a Move
// job and flags the clipboard to be emptied once the job succeeds. With no paths, the outcome is
// None and there is no job.
MenuInvocation ContextMenuModel::pasteInto(const QByteArray &folder)
{
    MenuInvocation invocation;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const FileClipboard::Contents contents = FileClipboard::contents(clipboard ? clipboard->mimeData() : nullptr);
    if (contents.paths.isEmpty())
        return invocation;
    invocation.outcome = MenuOutcome::Pasted;
    invocation.clearsClipboard = contents.cut;
    invocation.job = std::make_unique<PasteJob>(contents.cut ? PasteJob::Mode::Move : PasteJob::Mode::Copy, contents.paths, folder);
    return invocation;
}

MenuInvocation ContextMenuModel::invoke(const QString &verb) const
{
    MenuInvocation invocation;
    // Branches that dereference m_path or the trashed name are reached only through an enabled
    // entry whose kind and attributes guarantee them; for example, explore is only built for a
    // folder with a path.
    if (!isAvailable(verb))
        return invocation;
    invocation.outcome = MenuOutcome::Done;

    if (verb == QStringLiteral("open")) {
        // Any Folder, virtual or not, asks the view to navigate. Anything else is opened through
        // Namespace and reports Done.
        const bool browsable = m_info->attributes.testFlag(ItemAttribute::Folder);
        if (browsable)
            invocation.outcome = MenuOutcome::Navigate;
        else
            Namespace::open(m_id); // a failing open is ignored, as on a double click
    } else if (verb == QStringLiteral("explore")) {
        Launcher::openPath(*m_path);
    } else if (verb.startsWith(openWithPrefix)) {
        if (!openWith(verb.mid(openWithPrefix.size()).toUtf8())) {
            invocation.outcome = MenuOutcome::Failed;
            invocation.error = FileMessages::openFailed(m_info->displayName);
        }
    } else if (verb == QStringLiteral("cut") || verb == QStringLiteral("copy")) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(FileClipboard::mimeData({ *m_path }, verb == QStringLiteral("cut")));
    } else if (verb == QStringLiteral("paste")) {
        return paste();
    } else if (verb == QStringLiteral("delete") && !hasNoTrash()) {
        invocation.outcome = MenuOutcome::Deleted;
        invocation.job = std::make_unique<TrashJob>(QList<QByteArray> { *m_path });
    } else if (verb == QStringLiteral("delete-permanently") || verb == QStringLiteral("delete")) {
        // Where there is no trash, deleting is for good, once the question has been answered.
        invocation.outcome = MenuOutcome::Deleted;
        // A trash item is removed from the trash by its trashed name; anything else is removed
        // from disk as a whole tree.
        if (m_kind == ItemKind::TrashItem)
            invocation.job = std::make_unique<TrashItemJob>(
                TrashItemJob::Action::Delete, QList<QByteArray> { *TrashFolder::trashedName(m_id.last()) });
        else
            invocation.job = std::make_unique<TreeRemoval>(QList<QByteArray> { *m_path });
    } else if (verb == QStringLiteral("restore")) {
        invocation.outcome = MenuOutcome::Deleted; // it leaves the trash
        invocation.job
            = std::make_unique<TrashItemJob>(TrashItemJob::Action::Restore, QList<QByteArray> { *TrashFolder::trashedName(m_id.last()) });
    } else if (verb == QStringLiteral("empty-trash")) {
        invocation.outcome = MenuOutcome::Deleted;
        // The names are read now, so the job covers what the trash holds at invocation, not what
        // it held when the menu was built.
        invocation.job = std::make_unique<TrashItemJob>(TrashItemJob::Action::Delete, Trash::itemNames());
    } else if (verb == QStringLiteral("forget")) {
        const std::optional<NetworkFolder::Place> place = NetworkFolder::placeOf(m_id);
        invocation.outcome = MenuOutcome::Deleted;
        // The place is looked up again. If it is gone or forgetting fails, the outcome turns to
        // Failed with a message.
        if (!place || !NetworkLocations::forgetLocation(place->location.key)) {
            invocation.outcome = MenuOutcome::Failed;
            invocation.error = QStringLiteral("Не удалось убрать «%1» из списка сохранённых серверов").arg(m_info->displayName);
        }
    } else if (verb == QStringLiteral("rename")) {
        invocation.outcome = MenuOutcome::StartRename;
    } else if (verb == QStringLiteral("properties")) {
        invocation.outcome = MenuOutcome::ShowProperties;
    } else {
        // A verb with no branch here, such as unmount, gives None even when isAvailable accepted
        // it; the views run it themselves.
        invocation.outcome = MenuOutcome::None;
    }
    return invocation;
}

} // namespace Shell
