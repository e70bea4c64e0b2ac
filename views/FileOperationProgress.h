#pragma once

#include "FileJob.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Views {

/// Drives a file operation to its end from the event loop, with a progress dialog (current file,
/// bytes done, a cancel button) that shows only when the operation lasts longer than about half a
/// second, so quick operations flash nothing and long ones keep the window responsive.
class FileOperationProgress : public QDialog
{
    Q_OBJECT

public:
    /// Runs @p job to its end and returns how it ended; @p parent owns the dialog while it shows.
    static Shell::FileJob::State drive(Shell::FileJob &job, QWidget *parent);

    /// How long an operation runs before the dialog shows.
    static constexpr int showDelayMs = 500;

    FileOperationProgress(Shell::FileJob &job, QWidget *parent);

private:
    void advance();
    void updateTexts();

    Shell::FileJob &m_job;
    QLabel *m_current;
    QLabel *m_bytes;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};

} // namespace Views
