#pragma once

#include "FileJob.h"
#include "ItemIdList.h"
#include "ShellTypes.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <memory>

namespace Shell {

/// What kind of item a context menu or a property sheet is for.
enum class ItemKind { File, Folder, TrashItem, Trash, Applet, Font, Printer, VirtualFolder, Other };

/// What happened when a menu entry ran, for the view to act on.
enum class MenuOutcome {
    None, ///< nothing ran (menu dismissed, entry disabled, cancelled by the user)
    Failed, ///< the command failed; its message was shown or is in MenuInvocation::error
    Done, ///< the command ran; nothing the view shows changed
    Navigate, ///< the view should show the folder (Открыть on a folder)
    StartRename, ///< the view should start editing the item's name in place
    ShowProperties, ///< the view should open the item's property sheet
    Deleted, ///< the item went (to the trash, or for good): refresh
    Pasted, ///< items were pasted into the folder (or restored from the trash): refresh
};

/// One entry of an item's context menu; a separator has no verb.
struct MenuEntry
{
    QString verb;
    QString caption;
    QIcon icon;
    bool isDefault = false;
    bool enabled = true;
    bool separator = false;
    QList<MenuEntry> submenu;
};

/// The result of running a verb: an outcome at once, or a job to drive whose success means the outcome.
struct MenuInvocation
{
    MenuOutcome outcome = MenuOutcome::None;
    std::unique_ptr<FileJob> job;
    QString error; ///< for MenuOutcome::Failed
    bool clearsClipboard = false; ///< a cut was pasted: empty the clipboard once the job succeeds
};

/// The context menu of one item, built per item kind with the entries a Linux user expects, and
/// the commands behind them. No widgets: views/ShellContextMenu shows it, asks confirmations,
/// drives the jobs and reports the outcome to the view.
///
/// Verbs: "open", "explore", "openwith:<desktop id>", "cut", "copy", "paste", "delete" (to the
/// trash; where there is none, for good after a question), "delete-permanently", "rename", "properties", "restore", "empty-trash"; for a
/// network location "unmount" (run by the views, which wait for GIO without blocking) and "forget" (drops it from the saved locations).
/// Everything here is called from the UI thread only.
class ContextMenuModel
{
public:
    /// The menu for item @p id; the paste entry looks at the clipboard now.
    explicit ContextMenuModel(const ItemIdList &id);

    const ItemIdList &item() const { return m_id; }
    ItemKind kind() const { return m_kind; }
    /// The item's file path, when it has one.
    const std::optional<QByteArray> &path() const { return m_path; }
    const QList<MenuEntry> &entries() const { return m_entries; }
    /// The entry for @p verb (searched in submenus too); null when the menu has none.
    const MenuEntry *entry(const QString &verb) const;

    /// Whether @p verb can run now: an enabled entry, or a command with no entry of its own
    /// ("delete-permanently" for Shift+Delete on a file or folder).
    bool isAvailable(const QString &verb) const;
    /// The question to ask before @p verb runs ("Удалить «x» навсегда?"); empty when none is needed.
    QString confirmation(const QString &verb) const;
    /// Runs @p verb. Quick commands run at once; long ones come back as a job for the caller to drive.
    /// A verb the menu does not offer enabled does nothing (MenuOutcome::None).
    MenuInvocation invoke(const QString &verb) const;

    /// The kind of item @p id is.
    static ItemKind kindOf(const ItemIdList &id, const ItemInfo &info);
    /// Whether the clipboard holds files to paste.
    static bool clipboardHasFiles();
    /// Pastes the clipboard's files into folder @p folder (a raw path): a job, or nothing to do.
    static MenuInvocation pasteInto(const QByteArray &folder);

private:
    void build();
    QList<MenuEntry> openWithEntries() const;
    MenuInvocation paste() const;
    bool openWith(const QByteArray &desktopId) const;
    /// A file or folder where there is no trash to move it to (a remote location).
    bool hasNoTrash() const;

    ItemIdList m_id;
    std::optional<ItemInfo> m_info;
    std::optional<QByteArray> m_path;
    ItemKind m_kind = ItemKind::Other;
    QList<MenuEntry> m_entries;
};

} // namespace Shell
