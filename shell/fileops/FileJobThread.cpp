#include "FileJobThread.h"

#include "MountInfo.h"
#include "RawPath.h"
#include "StallGuard.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

namespace Shell {

// What the UI thread and the job thread share; the job thread keeps it alive after the UI gave up.
struct FileJobThread::Shared
{
    mutable std::mutex mutex;
    std::condition_variable answered;
    std::optional<FileJob::Problem> question;
    std::optional<FileJob::Answer> answer;
    bool abandoned = false;
    QByteArray remoteMount; // set by the job thread before the job starts
    QByteArray firstFolder;
    std::atomic<bool> finished { false };
};

FileJobThread::FileJobThread(std::shared_ptr<FileJob> job)
    : m_job(std::move(job))
    , m_shared(std::make_shared<Shared>())
{
    std::shared_ptr<Shared> shared = m_shared;
    m_job->setAsker([shared](const FileJob::Problem &problem) {
        std::unique_lock lock(shared->mutex);
        shared->question = problem;
        shared->answer.reset();
        shared->answered.wait(lock, [&] { return shared->answer.has_value() || shared->abandoned; });
        const FileJob::Answer answer = shared->abandoned ? FileJob::Answer::Cancel : *shared->answer;
        shared->question.reset();
        shared->answer.reset();
        return answer;
    });
    try {
        m_thread = std::thread([job = m_job, shared] {
            {
                // Which mounts the job depends on: reading the kernel's table touches none of them.
                const QList<Base::Mount> mounts = Base::MountInfo::read();
                const QList<QByteArray> paths = job->involvedPaths();
                QByteArray remote;
                for (const QByteArray &path : paths) {
                    remote = Base::MountInfo::remoteMountOf(mounts, path);
                    if (!remote.isEmpty())
                        break;
                }
                const std::lock_guard lock(shared->mutex);
                shared->remoteMount = remote;
                shared->firstFolder = paths.isEmpty() ? QByteArray() : RawPath::directory(paths.constFirst());
            }
            try {
                while (job->step(50)) { }
            } catch (...) {
                // Out of memory or the like: stop, undoing what is unfinished.
                job->cancel();
                try {
                    job->run();
                } catch (...) { }
            }
            shared->finished.store(true);
        });
    } catch (const std::system_error &) {
        // No thread to spare: the job never runs; the caller reports it.
    }
}

FileJobThread::~FileJobThread()
{
    if (!m_thread.joinable())
        return;
    if (isFinished()) {
        m_thread.join();
        return;
    }
    m_job->cancel();
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->abandoned = true;
    }
    m_shared->answered.notify_all();
    m_thread.detach();
}

bool FileJobThread::isFinished() const
{
    return m_shared->finished.load();
}

std::optional<FileJob::Problem> FileJobThread::question() const
{
    const std::lock_guard lock(m_shared->mutex);
    if (m_shared->answer)
        return std::nullopt; // answered, not yet taken
    return m_shared->question;
}

void FileJobThread::answer(FileJob::Answer answer)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        if (!m_shared->question)
            return;
        m_shared->answer = answer;
    }
    m_shared->answered.notify_all();
}

bool FileJobThread::hasStalled() const
{
    if (isFinished() || question())
        return false;
    bool remote = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        remote = !m_shared->remoteMount.isEmpty();
    }
    return (remote || m_job->isCancelRequested()) && m_job->idleMs() > Base::StallGuard::Bound.count();
}

QByteArray FileJobThread::stalledFolder() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->remoteMount.isEmpty() ? m_shared->firstFolder : m_shared->remoteMount;
}

} // namespace Shell
