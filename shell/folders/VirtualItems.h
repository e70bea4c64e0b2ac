#pragma once

#include "ShellTypes.h"

#include <QByteArray>
#include <optional>

namespace Shell {

/// Names and icons of the namespace's fixed virtual items (the desktop, the computer, the home
/// folder, the network, the trash, Control Panel, the recent documents), so that every folder listing one of
/// them and the namespace describing it say the same.
class VirtualItems
{
public:
    /// The desktop itself, the namespace's top.
    static ItemInfo desktop();
    /// The fixed item with element @p element (ItemElements::Computer ...); nothing for others.
    static std::optional<ItemInfo> info(const QByteArray &element);
    /// The raw path of the user's home folder.
    static QByteArray homePath();
};

} // namespace Shell
