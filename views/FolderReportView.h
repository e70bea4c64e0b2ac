#pragma once

#include <QTreeView>

namespace Views {

/// The list's report style: one row per item, the folder's detail columns under a header that
/// does nothing when clicked.
///
/// Every row has the same height, so a row's place follows from its number: the view keeps no
/// record per row and lays nothing out when a folder comes. QTreeView's own layout would make a
/// 40-byte record for each of a million rows on the UI thread, all at once, and keep the block
/// after the rows are gone. This view takes from QTreeView only what it is (its header, its
/// settings, its type for the code that asks for a tree): it paints, hit-tests, scrolls, moves the
/// cursor and selects by row arithmetic, and answers screen readers through its own table
/// interface (FolderReportAccessible). Nothing of QTreeView that reads its per-row records runs.
class FolderReportView : public QTreeView
{
    Q_OBJECT
public:
    explicit FolderReportView(QWidget *parent = nullptr);

    /// Whether an item's name is being edited in place.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    /// The height of every row; 0 while there are no rows to measure.
    int uniformRowHeight() const { return m_rowHeight; }
    /// The rows partly or wholly inside the viewport, as [first, last]; last < first when none.
    std::pair<int, int> visibleRows() const;

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;
    void keyboardSearch(const QString &search) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles = QList<int>()) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    QSize viewportSizeHint() const override;
    int sizeHintForColumn(int column) const override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    int rowCount() const;
    void ensureLaidOut() const;
    /// The row at viewport height @p y; -1 above or below the rows.
    int rowAt(int y) const;
    /// Row @p row across all columns, in viewport coordinates.
    QRect rowRect(int row) const;
    bool isRowSelected(int row) const;
    int measureRowHeight() const;
    void updateScrollBars();
    void paintRow(QPainter &painter, const QStyleOptionViewItem &base, int row, int firstVisual, int lastVisual, bool focusRow);

    int m_rowHeight = 0;
    int m_hoverRow = -1;
    bool m_inGeometries = false;
};

} // namespace Views
