#include "FolderReportView.h"

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using Views::FolderReportView;

namespace {

// A flat table of generated cells that notes the farthest row anyone asked about, so that a test
// can tell a view that touches every row from one that touches only the rows it shows.
class CountingModel : public QAbstractTableModel
{
public:
    int rows = 0;
    QString prefix = QStringLiteral("item");
    mutable int farthestRow = -1;

    void reset(int count, const QString &name)
    {
        beginResetModel();
        rows = count;
        prefix = name;
        endResetModel();
        // The model tester walks every row on a reset; the views come after it.
        farthestRow = -1;
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        farthestRow = std::max(farthestRow, row);
        return QAbstractTableModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return QStringLiteral("%1 %2.%3").arg(prefix).arg(index.row()).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Column %1").arg(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? QAbstractTableModel::flags(index) | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
};

} // namespace

class tst_FolderReportView : public QObject
{
    Q_OBJECT

private:
    CountingModel *m_model = nullptr;
    FolderReportView *m_view = nullptr;

    void show(int rows)
    {
        m_model->reset(rows, QStringLiteral("item"));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        m_view->doItemsLayout();
        QVERIFY(m_view->uniformRowHeight() > 0);
    }
    bool shows(const QModelIndex &index) const { return m_view->viewport()->rect().contains(m_view->visualRect(index)); }

private Q_SLOTS:
    void init()
    {
        m_model = new CountingModel;
        new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_model);
        m_view = new FolderReportView;
        m_view->resize(500, 300);
        m_view->setModel(m_model);
        m_view->setFocus();
    }
    void cleanup()
    {
        delete m_view;
        delete m_model;
    }

    void showingABigTableTouchesOnlyTheRowsOnScreen()
    {
        show(1000000);
        QCoreApplication::processEvents();
        m_view->viewport()->repaint();
        // A view that lays out every row asks for the index of each one.
        QVERIFY2(m_model->farthestRow < 100, qPrintable(QString::number(m_model->farthestRow)));
        QCOMPARE(m_view->verticalScrollBar()->maximum() > 0, true);
        // The same after another folder of the same size replaced it.
        m_model->reset(1000000, QStringLiteral("other"));
        QCoreApplication::processEvents();
        m_view->viewport()->repaint();
        QVERIFY2(m_model->farthestRow < 100, qPrintable(QString::number(m_model->farthestRow)));
    }

    void rowsAreWhereTheArithmeticPutsThem_data()
    {
        QTest::addColumn<int>("scrollMode");
        QTest::newRow("per item") << int(QAbstractItemView::ScrollPerItem);
        QTest::newRow("per pixel") << int(QAbstractItemView::ScrollPerPixel);
    }

    void rowsAreWhereTheArithmeticPutsThem()
    {
        QFETCH(int, scrollMode);
        m_view->setVerticalScrollMode(QAbstractItemView::ScrollMode(scrollMode));
        show(100000);
        const int height = m_view->uniformRowHeight();
        for (const int row : { 0, 7, 54321, 99999 }) {
            const QModelIndex cell = m_model->index(row, 2);
            m_view->scrollTo(cell);
            QVERIFY2(shows(cell), qPrintable(QString::number(row)));
            const QRect rect = m_view->visualRect(cell);
            QCOMPARE(rect.height(), height);
            QCOMPARE(rect.left(), m_view->header()->sectionViewportPosition(2));
            QCOMPARE(rect.width(), m_view->header()->sectionSize(2));
            QCOMPARE(m_view->indexAt(rect.center()), cell);
            QCOMPARE(m_view->indexAt(rect.topLeft()), cell);
            QCOMPARE(m_view->indexAt(rect.bottomRight()), cell);
            // The row above and below, by one row's height.
            if (row > 0 && rect.top() - 1 >= 0)
                QCOMPARE(m_view->indexAt(rect.topLeft() - QPoint(0, 1)).row(), row - 1);
        }
        // Under the last row and right of the last column there is nothing.
        const QRect last = m_view->visualRect(m_model->index(99999, 0));
        QVERIFY(
            !m_view->indexAt(QPoint(last.center().x(), last.bottom() + 1)).isValid() || last.bottom() + 1 >= m_view->viewport()->height());
        m_view->scrollTo(m_model->index(0, 0));
        QCOMPARE(m_view->visualRect(m_model->index(0, 0)).top(), 0);
        QVERIFY(!m_view->indexAt(QPoint(m_view->header()->length() + 5, 2)).isValid());
        // Row 0 when scrolled to the top; the row at the viewport's foot when the last is at the bottom.
        m_view->scrollTo(m_model->index(99999, 0), QAbstractItemView::PositionAtBottom);
        QVERIFY(shows(m_model->index(99999, 0)));
        QVERIFY(!m_view->visualRect(m_model->index(99999 - m_view->viewport()->height() / height - 1, 0))
                     .intersects(m_view->viewport()->rect()));
    }

