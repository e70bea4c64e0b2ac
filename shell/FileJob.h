#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

namespace Shell {

/// A long file operation cut into small steps, so that the UI thread can drive it from its event
/// loop, show progress and cancel it, with no thread of its own.
///
/// Call step() until it returns false; each call works for about the given budget. cancel() takes
/// effect at the next step, which undoes the unfinished part (no half file stays under a final name).
/// Only callable from the thread that made the job.
class FileJob
{
public:
    enum class State { Running, Succeeded, Failed, Cancelled };

    virtual ~FileJob() = default;
    FileJob(const FileJob &) = delete;
    FileJob &operator=(const FileJob &) = delete;

    /// Works for about @p budgetMs milliseconds; returns whether work remains.
    bool step(int budgetMs = 20);
    /// Runs the job to its end and returns how it ended.
    State run();
    /// Asks the job to stop; the next step() rolls back what is unfinished.
    void cancel() { m_cancelRequested = true; }

    State state() const { return m_state; }
    bool isFinished() const { return m_state != State::Running; }
    bool succeeded() const { return m_state == State::Succeeded; }
    /// Why the job failed, for the error box; empty unless failed.
    QString errorMessage() const { return m_errorMessage; }

    /// What the job does, as a window title ("Копирование").
    virtual QString title() const = 0;
    /// The display name of the item being worked on.
    QString currentName() const { return m_currentName; }
    qint64 bytesDone() const { return m_bytesDone; }
    /// Total bytes to process; -1 while not known yet.
    qint64 bytesTotal() const { return m_bytesTotal; }
    /// The paths the job created (pasted items, restored items), for views to select or tests to check.
    const QList<QByteArray> &createdPaths() const { return m_createdPaths; }

protected:
    FileJob() = default;
    /// Does one small unit of work; returns false once everything is done.
    virtual bool work() = 0;
    /// Undoes the unfinished part after a cancel or a failure.
    virtual void rollback() { }
    /// Stops the job as failed with @p message (the next step rolls back).
    void fail(const QString &message);
    bool hasFailed() const { return !m_errorMessage.isEmpty(); }

    QString m_currentName;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = -1;
    QList<QByteArray> m_createdPaths;

private:
    State m_state = State::Running;
    bool m_cancelRequested = false;
    QString m_errorMessage;
};

} // namespace Shell
