#pragma once

#include <QListView>
#include <QStyleOptionViewItem>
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

    /// Where large icons show the whole name of the current item when it does not fit its two
    /// lines (selected, with the focus in the view); empty when it fits or is not shown so.
    QRect wholeNameRect() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    /// The current item's name in all its lines when large icons show it whole (see
    /// wholeNameRect()), with @p option set for the item; empty otherwise.
    QString wholeNameLines(QStyleOptionViewItem *option) const;
    QRect wholeNameRect(const QStyleOptionViewItem &option, const QString &lines) const;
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
