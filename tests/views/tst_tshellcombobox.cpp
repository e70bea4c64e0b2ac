/*
 * Tests the shell combo box in a browser window whose combo, tree and list are linked to one
 * another. The window sits over a temporary home whose Desktop holds nested folders, a hidden
 * folder and a file. init builds a fresh window for each test and cleanup drops it, so every test
 * starts at the Desktop. Each entry carries its folder id and indent in item roles, read through
 * entryId and indentOf. The tests check the shape of the list, the chain opened down to a deep
 * folder, and which ways of choosing an entry move the linked views and which leave them alone.
 */
#include "ItemElements.h"
#include "Namespace.h"
#include "TShellComboBox.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "TempTree.h"
#include "ViewsTestMain.h"
#include "ViewsWindowTest.h"

#include <QLineEdit>
#include <QtTest>

using Shell::ItemIdList;
using TestSupport::TempTree;
using ViewsTest::deskId;

namespace {

ItemIdList entryId(const QComboBox &combo, int row)
{
    return combo.itemData(row, TShellComboBox::FolderIdRole).value<ItemIdList>();
}

int indentOf(const QComboBox &combo, int row)
{
    return combo.itemData(row, TShellComboBox::IndentRole).toInt();
}

} // namespace

class tst_TShellComboBox : public ViewsTest::ViewsWindowTest
{
    Q_OBJECT

private:
    TempTree m_home { { "Desktop/", "Desktop/aaa/", "Desktop/tree/", "Desktop/tree/branch/", "Desktop/tree/branch/twig/",
        "Desktop/.secret/", "Desktop/file.txt" } };

private Q_SLOTS:
    // The temporary tree becomes the home, and its Desktop the folder the views start at.
    void initTestCase() { ViewsTest::useDesktop(m_home.path(), m_home.path("Desktop")); }

    void init()
    {
        makeBrowserWindow();
        // Linked through the pointer setters this time.
        m_combo->setShellTreeView(m_tree);
        // Each control gets both of its partners, so navigation from any one of them reaches the
        // other two.
        m_combo->setShellListView(m_list);
        m_tree->setShellComboBox(m_combo);
        m_tree->setShellListView(m_list);
        m_list->setShellComboBox(m_combo);
        m_list->setShellTreeView(m_tree);
        QVERIFY(showWindow());
        m_combo->setFocus();
    }

    // Resetting the window deletes all three controls before the next init builds new ones.
    void cleanup() { m_window.reset(); }

    void entriesAtTheDesktop()
    {
        QVERIFY(m_combo->folderId().isDesktop());
        // The Desktop is row 0 at indent 0, and the box is editable.
        QCOMPARE(m_combo->currentIndex(), 0);
        QCOMPARE(indentOf(*m_combo, 0), 0);
        QVERIFY(m_combo->isEditable());
        const ItemIdList computer({ Shell::ItemElements::element(Shell::ItemElements::Computer) });
        int computerRow = -1;
        QStringList desktopFolders;
        // From row 1 on, each entry is either a Desktop child at indent 1 with a one-element id,
        // or a Computer child at indent 2 placed after the Computer row.
        for (int row = 1; row < m_combo->count(); ++row) {
            const ItemIdList id = entryId(*m_combo, row);
            if (id == computer)
                computerRow = row;
            if (indentOf(*m_combo, row) == 1) {
                QCOMPARE(id.depth(), 1);
                desktopFolders << m_combo->itemText(row);
            } else {
                // Only the computer's own folders sit one level deeper, right under its entry.
                QCOMPARE(indentOf(*m_combo, row), 2);
                QVERIFY(computerRow > 0 && row > computerRow);
                QCOMPARE(id.parent(), computer);
            }
        }
        QVERIFY(computerRow > 0);
        // The entry right after Computer is one of its own folders, at indent 2.
        QVERIFY(indentOf(*m_combo, computerRow + 1) == 2);
        QVERIFY(desktopFolders.contains(QStringLiteral("tree")));
        // Files are not listed, only folders.
        QVERIFY(!desktopFolders.contains(QStringLiteral("file.txt")));
        // Hidden folders are not listed in the combo box.
        QVERIFY(!desktopFolders.contains(QStringLiteral(".secret")));
    }

