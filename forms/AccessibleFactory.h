#pragma once

namespace Forms {

/// Installs, once, the accessibility interfaces of our own making: link labels are links that can
/// be pressed, the buttons of an exclusive group are radio buttons whose "press" clicks them, and a
/// widget with an "accessibleRole" property (a QAccessible::Role) takes that role. Call it before
/// the first window is shown.
void installAccessibleFactory();

} // namespace Forms
