/*
 * Serves the home folder as a file-system folder plus one child that is not listed: the recent
 * documents element, which bindToChild and childInfo recognise first before passing every other
 * element on to FileSystemFolder.
 */
#include "HomeFolder.h"

#include "ItemElements.h"
#include "RecentFolder.h"
#include "VirtualItems.h"

namespace Shell {

HomeFolder::HomeFolder(ItemIdList id)
    : FileSystemFolder(std::move(id), VirtualItems::homePath())
{ }

std::unique_ptr<ShellFolder> HomeFolder::bindToChild(const QByteArray &element) const
{
    if (ItemElements::is(element, ItemElements::Recent))
        return std::make_unique<RecentFolder>(id().child(element));
    return FileSystemFolder::bindToChild(element);
}

std::optional<ItemInfo> HomeFolder::childInfo(const QByteArray &element) const
{
    if (ItemElements::is(element, ItemElements::Recent))
        return VirtualItems::info(element);
    return FileSystemFolder::childInfo(element);
}

} // namespace Shell
