#pragma once

#include <QStyledItemDelegate>

namespace Views {

/// Draws the folder combo box's entries indented by their level (TShellComboBox::IndentRole).
class ComboIndentDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// Pixels per level of indent.
    static constexpr int IndentStep = 10;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    static int indentOf(const QModelIndex &index);
};

} // namespace Views
