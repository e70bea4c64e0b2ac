#include "FolderListModel.h"

#include "IShellDetails.h"
#include "IShellFolder2.h"
#include "ItemDrops.h"
#include "Namespace.h"
#include "ShellFolder.h"
#include "UndoStack.h"
#include "ViewErrors.h"

#include <QLocale>
#include <algorithm>
#include <cstring>

namespace Views {

FolderListModel::FolderListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_columns.columns = FolderColumns::fallback(false);
}

FolderListModel::~FolderListModel() = default;

namespace {

// Folders first, then the shell's name order: keys compare as raw bytes, then by length.
struct OrderKey
{
    QByteArrayView key;
    bool folder;
};

bool keyLess(QByteArrayView a, QByteArrayView b)
{
    const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    return c != 0 ? c < 0 : a.size() < b.size();
}

} // namespace

void FolderListModel::read(std::unique_ptr<Shell::ShellFolder> folder, Shell::ObjectTypes types, bool sorted)
{
    beginResetModel();
    m_details.clear();
    m_detailsErrorShown = false;
    m_order.clear();
    // Report style sets the new folder's columns after reading it.
    m_columns = { ColumnSource::NameOnly, FolderColumns::fallback(false) };
    m_folder = std::move(folder);
    if (m_folder) {
        m_folder->enumerate(types);
        const qsizetype count = m_folder->count();
        m_order.resize(size_t(count));
        for (qsizetype i = 0; i < count; ++i)
            m_order[size_t(i)] = i;
        if (sorted) {
            std::vector<OrderKey> keys;
            keys.resize(size_t(count));
            for (qsizetype i = 0; i < count; ++i)
                keys[size_t(i)] = { m_folder->sortKey(i), m_folder->attributes(i).testFlag(Shell::ItemAttribute::Folder) };
            std::sort(m_order.begin(), m_order.end(), [&keys](qsizetype a, qsizetype b) {
                const OrderKey &ka = keys[size_t(a)];
                const OrderKey &kb = keys[size_t(b)];
                if (ka.folder != kb.folder)
                    return ka.folder;
                if (keyLess(ka.key, kb.key))
                    return true;
                if (keyLess(kb.key, ka.key))
                    return false;
                return a < b;
            });
        }
    }
    endResetModel();
    // A folder that did not answer in time (a network or FUSE mount) is shown empty, and says why.
    if (m_folder && !m_folder->enumerationError().isEmpty())
        raiseLater(this, m_folder->enumerationError());
}

void FolderListModel::setColumns(ColumnSet columns)
{
    if (columns.columns.empty())
        columns.columns = FolderColumns::fallback(false);
    const int oldCount = columnCount();
    const int newCount = int(columns.columns.size());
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
    if (newCount > 1 && rowCount() > 0)
        Q_EMIT dataChanged(index(0, 1), index(rowCount() - 1, newCount - 1));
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
    const qsizetype item = shellIndex(row);
    auto found = m_details.constFind(item);
    if (found != m_details.cend())
        return *found;

    QStringList cells;
    const auto &columns = m_columns.columns;
    cells.reserve(qsizetype(columns.size()));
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
            cells << QString() << QString::number(file->size) << file->extension
                  << (file->modified.isValid() ? QLocale().toString(file->modified.toLocalTime(), QLocale::ShortFormat) : QString());
        } else if (error != 0 && !m_detailsErrorShown) {
            // Once per reading of the folder: every row on screen may fail the same way.
            m_detailsErrorShown = true;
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

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        if (column == 0)
            return m_folder->displayName(shellIndex(row));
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
    if (index.column() == 0 && !m_readOnly && m_folder->attributes(shellIndex(index.row())).testFlag(Shell::ItemAttribute::CanRename))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList FolderListModel::mimeTypes() const
{
    return { QStringLiteral("text/uri-list") };
}

QMimeData *FolderListModel::mimeData(const QModelIndexList &indexes) const
{
    QList<QByteArray> paths;
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (!index.isValid() || rows.contains(index.row()))
            continue;
        rows.append(index.row());
        if (const std::optional<QByteArray> path = Shell::Namespace::fileSystemPath(itemId(index.row())))
            paths.append(*path);
    }
    return ItemDrops::dragData(paths);
}

bool FolderListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString name = value.toString();
    if (name == m_folder->displayName(shellIndex(index.row())))
        return false;
    const Shell::ItemIdList id = itemId(index.row());
    try {
        const std::optional<QByteArray> from = Shell::Namespace::fileSystemPath(id);
        const Shell::ItemIdList renamed = Shell::Namespace::rename(id, name);
        if (renamed == id)
            return false;
        if (const std::optional<QByteArray> to = Shell::Namespace::fileSystemPath(renamed); from && to)
            Shell::UndoStack::instance().recordRename(*from, *to);
        Q_EMIT itemRenamed(renamed);
    } catch (const Shell::ShellError &error) {
        raiseLater(this, error.message());
    }
    return false;
}

} // namespace Views
