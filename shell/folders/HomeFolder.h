#pragma once

#include "FileSystemFolder.h"

namespace Shell {

/// The user's home folder ("Домашняя папка"): its files, and the recent documents folder, which is
/// reachable through it (ItemElements::Recent) but not listed.
class HomeFolder : public FileSystemFolder
{
public:
    explicit HomeFolder(ItemIdList id);

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
};

} // namespace Shell
