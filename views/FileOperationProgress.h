#pragma once

#include "FileJob.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Shell {
class FileJobThread;
}

namespace Views {

/// Runs a file operation on a thread of its own and follows it from the event loop, with a
/// progress window (the item being worked on, bytes and items done of the total, speed, time left,
/// a cancel button) that shows only when the operation lasts longer than about half a second. The
/// window is not modal: the program stays usable, and several operations may run at once, each with
/// its own window. A per-item problem is put to the user ("Пропустить", "Пропустить все",
/// "Повторить", "Отмена"); an operation on a mount that stops answering is given up after the bound.
class FileOperationProgress : public QDialog
{
    Q_OBJECT

public:
    /// How an operation ended, taken from the job once it finished.
    struct Result
    {
        Shell::FileJob::State state = Shell::FileJob::State::Failed;
        QString errorMessage;
        QStringList skipped;
        QList<QByteArray> createdPaths;
    };

    /// Runs @p job to its end and returns how it ended, keeping the event loop turning meanwhile;
    /// @p parent owns the window while it shows.
    static Result drive(std::shared_ptr<Shell::FileJob> job, QWidget *parent);

    /// How long an operation runs before the window shows.
    static constexpr int showDelayMs = 500;
    /// How often the window looks at the job.
    static constexpr int pollMs = 40;

    FileOperationProgress(std::shared_ptr<Shell::FileJob> job, QWidget *parent);
    ~FileOperationProgress() override;

    /// The text of a question's buttons, in order: skip, skip all, retry, cancel.
    static QStringList questionButtons();

signals:
    /// The job ended (or was given up); result() holds how.
    void ended();

public:
    const Result &result() const { return m_result; }
    bool hasEnded() const { return m_ended; }

protected:
    void reject() override;

private:
    void poll();
    void updateTexts();
    void askUser(const Shell::FileJob::Problem &problem);
    void end(const Result &result);

    std::shared_ptr<Shell::FileJob> m_job;
    std::unique_ptr<Shell::FileJobThread> m_thread;
    QLabel *m_current;
    QLabel *m_bytes;
    QLabel *m_items;
    QLabel *m_speed;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QTimer m_poll;
    QElapsedTimer m_clock;
    bool m_asking = false;
    bool m_ended = false;
    Result m_result;
};

} // namespace Views
