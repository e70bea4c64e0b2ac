#pragma once

#include "FileJob.h"

#include <memory>
#include <optional>
#include <thread>

namespace Shell {

/// Runs a file job on a thread of its own, so the UI thread never waits on the file system: it
/// polls progress(), answers question()s and takes the result once isFinished().
///
/// A job whose source or target lies on a network or FUSE mount may block in the kernel for ever.
/// hasStalled() tells when such a job has shown no sign of life for longer than the bound the
/// listings use (Base::StallGuard::Bound); so does any job asked to cancel that does not come back.
/// The UI then gives up on it: destroying this object leaves a thread that has not ended behind,
/// owning its job, which rolls back (removes its temporary) if the call ever returns.
///
/// Everything here is called from the UI thread; the job runs on the job thread.
class FileJobThread
{
public:
    /// Starts running @p job; see failedToStart().
    explicit FileJobThread(std::shared_ptr<FileJob> job);
    /// Joins a finished job; cancels and leaves behind one still running.
    ~FileJobThread();
    FileJobThread(const FileJobThread &) = delete;
    FileJobThread &operator=(const FileJobThread &) = delete;

    /// The job; read its results only once isFinished().
    FileJob &job() const { return *m_job; }
    /// True when the system had no thread to spare; the job then never ran.
    bool failedToStart() const { return !m_thread.joinable() && !isFinished(); }
    bool isFinished() const;
    /// The problem the job waits to have answered, if any.
    std::optional<FileJob::Problem> question() const;
    void answer(FileJob::Answer answer);
    /// Whether the job has stopped answering (see the class comment).
    bool hasStalled() const;
    /// The folder to name when it has: the mount it depends on, or the folder of its first item.
    QByteArray stalledFolder() const;

    struct Shared;

private:
    std::shared_ptr<FileJob> m_job;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace Shell
