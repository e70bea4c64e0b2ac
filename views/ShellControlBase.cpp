/*
 * Resolves a requested root folder through the shell and adopts it only when that succeeds.
 */
#include "ShellControlBase.h"

#include "ViewErrors.h"

namespace Views {

std::optional<Shell::ItemIdList> ShellControlBase::takeRoot(QObject *control, RootFolder root)
{
    std::optional<Shell::ItemIdList> id = rootIdOrReport(control, ShellControls::toShell(root));
    if (id)
        m_root = root;
    return id;
}

} // namespace Views
