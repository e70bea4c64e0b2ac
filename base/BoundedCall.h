#pragma once

#include "StallGuard.h"

#include <QByteArray>
#include <memory>
#include <optional>
#include <type_traits>

namespace Base {

/// Runs file-system work on a path the way its mount wants: directly on a local file system, on a
/// helper thread waited for with a bound (StallGuard) on a network or FUSE mount, which may stop
/// answering. The result is empty when that mount did not answer in time.
///
/// On a mount that stops answering the work outlives the call, so it must own what it touches:
/// capture copies, never the caller's stack or members. Called from the UI thread.
class BoundedCall
{
public:
    /// For work on @p path: finds the mount it lies on in the kernel's mount table.
    explicit BoundedCall(const QByteArray &path);
    /// For work on a mount already known: @p remoteMount is its mount point, empty when local.
    static BoundedCall onMount(QByteArray remoteMount);

    /// Whether the work runs on a helper thread with a bound.
    bool isBounded() const { return !m_remoteMount.isEmpty(); }
    /// The mount point of the network or FUSE mount; empty on a local file system.
    const QByteArray &remoteMount() const { return m_remoteMount; }

    /// Runs @p work and returns what it returned; nothing when the mount did not answer in time.
    template<typename Work> auto operator()(Work work) const -> std::optional<std::invoke_result_t<Work &>>
    {
        using Result = std::invoke_result_t<Work &>;
        if (!isBounded())
            return work();
        // The helper keeps the result alive after a timeout; read only once it has finished.
        auto result = std::make_shared<std::optional<Result>>();
        if (!StallGuard::run(m_remoteMount, [result, work = std::move(work)]() mutable { *result = work(); }))
            return std::nullopt;
        return std::move(*result);
    }

    /// Runs @p work for @p path; see operator().
    template<typename Work> static auto run(const QByteArray &path, Work work) { return BoundedCall(path)(std::move(work)); }

private:
    BoundedCall() = default;

    QByteArray m_remoteMount;
};

} // namespace Base
