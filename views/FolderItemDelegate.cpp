#include "FolderItemDelegate.h"

namespace Views {

QSize FolderItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_size.isValid() ? m_size : QStyledItemDelegate::sizeHint(option, index);
}

} // namespace Views
