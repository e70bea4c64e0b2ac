/*
 * Drives a job in time slices: step() calls work() until the budget is used up, and after a cancel
 * or failure it calls rollback() once and records the final state.
 */
#include "FileJob.h"

namespace Shell {

void FileJob::fail(const QString &message)
{
    // The first message wins, and none is taken once the job has ended.
    if (m_state == State::Running && m_errorMessage.isEmpty())
        m_errorMessage = message;
}

bool FileJob::step(int budgetMs)
{
    if (m_state != State::Running)
        return false;
    QElapsedTimer timer;
    timer.start();
    do {
        if (m_cancelRequested || !m_errorMessage.isEmpty()) {
            rollback();
            m_state = m_errorMessage.isEmpty() ? State::Cancelled : State::Failed;
            return false;
        }
        if (!work()) {
            if (!m_errorMessage.isEmpty()) {
                rollback();
                m_state = State::Failed;
            } else {
                m_state = State::Succeeded;
            }
            return false;
        }
    } while (timer.elapsed() < budgetMs);
    return true;
}

FileJob::State FileJob::run()
{
    while (step(1000)) { }
    return m_state;
}

} // namespace Shell
