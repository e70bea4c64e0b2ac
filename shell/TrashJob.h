#pragma once

#include "FileJob.h"

namespace Shell {

/// Moves items to the trash the freedesktop.org way (GIO's g_file_trash: the
/// info file first, created exclusively; the home trash, or the volume's $topdir/.Trash-$uid for
/// items on another file system), one item per step.
class TrashJob : public FileJob
{
public:
    explicit TrashJob(const QList<QByteArray> &paths);
    QString title() const override { return QStringLiteral("Удаление в корзину"); }

protected:
    bool work() override;

private:
    QList<QByteArray> m_paths;
    qsizetype m_index = 0;
};

} // namespace Shell
