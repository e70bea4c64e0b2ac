#pragma once

#include "FileFailure.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

namespace Shell {

/// A long file operation cut into small steps.
///
/// The program runs a job on a thread of its own (FileJobThread), so the file system is never
/// waited on from the UI thread; tests may also run one directly. Call step() until it returns
/// false; each call works for about the given budget. cancel() takes effect at the next step,
/// which undoes the unfinished part (no half file stays under a final name).
///
/// Threads: step(), run() and the protected members belong to the thread that runs the job.
/// cancel(), progress() and idleMs() may be called from any thread. state(), errorMessage(),
/// skipped() and createdPaths() are read once the job has ended (or by the running thread).
class FileJob
{
public:
    enum class State { Running, Succeeded, Failed, Cancelled };

    /// A per-item problem the job cannot settle alone, put to the user.
    struct Problem
    {
        QString item; ///< the item's display name (a path)
        QString reason; ///< the system's reason, in words
        QString message; ///< a whole sentence, for the error box when nobody is asked
    };
    /// What the user chose: skip this item, skip this and every later problem, try again, or stop.
    enum class Answer { Skip, SkipAll, Retry, Cancel };
    /// Answers a problem; called on the job's thread and may block until the user has chosen.
    using Asker = std::function<Answer(const Problem &)>;

    /// A consistent picture of how far the job is, for a progress window.
    struct Progress
    {
        QString currentName;
        qint64 bytesDone = 0;
        qint64 bytesTotal = -1; ///< -1 while not known yet
        qint64 itemsDone = 0;
        qint64 itemsTotal = -1; ///< -1 while not known yet
    };

    virtual ~FileJob() = default;
    FileJob(const FileJob &) = delete;
    FileJob &operator=(const FileJob &) = delete;

    /// Works for about @p budgetMs milliseconds; returns whether work remains.
    bool step(int budgetMs = 20);
    /// Runs the job to its end and returns how it ended.
    State run();
    /// Asks the job to stop; the next step() rolls back what is unfinished. Any thread.
    void cancel() { m_cancelRequested.store(true); }
    bool isCancelRequested() const { return m_cancelRequested.load(); }

    State state() const { return m_state.load(); }
    bool isFinished() const { return state() != State::Running; }
    bool succeeded() const { return state() == State::Succeeded; }
    /// Why the job failed, for the error box; empty unless failed.
    QString errorMessage() const { return m_errorMessage; }
    /// What the job left out or left in place, one sentence each ("«x» пропущен: …").
    const QStringList &skipped() const { return m_skipped; }

    /// Sets who answers per-item problems; without one, a problem fails the job with its message.
    /// Set before the job starts.
    void setAsker(Asker asker) { m_asker = std::move(asker); }

    /// What the job does, as a window title ("Копирование").
    virtual QString title() const = 0;
    /// The paths the job reads or writes (sources and target folder), to find the mounts it depends on.
    virtual QList<QByteArray> involvedPaths() const = 0;
    /// The folders whose listings change when the job runs, so that views showing them refresh.
    virtual QList<QByteArray> changedFolders() const = 0;

    /// The last published progress. Any thread.
    Progress progress() const;
    /// Milliseconds since the job last showed a sign of life; 0 while not running a step. Any thread.
    qint64 idleMs() const;

    // For the thread that runs the job (and tests that step it by hand).
    QString currentName() const { return m_currentName; }
    qint64 bytesDone() const { return m_bytesDone; }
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
    /// Puts @p problem to the asker (Skip at once after an earlier "Пропустить все"). Without an
    /// asker the job fails with the problem's message and the answer is Cancel.
    Answer ask(const Problem &problem);
    /// Puts @p failure to the asker as a problem, in the words FileMessages has for it, and notes
    /// it in the report when the answer is Skip.
    Answer askAbout(const FileFailure &failure);
    /// Records a sentence for the report of what was skipped or left in place.
    void noteSkipped(const QString &sentence) { m_skipped.append(sentence); }
    /// A sign of life inside a long unit of work (a large file is copied chunk by chunk).
    void beat();
    /// Publishes the progress fields below for progress().
    void publish();

    QString m_currentName;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = -1;
    qint64 m_itemsDone = 0;
    qint64 m_itemsTotal = -1;
    QList<QByteArray> m_createdPaths;

private:
    static qint64 nowMs();

    std::atomic<State> m_state { State::Running };
    std::atomic<bool> m_cancelRequested { false };
    std::atomic<qint64> m_busySinceMs { 0 }; // 0: not inside a step
    QString m_errorMessage;
    QStringList m_skipped;
    Asker m_asker;
    bool m_skipAll = false;

    mutable std::mutex m_progressMutex;
    Progress m_published;
};

} // namespace Shell
