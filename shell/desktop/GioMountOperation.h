#pragma once

#include "MountPrompter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace Shell {

/// Mounts or unmounts a network location through GIO (GVfs does the work in its own daemons),
/// asynchronously on the UI thread's main context: nothing here waits. Questions GVfs asks go to
/// a MountPrompter; while one is open the bound does not run, since the user is thinking, not the
/// server. When the server does not answer within the bound the operation gives up, reports it,
/// and cancels GIO's call; a late answer from GIO is then ignored.
///
/// Everything here is called from the UI thread only; the completion function runs there too, at
/// most once, and not at all once the handle is dropped.
class GioMountOperation
{
public:
    /// How long a mount or unmount may wait for the server, questions not counted. A handshake with
    /// a distant server takes a few seconds; one that has not answered in this time will not.
    static constexpr std::chrono::milliseconds Bound { 10000 };

    struct Result
    {
        bool ok = false;
        bool cancelled = false; ///< the user cancelled a question: say nothing
        bool timedOut = false;
        QString error; ///< why it failed, in Russian, for the error box
        QStringList busyWith; ///< an unmount refused because these programs use the location
    };
    using Done = std::function<void(const Result &)>;

    ~GioMountOperation();
    GioMountOperation(const GioMountOperation &) = delete;
    GioMountOperation &operator=(const GioMountOperation &) = delete;

    /// Mounts the location at @p uri (what encloses it, for an address within a share).
    static std::unique_ptr<GioMountOperation> mount(
        const QByteArray &uri, MountPrompter *prompter, Done done, std::chrono::milliseconds bound = Bound);
    /// Unmounts the mounted location with key @p key (an address, or a kernel mount's mount point).
    /// A location some program still uses is not unmounted: Result::busyWith names the programs.
    static std::unique_ptr<GioMountOperation> unmount(const QByteArray &key, Done done, std::chrono::milliseconds bound = Bound);

    /// Gives up: the completion function is not called any more.
    void cancel();

    /// The error box's reason for a GIO error (domain, code and GVfs's own message).
    static QString reasonText(quint32 domain, int code, const QString &message);

private:
    struct State;
    explicit GioMountOperation(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace Shell
