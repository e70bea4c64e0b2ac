/*
 * Gives FolderReportView a table interface for screen readers, reached through a factory that
 * QAccessible consults for every object of that class. Cells are built lazily by cell(),
 * registered with QAccessible and cached in m_cells under a key made from row and column, where
 * row -1 is the header. Children are numbered row by row, the header row first when it shows. Row
 * selection reads and writes the view's own selection model. The cache is emptied, and its
 * interfaces deleted, on any model change other than a data change and on destruction.
 */
#include "FolderReportAccessible.h"

#include "FolderReportCellAccessible.h"
#include "FolderReportView.h"

#include <QHeaderView>

namespace Views {

namespace {

QAccessibleInterface *reportFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(FolderReportView::staticMetaObject.className()) && object && object->isWidgetType())
        return new FolderReportAccessible(static_cast<FolderReportView *>(object));
    return nullptr;
}

// Row is shifted by one so the header's -1 becomes 0 and every key is distinct: row -1, column 2
// gives key 2, while row 0, column 2 gives (1 << 32) | 2.
quint64 cellKey(int row, int column)
{
    return (quint64(quint32(row + 1)) << 32) | quint32(column);
}

} // namespace

void FolderReportAccessible::install()
{
    // A function-local static runs its initializer once, so the factory is installed once however
    // many views are built.
    static const bool installed = [] {
        QAccessible::installFactory(reportFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

FolderReportAccessible::FolderReportAccessible(FolderReportView *view)
    : QAccessibleWidget(view, QAccessible::Tree)
{ }

FolderReportAccessible::~FolderReportAccessible()
{
    forgetCells();
}

FolderReportView *FolderReportAccessible::view() const
{
    return static_cast<FolderReportView *>(widget());
}

bool FolderReportAccessible::headerShown() const
{
    return !view()->header()->isHidden();
}

int FolderReportAccessible::rowCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

int FolderReportAccessible::columnCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->columnCount(view()->rootIndex()) : 0;
}

QAccessibleInterface *FolderReportAccessible::cell(int row, int column) const
{
    // Row -1 is allowed only while the header shows, so a hidden header has no cells.
    if (column < 0 || column >= columnCount() || row < -1 || row >= rowCount() || (row == -1 && !headerShown()))
        return nullptr;
    const quint64 key = cellKey(row, column);
    if (const auto found = m_cells.constFind(key); found != m_cells.cend())
        return QAccessible::accessibleInterface(*found);
    auto *made = new FolderReportCellAccessible(view(), row, column);
    // The registered id, not the pointer, is kept: QAccessible owns the interface, and
    // forgetCells() deletes it by that id.
    m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void FolderReportAccessible::forgetCells()
{
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

QAccessibleInterface *FolderReportAccessible::cellAt(int row, int column) const
{
    return row < 0 ? nullptr : cell(row, column);
}

QAccessibleInterface *FolderReportAccessible::headerCell(int column) const
{
    return cell(-1, column);
}

int FolderReportAccessible::childCount() const
{
    // With the header shown the header counts as one more row of cells; 10 rows of 3 columns give
    // 33 children.
    return (rowCount() + (headerShown() ? 1 : 0)) * columnCount();
}

QAccessibleInterface *FolderReportAccessible::child(int index) const
{
    const int columns = columnCount();
    if (index < 0 || columns == 0)
        return nullptr;
    // The inverse of indexOfChild(). With 3 columns and the header shown, index 1 is header cell 1
    // (row 1 / 3 - 1 = -1) and index 4 is row 0, column 1.
    return cell(index / columns - (headerShown() ? 1 : 0), index % columns);
}

int FolderReportAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->parent() != this)
        return -1;
    const auto *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    if (!cell)
        return -1;
    // Example: with the header shown and 3 columns, row 0, column 1 gives (0 + 1) * 3 + 1 = 4.
    return (cell->rowIndex() + (headerShown() ? 1 : 0)) * columnCount() + cell->columnIndex();
}

QAccessibleInterface *FolderReportAccessible::childAt(int x, int y) const
{
    const QPoint global(x, y);
    QHeaderView *header = view()->header();
    // The header sits above the viewport, so a point over it is tested first, in the header's own
    // coordinates; logicalIndexAt() gives -1 past the last section.
    if (headerShown() && header->rect().contains(header->mapFromGlobal(global))) {
        const int column = header->logicalIndexAt(header->mapFromGlobal(global).x());
        return column < 0 ? nullptr : headerCell(column);
    }
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(global));
    return index.isValid() ? cell(index.row(), index.column()) : nullptr;
}

QAccessibleInterface *FolderReportAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    // A focus child is reported only while the view has the keyboard focus.
    return current.isValid() && view()->hasFocus() ? cell(current.row(), current.column()) : nullptr;
}

void *FolderReportAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString FolderReportAccessible::columnDescription(int column) const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
}

QList<int> FolderReportAccessible::selectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel *selection = view()->selectionModel()) {
        for (const QModelIndex &index : selection->selectedIndexes()) {
            // Only first-column indexes are counted, so each selected row appears once however
            // many of its columns are selected.
            if (index.column() == 0)
                rows << index.row();
        }
    }
    return rows;
}

int FolderReportAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

int FolderReportAccessible::selectedCellCount() const
{
    // Every column of a selected row counts as a selected cell, matching selectedCells().
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface *> FolderReportAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    const int columns = columnCount();
    for (const int row : selectedRows()) {
        for (int column = 0; column < columns; ++column)
            cells << cell(row, column);
    }
    return cells;
}

bool FolderReportAccessible::isRowSelected(int row) const
{
    const QItemSelectionModel *selection = view()->selectionModel();
    return selection && row >= 0 && row < rowCount() && selection->isSelected(view()->model()->index(row, 0, view()->rootIndex()));
}

bool FolderReportAccessible::selectRow(int row)
{
    // ClearAndSelect drops every other selected row; with the Rows flag the whole row is selected.
    return changeRowSelection(row, QItemSelectionModel::ClearAndSelect);
}

bool FolderReportAccessible::unselectRow(int row)
{
    return changeRowSelection(row, QItemSelectionModel::Deselect);
}

bool FolderReportAccessible::changeRowSelection(int row, QItemSelectionModel::SelectionFlag change)
{
    if (row < 0 || row >= rowCount() || !view()->selectionModel())
        return false;
    view()->selectionModel()->select(view()->model()->index(row, 0, view()->rootIndex()), change | QItemSelectionModel::Rows);
    return true;
}

void FolderReportAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // The cells made so far may stand for other items now; they are made again when asked for.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        forgetCells();
}

} // namespace Views
