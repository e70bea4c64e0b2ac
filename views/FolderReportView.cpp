/*
 * Shows a folder as a flat, unsorted list of rows with a column per detail, with every row the
 * height of the model's first row. That one height, m_rowHeight, measured in doItemsLayout(), is
 * the whole layout: visual rectangles, hit tests, scrolling, selection and painting are computed
 * as row times height against the header's sections, so their cost does not grow with the number
 * of rows. Scroll bars work in either ScrollPerItem (value is a row) or ScrollPerPixel (value is a
 * pixel). Selection, focus and hover all cover whole rows, and current and selection changes are
 * announced to assistive technology.
 */
#include "FolderReportView.h"

#include "FolderReportAccessible.h"
#include "ItemViewAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QHoverEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace Views {

FolderReportView::FolderReportView(QWidget *parent)
    : QTreeView(parent)
{
    // Installed before the view can be asked for its accessible interface, so the table interface
    // answers for it.
    FolderReportAccessible::install();
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideRight);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSortIndicatorShown(false);
    // Without WA_Hover the viewport gets no hover events, and viewportEvent() could not track the
    // row under the mouse.
    viewport()->setAttribute(Qt::WA_Hover);
    ItemViewAccessibility::attach(this);
}

int FolderReportView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

std::pair<int, int> FolderReportView::visibleRows() const
{
    const int rows = rowCount();
    // {0, -1} makes a first-to-last loop run zero times.
    if (rows == 0 || m_rowHeight <= 0)
        return { 0, -1 };
    const int offset = verticalOffset();
    const int first = std::clamp(offset / m_rowHeight, 0, rows - 1);
    // Example: row height 20, offset 100 and a 50-pixel viewport give rows 5 to 149 / 20 = 7.
    const int last = std::clamp((offset + viewport()->height() - 1) / m_rowHeight, first, rows - 1);
    return { first, last };
}

int FolderReportView::rowAt(int y) const
{
    if (m_rowHeight <= 0)
        return -1;
    // Widened so a large offset plus y cannot overflow; a point above the first row or below the
    // last gives -1.
    const qint64 at = qint64(y) + verticalOffset();
    if (at < 0)
        return -1;
    const qint64 row = at / m_rowHeight;
    return row < rowCount() ? int(row) : -1;
}

QRect FolderReportView::rowRect(int row) const
{
    // At least as wide as the viewport, so a row still fills the width when the columns are
    // narrower.
    return QRect(-header()->offset(), row * m_rowHeight - verticalOffset(), std::max(header()->length(), viewport()->width()), m_rowHeight);
}

bool FolderReportView::isRowSelected(int row) const
{
    // The icon styles share this selection and select the name only.
    const QItemSelectionModel *selection = selectionModel();
    // Column 0 stands for the row.
    return selection && selection->isSelected(model()->index(row, 0, rootIndex()));
}

void FolderReportView::ensureLaidOut() const
{
    // As QTreeView does: a layout still due (after a reset) is done before a row's place is asked.
    const_cast<FolderReportView *>(this)->executeDelayedItemsLayout();
}

QRect FolderReportView::visualRect(const QModelIndex &index) const
{
    ensureLaidOut();
    // An index of another model, of another parent or of a hidden column has no place here and
    // gets an empty rectangle.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || m_rowHeight <= 0 || isIndexHidden(index))
        return {};
    const int column = index.column();
    return QRect(header()->sectionViewportPosition(column), index.row() * m_rowHeight - verticalOffset(), header()->sectionSize(column),
        m_rowHeight);
}

