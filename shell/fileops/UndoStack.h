#pragma once

#include "FileIdentity.h"
#include "FileJob.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace Shell {

class PasteJob;
class TrashJob;

/// The changes the user made through the program, most recent last, to undo and redo for the rest
/// of the run. No widgets: the views record what their commands did and drive the jobs an undo or
/// a redo needs. UI thread only.
///
/// Undoing is as careful as the change itself: nothing is overwritten, nothing deleted for good (an
/// unneeded copy or a folder no longer empty goes to the trash), and a change whose result has
/// changed since (a copy edited, an item gone or replaced, its old name taken, a trashed item no
/// longer in the trash) is refused with a sentence naming the item, leaving everything as it was.
class UndoStack
{
public:
    enum class Kind { Rename, Move, Copy, Trash, NewFolder };
    /// One item of a change: where it was and where it is now (for a trashed item: its name in
    /// the trash), and the entry's identity where it is now, taken when the change ended.
    struct Item
    {
        QByteArray from;
        QByteArray to;
        FileIdentity identity;
    };
    struct Change
    {
        Kind kind = Kind::Rename;
        QList<Item> items;
    };
    /// What an undo or a redo needs: a refusal (error), a job for the caller to drive and then
    /// report through finish(), or nothing more (done at once).
    struct Step
    {
        QString error;
        std::unique_ptr<FileJob> job;
        bool done = false;
        QList<QByteArray> changedFolders; ///< the folders whose listings changed (a step done at once)
    };

    static UndoStack &instance();

    void recordRename(const QByteArray &from, const QByteArray &to);
    /// A copy or a move, from what the job put in place (also when cancelled part way).
    void recordPaste(const PasteJob &job);
    /// What the job moved to the home trash (items trashed elsewhere cannot be restored from here).
    void recordTrash(const TrashJob &job);
    void recordNewFolder(const QByteArray &path);
    /// Records what @p job did when it is a paste or a trash; other jobs change nothing undoable.
    void recordJob(const FileJob &job);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    /// "Отменить: переименование «a»", for a menu; empty when there is nothing to undo.
    QString undoText() const;
    QString redoText() const;

    /// Starts undoing the most recent change. A refusal changes nothing; a job must be driven and
    /// its end reported through finish() before another undo or redo starts.
    Step undo();
    Step redo();
    /// The job of the last undo() or redo() ended: what it carried out moves to the other stack.
    /// Null: the job was given up still running, and the change stays where it was.
    void finish(const FileJob *job);

    /// Forgets everything (tests).
    void clear();

private:
    enum class Direction { Undo, Redo };
    Step start(Direction direction);
    Step undoStep(Change &change);
    Step redoStep(Change &change);
    void push(Change change);
    void settle(Direction direction, Change &change, const FileJob *job);
    static QString describe(const Change &change);

    std::vector<Change> m_undo;
    std::vector<Change> m_redo;
    bool m_pending = false;
    Direction m_pendingDirection = Direction::Undo;
};

} // namespace Shell
