/*
 * Gives every row the fixed height and shifts it right by LevelRole times the indent.
 */
#include "ListItemDelegate.h"

namespace Forms {

ListItemDelegate::ListItemDelegate(int rowHeight, int indent, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
    , m_indent(indent)
{ }

void ListItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem shifted = option;
    // An item without LevelRole reads as 0 and stays unshifted; level 2 with indent 16 starts 32
    // pixels right.
    shifted.rect.setLeft(option.rect.left() + index.data(LevelRole).toInt() * m_indent);
    QStyledItemDelegate::paint(painter, shifted, index);
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    // The width grows by that same shift, so the text still fits.
    return { natural.width() + index.data(LevelRole).toInt() * m_indent, m_rowHeight };
}

} // namespace Forms
