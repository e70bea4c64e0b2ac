/*
 * Runs a file job on a Shell::FileJobThread and watches it from a timer that fires every pollMs.
 * Each tick does one of three things: it ends the dialog when the thread has finished or stalled,
 * it puts the job's question to the user in a nested message box, or it refreshes the texts once
 * the window shows. end() stores the Result, stops the timer, drops the thread and emits ended().
 * drive() turns a local event loop until that happens. Cancelling only asks the job to stop; the
 * dialog still waits for the thread to report its end.
 */
#include "FileOperationProgress.h"

#include "FileErrors.h"
#include "FileJobThread.h"
#include "FolderChanges.h"
#include "QuantityText.h"
#include "StallGuard.h"

#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace Views {

FileOperationProgress::FileOperationProgress(std::shared_ptr<Shell::FileJob> job, QWidget *parent)
    : QDialog(parent)
    , m_job(std::move(job))
    , m_current(new QLabel(this))
    , m_bytes(new QLabel(this))
    , m_items(new QLabel(this))
    , m_speed(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("FileOperationProgress"));
    setWindowTitle(m_job->title());
    setModal(false);
    m_current->setObjectName(QStringLiteral("currentFile"));
    m_bytes->setObjectName(QStringLiteral("bytesDone"));
    m_items->setObjectName(QStringLiteral("itemsDone"));
    m_speed->setObjectName(QStringLiteral("speed"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_current->setMinimumWidth(400);
    m_current->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_current);
    layout->addWidget(m_bar);
    layout->addWidget(m_bytes);
    layout->addWidget(m_items);
    layout->addWidget(m_speed);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_job->cancel();
        m_cancel->setEnabled(false);
    });
    // Started before the thread, so both the show delay and the speed count from the start of the
    // job.
    m_clock.start();
    m_thread = std::make_unique<Shell::FileJobThread>(m_job);
    // With no thread, the dialog counts as ended and no timer runs, so drive() skips its loop and
    // returns this result with the default Failed state.
    if (m_thread->failedToStart()) {
        m_ended = true;
        m_result.errorMessage = QStringLiteral("Не удалось начать операцию «%1»: не хватает системных ресурсов").arg(m_job->title());
        return;
    }
    connect(&m_poll, &QTimer::timeout, this, &FileOperationProgress::poll);
    m_poll.start(pollMs);
}

FileOperationProgress::~FileOperationProgress() = default;

QStringList FileOperationProgress::questionButtons()
{
    // askUser picks these by index, 0 to 3, so the order here sets which answer each button gives.
    return { QStringLiteral("Пропустить"), QStringLiteral("Пропустить все"), QStringLiteral("Повторить"), QStringLiteral("Отмена") };
}

namespace {

QString durationText(qint64 seconds)
{
    // For example, 45 gives seconds alone, 125 gives 2 minutes 5 seconds, and 3725 gives 1 hour 2
    // minutes with the seconds dropped.
    if (seconds < 60)
        return QStringLiteral("%1 с").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 мин %2 с").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 ч %2 мин").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

} // namespace

void FileOperationProgress::updateTexts()
{
    const Shell::FileJob::Progress progress = m_job->progress();
    m_current->setText(progress.currentName);
    const QLocale locale;
    if (progress.bytesTotal > 0) {
        m_bar->setRange(0, 1000);
        // Thousandths of the byte total, with bytes done capped at the total so the bar never
        // overshoots; for example, 250 bytes of 1000 gives 250.
        m_bar->setValue(int(qMin<qint64>(progress.bytesDone, progress.bytesTotal) * 1000 / progress.bytesTotal));
        m_bytes->setText(QStringLiteral("%1 из %2")
                             .arg(Shell::QuantityText::dataSize(progress.bytesDone), Shell::QuantityText::dataSize(progress.bytesTotal)));
    } else if (progress.itemsTotal > 0) {
        // The range is capped at 2^30 so that the item count fits an int.
        m_bar->setRange(0, int(qMin<qint64>(progress.itemsTotal, 1 << 30)));
        m_bar->setValue(int(qMin(progress.itemsDone, progress.itemsTotal)));
        m_bytes->setText(Shell::QuantityText::dataSize(progress.bytesDone));
    } else {
        // A range of 0 to 0 makes the bar a busy indicator while no total is known.
        m_bar->setRange(0, 0);
        m_bytes->setText(Shell::QuantityText::dataSize(progress.bytesDone));
    }
    // A negative item total means the items are still being counted.
    m_items->setText(progress.itemsTotal >= 0
            ? QStringLiteral("Объектов: %1 из %2").arg(locale.toString(progress.itemsDone), locale.toString(progress.itemsTotal))
            : QStringLiteral("Подсчёт объектов…"));
    // At least 1 ms, so the speed never divides by zero right after the start.
    const qint64 elapsedMs = qMax<qint64>(m_clock.elapsed(), 1);
    const qint64 perSecond = progress.bytesDone * 1000 / elapsedMs;
    QString speed = QStringLiteral("Скорость: %1/с").arg(Shell::QuantityText::dataSize(perSecond));
    if (perSecond > 0 && progress.bytesTotal > progress.bytesDone)
        speed += QStringLiteral(", осталось около %1").arg(durationText((progress.bytesTotal - progress.bytesDone) / perSecond + 1));
    m_speed->setText(speed);
}

