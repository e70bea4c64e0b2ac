#pragma once

#include "FileJob.h"
#include "TreeScanner.h"

#include <atomic>

namespace Shell {

/// Counts what a folder holds, with its total size, step by step so that a property sheet can show
/// the count growing and stop it. Links are counted, not followed. The counts may be read from any
/// thread while the job runs on its own.
class FolderSizeJob : public FileJob
{
public:
    explicit FolderSizeJob(const QByteArray &path)
        : m_path(path)
        , m_scanner(path)
    { }
    QString title() const override { return QStringLiteral("Подсчёт размера"); }
    QList<QByteArray> involvedPaths() const override { return { m_path }; }
    QList<QByteArray> changedFolders() const override { return {}; }
    qint64 files() const { return m_files.load(); }
    qint64 folders() const { return m_folders.load(); }
    qint64 bytes() const { return m_bytes.load(); }
    /// An errno when the folder itself could not be read; 0 otherwise.
    int error() const { return m_error.load(); }

protected:
    bool work() override
    {
        const bool more = m_scanner.step();
        m_files.store(m_scanner.fileCount());
        m_folders.store(m_scanner.folderCount());
        m_bytes.store(m_scanner.totalBytes());
        m_error.store(m_scanner.error());
        return more;
    }

private:
    QByteArray m_path;
    TreeScanner m_scanner;
    std::atomic<qint64> m_files { 0 };
    std::atomic<qint64> m_folders { 0 };
    std::atomic<qint64> m_bytes { 0 };
    std::atomic<int> m_error { 0 };
};

} // namespace Shell
