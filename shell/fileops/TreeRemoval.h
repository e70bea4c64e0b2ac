#pragma once

#include "FileJob.h"
#include "ScannedTreeEraser.h"
#include "TreeScanner.h"

#include <memory>

namespace Shell {

/// Deletes items for good, folders with everything in them, step by step (children before their
/// folder). Callers ask the user first; nothing here goes to the trash. Removal works relative to
/// folder handles checked against the scan (ScannedTreeEraser): a folder swapped for a link meanwhile
/// is left alone, never followed. An entry that cannot be removed, or a folder that cannot be read,
/// is put to the user (skip, skip all, retry, cancel) and what was left is reported.
class TreeRemoval : public FileJob
{
public:
    explicit TreeRemoval(const QList<QByteArray> &paths);
    ~TreeRemoval() override;

    /// Removes the tree at @p path at once, making its folders writable first. Only for trees the
    /// program itself made (unfinished copies); returns whether everything went.
    static bool removeNow(const QByteArray &path);

    QString title() const override { return QStringLiteral("Удаление"); }
    QList<QByteArray> involvedPaths() const override { return m_paths; }
    QList<QByteArray> changedFolders() const override;

protected:
    bool work() override;

private:
    bool scanStep(const QByteArray &root);
    bool eraseStep(const QByteArray &root);
    void nextItem();

    QList<QByteArray> m_paths;
    qsizetype m_index = 0;
    std::unique_ptr<TreeScanner> m_scanner;
    std::unique_ptr<ScannedTreeEraser> m_eraser;
    qint64 m_bytesBefore = 0; // bytes removed by earlier items
    bool m_makeWritable = false;
};

} // namespace Shell
