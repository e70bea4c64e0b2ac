#pragma once

#include <QtGlobal>
#include <functional>

class TShellListView;

namespace Bench {

/// Time in nanoseconds from @p action to the end of @p list's first painted frame that shows items.
qint64 timeToFirstFrame(TShellListView &list, const std::function<void()> &action);

} // namespace Bench
