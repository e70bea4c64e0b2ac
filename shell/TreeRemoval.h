#pragma once

#include "FileJob.h"
#include "TreeScanner.h"

#include <memory>

namespace Shell {

/// Deletes items for good, folders with everything in them, step by step (children before their
/// folder). Callers ask the user first; nothing here goes to the trash.
class TreeRemoval : public FileJob
{
public:
    explicit TreeRemoval(const QList<QByteArray> &paths);

    /// Removes the tree at @p path at once, making its folders writable first. Only for trees the
    /// program itself made (unfinished copies); returns whether everything went.
    static bool removeNow(const QByteArray &path);

    QString title() const override { return QStringLiteral("Удаление"); }

protected:
    bool work() override;

private:
    QList<QByteArray> m_paths;
    qsizetype m_index = 0;
    std::unique_ptr<TreeScanner> m_scanner;
    qsizetype m_entry = -1;
    bool m_makeWritable = false;
};

} // namespace Shell
