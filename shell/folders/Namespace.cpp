/*
 * Resolves item identifier lists by walking from the desktop folder down one element at a time,
 * each step binding the next child folder. Every item query (info, path, open, run) binds the
 * parent of the id and hands the last element to that folder, so the folder type decides the
 * answer. The empty list is the desktop itself; it has no parent and is answered directly. Root
 * folders are fixed element sequences, and rootId accepts one only if the walk can bind it.
 */
#include "Namespace.h"

#include "DesktopFolder.h"
#include "ItemElements.h"
#include "ShellFolder.h"
#include "VirtualItems.h"

namespace Shell {

// Namespace::rename lives with the file operations (NamespaceRename.cpp).

QString Namespace::rootName(RootFolder root)
{
    // Each enum value maps to its own name; a value outside the switch falls through to an empty
    // string.
    switch (root) {
    case RootFolder::Desktop:
        return QStringLiteral("rfDesktop");
    case RootFolder::ControlPanel:
        return QStringLiteral("rfControlPanel");
    case RootFolder::Fonts:
        return QStringLiteral("rfFonts");
    case RootFolder::Printers:
        return QStringLiteral("rfPrinters");
    case RootFolder::Recent:
        return QStringLiteral("rfRecent");
    }
    return QString();
}

ItemIdList Namespace::rootId(RootFolder root)
{
    using namespace ItemElements;
    // The Computer and ControlPanel elements lead every Control Panel root, and Fonts and Printers
    // extend that prefix by one element.
    const QByteArray controlPanel[] = { element(Computer), element(ControlPanel) };
    ItemIdList id;
    switch (root) {
    case RootFolder::Desktop:
        // The desktop returns at once: the check below throws for any list that is the desktop.
        return id;
    case RootFolder::ControlPanel:
        id = ItemIdList({ controlPanel[0], controlPanel[1] });
        break;
    case RootFolder::Fonts:
        id = ItemIdList({ controlPanel[0], controlPanel[1], element(Fonts) });
        break;
    case RootFolder::Printers:
        id = ItemIdList({ controlPanel[0], controlPanel[1], element(Printers) });
        break;
    case RootFolder::Recent:
        id = ItemIdList({ element(Home), element(Recent) });
        break;
    }
    // A root resolves when its folder can be bound (binding reads no folder's contents).
    if (id.isDesktop() || !bindToFolder(id))
        throw ShellError(QStringLiteral("Error setting path: \"%1\"").arg(rootName(root)));
    // The folder bound by the check is discarded; only the list is returned.
    return id;
}

std::unique_ptr<ShellFolder> Namespace::bindToFolder(const ItemIdList &id)
{
    // The walk starts at the desktop and each element replaces the folder with its child, so an
    // empty list returns the desktop folder; Fonts goes Desktop, Computer, ControlPanel, Fonts.
    std::unique_ptr<ShellFolder> folder = std::make_unique<DesktopFolder>();
    for (const QByteArray &element : id.elements()) {
        folder = folder->bindToChild(element);
        // The first element that fails to bind ends the walk with null; a partly walked folder is
        // never returned.
        if (!folder)
            return nullptr;
    }
    return folder;
}

std::optional<ItemInfo> Namespace::itemInfo(const ItemIdList &id)
{
    // The desktop has no parent to ask, so it is described from VirtualItems.
    if (id.isDesktop())
        return VirtualItems::desktop();
    const std::unique_ptr<ShellFolder> parent = bindToFolder(id.parent());
    if (!parent)
        return std::nullopt;
    // The parent folder answers for its last element; an unknown element gives nothing.
    return parent->childInfo(id.last());
}

std::optional<QByteArray> Namespace::fileSystemPath(const ItemIdList &id)
{
    // The desktop's path comes from DesktopFolder, not from a parent.
    if (id.isDesktop())
        return DesktopFolder::desktopDirectory();
    const std::unique_ptr<ShellFolder> parent = bindToFolder(id.parent());
    if (!parent)
        return std::nullopt;
    return parent->childPath(id.last());
}

bool Namespace::open(const ItemIdList &id)
{
    // Nothing is started for the desktop.
    if (id.isDesktop())
        return false;
    const std::unique_ptr<ShellFolder> parent = bindToFolder(id.parent());
    // An unbound parent gives false without asking any folder.
    return parent && parent->openChild(id.last());
}

bool Namespace::runDefault(const ItemIdList &id)
{
    if (id.isDesktop())
        return false;
    const std::unique_ptr<ShellFolder> parent = bindToFolder(id.parent());
    // As in open(), but the parent's runChild decides what the default command does.
    return parent && parent->runChild(id.last());
}

} // namespace Shell
