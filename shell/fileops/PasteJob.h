#pragma once

#include "FileJob.h"
#include "ScannedTreeEraser.h"
#include "TreeScanner.h"

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace Shell {

/// Copies or moves items into a folder, never over an existing entry.
///
/// A move within one file system is a rename. Everything else is copied under a hidden temporary
/// name in the target folder and renamed into place only when complete, so a cancel or a failure
/// leaves no half item under the final name. A move across file systems removes its sources only
/// once every copy is complete, checked, synced and in place, and then only each source entry that
/// is still exactly what was copied (ScannedTreeEraser): an edit made meanwhile stays, and is
/// reported. A folder is never pasted into itself or its descendants.
///
/// A problem with one item (unreadable, refused, changed while copied, a name the target refuses) is
/// put to the user through ask(): a skipped item is left out of the copy and, for a move, left in
/// place. A full target stops the whole job: nothing half-made stays there.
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
    /// Items to go to their exact target paths (undoing a move or redoing a copy): each fails when
    /// its target exists.
    PasteJob(Mode mode, const QList<ExactTarget> &items);
    ~PasteJob() override;

    QString title() const override;
    QList<QByteArray> involvedPaths() const override;
    QList<QByteArray> changedFolders() const override;

    Mode mode() const { return m_mode; }
    /// The items put in place so far, each with the path it came from, in the order they landed.
    const QList<ExactTarget> &placements() const { return m_placements; }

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
        bool skipped = false; ///< left out whole after a problem
        std::unique_ptr<TreeScanner> scanner;
        QList<TreeEntry> entries; ///< what is copied; each file's identity as it was copied
        QList<QByteArray> leftOut; ///< entries (and folders with all in them) skipped after a problem
        QByteArray temporaryPath;
        std::unique_ptr<ScannedTreeEraser> eraser;

        /// Where @p entry is in the source, and where its copy goes under the temporary name.
        QByteArray sourceOf(const TreeEntry &entry) const { return within(source, entry); }
        QByteArray copyOf(const TreeEntry &entry) const { return within(temporaryPath, entry); }

    private:
        static QByteArray within(const QByteArray &top, const TreeEntry &entry);
    };
    enum class Phase { Plan, Scan, Copy, Finish, RemoveSources, Done };
    /// How copying one entry went: done, to be tried again (after a problem), or stopped.
    enum class Step { Done, Again, Stop };

    bool plan(Transfer &transfer);
    bool scan(Transfer &transfer);
    Step copyEntry(Transfer &transfer, TreeEntry &entry);
    Step copyFileChunk(Transfer &transfer, TreeEntry &entry);
    Step problem(Transfer &transfer, const TreeEntry &entry, FileAction action, int error, const QString &reason = {});
    Step copyFileThroughGvfs(Transfer &transfer, TreeEntry &entry);
    bool finish(Transfer &transfer);
    bool removeSources(Transfer &transfer);
    bool moveIntoPlace(Transfer &transfer, const QByteArray &from);
    void closeFiles();
    void nextTransfer();
    bool isLeftOut(const Transfer &transfer, const QByteArray &relative) const;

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
    bool m_kernelCopy = true; // copy_file_range() works for this file
    struct stat m_opened
    { }; // the source file as it was when opened
    QByteArray m_buffer;
    QList<ExactTarget> m_placements;
};

} // namespace Shell
