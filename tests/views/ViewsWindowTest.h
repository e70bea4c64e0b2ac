#pragma once

#include <QObject>
#include <QWidget>
#include <memory>

class TShellComboBox;
class TShellListView;
class TShellTreeView;

namespace ViewsTest {

/// A test whose cases each work in a fresh window of folder views, made by the test's init() and
/// dropped by its cleanup().
class ViewsWindowTest : public QObject
{
    Q_OBJECT

protected:
    /// A window of 640 x 420 px filled by one folder list (m_list) of folders, non-folders and
    /// hidden items; not shown yet.
    void makeListWindow();
    /// A window of 600 x 340 px with the browser page's combo box, tree and list (m_combo, m_tree,
    /// m_list) placed as the main window places them; not linked, not shown yet.
    void makeBrowserWindow();
    /// Shows the window and makes it the active one; false when it never became exposed.
    bool showWindow();

    std::unique_ptr<QWidget> m_window;
    TShellComboBox *m_combo = nullptr;
    TShellTreeView *m_tree = nullptr;
    TShellListView *m_list = nullptr;
};

} // namespace ViewsTest
