#pragma once

#include <QTreeView>

namespace Views {

/// The list's report style: one row per item, the folder's detail columns under a header that
/// does nothing when clicked.
class FolderReportView : public QTreeView
{
    Q_OBJECT
public:
    explicit FolderReportView(QWidget *parent = nullptr);

    /// Whether an item's name is being edited in place.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
};

} // namespace Views
