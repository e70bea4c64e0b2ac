#include "FolderIconView.h"

#include "ItemViewAccessibility.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace Views {

FolderIconView::FolderIconView(QWidget *parent)
    : QListView(parent)
{
    // One item size for all rows and layout in batches: a folder of 100,000 items lays out in
    // milliseconds instead of a second.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideRight);
    setStyleCode(0);
    ItemViewAccessibility::attach(this);
}

void FolderIconView::setStyleCode(int code)
{
    m_style = code;
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int large = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    const int line = fontMetrics().height();
    switch (code) {
    case 0:
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setIconSize(QSize(large, large));
        setWordWrap(true);
        setGridSize(QSize(std::max(large * 2 + 12, 76), large + 2 * line + 10));
        setSpacing(0);
        break;
    case 1:
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setIconSize(QSize(small, small));
        setWordWrap(false);
        setGridSize(QSize(small + fontMetrics().horizontalAdvance(QLatin1Char('X')) * 14 + 8, std::max(small, line) + 4));
        setSpacing(0);
        break;
    default:
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setIconSize(QSize(small, small));
        setWordWrap(false);
        setGridSize(QSize());
        setSpacing(1);
        break;
    }
    // Setting the view mode resets these two.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
}

void FolderIconView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QListView::initViewItemOption(option);
    if (m_style == 1) {
        // Small icons: icon mode's grid, with the icon left of the name.
        option->decorationPosition = QStyleOptionViewItem::Left;
        option->decorationAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void FolderIconView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // QListView would report the current item itself, but counts a row of the folder's several
    // columns as several items (naming a hidden detail cell), and reports it even from the style
    // not in sight. Only the view the user is in reports, and it names the item.
    QAbstractItemView::currentChanged(current, previous);
    ItemViewAccessibility::announceCurrentItem(this);
}

void FolderIconView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    ItemViewAccessibility::announceSelectedItem(this, selected);
}

} // namespace Views
