/*
 * Builds the window each test case works in and shows it. Each make function replaces m_window;
 * dropping the old window deletes the views parented to it, and pointers to views the new layout
 * lacks are set to null. showWindow dereferences m_window, so one of the make functions must run
 * first.
 */
#include "ViewsWindowTest.h"

#include "TShellComboBox.h"
#include "TShellListView.h"
#include "TShellTreeView.h"

#include <QTest>
#include <QWidget>

namespace ViewsTest {

void ViewsWindowTest::makeListWindow()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(640, 420);
    m_combo = nullptr;
    m_tree = nullptr;
    m_list = new TShellListView(m_window.get());
    m_list->setObjectTypes(TShellListView::otFolders | TShellListView::otNonFolders | TShellListView::otHidden);
    m_list->setGeometry(0, 0, 640, 420);
}

void ViewsWindowTest::makeBrowserWindow()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 340);
    m_combo = new TShellComboBox(m_window.get());
    m_combo->setGeometry(0, 0, 174, 22);
    m_tree = new TShellTreeView(m_window.get());
    m_tree->setGeometry(0, 24, 174, 291);
    m_list = new TShellListView(m_window.get());
    m_list->setGeometry(176, 0, 409, 315);
}

bool ViewsWindowTest::showWindow()
{
    m_window->show();
    // Activating a window that was never exposed would not make it the active one, so the wait
    // comes first.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;
    m_window->activateWindow();
    return true;
}

} // namespace ViewsTest
