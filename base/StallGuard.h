#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

namespace Base {

/// Runs file-system calls on a network or FUSE mount, which may stop answering for ever, with a
/// bound on how long the UI thread waits for them.
///
/// The work runs on a helper thread of its own (file jobs have threads of their own, FileJobThread);
/// callers go through BoundedCall, which keeps local file systems synchronous. When the bound passes, the caller goes
/// on as if the call had failed and the helper is left behind, still blocked in the kernel: the
/// work must therefore own everything it touches (copies and a shared result, never the caller's
/// stack or members). While a helper is stuck on a mount, further calls on that mount give up at
/// once, so a dead mount costs one wait, not one per item, and no threads pile up.
///
/// run() is called from the UI thread; the work runs on a helper thread.
class StallGuard
{
public:
    /// How long the UI waits for a mount before giving up on it.
    static constexpr std::chrono::milliseconds Bound { 3000 };

    /// Runs @p work for mount @p mountPoint on a helper thread and waits at most Bound; true when
    /// the work finished in time, false when the mount did not answer (or still does not).
    static bool run(const QByteArray &mountPoint, std::function<void()> work);
    /// Whether a helper is still blocked on @p mountPoint.
    static bool isStalled(const QByteArray &mountPoint);
    /// What the error box says of folder @p path when its mount did not answer in time.
    static QString notAnswering(const QByteArray &path);
};

} // namespace Base
