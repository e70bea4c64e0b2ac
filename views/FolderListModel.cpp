/*
 * Holds one folder, its rows in display order (row to enumeration index, m_order) and a cache of
 * detail cells keyed by enumeration index. read() either enumerates and orders the folder at once,
 * or starts a FolderRead on a worker and waits up to a budget; past it the model stays empty until
 * the worker's callback hands the result to adoptPending(). show() is the one place that resets
 * the model for a new folder: it clears the details cache and puts the columns back to the name
 * only, so columns set before a read do not survive it. data() takes names and icons straight from
 * the folder and detail cells through detailsOf(), which fills the cache on first use.
 */
#include "FolderListModel.h"

#include "FolderRead.h"
#include "IShellDetails.h"
#include "IShellFolder2.h"
#include "ItemCommands.h"
#include "ShellFolder.h"
#include "TrustedLauncher.h"
#include "ViewErrors.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

namespace Views {

FolderListModel::FolderListModel(QObject *parent)
    : ItemDragModel(parent)
{
    m_columns.columns = FolderColumns::fallback(false);
}

FolderListModel::~FolderListModel()
{
    // A read still on the worker is abandoned, since its result has no model left to go to.
    if (m_pending)
        m_pending->abandon();
}

bool FolderListModel::read(std::unique_ptr<Shell::ShellFolder> folder, Shell::ObjectTypes types, bool sorted)
{
    // Only one read is pending at a time: the previous one is abandoned and its reference dropped
    // before a new one starts.
    if (m_pending) {
        m_pending->abandon();
        m_pending.reset();
    }
    if (folder && folder->readsInBackground()) {
        // Waiting for a huge folder would only hold the UI thread: its hourglass shows at once.
        const std::chrono::milliseconds budget = FolderRead::isHuge(*folder) ? std::chrono::milliseconds(0) : ReadBudget;
        // The callback keeps this serial, so the late hand-over of an abandoned read finds a newer
        // m_readSerial and does nothing.
        const quint64 serial = ++m_readSerial;
        std::shared_ptr<FolderRead> pending = FolderRead::start(std::move(folder), types, sorted, this, [this, serial] {
            // m_pending is null once the result was adopted already (by wait() below or
            // waitForRead()), so a callback arriving after that does nothing.
            if (m_pending && serial == m_readSerial)
                adoptPending();
        });
        m_pending = pending;
        // A budget of zero, for a huge folder, gives up at once unless the result is ready
        // already.
        if (pending->wait(budget)) {
            adoptPending();
            return true;
        }
        // Drop the previous items now, not when the new ones come: they no longer stand for the folder.
        show(nullptr, {});
        return false;
    }
    // A null folder gets an empty order and shows no rows; readFinished() still fires.
    std::vector<quint32> order;
    if (folder)
        order = FolderRead::enumerateInOrder(*folder, types, sorted);
    show(std::move(folder), std::move(order));
    Q_EMIT readFinished();
    return true;
}

void FolderListModel::waitForRead()
{
    // With no read pending this does nothing; otherwise it relies on take() to hand over the whole
    // result.
    if (m_pending)
        adoptPending();
}

void FolderListModel::adoptPending()
{
    FolderRead::Result result = m_pending->take();
    // Reset before show(), so a callback that comes afterwards finds no read pending.
    m_pending.reset();
    show(std::move(result.folder), std::move(result.order));
    Q_EMIT readFinished();
}

void FolderListModel::show(std::unique_ptr<Shell::ShellFolder> folder, std::vector<quint32> order)
{
    // The folder, order, cache and columns all change inside one reset, so no view sees the new
    // order against the old folder.
    beginResetModel();
    m_details.clear();
    m_detailsErrorShown = false;
    // Report style sets the new folder's columns after reading it.
    m_columns = { ColumnSource::NameOnly, FolderColumns::fallback(false) };
    m_folder = std::move(folder);
    m_order = std::move(order);
    endResetModel();
    // A folder that did not answer in time (a network or FUSE mount) is shown empty, and says why.
    if (m_folder && !m_folder->enumerationError().isEmpty())
        raiseLater(this, m_folder->enumerationError());
}

void FolderListModel::setColumns(ColumnSet columns)
{
    // An empty set would drop the name column; the fallback takes its place.
    if (columns.columns.empty())
        columns.columns = FolderColumns::fallback(false);
    const int oldCount = columnCount();
    const int newCount = int(columns.columns.size());
    // The count changes between begin and end. Going from 5 columns to 3 removes columns 3 to 4;
    // going from 3 to 5 inserts 3 to 4.
    if (newCount < oldCount) {
        beginRemoveColumns(QModelIndex(), newCount, oldCount - 1);
        m_columns = std::move(columns);
        endRemoveColumns();
    } else if (newCount > oldCount) {
        beginInsertColumns(QModelIndex(), oldCount, newCount - 1);
        m_columns = std::move(columns);
        endInsertColumns();
    } else {
        m_columns = std::move(columns);
    }
    m_details.clear();
    m_detailsErrorShown = false;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, newCount - 1);
    // Cells of the columns kept may show other details now; inserted columns are drawn anew anyway
    // (and after a folder was read there is only the name: a million rows are not walked again).
    const int kept = std::min(oldCount, newCount);
    // Column 0 is the name, not a detail. From 4 columns to 2, kept is 2 and only column 1 is
    // signalled; from 1 column to any number, nothing is.
    if (kept > 1 && rowCount() > 0)
        Q_EMIT dataChanged(index(0, 1), index(rowCount() - 1, kept - 1));
}

void FolderListModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

Shell::ItemIdList FolderListModel::itemId(int row) const
{
    return m_folder->childId(shellIndex(row));
}

bool FolderListModel::isFolder(int row) const
{
    return m_folder->attributes(shellIndex(row)).testFlag(Shell::ItemAttribute::Folder);
}

int FolderListModel::rowOfElement(const QByteArray &element) const
{
    // A linear scan in row order; the first match wins.
    for (size_t row = 0; row < m_order.size(); ++row) {
        if (m_folder->childElement(m_order[row]) == element)
            return int(row);
    }
    return -1;
}

int FolderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int FolderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.columns.size());
}

const QStringList &FolderListModel::detailsOf(int row) const
{
    // The cache is keyed by enumeration index. A row whose details failed is cached too (empty or
    // short), so it is not asked again until the cache is cleared.
    const qsizetype item = shellIndex(row);
    auto found = m_details.constFind(item);
    if (found != m_details.cend())
        return *found;

    QStringList cells;
    const auto &columns = m_columns.columns;
    cells.reserve(qsizetype(columns.size()));
    // When the folder lacks the interface the source needs, cells stays empty and data() shows
    // empty strings for those columns.
    switch (m_columns.source) {
    case ColumnSource::ShellDetails:
        if (const Shell::IShellDetails *details = m_folder->shellDetails()) {
            for (const ReportColumn &column : columns)
                cells.append(details->detailsOf(item, column.shellColumn));
        }
        break;
    case ColumnSource::ShellFolder2:
        if (const Shell::IShellFolder2 *folder2 = m_folder->shellFolder2()) {
            for (const ReportColumn &column : columns)
                cells.append(folder2->detailsEx(item, column.shellColumn));
        }
        break;
    case ColumnSource::FileDetails: {
        int error = 0;
        const std::optional<Shell::FileDetails> file = m_folder->fileDetails(item, &error);
        if (file) {
            // Four cells: an empty one for column 0, then size, extension and local modification
            // time; a missing time leaves its cell empty.
            cells << QString() << QString::number(file->size) << file->extension
                  << (file->modified.isValid() ? QLocale().toString(file->modified.toLocalTime(), QLocale::ShortFormat) : QString());
        } else if (error != 0 && !m_detailsErrorShown) {
            // Once per reading of the folder: every row on screen may fail the same way.
            m_detailsErrorShown = true;
            // detailsOf() is const for data(), but raising an error takes a non-const model.
            raiseLater(const_cast<FolderListModel *>(this),
                QStringLiteral("Unable to retrieve folder details for \"%1\". Error code $%2")
                    .arg(m_folder->displayName(item), QString::number(uint(error), 16)));
        }
        break;
    }
    case ColumnSource::NameOnly:
        break;
    }
    return *m_details.insert(item, cells);
}

QString FolderListModel::editName(int row) const
{
    // A launcher shows its program's name; renaming it renames its file, under the file's name.
    const qsizetype item = shellIndex(row);
    // Only file-system items whose element may be a launcher start the editor with the decoded
    // file name.
    if (m_folder->attributes(item).testFlag(Shell::ItemAttribute::FileSystem)) {
        const QByteArray element = m_folder->childElement(item);
        if (Shell::TrustedLauncher::mayBeLauncher(element))
            return QFile::decodeName(element);
    }
    return m_folder->displayName(item);
}

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    // This bounds check is what keeps shellIndex() and the column lookup inside m_order and
    // m_columns.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        if (column == 0)
            return role == Qt::EditRole ? editName(row) : m_folder->displayName(shellIndex(row));
        if (role == Qt::DisplayRole) {
            const QStringList &cells = detailsOf(row);
            return column < cells.size() ? cells.at(column) : QString();
        }
        return {};
    case Qt::DecorationRole:
        if (column == 0)
            return m_folder->icon(shellIndex(row));
        return {};
    case Qt::TextAlignmentRole:
        if (column > 0)
            return QVariant::fromValue(m_columns.columns[size_t(column)].alignment | Qt::AlignVCenter);
        return {};
    case IsFolderRole:
        return isFolder(row);
    case ElementRole:
        return m_folder->childElement(shellIndex(row));
    default:
        return {};
    }
}

QVariant FolderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ReportColumn &column = m_columns.columns[size_t(section)];
    if (role == Qt::DisplayRole)
        return column.title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
    // Only the name column is editable, and only when the model is not read-only and the shell
    // allows renaming the item.
    if (index.column() == 0 && !m_readOnly && m_folder->attributes(shellIndex(index.row())).testFlag(Shell::ItemAttribute::CanRename))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool FolderListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString name = value.toString();
    // An unchanged name is not sent to the shell.
    if (name == editName(index.row()))
        return false;
    const Shell::ItemIdList id = itemId(index.row());
    try {
        const Shell::ItemIdList renamed = ItemCommands::rename(id, name);
        // An identifier list that comes back unchanged counts as no rename, so no signal is sent.
        if (renamed == id)
            return false;
        Q_EMIT itemRenamed(id, renamed);
    } catch (const Shell::ShellError &error) {
        // A refused name is shown in the error box later, not thrown out of the editor's commit.
        raiseLater(this, error.message());
    }
    // Every path returns false: a rename is reported only through itemRenamed(), and the rows stay
    // as read.
    return false;
}

} // namespace Views
