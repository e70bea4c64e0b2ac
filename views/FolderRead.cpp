#include "FolderRead.h"

#include "ShellFolder.h"
#include "ShellOrder.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <numeric>
#include <sys/stat.h>

namespace Views {

std::shared_ptr<FolderRead> FolderRead::start(
    std::unique_ptr<Shell::ShellFolder> folder, Shell::ObjectTypes types, bool sorted, QObject *receiver, std::function<void()> done)
{
    std::shared_ptr<FolderRead> read(new FolderRead);
    read->m_folder = folder.get();
    read->m_result.folder = std::move(folder);
    read->m_receiver = receiver;
    read->m_onDone = std::move(done);
    // The task keeps the read alive: an abandoned worker finishes on its own and frees the folder.
    QThreadPool::globalInstance()->start([read, types, sorted] { read->run(types, sorted); });
    return read;
}

FolderRead::~FolderRead() = default;

std::vector<quint32> FolderRead::enumerateInOrder(Shell::ShellFolder &folder, Shell::ObjectTypes types, bool sorted)
{
    folder.enumerate(types);
    if (folder.stopRequested())
        return {};
    if (sorted)
        return Shell::ShellOrder::compactOf(folder);
    std::vector<quint32> order(size_t(folder.count()));
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

bool FolderRead::isHuge(const Shell::ShellFolder &folder)
{
    // A directory's size grows with its entries on every local file system (bytes of entry blocks
    // on ext4 and XFS, of names on Btrfs, 20 an entry on tmpfs). It never shrinks on ext4: a
    // folder emptied after holding a million entries still counts as huge, which only costs it
    // a frame without items before they show.
    const std::optional<QByteArray> path = folder.fileSystemPath();
    struct stat st;
    return path && ::stat(path->constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_size >= HugeDirectoryBytes;
}

void FolderRead::run(Shell::ObjectTypes types, bool sorted)
{
    // Only this thread touches the folder and the result until m_done is set.
    std::vector<quint32> order = enumerateInOrder(*m_result.folder, types, sorted);
    const std::lock_guard lock(m_mutex);
    m_done = true;
    if (m_abandoned) {
        m_result = {}; // the folder goes with the worker, not with the UI thread
        return;
    }
    m_result.order = std::move(order);
    m_finished.notify_all();
    // Posted under the lock: abandon() clears the receiver under it before the receiver can go.
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, m_onDone, Qt::QueuedConnection);
}

bool FolderRead::wait(std::chrono::milliseconds budget)
{
    std::unique_lock lock(m_mutex);
    return m_finished.wait_for(lock, budget, [this] { return m_done; });
}

FolderRead::Result FolderRead::take()
{
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done; });
    m_receiver = nullptr;
    return std::move(m_result);
}

void FolderRead::abandon()
{
    const std::lock_guard lock(m_mutex);
    m_abandoned = true;
    m_receiver = nullptr;
    if (m_done)
        m_result = {};
    else
        m_folder->requestStop();
}

} // namespace Views
