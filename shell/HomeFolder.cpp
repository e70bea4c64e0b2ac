/*
 * A file-system folder for the home path that answers the Recent element itself, with virtual item
 * info and no bound child folder, and hands every other element to the base class.
 */
#include "HomeFolder.h"

#include "ItemElements.h"
#include "VirtualItems.h"

namespace Shell {

HomeFolder::HomeFolder(ItemIdList id)
    : FileSystemFolder(std::move(id), VirtualItems::homePath())
{ }

std::unique_ptr<ShellFolder> HomeFolder::bindToChild(const QByteArray &element) const
{
    if (ItemElements::is(element, ItemElements::Recent))
        return nullptr; // the recent documents folder plugs in here
    return FileSystemFolder::bindToChild(element);
}

std::optional<ItemInfo> HomeFolder::childInfo(const QByteArray &element) const
{
    if (ItemElements::is(element, ItemElements::Recent))
        return VirtualItems::info(element);
    return FileSystemFolder::childInfo(element);
}

} // namespace Shell