QModelIndex FolderReportView::indexAt(const QPoint &point) const
{
    ensureLaidOut();
    const int row = rowAt(point.y());
    const int column = header()->logicalIndexAt(point.x());
    // Empty space below the rows or right of the last section hits no index.
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

void FolderReportView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    ensureLaidOut();
    if (!index.isValid() || index.model() != model() || m_rowHeight <= 0)
        return;
    const int row = index.row();
    const int height = viewport()->height();
    QScrollBar *vertical = verticalScrollBar();
    // Here the scroll bar counts rows. Example: 10 rows shown, top 50, EnsureVisible on row 65
    // gives 65 >= 60, so the value becomes 56 and row 65 ends up last on screen.
    if (verticalScrollMode() == ScrollPerItem) {
        const int shown = std::max(1, height / m_rowHeight);
        const int top = vertical->value();
        if (hint == PositionAtTop || (hint == EnsureVisible && row < top))
            vertical->setValue(row);
        else if (hint == PositionAtBottom || (hint == EnsureVisible && row >= top + shown))
            vertical->setValue(row - shown + 1);
        else if (hint == PositionAtCenter)
            vertical->setValue(row - shown / 2);
    } else {
        const int y = row * m_rowHeight;
        const int top = vertical->value();
        // A row already fully on screen leaves the scroll bar where it is under EnsureVisible.
        if (hint == PositionAtTop || (hint == EnsureVisible && y < top))
            vertical->setValue(y);
        else if (hint == PositionAtBottom || (hint == EnsureVisible && y + m_rowHeight > top + height))
            vertical->setValue(y + m_rowHeight - height);
        else if (hint == PositionAtCenter)
            vertical->setValue(y + m_rowHeight / 2 - height / 2);
    }
    // The whole of the cell's column, as far as the viewport allows.
    const int x = header()->sectionPosition(index.column());
    const int width = header()->sectionSize(index.column());
    const int left = horizontalScrollBar()->value();
    // A column wider than the viewport is aligned by its left edge.
    if (x < left || width > viewport()->width())
        horizontalScrollBar()->setValue(x);
    else if (x + width > left + viewport()->width())
        horizontalScrollBar()->setValue(x + width - viewport()->width());
}

int FolderReportView::measureRowHeight() const
{
    // 0 means nothing is laid out; every caller treats a height of 0 or less as no rows to place.
    if (rowCount() == 0)
        return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int height = 0;
    const int columns = model()->columnCount(rootIndex());
    for (int column = 0; column < columns; ++column) {
        const QModelIndex index = model()->index(0, column, rootIndex());
        // The tallest cell of the first row sets the height of every row, as the uniform row
        // height promises.
        height = std::max(height, itemDelegateForIndex(index)->sizeHint(option, index).height());
    }
    return height;
}

void FolderReportView::doItemsLayout()
{
    // The whole layout: one row's height.
    m_rowHeight = measureRowHeight();
    // A new layout may put another item under the mouse, so the hover row is forgotten until the
    // next hover event.
    m_hoverRow = -1;
    QAbstractItemView::doItemsLayout();
    header()->doItemsLayout();
}

void FolderReportView::updateScrollBars()
{
    const QSize size = viewport()->size();
    const int rows = rowCount();
    QScrollBar *vertical = verticalScrollBar();
    if (m_rowHeight <= 0 || rows == 0) {
        vertical->setRange(0, 0);
    } else if (verticalScrollMode() == ScrollPerItem) {
        const int shown = std::max(1, size.height() / m_rowHeight);
        vertical->setRange(0, std::max(0, rows - shown));
        vertical->setPageStep(shown);
        vertical->setSingleStep(1);
    } else {
        // Computed in 64 bits and clamped to INT_MAX, since rows times height can exceed the
        // scroll bar's int range.
        const qint64 length = qint64(rows) * m_rowHeight;
        vertical->setRange(0, int(std::clamp<qint64>(length - size.height(), 0, INT_MAX)));
        vertical->setPageStep(size.height());
        vertical->setSingleStep(m_rowHeight);
    }
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, header()->length() - size.width()));
    horizontal->setPageStep(size.width());
    // At least 2 pixels, so a step still moves when the row height is 0.
    horizontal->setSingleStep(std::max(2, m_rowHeight));
}

