#pragma once

#include "ShellTypes.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace Shell {
class ShellFolder;
}

namespace Views {

/// One column of a list's report style.
struct ReportColumn
{
    int shellColumn = 0; ///< the shell column whose details fill this column
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft;
    int widthChars = 0; ///< in widths of the letter "X" of the list's font

    friend bool operator==(const ReportColumn &, const ReportColumn &) = default;
};

/// Where a folder's report columns come from.
enum class ColumnSource { ShellDetails, ShellFolder2, FileDetails, NameOnly };

/// The report columns of one folder and where their cells come from.
struct ColumnSet
{
    ColumnSource source = ColumnSource::NameOnly;
    std::vector<ReportColumn> columns;
};

/// Builds a folder's report columns: from IShellDetails when the folder offers it, else from
/// IShellFolder2, else four fixed columns for a file-system folder or the name alone. Pure
/// functions of what the folder reports, so that they can be tested and fuzzed on their own.
class FolderColumns
{
public:
    /// Asks a column interface for column @p column; nothing past the last column.
    using ColumnQuery = std::function<std::optional<Shell::ColumnInfo>(int column)>;

    /// A guard against a folder that never stops reporting columns.
    static constexpr int MaxShellColumns = 512;
    /// Widths beyond this many characters are cut to it.
    static constexpr int MaxWidthChars = 1000;

    /// Columns from the older interface: empty titles skipped, the first repeated title ends the list.
    static std::vector<ReportColumn> fromShellDetails(const ColumnQuery &query);
    /// Columns from the newer interface: ends at the first column not shown by default once a
    /// shown-by-default column was taken; empty and repeated titles are skipped.
    static std::vector<ReportColumn> fromShellFolder2(const ColumnQuery &query);
    /// "Name", "Size", "Type", "Modified" for a file-system folder, else "Name" alone.
    static std::vector<ReportColumn> fallback(bool fileSystem);
    /// The columns of @p folder by the rules above.
    static ColumnSet forFolder(Shell::ShellFolder &folder);

    /// Titles repeat when equal ignoring the case of the Latin letters a to z only.
    static bool sameTitle(const QString &a, const QString &b);
    /// Left, right or centre from a column alignment code; any other code is left.
    static Qt::Alignment alignment(int code);
};

} // namespace Views
