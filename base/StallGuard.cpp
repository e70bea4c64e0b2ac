#include "StallGuard.h"

#include "GvfsAddress.h"

#include <QSet>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace Base {

namespace {

// The mounts a helper is working on. Never destroyed: a helper stuck in the kernel may only come
// back while the process exits.
struct BusyMounts
{
    std::mutex mutex;
    QSet<QByteArray> mounts;
};

BusyMounts &busyMounts()
{
    static auto *busy = new BusyMounts;
    return *busy;
}

// What the waiting caller and the helper share; the helper keeps it alive after a timeout.
struct Completion
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

} // namespace

bool StallGuard::isStalled(const QByteArray &mountPoint)
{
    BusyMounts &busy = busyMounts();
    const std::lock_guard lock(busy.mutex);
    return busy.mounts.contains(mountPoint);
}

QString StallGuard::notAnswering(const QByteArray &path)
{
    return QStringLiteral("Папка \"%1\" не отвечает").arg(GvfsAddress::displayPath(path));
}

bool StallGuard::run(const QByteArray &mountPoint, std::function<void()> work)
{
    BusyMounts &busy = busyMounts();
    {
        const std::lock_guard lock(busy.mutex);
        if (busy.mounts.contains(mountPoint))
            return false;
        busy.mounts.insert(mountPoint);
    }
    auto completion = std::make_shared<Completion>();
    try {
        std::thread([completion, work = std::move(work), mountPoint] {
            work();
            {
                BusyMounts &busy = busyMounts();
                const std::lock_guard lock(busy.mutex);
                busy.mounts.remove(mountPoint);
            }
            const std::lock_guard lock(completion->mutex);
            completion->done = true;
            completion->finished.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        // No thread to spare: give up on the mount rather than risk blocking the UI.
        const std::lock_guard lock(busy.mutex);
        busy.mounts.remove(mountPoint);
        return false;
    }
    std::unique_lock lock(completion->mutex);
    return completion->finished.wait_for(lock, Bound, [&completion] { return completion->done; });
}

} // namespace Base