    void chainDownToTheCurrentFolder()
    {
        // Following a folder three levels down inserts tree, branch and twig in a row at indents
        // 1, 2 and 3, with twig current.
        m_combo->followFolder(deskId({ "tree", "branch", "twig" }));
        const int tree = m_combo->findText(QStringLiteral("tree"));
        QVERIFY(tree > 0);
        QCOMPARE(m_combo->itemText(tree + 1), QStringLiteral("branch"));
        QCOMPARE(indentOf(*m_combo, tree + 1), 2);
        QCOMPARE(m_combo->itemText(tree + 2), QStringLiteral("twig"));
        QCOMPARE(indentOf(*m_combo, tree + 2), 3);
        QCOMPARE(m_combo->currentIndex(), tree + 2);
        QCOMPARE(m_combo->folderId(), deskId({ "tree", "branch", "twig" }));
        // Rebuilt at the next change: the chain goes.
        m_combo->followFolder(deskId({ "aaa" }));
        // When the next folder is followed, the chain is rebuilt and twig no longer appears.
        QCOMPARE(m_combo->findText(QStringLiteral("twig")), -1);
        QCOMPARE(m_combo->currentText(), QStringLiteral("aaa"));
    }

    void arrowKeyWhileClosedNavigates()
    {
        // Down on a closed box moves to the next entry and navigates at once. The list and the
        // tree follow it.
        QTest::keyClick(m_combo, Qt::Key_Down);
        const ItemIdList chosen = entryId(*m_combo, m_combo->currentIndex());
        QVERIFY(!chosen.isDesktop());
        QCOMPARE(m_combo->folderId(), chosen);
        QCOMPARE(m_list->folderId(), chosen);
        QCOMPARE(m_tree->selectedFolder(), std::optional<ItemIdList>(chosen));
    }

    void mousePickNavigates()
    {
        const int tree = m_combo->findText(QStringLiteral("tree"));
        m_combo->showPopup();
        QAbstractItemView *popup = m_combo->view();
        QTRY_VERIFY(popup->isVisible());
        const QModelIndex entry = popup->model()->index(tree, 0);
        popup->scrollTo(entry);
        // The entry is scrolled into view before clicking at the centre of its rectangle.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(entry).center());
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(m_list->folderId(), deskId({ "tree" }));
        QCOMPARE(m_tree->selectedFolder(), std::optional<ItemIdList>(deskId({ "tree" })));
        QCOMPARE(m_combo->currentText(), QStringLiteral("tree"));
    }

    void closingTheOpenListDoesNotNavigate_data()
    {
        QTest::addColumn<int>("closingKey");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void closingTheOpenListDoesNotNavigate()
    {
        // Moving the highlight in the open list only rebuilds the entries; closing the list with a
        // key, Enter included, navigates nowhere.
        QFETCH(int, closingKey);
        const int tree = m_combo->findText(QStringLiteral("tree"));
        QVERIFY(tree > 0);
        m_combo->setFocus();
        m_combo->showPopup();
        QAbstractItemView *popup = m_combo->view();
        QTRY_VERIFY(popup->isVisible());
        // Down is pressed until the highlight reaches "tree". Each press must move it forward and
        // keep the list open, while the views stay at the Desktop.
        while (popup->currentIndex().data().toString() != QStringLiteral("tree")) {
            const int before = popup->currentIndex().row();
            QTest::keyClick(popup, Qt::Key_Down);
            QCoreApplication::processEvents();
            QVERIFY(popup->currentIndex().row() > before);
            QVERIFY(popup->isVisible());
        }
        QVERIFY(m_list->folderId().isDesktop());
        QTest::keyClick(popup, Qt::Key(closingKey));
        QTRY_VERIFY(!popup->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(m_list->folderId().isDesktop());
        QVERIFY(m_tree->selectedFolder()->isDesktop());
        QVERIFY(m_combo->folderId().isDesktop());
        // After closing the list, the shown text is back to row 0, the Desktop.
        QCOMPARE(m_combo->currentText(), m_combo->itemText(0));
    }

    void typedTextIsNotActedOn()
    {
        QLineEdit *edit = m_combo->lineEdit();
        edit->setFocus();
        edit->setText(QStringLiteral("tree"));
        // Typing "tree" and pressing Return navigates nowhere, and the edit goes back to the
        // Desktop entry's text.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(m_list->folderId().isDesktop());
        QVERIFY(m_combo->folderId().isDesktop());
        QCOMPARE(edit->text(), m_combo->itemText(0));
    }
};

OMBREL_VIEWS_TEST_MAIN(tst_TShellComboBox)
#include "tst_tshellcombobox.moc"
