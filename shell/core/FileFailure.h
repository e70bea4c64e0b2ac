#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

namespace Shell {

/// What a file operation was doing when it failed. Each has its own sentence (FileMessages).
enum class FileAction : quint8 {
    Find, ///< looking up an item to copy or move
    Read, ///< reading the tree of an item to copy
    ReadFolder, ///< listing a folder inside an item to copy
    Copy, ///< copying one entry
    CopyChanged, ///< an entry changed while it was copied (no system error)
    Move, ///< renaming an item into the target folder
    Trash, ///< moving an item to the trash
    Remove, ///< reading an item to delete it for good
    ReadFolderToRemove, ///< listing a folder inside an item to delete
    RemoveEntry, ///< deleting one entry of an item
    CreateFolderIn, ///< making a new folder in a folder (the item)
    CreateFolder, ///< making a folder again
    RemoveFolder, ///< removing a folder just made
    RenameBack, ///< giving an item its old name back
    Rename, ///< renaming an item again
    ChangeMode, ///< setting an item's permission bits
};

/// One failed file operation as a value: what failed, the system's error number and the item.
/// The exceptions are kept for what goes straight to the error box (ShellError); everything the
/// shell reports in its own time travels as this, and FileMessages words it.
struct FileFailure
{
    FileAction action = FileAction::Find;
    int code = 0; ///< the system's error number; 0 where reason says it, or where there is none
    QByteArray item; ///< the item's raw path
    QString reason = {}; ///< the system's own words where it gives no number (GIO's trash)
    QString name = {}; ///< what the user calls the item, where that is not its file name (a trashed item)
};

/// A value, or the failure that kept it from being made.
template<typename T> class FileResult
{
public:
    FileResult(T value)
        : m_value(std::move(value))
    { }
    FileResult(FileFailure failure)
        : m_failure(std::move(failure))
    { }

    bool ok() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    const FileFailure &failure() const { return *m_failure; }

private:
    std::optional<T> m_value;
    std::optional<FileFailure> m_failure;
};

} // namespace Shell
