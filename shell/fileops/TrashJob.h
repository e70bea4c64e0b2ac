#pragma once

#include "FileIdentity.h"
#include "FileJob.h"

namespace Shell {

/// Moves items to the trash the freedesktop.org way (GIO's g_file_trash: the
/// info file first, created exclusively; the home trash, or the volume's $topdir/.Trash-$uid for
/// items on another file system), one item per step. An item that cannot go is put to the user.
class TrashJob : public FileJob
{
public:
    explicit TrashJob(const QList<QByteArray> &paths);
    QString title() const override { return QStringLiteral("Удаление в корзину"); }
    QList<QByteArray> involvedPaths() const override { return m_paths; }
    QList<QByteArray> changedFolders() const override;

    /// An item that went to the trash, as it was just before.
    struct Trashed
    {
        QByteArray path;
        FileIdentity identity;
    };
    /// The items trashed so far, in order.
    const QList<Trashed> &trashed() const { return m_trashed; }

protected:
    bool work() override;

private:
    QList<QByteArray> m_paths;
    qsizetype m_index = 0;
    QList<Trashed> m_trashed;
};

} // namespace Shell
