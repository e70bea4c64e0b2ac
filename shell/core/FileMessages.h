#pragma once

#include "FileFailure.h"

#include <QByteArray>
#include <QString>

namespace Shell {

/// Every sentence the shell says about files, in one place, so the wording stays the same
/// wherever a failure is met. Items are raw paths; a sentence names an item by its file name or by
/// its whole path, as it always has.
class FileMessages
{
public:
    /// Why @p failure happened, in words: the system's error number described, or its own words.
    static QString reason(const FileFailure &failure);
    /// The sentence that reports @p failure, for a question or the error box
    /// ("Не удалось удалить «x»: Отказано в доступе").
    static QString failed(const FileFailure &failure);
    /// What a job's report keeps of @p failure once the user chose to skip it ("«/a/x» пропущен: …").
    static QString skipped(const FileFailure &failure);

    // Pasting.
    static QString noFreeName(const QByteArray &source);
    static QString folderUnavailable(const QByteArray &folder);
    static QString intoItself(const QByteArray &source);
    static QString alreadyExists(const QByteArray &path);
    static QString targetFull(const QByteArray &folder, const QByteArray &entry);
    static QString pasteFailed(const QByteArray &source);
    static QString changedAfterCopy(const QByteArray &path);
    static QString copiedNotRemoved(const QByteArray &path, int code);

    // Deleting and restoring.
    static QString changedDuringRemoval(const QByteArray &path);
    /// @p name is the item's name in the trash's files/ folder.
    static QString originUnknown(const QByteArray &name);
    static QString originFolderUnavailable(const QByteArray &name, const QByteArray &folder);
    static QString restoreFailed(const QByteArray &name);

    // Undo and redo: what they refuse.
    static QString undoGone(bool undo, const QByteArray &path);
    static QString undoNameTaken(bool undo, const QByteArray &path);
    static QString notInTrash(const QByteArray &path);
    static QString copyChangedSince(const QByteArray &path);

    /// An item that could not be opened; @p displayName as the view shows it.
    static QString openFailed(const QString &displayName);
};

} // namespace Shell
