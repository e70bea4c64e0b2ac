#include "FolderItemDelegate.h"

#include "NameLines.h"

#include <QStyle>
#include <QWidget>

namespace Views {

QSize FolderItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_size.isValid() ? m_size : QStyledItemDelegate::sizeHint(option, index);
}

int FolderItemDelegate::textWidth(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : nullptr;
    const int margin = style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1 : 3;
    return option.rect.width() - 2 * margin;
}

QRect FolderItemDelegate::shownTextRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    const QStyle *style = option.widget ? option.widget->style() : nullptr;
    return style ? style->subElementRect(QStyle::SE_ItemViewItemText, &shown, option.widget) : option.rect;
}

void FolderItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Under a large icon a name takes two lines, broken inside a word only where a word is wider
    // than a line, so that a long name without spaces is not cut after its first line.
    if (option->decorationPosition == QStyleOptionViewItem::Top && option->features.testFlag(QStyleOptionViewItem::WrapText)
        && option->rect.isValid())
        option->text = NameLines::broken(option->text, option->font, textWidth(*option), 2);
}

} // namespace Views
