#pragma once

#include <QByteArray>

namespace Shell {

/// Renames and moves within one file system that never replace an existing entry.
class SafeRename
{
public:
    /// Moves @p from to @p to unless @p to exists: renameat2(RENAME_NOREPLACE), or link and unlink
    /// where the file system refuses that flag. Returns 0 or an errno (EEXIST when @p to exists,
    /// EXDEV across file systems).
    static int moveNoReplace(const QByteArray &from, const QByteArray &to);

    /// Renames entry @p oldName of folder @p directory to @p newName without replacing another entry.
    /// A change of case only works on file systems that ignore case, where the new name already
    /// "exists" as the same entry. Returns 0 or an errno.
    static int renameEntry(const QByteArray &directory, const QByteArray &oldName, const QByteArray &newName);

    /// Whether folder @p directory holds an entry named exactly @p name (bytes compared, no case folding).
    static bool hasExactEntry(const QByteArray &directory, const QByteArray &name);
};

} // namespace Shell
