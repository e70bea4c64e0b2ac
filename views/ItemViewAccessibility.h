#pragma once

#include <QAccessible>
#include <QObject>

class QAbstractItemView;
class QItemSelection;
class QModelIndex;

namespace Views {

/// Keeps a folder view's announcements to the view the user is in. Qt's item views report every
/// change of their current item as a focus event, whether or not they have the focus or are even
/// shown; the list's styles share one selection, and the linked views follow one another, so a
/// screen reader would follow a hidden or an unfocused view. The views ask speaks() before they
/// report, and this object, attached to a view, names the current item when the view is tabbed into.
class ItemViewAccessibility : public QObject
{
    Q_OBJECT
public:
    /// Attaches the focus-in announcement to @p view (owned by the view), and gives it a focus
    /// rectangle that shows.
    static void attach(QAbstractItemView *view);

    /// Whether @p view may report focus and selection changes: only while it is shown and has the focus.
    static bool speaks(const QAbstractItemView *view);

    /// Reports the view's current item as focused, if the view speaks and has a current item.
    static void announceCurrentItem(QAbstractItemView *view);
    /// Reports the first item of @p selected as added to the selection, if the view speaks.
    static void announceSelectedItem(QAbstractItemView *view, const QItemSelection &selected);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void announce(QAbstractItemView *view, const QModelIndex &index, QAccessible::Event event);
    explicit ItemViewAccessibility(QAbstractItemView *view);

    QAbstractItemView *m_view;
};

} // namespace Views
