/*
 * Answers for one cell of FolderReportView, found by row and column rather than by a stored model
 * index, so it keeps pointing at the same place as items move. Each call reads the view's model
 * afresh through a guarded pointer, and every answer turns empty or null once the view is gone or
 * the cell lies outside the model. The header row (-1) takes its text and rectangle from the
 * horizontal header.
 */
#include "FolderReportCellAccessible.h"

#include "FolderReportAccessible.h"
#include "FolderReportView.h"

#include <QHeaderView>
#include <QWidget>

namespace Views {

FolderReportCellAccessible::FolderReportCellAccessible(FolderReportView *view, int row, int column)
    : m_view(view)
    , m_row(row)
    , m_column(column)
{ }

QModelIndex FolderReportCellAccessible::index() const
{
    // The header row has no model index.
    if (!m_view || !m_view->model() || m_row < 0)
        return {};
    return m_view->model()->index(m_row, m_column, m_view->rootIndex());
}

bool FolderReportCellAccessible::isValid() const
{
    if (!m_view || !m_view->model())
        return false;
    const QModelIndex root = m_view->rootIndex();
    // A header cell stays valid while its column exists, whatever the row count.
    return m_column < m_view->model()->columnCount(root) && (isHeader() || m_row < m_view->model()->rowCount(root));
}

QWindow *FolderReportCellAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *FolderReportCellAccessible::parent() const
{
    // The view's own interface is returned, which is FolderReportAccessible once the factory is
    // installed.
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString FolderReportCellAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    if (isHeader()) {
        return t == QAccessible::Name ? m_view->model()->headerData(m_column, Qt::Horizontal).toString() : QString();
    }
    const QModelIndex cell = index();
    switch (t) {
    case QAccessible::Name: {
        const QString accessible = cell.data(Qt::AccessibleTextRole).toString();
        // AccessibleTextRole wins when set; otherwise the shown text is read.
        return accessible.isEmpty() ? cell.data(Qt::DisplayRole).toString() : accessible;
    }
    case QAccessible::Description:
        return cell.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

QRect FolderReportCellAccessible::rect() const
{
    if (!isValid())
        return {};
    if (isHeader()) {
        QHeaderView *header = m_view->header();
        // sectionViewportPosition() is relative to the header's viewport, which is why the section
        // is mapped from that viewport to global coordinates.
        const QRect section(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column), header->height());
        return section.translated(header->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    return m_view->visualRect(index()).translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role FolderReportCellAccessible::role() const
{
    return isHeader() ? QAccessible::ColumnHeader : QAccessible::TreeItem;
}

QAccessible::State FolderReportCellAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    const QRect view(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
    // A cell scrolled out of the view's global rectangle, or in a hidden view, is reported
    // invisible.
    if (!m_view->isVisible() || !view.intersects(rect()))
        state.invisible = true;
    if (isHeader())
        return state;
    const QModelIndex cell = index();
    const QItemSelectionModel *selection = m_view->selectionModel();
    // The icon styles share the selection and select the name only: a selected row is selected whole.
    if (selection && selection->isSelected(cell.siblingAtColumn(0)))
        state.selected = true;
    // Only the exact current cell is focused, not its whole row.
    if (selection && selection->currentIndex().row() == m_row && selection->currentIndex().column() == m_column)
        state.focused = true;
    if (cell.flags() & Qt::ItemIsSelectable) {
        state.selectable = true;
        state.focusable = true;
    }
    return state;
}

void *FolderReportCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    // No other interface is offered; this type has no base that could answer one.
    return nullptr;
}

bool FolderReportCellAccessible::isSelected() const
{
    return state().selected;
}

QList<QAccessibleInterface *> FolderReportCellAccessible::columnHeaderCells() const
{
    if (!m_view || isHeader())
        return {};
    // Empty when the parent is some other interface or headerCell() returns null for a hidden
    // header.
    auto *table = dynamic_cast<FolderReportAccessible *>(parent());
    QAccessibleInterface *header = table ? table->headerCell(m_column) : nullptr;
    return header ? QList<QAccessibleInterface *> { header } : QList<QAccessibleInterface *> {};
}

} // namespace Views
