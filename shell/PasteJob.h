#pragma once

#include "FileJob.h"
#include "TreeScanner.h"

#include <memory>
#include <vector>

namespace Shell {

/// Copies or moves items into a folder, never over an existing entry.
///
/// A move within one file system is a rename. Everything else is copied under a hidden temporary
/// name in the target folder and renamed into place only when complete, so a cancel or a failure
/// leaves no half item under the final name; a move across file systems removes its source only
/// after the copy is complete and checked. A folder is never pasted into itself or its descendants.
class PasteJob : public FileJob
{
public:
    enum class Mode { Copy, Move };
    /// What happens when the wanted name is taken: a free name "name (копия)" ..., or a failure.
    enum class Clash { FreeName, Fail };

    /// Pastes @p sources into folder @p targetFolder under their own names.
    PasteJob(Mode mode, const QList<QByteArray> &sources, const QByteArray &targetFolder);
    /// One item to go to one exact path.
    struct ExactTarget
    {
        QByteArray source;
        QByteArray target;
    };
    /// Moves or copies @p item to its exact target path (restoring from the trash): fails when
    /// the target exists.
    PasteJob(Mode mode, const ExactTarget &item);
    ~PasteJob() override;

    QString title() const override;

protected:
    bool work() override;
    void rollback() override;

private:
    struct Transfer
    {
        QByteArray source;
        QByteArray targetFolder;
        QByteArray wantedName;
        bool copy = false; ///< false: done by a rename in the planning phase
        bool removeSource = false;
        bool isFolder = false;
        std::unique_ptr<TreeScanner> scanner;
        QByteArray temporaryPath;
    };
    enum class Phase { Plan, Scan, Copy, Finish, RemoveSource, Done };

    bool plan(Transfer &transfer);
    bool copyEntry(Transfer &transfer, const TreeEntry &entry);
    bool copyFileChunk(Transfer &transfer, const TreeEntry &entry);
    bool finish(Transfer &transfer);
    bool removeSourceEntry(Transfer &transfer, const TreeEntry &entry);
    bool moveIntoPlace(Transfer &transfer, const QByteArray &from);
    void closeFiles();
    void nextTransfer();

    Mode m_mode;
    Clash m_clash;
    std::vector<Transfer> m_transfers;
    qsizetype transferCount() const { return qsizetype(m_transfers.size()); }
    Phase m_phase = Phase::Plan;
    qsizetype m_transfer = 0;
    qsizetype m_entry = 0;
    int m_sourceFd = -1;
    int m_targetFd = -1;
    qint64 m_fileCopied = 0;
};

} // namespace Shell
