#pragma once

#include <QListView>
#include <memory>

namespace Views {

class FolderItemDelegate;
class NameWidths;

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
    ~FolderIconView() override;

    /// Whether an item's name is being edited in place.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    /// Lays the items out for view style 0, 1 or 2.
    void setStyleCode(int code);
    int styleCode() const { return m_style; }

    void setModel(QAbstractItemModel *model) override;
    void doItemsLayout() override;

protected:
    void initViewItemOption(QStyleOptionViewItem *option) const override;

private:
    /// The width of the widest name, measured once per reading of the folder: a big folder in
    /// slices between events (the widest so far until the last slice).
    int widestName();
    void forgetWidestName();
    void measureNames(int count);
    void measureMoreNames(quint64 serial, int laidOutWidth);
    void updateItemSize();

    FolderItemDelegate *m_delegate;
    int m_style = 0;
    int m_widestName = -1; ///< -1 until measured for the current contents
    int m_measuredRows = 0;
    quint64 m_measureSerial = 0; ///< tells slices of an earlier measuring from the current one
    std::unique_ptr<NameWidths> m_widths;
};

} // namespace Views
