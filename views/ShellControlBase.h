#pragma once

#include "ItemIdList.h"
#include "ShellControls.h"

#include <optional>

class QObject;

namespace Views {

/// What the three shell controls share: the root folder they start at and the kinds of children
/// they list, with the shared types under each control's own name, as the form files write them
/// (`TShellListView::rfDesktop`).
class ShellControlBase
{
public:
    using RootFolder = ShellControls::RootFolder;
    using enum ShellControls::RootFolder;
    using ObjectType = ShellControls::ObjectType;
    using enum ShellControls::ObjectType;
    using ObjectTypes = ShellControls::ObjectTypes;

    RootFolder root() const { return m_root; }
    ObjectTypes objectTypes() const { return m_objectTypes; }

protected:
    explicit ShellControlBase(ObjectTypes types)
        : m_objectTypes(types)
    { }
    ~ShellControlBase() = default;

    /// Makes @p root the root of @p control and returns its folder when the shell resolves it;
    /// otherwise the failure is reported over @p control, the previous root stays and nothing is
    /// returned.
    std::optional<Shell::ItemIdList> takeRoot(QObject *control, RootFolder root);
    /// The object types as the shell takes them.
    Shell::ObjectTypes shellObjectTypes() const { return ShellControls::toShell(m_objectTypes); }

    ObjectTypes m_objectTypes;

private:
    RootFolder m_root = rfDesktop;
};

} // namespace Views
