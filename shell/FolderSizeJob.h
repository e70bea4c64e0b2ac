#pragma once

#include "FileJob.h"
#include "TreeScanner.h"

namespace Shell {

/// Counts what a folder holds, with its total size, step by step so that a property sheet stays
/// responsive and can stop counting. Links are counted, not followed.
class FolderSizeJob : public FileJob
{
public:
    explicit FolderSizeJob(const QByteArray &path)
        : m_scanner(path)
    { }
    QString title() const override { return QStringLiteral("Подсчёт размера"); }
    qint64 files() const { return m_scanner.fileCount(); }
    qint64 folders() const { return m_scanner.folderCount(); }
    qint64 bytes() const { return m_scanner.totalBytes(); }
    /// An errno when the folder itself could not be read.
    int error() const { return m_scanner.error(); }

protected:
    bool work() override { return m_scanner.step(); }

private:
    TreeScanner m_scanner;
};

} // namespace Shell