    void aRowsPlaceIsKnownRightAfterAReset()
    {
        // Another folder came and its layout is still due when the list scrolls to its item.
        show(10);
        m_model->reset(100000, QStringLiteral("next"));
        const QModelIndex far = m_model->index(54321, 0);
        m_view->scrollTo(far);
        QVERIFY(shows(far));
        QCOMPARE(m_view->indexAt(m_view->visualRect(far).center()), far);
    }

    void keysMoveByRowsAndPages()
    {
        show(100000);
        m_view->setCurrentIndex(m_model->index(0, 0));
        const int page = m_view->viewport()->height() / m_view->uniformRowHeight();
        const struct
        {
            Qt::Key key;
            int row;
        } steps[] = { { Qt::Key_Down, 1 }, { Qt::Key_Down, 2 }, { Qt::Key_Up, 1 }, { Qt::Key_PageDown, 1 + page }, { Qt::Key_End, 99999 },
            { Qt::Key_Down, 99999 }, { Qt::Key_PageUp, 99999 - page }, { Qt::Key_Home, 0 }, { Qt::Key_Up, 0 } };
        for (const auto &step : steps) {
            QTest::keyClick(m_view, step.key);
            QCOMPARE(m_view->currentIndex().row(), step.row);
            QVERIFY(shows(m_view->currentIndex()));
            // One row selected, whole.
            const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
            QCOMPARE(selected.size(), m_model->columnCount());
            for (const QModelIndex &index : selected)
                QCOMPARE(index.row(), step.row);
        }
    }

    void aClickSelectsTheRowUnderIt()
    {
        show(1000);
        m_view->scrollTo(m_model->index(500, 0), QAbstractItemView::PositionAtTop);
        const QModelIndex cell = m_model->index(503, 3);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(cell).center());
        QCOMPARE(m_view->currentIndex().row(), 503);
        QVERIFY(m_view->selectionModel()->isRowSelected(503, {}));
        QCOMPARE(m_view->selectionModel()->selectedRows().size(), 1);
        // A double click reports the item.
        QSignalSpy doubleClicked(m_view, &QAbstractItemView::doubleClicked);
        const QModelIndex name = m_model->index(504, 0);
        // As the system delivers it: a click, then the second press as a double click.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(name).center());
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(name).center());
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(doubleClicked.first().first().value<QModelIndex>().row(), 504);
    }

    void screenReadersReadEveryRowAndHeader()
    {
        show(100000);
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(m_view);
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::Tree);
        QAccessibleTableInterface *table = view->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 100000);
        QCOMPARE(table->columnCount(), 4);
        // The header's cells come first among the children, then the rows.
        QCOMPARE(view->childCount(), (100000 + 1) * 4);
        QCOMPARE(view->child(2)->role(), QAccessible::ColumnHeader);
        QCOMPARE(view->child(2)->text(QAccessible::Name), QStringLiteral("Column 2"));
        for (const auto &[row, column] : { std::pair { 0, 0 }, { 12345, 1 }, { 99999, 3 } }) {
            QAccessibleInterface *cell = table->cellAt(row, column);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("item %1.%2").arg(row).arg(column));
            QCOMPARE(cell->parent(), view);
            QCOMPARE(cell->object(), nullptr);
            QCOMPARE(view->indexOfChild(cell), (row + 1) * 4 + column);
            QCOMPARE(view->child((row + 1) * 4 + column), cell);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
            QCOMPARE(
                cell->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("Column %1").arg(column));
        }
        QVERIFY(!table->cellAt(100000, 0));
        // The current row is the focused one, a row off screen is not showing.
        m_view->setCurrentIndex(m_model->index(3, 0));
        QVERIFY(table->cellAt(3, 0)->state().focused);
        QVERIFY(table->cellAt(3, 1)->state().selected);
        QVERIFY(!table->cellAt(3, 0)->state().invisible);
        QVERIFY(table->cellAt(99999, 0)->state().invisible);
        QCOMPARE(table->selectedRows(), QList<int> { 3 });
        // A reader may select a row, whole, and drop it again.
        QVERIFY(table->selectRow(7));
        QVERIFY(m_view->selectionModel()->isRowSelected(7, {}));
        QCOMPARE(table->selectedRows(), QList<int> { 7 });
        QVERIFY(table->unselectRow(7));
        QVERIFY(!m_view->selectionModel()->hasSelection());
        QVERIFY(!table->selectRow(100000));
        // Another folder: the cells read the new items.
        m_model->reset(10, QStringLiteral("new"));
        QCOMPARE(table->rowCount(), 10);
        QCOMPARE(table->cellAt(9, 1)->text(QAccessible::Name), QStringLiteral("new 9.1"));
        QVERIFY(!table->cellAt(12345, 1));
    }
};

QTEST_MAIN(tst_FolderReportView)
#include "tst_folderreportview.moc"
