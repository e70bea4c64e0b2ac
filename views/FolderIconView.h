#pragma once

#include <QListView>

namespace Views {

/// The list's icon styles over the folder model: large icons, small icons (the icon left of the
/// name, in a grid) and list (columns top to bottom).
class FolderIconView : public QListView
{
    Q_OBJECT
public:
    explicit FolderIconView(QWidget *parent = nullptr);

    /// Whether an item's name is being edited in place.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    /// Lays the items out for view style 0, 1 or 2.
    void setStyleCode(int code);
    int styleCode() const { return m_style; }

protected:
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    int m_style = 0;
};

} // namespace Views