void FolderReportView::updateGeometries()
{
    // Guards against re-entry: changing margins and scroll bars may call updateGeometries() again
    // from within.
    if (m_inGeometries)
        return;
    m_inGeometries = true;
    QHeaderView *head = header();
    // Header height is its size hint, kept within its minimum and maximum; a hidden header takes
    // no room.
    const int height = head->isHidden() ? 0 : std::min(std::max(head->minimumHeight(), head->sizeHint().height()), head->maximumHeight());
    setViewportMargins(0, height, 0, 0);
    updateScrollBars();
    // Placed after the scroll bars, which may have narrowed the viewport.
    const QRect area = viewport()->geometry();
    head->setGeometry(area.left(), area.top() - height, area.width(), height);
    // Called by name because the header's updateGeometries() is a protected slot not reachable
    // from here.
    QMetaObject::invokeMethod(head, "updateGeometries");
    m_inGeometries = false;
    QAbstractItemView::updateGeometries();
}

QSize FolderReportView::viewportSizeHint() const
{
    const qint64 length = qint64(rowCount()) * m_rowHeight;
    // Clamped like the scroll range, since the total length may not fit an int.
    return QSize(header()->length(), int(std::min<qint64>(length, INT_MAX)));
}

int FolderReportView::sizeHintForColumn(int column) const
{
    // As wide as the widest cell on screen, as a header's double click asks.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    // Only the rows on screen are measured, so the cost is bounded by the viewport; with no rows
    // the width is 0.
    const auto [first, last] = visibleRows();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return width;
}

int FolderReportView::horizontalOffset() const
{
    return header()->offset();
}

int FolderReportView::verticalOffset() const
{
    const int value = verticalScrollBar()->value();
    // In ScrollPerItem the value is a row number: value 5 with rows of 20 pixels is offset 100.
    return verticalScrollMode() == ScrollPerItem ? value * m_rowHeight : value;
}

void FolderReportView::scrollContentsBy(int dx, int dy)
{
    // The header's offset follows the horizontal scroll bar so columns and headings stay lined up.
    if (dx)
        header()->setOffset(horizontalScrollBar()->value());
    if (verticalScrollMode() == ScrollPerItem)
        dy *= m_rowHeight;
    QAbstractItemView::scrollContentsBy(dx, dy);
}

QModelIndex FolderReportView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    ensureLaidOut();
    const int rows = rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    if (!current.isValid())
        return model()->index(0, column, rootIndex());
    // A page is the number of whole rows the viewport holds, at least one.
    const int shown = m_rowHeight > 0 ? std::max(1, viewport()->height() / m_rowHeight) : 1;
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row -= 1;
        break;
    case MoveDown:
    case MoveNext:
        row += 1;
        break;
    case MovePageUp:
        row -= shown;
        break;
    case MovePageDown:
        row += shown;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        // Rows are selected whole: the arrows across scroll the columns into sight.
        horizontalScrollBar()->triggerAction(
            cursorAction == MoveLeft ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        return current;
    }
    // The column is kept and the row clamped: row 3 paged up by 10 lands on row 0. Any action not
    // listed above leaves the row unchanged.
    return model()->index(std::clamp(row, 0, rows - 1), column, rootIndex());
}

void FolderReportView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const int rows = rowCount();
    if (!selectionModel() || rows == 0 || m_rowHeight <= 0)
        return;
    const QRect area = rect.normalized();
    const qint64 offset = verticalOffset();
    // The rectangle is turned into a range of rows. Example: offset 40, row height 20, top 0 and
    // bottom 35 give rows 2 to 3.
    const qint64 top = std::max<qint64>(0, (area.top() + offset) / m_rowHeight);
    const qint64 bottom = std::min<qint64>(rows - 1, (area.bottom() + offset) / m_rowHeight);
    if (area.bottom() + offset < 0 || top > bottom) {
        // A rectangle outside the rows still applies the command, with nothing to select, so a
        // clearing command still clears.
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    const int lastColumn = model()->columnCount(rootIndex()) - 1;
    // The range spans every column so the selection covers whole rows.
    selectionModel()->select(
        QItemSelection(model()->index(int(top), 0, rootIndex()), model()->index(int(bottom), lastColumn, rootIndex())), command);
}

