#include "ItemViewAccessibility.h"

#include "FocusFrameStyle.h"
#include "FolderReportView.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelection>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

namespace Views {

namespace {

// The row of @p index among the rows the view shows, as the accessible table counts them.
int visualRow(const QAbstractItemView *view, const QModelIndex &index)
{
    // The report style shows every row of its flat model, in order.
    if (qobject_cast<const FolderReportView *>(view))
        return index.row();
    const auto *tree = qobject_cast<const QTreeView *>(view);
    if (!tree)
        return index.row();
    int above = 0;
    for (QModelIndex i = tree->indexAbove(index); i.isValid(); i = tree->indexAbove(i))
        ++above;
    return above;
}

} // namespace

ItemViewAccessibility::ItemViewAccessibility(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
}

void ItemViewAccessibility::attach(QAbstractItemView *view)
{
    new ItemViewAccessibility(view);
    // Where the keyboard is must show too, on the selection and on grey text alike.
    view->setStyle(FocusFrameStyle::instance());
}

bool ItemViewAccessibility::speaks(const QAbstractItemView *view)
{
    return view->isVisible() && view->hasFocus();
}

void ItemViewAccessibility::announceCurrentItem(QAbstractItemView *view)
{
    announce(view, view->currentIndex(), QAccessible::Focus);
}

void ItemViewAccessibility::announceSelectedItem(QAbstractItemView *view, const QItemSelection &selected)
{
    const QModelIndexList indexes = selected.indexes();
    if (!indexes.isEmpty())
        announce(view, indexes.first().siblingAtColumn(0), QAccessible::SelectionAdd);
}

void ItemViewAccessibility::announce(QAbstractItemView *view, const QModelIndex &index, QAccessible::Event event)
{
    if (!QAccessible::isActive() || !speaks(view) || !index.isValid())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    if (!cells)
        return;
    QAccessibleInterface *cell = cells->cellAt(visualRow(view, index), index.column());
    if (!cell)
        return;
    QAccessibleEvent accessibleEvent(cell, event);
    QAccessible::updateAccessibility(&accessibleEvent);
}

bool ItemViewAccessibility::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::FocusIn) {
        // The view's own focus event is sent after this one: name the item once that is out.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            QPointer<QAbstractItemView> view = m_view;
            QTimer::singleShot(0, this, [view] {
                if (view)
                    announceCurrentItem(view);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Views
