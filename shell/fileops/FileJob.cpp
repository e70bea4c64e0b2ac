/*
 * Drives a job's work() in time-boxed steps and turns a failure or a cancel into a rollback and an
 * end state. Progress fields are copied under a mutex for other threads. A steady-clock heartbeat
 * lets idleMs() tell a stall apart from waiting on the user.
 */
#include "FileJob.h"

#include "FileErrors.h"
#include "FileMessages.h"

#include <chrono>

namespace Shell {

qint64 FileJob::nowMs()
{
    // Never 0, which stands for "not inside a step".
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() + 1;
}

void FileJob::fail(const QString &message)
{
    // Only the first failure while running is kept; step() turns a non-empty message into Failed.
    if (state() == State::Running && m_errorMessage.isEmpty())
        m_errorMessage = message;
}

FileJob::Answer FileJob::ask(const Problem &problem)
{
    if (m_skipAll)
        return Answer::Skip;
    if (!m_asker) {
        fail(problem.message);
        return Answer::Cancel;
    }
    // Waiting for the user is no sign of a stall.
    m_busySinceMs.store(0);
    Answer answer = m_asker(problem);
    m_busySinceMs.store(nowMs());
    if (answer == Answer::SkipAll) {
        m_skipAll = true;
        answer = Answer::Skip;
    }
    // A Cancel answer sets the cancel flag, so the next check in step() ends the job with a
    // rollback.
    if (answer == Answer::Cancel)
        cancel();
    return answer;
}

FileJob::Answer FileJob::askAbout(const FileFailure &failure)
{
    const Answer answer = ask({ FileErrors::displayName(failure.item), FileMessages::reason(failure), FileMessages::failed(failure) });
    if (answer == Answer::Skip)
        noteSkipped(FileMessages::skipped(failure));
    return answer;
}

void FileJob::beat()
{
    m_busySinceMs.store(nowMs());
}

qint64 FileJob::idleMs() const
{
    const qint64 since = m_busySinceMs.load();
    return since == 0 ? 0 : nowMs() - since;
}

void FileJob::publish()
{
    const std::lock_guard lock(m_progressMutex);
    m_published.currentName = m_currentName;
    m_published.bytesDone = m_bytesDone;
    m_published.bytesTotal = m_bytesTotal;
    m_published.itemsDone = m_itemsDone;
    m_published.itemsTotal = m_itemsTotal;
}

FileJob::Progress FileJob::progress() const
{
    const std::lock_guard lock(m_progressMutex);
    return m_published;
}

bool FileJob::step(int budgetMs)
{
    if (state() != State::Running)
        return false;
    QElapsedTimer timer;
    timer.start();
    State ended = State::Running;
    do {
        beat();
        // This is checked before each unit, so a failure or cancel raised in the previous unit, or
        // by another thread, ends the step without more work.
        if (isCancelRequested() || !m_errorMessage.isEmpty()) {
            ended = m_errorMessage.isEmpty() ? State::Cancelled : State::Failed;
            break;
        }
        if (!work()) {
            // A recorded failure outranks a cancel; only a clean finish counts as Succeeded and
            // skips the rollback.
            ended = !m_errorMessage.isEmpty() ? State::Failed : isCancelRequested() ? State::Cancelled : State::Succeeded;
            break;
        }
    } while (timer.elapsed() < budgetMs);
    if (ended != State::Running && ended != State::Succeeded)
        rollback();
    publish();
    m_busySinceMs.store(0);
    if (ended != State::Running)
        m_state.store(ended);
    return ended == State::Running;
}

FileJob::State FileJob::run()
{
    while (step(1000)) { }
    return state();
}

} // namespace Shell
