#pragma once

#include <QListView>
#include <chrono>

namespace Views {

class FolderItemDelegate;

/// The list's icon styles over the folder model: large icons, small icons (the icon left of the
/// name, in a grid) and list (columns top to bottom). Every item has the same size, which keeps
/// laying out a big folder fast: large icons wrap a name over two lines under the icon, the small
/// icons and the list are as wide as the folder's widest name (up to a cap); a name cut beyond
/// that shows whole in its tool tip.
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

    void setModel(QAbstractItemModel *model) override;
    void doItemsLayout() override;

protected:
    void showEvent(QShowEvent *event) override;
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    /// Measures the names of the rows up to @p rows not measured yet, or as many as @p budget
    /// allows when it is not zero; returns the widest so far.
    int measureNames(int rows, std::chrono::milliseconds budget = std::chrono::milliseconds(0));
    /// Measures the rest of the names after the first frame; lays out again if one is wider.
    void measureTheRest();
    void forgetNames();
    void updateItemSize();

    /// How long one slice of the names measured after the first frame may hold the UI thread.
    static constexpr std::chrono::milliseconds SliceBudget { 8 };

    FolderItemDelegate *m_delegate;
    int m_style = 0;
    // The widest name of the rows measured so far, for the current contents. The first rows are
    // measured before the first frame, the rest right after it.
    int m_widestName = 0;
    int m_measuredRows = 0;
    bool m_restScheduled = false;
};

} // namespace Views
