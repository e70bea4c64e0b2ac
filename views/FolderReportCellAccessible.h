#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace Views {

class FolderReportView;

/// One cell of the report style as a screen reader reads it: an item's name or one of its
/// details, or (row -1) a column's header. It has no object of its own; its parent is the view.
class FolderReportCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    FolderReportCellAccessible(FolderReportView *view, int row, int column);

    bool isHeader() const { return m_row < 0; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QModelIndex index() const;

    QPointer<FolderReportView> m_view;
    int m_row;
    int m_column;
};

} // namespace Views
