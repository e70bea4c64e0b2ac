/*
 * Turns what a folder reports about its columns into report columns. forFolder tries IShellDetails
 * first, then IShellFolder2, and reads either one column at a time through a ColumnQuery until it
 * answers nothing or MaxShellColumns is reached. With neither interface, it uses a fixed set
 * chosen by whether the folder has a file-system path. Titles are compared with sameTitle, widths
 * are clamped to 0..MaxWidthChars, and alignment codes become Qt flags.
 */
#include "FolderColumns.h"

#include "IShellDetails.h"
#include "IShellFolder2.h"
#include "ShellFolder.h"

#include <algorithm>

namespace Views {

namespace {

QChar foldLatin(QChar c)
{
    // Only A to Z are folded: accented or Cyrillic capitals still differ from their small letters,
    // so such titles repeat only when they match exactly.
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + (u'a' - u'A'))) : c;
}

bool titleTaken(const std::vector<ReportColumn> &columns, const QString &title)
{
    return std::any_of(columns.begin(), columns.end(), [&](const ReportColumn &c) { return FolderColumns::sameTitle(c.title, title); });
}

ReportColumn makeColumn(int shellColumn, const Shell::ColumnInfo &info)
{
    // Widths are clamped: -5 becomes 0 and 4000 becomes 1000.
    return ReportColumn { shellColumn, info.title, FolderColumns::alignment(info.alignment),
        std::clamp(info.widthChars, 0, FolderColumns::MaxWidthChars) };
}

} // namespace

bool FolderColumns::sameTitle(const QString &a, const QString &b)
{
    // Folding never changes a character's length, so titles of different lengths can never match.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldLatin(a.at(i)) != foldLatin(b.at(i)))
            return false;
    }
    return true;
}

Qt::Alignment FolderColumns::alignment(int code)
{
    switch (code) {
    case Shell::AlignRight:
        return Qt::AlignRight;
    case Shell::AlignCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

std::vector<ReportColumn> FolderColumns::fromShellDetails(const ColumnQuery &query)
{
    std::vector<ReportColumn> columns;
    for (int column = 0; column < MaxShellColumns; ++column) {
        const std::optional<Shell::ColumnInfo> info = query(column);
        // No answer means the last column has been passed.
        if (!info)
            break;
        if (info->title.isEmpty())
            continue;
        // Here a repeated title ends the list, whereas fromShellFolder2 skips it and goes on.
        if (titleTaken(columns, info->title))
            break;
        columns.push_back(makeColumn(column, *info));
    }
    return columns;
}

std::vector<ReportColumn> FolderColumns::fromShellFolder2(const ColumnQuery &query)
{
    std::vector<ReportColumn> columns;
    bool shownByDefaultTaken = false;
    for (int column = 0; column < MaxShellColumns; ++column) {
        const std::optional<Shell::ColumnInfo> info = query(column);
        if (!info)
            break;
        // Columns marked hidden, hidden, shown, hidden keep the first three: the leading hidden
        // ones come before any shown one, and the last hidden one stops the loop.
        if (!info->shownByDefault && shownByDefaultTaken)
            break;
        // A skipped column does not set the shown-by-default flag.
        if (info->title.isEmpty() || titleTaken(columns, info->title))
            continue;
        shownByDefaultTaken = shownByDefaultTaken || info->shownByDefault;
        columns.push_back(makeColumn(column, *info));
    }
    return columns;
}

std::vector<ReportColumn> FolderColumns::fallback(bool fileSystem)
{
    // The shellColumn values 0 to 3 are the fixed sources of these cells.
    std::vector<ReportColumn> columns { { 0, QStringLiteral("Name"), Qt::AlignLeft, 25 } };
    if (fileSystem) {
        columns.push_back({ 1, QStringLiteral("Size"), Qt::AlignRight, 10 });
        columns.push_back({ 2, QStringLiteral("Type"), Qt::AlignLeft, 10 });
        columns.push_back({ 3, QStringLiteral("Modified"), Qt::AlignLeft, 14 });
    }
    return columns;
}

ColumnSet FolderColumns::forFolder(Shell::ShellFolder &folder)
{
    ColumnSet set;
    // The lambdas hold raw interface pointers and are only called within these calls, while the
    // folder is in reach.
    if (const Shell::IShellDetails *details = folder.shellDetails())
        set = { ColumnSource::ShellDetails, fromShellDetails([details](int column) { return details->columnDetails(column); }) };
    else if (const Shell::IShellFolder2 *folder2 = folder.shellFolder2())
        set = { ColumnSource::ShellFolder2, fromShellFolder2([folder2](int column) { return folder2->columnDetailsEx(column); }) };
    // The source is still NameOnly here only when the folder offered neither interface.
    if (set.source != ColumnSource::NameOnly) {
        // A folder that names no usable column still lists its items by name.
        if (set.columns.empty())
            set.columns = fallback(false);
        return set;
    }
    const bool fileSystem = folder.fileSystemPath().has_value();
    // A file-system path gives FileDetails with four columns; without one, NameOnly with the name
    // alone.
    return { fileSystem ? ColumnSource::FileDetails : ColumnSource::NameOnly, fallback(fileSystem) };
}

} // namespace Views
