#pragma once

#include "ShellTypes.h"

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;

namespace Shell {
class ShellFolder;
}

namespace Views {

/// One read of a big folder on a worker thread: enumerate its children, then order them (folders
/// first, then the shell's name order). The worker owns the folder until it hands over the whole,
/// ordered result, so no view ever sees a folder half read or half sorted. Abandoning the read (the
/// user went elsewhere) asks the worker to stop early and drops whatever it produces.
///
/// start(), wait(), take() and abandon() are called on the UI thread; the work runs in the global
/// thread pool.
class FolderRead
{
public:
    struct Result
    {
        std::unique_ptr<Shell::ShellFolder> folder;
        std::vector<quint32> order; ///< row -> index in the folder's enumeration
    };

    /// Starts reading @p folder with @p types on a worker, ordered when @p sorted. When the result
    /// is ready, @p done runs on @p receiver's thread (not after abandon(), nor once @p receiver
    /// is gone).
    static std::shared_ptr<FolderRead> start(
        std::unique_ptr<Shell::ShellFolder> folder, Shell::ObjectTypes types, bool sorted, QObject *receiver, std::function<void()> done);
    /// Enumerates @p folder on the calling thread and returns its order (ordered when @p sorted):
    /// what a worker does, and what a small folder does on the UI thread. Nothing is ordered once
    /// the folder was asked to stop.
    static std::vector<quint32> enumerateInOrder(Shell::ShellFolder &folder, Shell::ObjectTypes types, bool sorted);
    /// Whether @p folder is so big that reading it takes far longer than a frame: its directory
    /// holds HugeDirectoryBytes or more. Cheap (one stat of a local folder); called on the UI thread.
    static bool isHuge(const Shell::ShellFolder &folder);
    /// About 200,000 entries on ext4 (40 bytes an entry), 400,000 on tmpfs: reading and ordering
    /// that many takes some 100 ms here.
    static constexpr qint64 HugeDirectoryBytes = 8 * 1024 * 1024;
    ~FolderRead();
    FolderRead(const FolderRead &) = delete;
    FolderRead &operator=(const FolderRead &) = delete;

    /// Waits at most @p budget for the result; true when it is ready.
    bool wait(std::chrono::milliseconds budget);
    /// Waits for the result and takes it.
    Result take();
    /// Stops the worker early and drops its result; done will not run.
    void abandon();

private:
    FolderRead() = default;
    void run(Shell::ObjectTypes types, bool sorted);

    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_abandoned = false;
    Shell::ShellFolder *m_folder = nullptr; // the folder being read, for requestStop()
    Result m_result;
    QObject *m_receiver = nullptr;
    std::function<void()> m_onDone;
};

} // namespace Views
