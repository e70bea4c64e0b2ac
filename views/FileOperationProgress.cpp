#include "FileOperationProgress.h"

#include "QuantityText.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Views {

FileOperationProgress::FileOperationProgress(Shell::FileJob &job, QWidget *parent)
    : QDialog(parent)
    , m_job(job)
    , m_current(new QLabel(this))
    , m_bytes(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("FileOperationProgress"));
    setWindowTitle(job.title());
    setModal(true);
    m_current->setObjectName(QStringLiteral("currentFile"));
    m_bytes->setObjectName(QStringLiteral("bytesDone"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_current->setMinimumWidth(360);
    m_current->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_current);
    layout->addWidget(m_bar);
    layout->addWidget(m_bytes);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_job.cancel();
        m_cancel->setEnabled(false);
    });
    updateTexts();
}

void FileOperationProgress::updateTexts()
{
    m_current->setText(m_job.currentName());
    if (m_job.bytesTotal() > 0) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(m_job.bytesDone() * 1000 / m_job.bytesTotal()));
        m_bytes->setText(QStringLiteral("%1 из %2")
                             .arg(Shell::QuantityText::dataSize(m_job.bytesDone()), Shell::QuantityText::dataSize(m_job.bytesTotal())));
    } else {
        m_bar->setRange(0, 0);
        m_bytes->setText(Shell::QuantityText::dataSize(m_job.bytesDone()));
    }
}

void FileOperationProgress::advance()
{
    // One slice per turn of the event loop: input and painting go on between slices.
    if (m_job.step(30)) {
        updateTexts();
        QTimer::singleShot(0, this, &FileOperationProgress::advance);
    } else {
        accept();
    }
}

Shell::FileJob::State FileOperationProgress::drive(Shell::FileJob &job, QWidget *parent)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < showDelayMs) {
        if (!job.step(20))
            return job.state();
    }
    FileOperationProgress dialog(job, parent);
    QTimer::singleShot(0, &dialog, &FileOperationProgress::advance);
    dialog.exec();
    // Closed some other way (Escape): cancel, and let the job undo what is unfinished.
    if (!job.isFinished()) {
        job.cancel();
        job.run();
    }
    return job.state();
}

} // namespace Views
