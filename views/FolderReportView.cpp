#include "FolderReportView.h"

#include "ItemViewAccessibility.h"

#include <QHeaderView>

namespace Views {

FolderReportView::FolderReportView(QWidget *parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSortIndicatorShown(false);
    ItemViewAccessibility::attach(this);
}

void FolderReportView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The icon styles share this selection: only the view the user is in reports it.
    if (ItemViewAccessibility::speaks(this)) {
        QTreeView::currentChanged(current, previous);
        return;
    }
    QAbstractItemView::currentChanged(current, previous);
    // The focus is drawn across the whole row.
    viewport()->update();
}

void FolderReportView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (ItemViewAccessibility::speaks(this))
        QTreeView::selectionChanged(selected, deselected);
    else
        QAbstractItemView::selectionChanged(selected, deselected);
}

} // namespace Views
