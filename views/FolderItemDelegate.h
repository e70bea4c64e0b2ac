#pragma once

#include <QStyledItemDelegate>

namespace Views {

/// Draws the items of the icon styles, all of one size: the view sets that size from the style and
/// the folder's widest name, so no item's rectangle depends on which item was measured.
class FolderItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setItemSize(const QSize &size) { m_size = size; }
    QSize itemSize() const { return m_size; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    /// The width the name's lines may take in an item laid out by @p option.
    static int textWidth(const QStyleOptionViewItem &option);
    /// Where the style draws the name of @p index in an item laid out by @p option.
    QRect shownTextRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QSize m_size;
};

} // namespace Views
