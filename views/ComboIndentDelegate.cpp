/*
 * Indents each combo entry by its level: the painted rectangle's left edge moves right and the
 * size hint widens by the same number of pixels, so the shifted text is not clipped.
 */
#include "ComboIndentDelegate.h"

#include "TShellComboBox.h"

namespace Views {

int ComboIndentDelegate::indentOf(const QModelIndex &index)
{
    // Level times IndentStep, so level 3 gives 30 pixels; a missing or non-numeric role value
    // reads as 0, which means no indent.
    return index.data(TShellComboBox::IndentRole).toInt() * IndentStep;
}

void ComboIndentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + indentOf(index));
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize ComboIndentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += indentOf(index);
    return size;
}

} // namespace Views