QRegion FolderReportView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Whole rows, and only those on screen: a selection may span the folder.
    QRegion region;
    const auto [first, last] = visibleRows();
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        // Clipped to the visible rows so that a range over the whole folder yields a region the
        // size of the screen.
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom)
            region += rowRect(top).united(rowRect(bottom));
    }
    return region;
}

void FolderReportView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // One cell takes the base class's path, which repaints just that cell.
    if (topLeft == bottomRight) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // Repaint what shows; the rows off screen are read when they come into sight.
    viewport()->update();
    if (QAccessible::isActive()) {
        // A DataChanged event keeps FolderReportAccessible's cached cells, since only their
        // contents changed.
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
}

void FolderReportView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // Delayed so that the row height is measured again, and the layout is redone before the next
    // paint or hit test through ensureLaidOut().
    scheduleDelayedItemsLayout();
}

void FolderReportView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    scheduleDelayedItemsLayout();
}

void FolderReportView::paintRow(
    QPainter &painter, const QStyleOptionViewItem &base, int row, int firstVisual, int lastVisual, bool focusRow)
{
    const QRect rect = rowRect(row);
    const bool selected = isRowSelected(row);
    QHeaderView *head = header();
    // The first and last shown columns, so that a style can draw the row as one piece.
    int leftmost = -1;
    int rightmost = -1;
    // Scanned over all sections, not just the painted ones, so a partial repaint still tells a
    // cell where it sits in the row.
    for (int visual = 0; visual < head->count(); ++visual) {
        if (head->isSectionHidden(head->logicalIndex(visual)))
            continue;
        if (leftmost < 0)
            leftmost = visual;
        rightmost = visual;
    }
    for (int visual = firstVisual; visual <= lastVisual; ++visual) {
        const int column = head->logicalIndex(visual);
        if (head->isSectionHidden(column))
            continue;
        const QModelIndex index = model()->index(row, column, rootIndex());
        QStyleOptionViewItem option = base;
        option.rect = QRect(head->sectionViewportPosition(column), rect.top(), head->sectionSize(column), m_rowHeight);
        option.state.setFlag(QStyle::State_Selected, selected);
        option.state.setFlag(QStyle::State_MouseOver, row == m_hoverRow);
        // Disabled items are drawn with the disabled palette.
        if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
            option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        if (leftmost == rightmost)
            option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
        else if (visual == leftmost)
            option.viewItemPosition = QStyleOptionViewItem::Beginning;
        else if (visual == rightmost)
            option.viewItemPosition = QStyleOptionViewItem::End;
        else
            option.viewItemPosition = QStyleOptionViewItem::Middle;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    if (focusRow) {
        // The keyboard's place is the whole row.
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(base);
        frame.state |= QStyle::State_KeyboardFocusChange;
        frame.state.setFlag(QStyle::State_Selected, selected);
        const QPalette::ColorGroup group = base.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        frame.backgroundColor = base.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        // The frame spans the full length of the header, scrolled with it.
        frame.rect = QRect(-head->offset(), rect.top(), head->length(), m_rowHeight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
}

void FolderReportView::paintEvent(QPaintEvent *event)
{
    ensureLaidOut();
    QPainter painter(viewport());
    const int rows = rowCount();
    if (rows == 0 || m_rowHeight <= 0 || header()->count() == 0)
        return;
    const QRect area = event->rect();
    // The first row under the top of the damaged area; -1 when the area lies below the last row.
    const int firstRow = rowAt(std::max(0, area.top()));
    if (firstRow < 0)
        return;
    // 64-bit again so the bottom plus the offset cannot overflow.
    const int lastRow = std::min<qint64>(rows - 1, (qint64(area.bottom()) + verticalOffset()) / m_rowHeight);
    QHeaderView *head = header();
    int firstVisual = head->visualIndexAt(area.left());
    int lastVisual = head->visualIndexAt(area.right());
    // visualIndexAt() gives -1 outside the sections, and the damaged area is then widened to the
    // first or last section.
    if (firstVisual < 0)
        firstVisual = 0;
    if (lastVisual < 0)
        lastVisual = head->count() - 1;

    QStyleOptionViewItem base;
    initViewItemOption(&base);
    // The focus is drawn round the row, not round one cell.
    base.state &= ~QStyle::State_HasFocus;
    const QModelIndex current = currentIndex();
    // The focus frame is drawn only while the view or its viewport has the focus and there is a
    // current item.
    const bool focused = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    for (int row = firstRow; row <= lastRow; ++row)
        paintRow(painter, base, row, firstVisual, lastVisual, focused && row == current.row());
}

void FolderReportView::mousePressEvent(QMouseEvent *event)
{
    QAbstractItemView::mousePressEvent(event);
}

void FolderReportView::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractItemView::mouseReleaseEvent(event);
}

void FolderReportView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QAbstractItemView::mouseDoubleClickEvent(event);
}

void FolderReportView::mouseMoveEvent(QMouseEvent *event)
{
    QAbstractItemView::mouseMoveEvent(event);
}

void FolderReportView::keyPressEvent(QKeyEvent *event)
{
    QAbstractItemView::keyPressEvent(event);
}

void FolderReportView::dragMoveEvent(QDragMoveEvent *event)
{
    QAbstractItemView::dragMoveEvent(event);
}

void FolderReportView::keyboardSearch(const QString &search)
{
    QAbstractItemView::keyboardSearch(search);
}

bool FolderReportView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
        // The row under the mouse lights up whole.
        const int row = event->type() == QEvent::HoverLeave ? -1 : rowAt(static_cast<QHoverEvent *>(event)->position().toPoint().y());
        // Only the old and new hover rows are repainted.
        if (row != m_hoverRow) {
            if (m_hoverRow >= 0)
                viewport()->update(rowRect(m_hoverRow));
            if (row >= 0)
                viewport()->update(rowRect(row));
            m_hoverRow = row;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void FolderReportView::startDrag(Qt::DropActions supportedActions)
{
    QModelIndexList indexes;
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        // Only first-column indexes of drag-enabled items are taken, one per row.
        if (index.column() == 0 && (model()->flags(index) & Qt::ItemIsDragEnabled))
            indexes << index;
    }
    if (indexes.isEmpty())
        return;
    QMimeData *data = model()->mimeData(indexes);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // The picture under the mouse: the name of the item dragged.
    const QRect cell = visualRect(indexes.first());
    if (cell.isValid()) {
        // Drawn at the screen's pixel ratio so the picture is sharp on high-density screens.
        const qreal ratio = devicePixelRatio();
        QPixmap picture(cell.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(QPoint(0, 0), cell.size());
        option.state |= QStyle::State_Selected;
        itemDelegateForIndex(indexes.first())->paint(&painter, option, indexes.first());
        painter.end();
        drag->setPixmap(picture);
        // The hot spot keeps the mouse at the same place in the picture as in the cell.
        drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - cell.topLeft());
    }
    Qt::DropAction action = defaultDropAction();
    // When the default action is not one the drag allows, copy is used if allowed, otherwise no
    // action.
    if (action == Qt::IgnoreAction || !(supportedActions & action))
        action = supportedActions & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction;
    // The list re-reads its folder after a drop; the rows are never removed here.
    drag->exec(supportedActions, action);
}

void FolderReportView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class updates only the cell; both whole rows are repainted so the row-wide focus
    // frame moves.
    QAbstractItemView::currentChanged(current, previous);
    // The focus is drawn across the whole row.
    if (previous.isValid())
        viewport()->update(rowRect(previous.row()));
    if (current.isValid())
        viewport()->update(rowRect(current.row()));
    // The icon styles share this selection: only the view the user is in reports it.
    ItemViewAccessibility::announceCurrentItem(this);
}

void FolderReportView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    // Announced through the shared accessibility helper with the newly selected items.
    ItemViewAccessibility::announceSelectedItem(this, selected);
}

} // namespace Views
