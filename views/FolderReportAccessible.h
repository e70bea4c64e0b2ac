#pragma once

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>

namespace Views {

class FolderReportView;

/// What a screen reader meets in the report style: a tree-like table of the folder's items, a
/// row per item and a cell per detail, under the column headers. Rows are counted as the model
/// counts them (the view shows every row, in model order); cells are made when asked for and
/// dropped when the folder or its columns change, so a million rows cost nothing until read.
class FolderReportAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    /// Makes the report views answer through this interface (once per process).
    static void install();

    explicit FolderReportAccessible(FolderReportView *view);
    ~FolderReportAccessible() override;

    FolderReportView *view() const;

    QAccessible::Role role() const override { return QAccessible::Tree; }
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    /// The header cell of @p column; null when the header is hidden.
    QAccessibleInterface *headerCell(int column) const;

private:
    bool headerShown() const;
    /// The cell of @p row (-1 for the header) and @p column, made on first use.
    QAccessibleInterface *cell(int row, int column) const;
    void forgetCells();
    bool changeRowSelection(int row, QItemSelectionModel::SelectionFlag change);

    mutable QHash<quint64, QAccessible::Id> m_cells;
};

} // namespace Views
