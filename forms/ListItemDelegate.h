#pragma once

#include <QStyledItemDelegate>

namespace Forms {

/// Draws the rows of the directory and file boxes: every row the same height, and each item
/// indented by its level (LevelRole) so a path reads as nested folders.
class ListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int LevelRole = Qt::UserRole + 1;

    ListItemDelegate(int rowHeight, int indent, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_rowHeight;
    int m_indent;
};

} // namespace Forms
