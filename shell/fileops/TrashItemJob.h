#pragma once

#include "FileJob.h"

#include <memory>

namespace Shell {

/// Restores items of the home trash to where they came from, never over an existing entry, or
/// deletes them for good. An item's info file goes only once the item itself has gone.
class TrashItemJob : public FileJob
{
public:
    enum class Action { Restore, Delete };
    /// Works on the items named @p names in the trash's files/ folder.
    TrashItemJob(Action action, const QList<QByteArray> &names);
    ~TrashItemJob() override;

    QString title() const override;
    QList<QByteArray> involvedPaths() const override;
    QList<QByteArray> changedFolders() const override;

protected:
    bool work() override;
    void rollback() override;

private:
    bool startItem(const QByteArray &name);

    Action m_action;
    QList<QByteArray> m_names;
    qsizetype m_index = 0;
    std::unique_ptr<FileJob> m_itemJob;
};

} // namespace Shell