void FileOperationProgress::poll()
{
    // The question box runs a nested loop in which this timer keeps firing, so this guard keeps a
    // tick from opening a second question or ending the job under the open box.
    if (m_ended || m_asking)
        return;
    if (m_thread->isFinished()) {
        const Shell::FileJob &job = m_thread->job();
        // Read before end(), which resets the thread that this job reference came from.
        const QList<QByteArray> changed = job.changedFolders();
        end({ job.state(), job.errorMessage(), job.skipped(), job.createdPaths() });
        // Whatever the end, part of the work may be done: the lists showing those folders refresh.
        if (!changed.isEmpty())
            emit FolderChanges::instance().changed(changed);
        return;
    }
    if (m_thread->hasStalled()) {
        // Blocked in the kernel on a mount that does not answer: give it up; it undoes its
        // unfinished part on its own thread if the call ever returns.
        end({ Shell::FileJob::State::Failed, Base::StallGuard::notAnswering(m_thread->stalledFolder()), {}, {} });
        return;
    }
    // A question shows the window at once, even before showDelayMs has passed.
    if (const std::optional<Shell::FileJob::Problem> problem = m_thread->question()) {
        if (!isVisible())
            show();
        updateTexts();
        askUser(*problem);
        return;
    }
    if (!isVisible() && m_clock.elapsed() >= showDelayMs)
        show();
    if (isVisible())
        updateTexts();
}

void FileOperationProgress::askUser(const Shell::FileJob::Problem &problem)
{
    m_asking = true;
    QMessageBox box(QMessageBox::Warning, m_job->title(), problem.message, QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("SkipQuestion"));
    box.setTextFormat(Qt::PlainText);
    const QStringList captions = questionButtons();
    QPushButton *skip = box.addButton(captions.at(0), QMessageBox::AcceptRole);
    QPushButton *skipAll = box.addButton(captions.at(1), QMessageBox::AcceptRole);
    QPushButton *retry = box.addButton(captions.at(2), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(captions.at(3), QMessageBox::RejectRole);
    box.setDefaultButton(skip);
    box.setEscapeButton(cancel);
    // exec() runs a nested event loop in which this dialog may be destroyed; the QPointer tells
    // whether it was, and then no member is touched.
    const QPointer<FileOperationProgress> alive(this);
    box.exec();
    if (!alive)
        return;
    const QAbstractButton *clicked = box.clickedButton();
    // A box closed without any button, so that clickedButton() is null, answers Cancel.
    m_thread->answer(clicked == skip ? Shell::FileJob::Answer::Skip
            : clicked == skipAll     ? Shell::FileJob::Answer::SkipAll
            : clicked == retry       ? Shell::FileJob::Answer::Retry
                                     : Shell::FileJob::Answer::Cancel);
    if (clicked == cancel || !clicked)
        m_cancel->setEnabled(false);
    m_asking = false;
}

void FileOperationProgress::end(const Result &result)
{
    // The timer is stopped first so that no later tick polls a thread that has been reset.
    m_poll.stop();
    m_result = result;
    m_ended = true;
    hide();
    m_thread.reset(); // joins a finished job, leaves a stalled one behind
    // Emitted last, so drive's loop quits only after the result and m_ended are set.
    emit ended();
}

// QDialog::reject is not called, so the window stays open; it only goes in end(), once the thread
// reports that it has finished.
void FileOperationProgress::reject()
{
    // Closing the window (Escape, the title bar) cancels; the window goes when the job has undone
    // its unfinished part.
    m_job->cancel();
    m_cancel->setEnabled(false);
}

FileOperationProgress::Result FileOperationProgress::drive(std::shared_ptr<Shell::FileJob> job, QWidget *parent)
{
    // On the stack: when drive returns, the window and the stored result go with it, so the result
    // is copied out on return.
    FileOperationProgress progress(std::move(job), parent);
    if (!progress.hasEnded()) {
        QEventLoop loop;
        connect(&progress, &FileOperationProgress::ended, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!progress.hasEnded()) {
        // The application is quitting: the job is cancelled, and given the bound to remove its
        // temporary before the process goes.
        progress.m_job->cancel();
        QElapsedTimer waited;
        waited.start();
        // Waits on the UI thread in 10 ms steps, for StallGuard::Bound at most.
        while (!progress.m_thread->isFinished() && waited.elapsed() < Base::StallGuard::Bound.count())
            QThread::msleep(10);
        // Recorded as Cancelled whatever the thread did; end() then leaves a thread that has not
        // finished behind.
        progress.end({ Shell::FileJob::State::Cancelled, {}, {}, {} });
    }
    return progress.result();
}

} // namespace Views
