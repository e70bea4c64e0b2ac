/*
 * Exercises TShellListView end to end against a temporary home whose Desktop holds a fixed tree of
 * folders and files, read through the shell namespace. It covers reading and ordering, the four
 * view styles, name layout and wrapping, report columns, opening and going back, refresh,
 * background reads, type-ahead, renaming, the property sheet and popup menus. Each slot starts
 * from a freshly shown list window built by init() and dropped by cleanup(), and most slots reach
 * a folder through showAt(). Small helpers read rows back from the list's FolderListModel by their
 * column-0 text. PoolHold and EndlessFolder control when a worker runs, so a read can be seen
 * while it is still pending, or abandoned midway.
 */
#include "FolderIconView.h"
#include "FolderItemDelegate.h"
#include "FolderListModel.h"
#include "ItemElements.h"
#include "NameLines.h"
#include "Namespace.h"
#include "ShellFolder.h"
#include "TShellListView.h"
#include "TempTree.h"
#include "TestSupport.h"
#include "ViewsTestMain.h"
#include "ViewsWindowTest.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTreeView>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using Shell::ItemIdList;
using TestSupport::TempTree;
using ViewsTest::deskId;

namespace {

// Collects the column-0 display text of every row in model order; an empty model gives an empty
// list, so callers can compare whole orders or test membership.
QStringList rowNames(TShellListView &list)
{
    QStringList names;
    Views::FolderListModel *model = list.model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// Linear scan by column-0 display text. When names repeat, the earliest row wins, and an invalid
// QModelIndex comes back when no row matches.
QModelIndex rowNamed(TShellListView &list, const QString &name)
{
    Views::FolderListModel *model = list.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    }
    return {};
}

// Decodes the last element of the selected item's id as UTF-8; an empty string stands for no
// selection, because selectedItemId() then has no value.
QString selectedName(TShellListView &list)
{
    const std::optional<ItemIdList> id = list.selectedItemId();
    return id ? QString::fromUtf8(id->last()) : QString();
}

// Keeps every thread of the global pool busy until destroyed, so that a read started meanwhile
// waits for its worker.
class PoolHold
{
public:
    // Starts one blocking task per pool thread and waits until all of them are running. With a
    // maxThreadCount of 8, eight tasks each release started once and then block on release;
    // acquire(8) returns only when all eight occupy a thread, not merely when they are queued.
    PoolHold()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
        , m_gates(std::make_shared<Gates>())
    {
        for (int i = 0; i < m_threads; ++i) {
            // The task captures the shared_ptr by value, so each task keeps the semaphores alive
            // for as long as it runs.
            QThreadPool::globalInstance()->start([gates = m_gates] {
                gates->started.release();
                gates->release.acquire();
            });
        }
        // Only after this wait is every thread of the pool actually taken; returning earlier could
        // leave a thread free for the read under test.
        m_gates->started.acquire(m_threads);
    }
    // Releases exactly as many permits as tasks were started, so each held task returns and frees
    // its thread, and work queued meanwhile can then run.
    ~PoolHold() { m_gates->release.release(m_threads); }

private:
    // The pair of semaphores through which the holder and the held tasks signal each other.
    struct Gates
    {
        // Released once by each task as it starts running; the constructor waits for all of them.
        QSemaphore started;
        // Acquired once by each task; the destructor releases one permit per task.
        QSemaphore release;
    };
    // The pool's thread count as read at construction; the same number of tasks is started and
    // later released.
    int m_threads;
    // Shared with the held tasks: a task still leaving acquire() after the hold is gone must not
    // touch freed semaphores.
    std::shared_ptr<Gates> m_gates;
};

// A folder whose reading never ends until it is asked to stop: a read abandoned mid-way.
class EndlessFolder : public Shell::ShellFolder
{
public:
    // Outlives the folder, so the test can still read it after the model has given up the folder.
    struct State
    {
        // Released once when enumerate() begins, which tells the test that the worker is inside
        // the read.
        QSemaphore started;
        // Set only when enumerate() returns after a stop request, proving the read ended because
        // it was asked to.
        std::atomic<bool> stopped { false };
    };
    // Bound to an empty id list; no test navigates into it, it is only handed straight to a model.
    explicit EndlessFolder(std::shared_ptr<State> state)
        : ShellFolder(ItemIdList())
        , m_state(std::move(state))
    { }
    // Declares itself a background reader, and the test below indeed sees the read still pending
    // after read() returns.
    bool readsInBackground() const override { return true; }
    // Signals the start, then polls stopRequested() once a millisecond until it is set. It adds no
    // children, so whenever it stops the folder is still empty.
    void enumerate(Shell::ObjectTypes) override
    {
        m_state->started.release();
        while (!stopRequested())
            QThread::msleep(1);
        m_state->stopped = true;
    }
    // Every accessor reports an empty folder, so even a finished read could place no row in the
    // model.
    qsizetype count() const override { return 0; }
    QByteArray childElement(qsizetype) const override { return {}; }
    QString displayName(qsizetype) const override { return {}; }
    Shell::ItemAttributes attributes(qsizetype) const override { return {}; }
    bool hasSubfolders(qsizetype) const override { return false; }
    QByteArrayView sortKey(qsizetype) const override { return {}; }
    QIcon icon(qsizetype) const override { return {}; }
    std::unique_ptr<Shell::ShellFolder> bindToChild(const QByteArray &) const override { return nullptr; }
    std::optional<Shell::ItemInfo> childInfo(const QByteArray &) const override { return std::nullopt; }

private:
    // Shared with the test through State; the folder only writes it.
    std::shared_ptr<State> m_state;
};

} // namespace

// Each slot works on m_list and m_window, which come from ViewsWindowTest; init() and cleanup()
// renew them around every slot.
class tst_TShellListView : public ViewsTest::ViewsWindowTest
{
    Q_OBJECT

private:
    // One test object runs every slot, so this tree and whatever slots add to it persist; slots
    // that must leave later counts unchanged remove their additions. A trailing slash marks a
    // folder. Desktop/work holds exactly ten entries, hidden ones included, which is the row count
    // foldersFirstThenShellOrder expects.
    TempTree m_home { { "Desktop/", "Desktop/work/", "Desktop/work/Beta/", "Desktop/work/alpha/", "Desktop/work/alpha/inner/",
        "Desktop/work/.hidden_dir/", "Desktop/work/Проекты/", "Desktop/work/file10.txt", "Desktop/work/file2.txt", "Desktop/work/Zeta.txt",
        "Desktop/work/.hidden.txt", "Desktop/work/заметки.txt", "Desktop/work/\xff-raw.txt", "Desktop/empty/", "Desktop/locked/",
        "Desktop/locked/secret.txt" } };

    // Follows the folder, then gives the list focus, which the focus-dependent checks below rely
    // on, such as the whole name shown over items.
    void showAt(const ItemIdList &folder)
    {
        m_list->followFolder(folder);
        m_list->setFocus();
    }

private Q_SLOTS:
    // Points the shell's home and desktop at the temporary tree once, before any slot reads a
    // folder.
    void initTestCase() { ViewsTest::useDesktop(m_home.path(), m_home.path("Desktop")); }

    // Builds a fresh list window for each slot, so no selection, style or folder carries over from
    // the slot before.
    void init()
    {
        makeListWindow();
        m_list->setObjectName(QStringLiteral("ListView1"));
        // Editing must be allowed for the F2 rename slots to open an editor.
        m_list->setReadOnly(false);
        // Keeps the selection drawn while another widget has focus, as
        // popupMenuWhenNothingSelected arranges.
        m_list->setHideSelection(false);
        QVERIFY(showWindow());
    }

    // Destroys the window first, then nulls m_list so the pointer left over from this slot cannot
    // be used again.
    void cleanup()
    {
        m_window.reset();
        m_list = nullptr;
    }

    // Uses a standalone list, not the window's, so nothing has been read before the properties are
    // set.
    void readsOnceAtDesktopAfterBuilding()
    {
        TShellListView list;
        // Setting properties reads nothing yet; the first turn of the event loop reads the root.
        list.setViewStyle(1);
        // With folders only, the files of the desktop must not appear, which the last check
        // confirms.
        list.setObjectTypes(TShellListView::otFolders);
        // One pass of the event loop is enough for the deferred first read to run.
        QCoreApplication::processEvents();
        QVERIFY(list.folderId().isDesktop());
        const QStringList names = rowNames(list);
        QVERIFY(names.contains(QStringLiteral("work")));
        QVERIFY(!names.contains(QStringLiteral("file2.txt")));
    }

    // Checks the listing order and the model's consistency for a folder with mixed-case, Cyrillic,
    // hidden and non-UTF-8 names.
    void foldersFirstThenShellOrder()
    {
        showAt(deskId({ "work" }));
        Views::FolderListModel *model = m_list->model();
        // The tester watches the model for the lifetime of this slot and fails the test on any
        // inconsistent signal or index.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Ten entries in Desktop/work, hidden ones included.
        QCOMPARE(model->rowCount(), 10);
        Shell::ShellFolder *folder = model->folder();
        bool seenFile = false;
        // Checks two rules in one pass: no folder after the first file, and within a run of one
        // kind the shell's sort keys never decrease. Folder, folder, file, file passes; folder,
        // file, folder fails at row 2 because seenFile is already true.
        for (int row = 0; row < model->rowCount(); ++row) {
            const bool isFolder = model->isFolder(row);
            QVERIFY2(!(isFolder && seenFile), "a folder after a file");
            seenFile = seenFile || !isFolder;
            if (row > 0 && model->isFolder(row - 1) == isFolder) {
                // Keys are looked up through shellIndex because a model row and the folder's own
                // index need not match.
                const QByteArrayView a = folder->sortKey(model->shellIndex(row - 1));
                const QByteArrayView b = folder->sortKey(model->shellIndex(row));
                QVERIFY(a.compare(b) <= 0);
            }
        }
        const QStringList names = rowNames(*m_list);
        // A plain comparison of characters would put file10 first, since '1' sorts before '2'; the
        // shell order puts file2 first.
        QVERIFY(names.indexOf(QStringLiteral("file2.txt")) < names.indexOf(QStringLiteral("file10.txt")));
        // A folder with a Cyrillic name still comes before every file.
        QVERIFY(names.indexOf(QStringLiteral("Проекты")) < names.indexOf(QStringLiteral("file2.txt")));
        // A name that is not UTF-8 is still listed, and its element keeps the raw bytes.
        QVERIFY(m_list->selectItem(QByteArray("\xff-raw.txt")));
    }

    // Style codes 0 to 3 map to large icons, small icons, list and report; only the non-report
    // rows use viewMode.
    void viewStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<bool>("largeIcons");
        QTest::newRow("large icons") << 0 << false << int(QListView::IconMode) << true;
        QTest::newRow("small icons") << 1 << false << int(QListView::IconMode) << false;
        QTest::newRow("list") << 2 << false << int(QListView::ListMode) << false;
        QTest::newRow("report") << 3 << true << 0 << false;
    }

    // Switches an already populated list to each style and checks the view that results, and that
    // the selection survives the switch.
    void viewStyles()
    {
        QFETCH(int, style);
        QFETCH(bool, report);
        QFETCH(int, viewMode);
        QFETCH(bool, largeIcons);
        showAt(deskId({ "work" }));
        // Selecting before the style change lets the check further down show that the selection is
        // kept across views.
        QVERIFY(m_list->selectItem("file2.txt"));
        m_list->setViewStyle(style);
        QCOMPARE(m_list->viewStyle(), style);
        QAbstractItemView *view = m_list->itemView();
        QVERIFY(view->isVisible());
        // Only large icons use the style's large icon size. A small-icon view whose size happened
        // to equal it would fail this check.
        const int large = view->style()->pixelMetric(QStyle::PM_LargeIconSize);
        QCOMPARE(view->iconSize().width() == large, largeIcons);
        if (report) {
            auto *tree = qobject_cast<QTreeView *>(view);
            QVERIFY(tree);
            // Report style is a flat tree with a visible header and more than the name column.
            QVERIFY(!tree->rootIsDecorated());
            QVERIFY(!tree->header()->isHidden());
            QVERIFY(m_list->model()->columnCount() > 1);
        } else {
            auto *listView = qobject_cast<QListView *>(view);
            QVERIFY(listView);
            QCOMPARE(int(listView->viewMode()), viewMode);
            QVERIFY(listView->uniformItemSizes());
            // List style fills columns from top to bottom.
            if (style == 2)
                QCOMPARE(listView->flow(), QListView::TopToBottom);
        }
        // One model and one selection under every style.
        QCOMPARE(selectedName(*m_list), QStringLiteral("file2.txt"));
        // An unknown code changes nothing.
        m_list->setViewStyle(7);
        // The style from the data row is still in force after the unknown code.
        QCOMPARE(m_list->viewStyle(), style);
    }

    // The three icon-based styles, which lay items out with one size.
    void namesWhole_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("large icons") << 0;
        QTest::newRow("small icons") << 1;
        QTest::newRow("list") << 2;
    }

    void namesWhole()
    {
        // A long name among short ones, and a short name last (the item a view measures when all
        // items have one size): every short name has room for its text beside or under its icon.
        QFETCH(int, style);
        // A fresh folder, so the long name competes only with one folder name and one short file
        // name.
        m_home.add("Desktop/names/");
        m_home.add("Desktop/names/Documents/");
        m_home.add("Desktop/names/Очень длинное имя документа, которое никуда не помещается.txt");
        m_home.add("Desktop/names/я.txt");
        showAt(deskId({ "names" }));
        m_list->setViewStyle(style);
        auto *view = qobject_cast<QListView *>(m_list->itemView());
        QVERIFY(view);
        // The single Cyrillic letter sorts after the long Cyrillic name, making the short file the
        // last row.
        QCOMPARE(rowNames(*m_list).last(), QStringLiteral("я.txt"));
        // Lets pending layout and measuring work run before the forced layout below.
        QCoreApplication::processEvents();
        // Lays the items out now, so visualRect reflects the measured sizes.
        view->doItemsLayout();
        const int icon = view->iconSize().width();
        for (const QString &name : { QStringLiteral("Documents"), QStringLiteral("я.txt") }) {
            const QModelIndex index = rowNamed(*m_list, name);
            const QRect rect = view->visualRect(index);
            const int text = view->fontMetrics().horizontalAdvance(name);
            // Large icons put the text under the icon, so only the text width is needed; the other
            // styles put it beside the icon. With a 16-pixel icon and a 40-pixel name, small icons
            // need 56 pixels, large icons 40.
            const int needed = style == 0 ? text : icon + text;
            QVERIFY2(rect.width() >= needed, qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(rect.width()).arg(needed)));
        }
        // The long name is cut to a sane width at most; its whole text is its tool tip.
        const QModelIndex longName = rowNamed(*m_list, QStringLiteral("Очень длинное имя документа, которое никуда не помещается.txt"));
        // The bound is fifty widths of 'X' in the view's font.
        QVERIFY(view->visualRect(longName).width() <= 50 * view->fontMetrics().horizontalAdvance(QLatin1Char('X')));
        // The tool tip carries the full display text, so nothing cut from the item is lost to the
        // user.
        QCOMPARE(longName.data(Qt::ToolTipRole).toString(), longName.data().toString());
    }

    // Checks NameLines breaking under a large icon, the delegate's text rectangle and the
    // whole-name overlay of FolderIconView.
    void largeIconsWrapLongNamesAndShowTheSelectedOneWhole()
    {
        // Under a large icon a name takes two lines, broken inside a word only where the word is
        // wider than a line; the selected item shows its whole name over the items below.
        const QString noSpaces = QStringLiteral("Очень_длинное_имя_файла_без_пробелов_для_проверки_переноса.txt");
        // A long name with spaces, to be broken between words.
        const QString spaced = QStringLiteral("Отчёт о квартальных результатах работы отдела продаж за 2026 год.pdf");
        m_home.add("Desktop/wrap/");
        m_home.add("Desktop/wrap/" + noSpaces.toUtf8());
        m_home.add("Desktop/wrap/" + spaced.toUtf8());
        m_home.add("Desktop/wrap/я.txt");
        showAt(deskId({ "wrap" }));
        // Large icons is style 0, the only style that uses FolderIconView.
        m_list->setViewStyle(0);
        auto *view = qobject_cast<Views::FolderIconView *>(m_list->itemView());
        QVERIFY(view);
        // The item rectangles used below need a finished layout.
        view->doItemsLayout();
        const QModelIndex item = rowNamed(*m_list, noSpaces);
        QStyleOptionViewItem option;
        option.rect = view->visualRect(item);
        option.widget = view;
        // The text width comes from the item's own rectangle, so the breaking below uses the width
        // the view actually draws with.
        const int width = Views::FolderItemDelegate::textWidth(option);
        const QFontMetrics metrics(view->font());
        for (const QString &name : { noSpaces, spaced }) {
            // At most two lines, joined by QChar::LineSeparator, which the split undoes.
            const QStringList lines = Views::NameLines::broken(name, view->font(), width, 2).split(QChar::LineSeparator);
            QCOMPARE(lines.size(), 2);
            // A name cut to two lines ends its second line with the ellipsis character U+2026.
            QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
            for (const QString &line : lines)
                QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
            // A word wider than a line fills the line: it is not cut after a few letters.
            if (name == noSpaces)
                QVERIFY2(metrics.horizontalAdvance(lines.first()) > width / 2, qPrintable(lines.first()));
            // With room for a hundred lines nothing is cut. Joining the lines and dropping spaces
            // must give the name back, so breaking loses only spaces at the breaks.
            const QString whole = Views::NameLines::broken(name, view->font(), width, 100);
            QCOMPARE(whole.split(QChar::LineSeparator).join(QString()).remove(QLatin1Char(' ')), QString(name).remove(QLatin1Char(' ')));
        }
        // A name that fits on one line comes back unchanged, with no separator and no ellipsis.
        QCOMPARE(Views::NameLines::broken(QStringLiteral("я.txt"), view->font(), width, 2), QStringLiteral("я.txt"));
        // The items draw their names so: the long name without spaces takes both lines.
        option.font = view->font();
        option.fontMetrics = metrics;
        option.decorationPosition = QStyleOptionViewItem::Top;
        option.decorationSize = view->iconSize();
        option.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
        option.features = QStyleOptionViewItem::WrapText;
        const auto *delegate = qobject_cast<Views::FolderItemDelegate *>(view->itemDelegate());
        QVERIFY(delegate);
        // At least two lines of height shows that the long name without spaces is drawn on both
        // lines.
        QVERIFY(delegate->shownTextRect(option, item).height() >= 2 * metrics.height());

        // Selected in the focused view, the whole name shows over what lies below the item.
        QVERIFY(m_list->selectItem(noSpaces.toUtf8()));
        // The overlay appears only while the view has focus, so the slot waits until focus has
        // really arrived.
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        // The overlay rectangle reaches below the item and is at least three lines high, room that
        // two lines alone could not need.
        const QRect whole = view->wholeNameRect();
        QVERIFY(!whole.isEmpty());
        QVERIFY(whole.bottom() > view->visualRect(item).bottom());
        QVERIFY(whole.height() >= 3 * metrics.lineSpacing());
        // A point just inside the overlay's lower left corner, below the item itself, where only
        // the overlay can paint.
        const QPoint below(whole.left() + 1, whole.bottom() - 1);
        const QImage shown = view->viewport()->grab().toImage();
        // The overlay is filled with the active highlight colour, which shows it was painted over
        // the items below.
        QCOMPARE(shown.pixelColor(below), view->palette().color(QPalette::Active, QPalette::Highlight));
        // Not with a short name, nor without the focus.
        QVERIFY(m_list->selectItem("я.txt"));
        QVERIFY(view->wholeNameRect().isEmpty());
        QVERIFY(m_list->selectItem(noSpaces.toUtf8()));
        QVERIFY(!view->wholeNameRect().isEmpty());
        // Without focus the overlay goes, and the grabbed pixel no longer has the highlight
        // colour.
        view->clearFocus();
        QVERIFY(view->wholeNameRect().isEmpty());
        QVERIFY(view->viewport()->grab().toImage().pixelColor(below) != view->palette().color(QPalette::Active, QPalette::Highlight));
    }

    // Only the styles where names sit beside the icon, so the width check below applies.
    void namesMeasuredAfterTheFirstFrameWidenTheItems_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("small icons") << 1;
        QTest::newRow("list") << 2;
    }

    void namesMeasuredAfterTheFirstFrameWidenTheItems()
    {
        // Far more short names than a first frame measures, and the one long name last: it is
        // measured in slices after the first frame, also when the view was hidden meanwhile (report
        // style), and then every item has room for it.
        QFETCH(int, style);
        // Forty thousand entries, far more than a first frame measures.
        constexpr int Files = 40000;
        m_home.add("Desktop/many/");
        for (int i = 0; i < Files; ++i)
            QVERIFY(QFile(m_home.qpath("Desktop/many/n" + QByteArray::number(100000 + i))).open(QIODevice::WriteOnly));
        const QString longName = QStringLiteral("я — имя длиннее прочих.txt");
        // The long name begins with a Cyrillic letter, so it sorts after every Latin name and
        // lands in row Files.
        QVERIFY(QFile(m_home.qpath("Desktop/many/" + longName.toUtf8())).open(QIODevice::WriteOnly));
        showAt(deskId({ "many" }));
        m_list->setViewStyle(style);
        // Lets the first frame be measured in the chosen style.
        QCoreApplication::processEvents();
        // Report style hides the list view while measuring would go on, and switching back must
        // still finish it.
        m_list->setViewStyle(3);
        QCoreApplication::processEvents();
        m_list->setViewStyle(style);
        auto *view = qobject_cast<QListView *>(m_list->itemView());
        QVERIFY(view);
        // Row 40000 is the 40001st row, the long name.
        const QModelIndex last = m_list->model()->index(Files, 0);
        QCOMPARE(last.data().toString(), longName);
        // Same rule as in namesWhole for names beside the icon: icon width plus text width.
        const int needed = view->iconSize().width() + view->fontMetrics().horizontalAdvance(longName);
        // Measuring runs in slices, so the slot waits until the widened items appear.
        QTRY_VERIFY2(view->visualRect(last).width() >= needed,
            qPrintable(QStringLiteral("%1 < %2").arg(view->visualRect(last).width()).arg(needed)));
        // Removed so later slots do not read a 40001-entry folder.
        QVERIFY(QDir(m_home.qpath("Desktop/many")).removeRecursively());
    }

    // Checks that a launcher shows its own name but is edited by its file name.
    void launcherShowsItsNameAndIsRenamedByItsFileName()
    {
        m_home.add("Desktop/apps/");
        // Text after '=' becomes the file's content, here a launcher entry with a plain and a
        // localized name.
        m_home.add("Desktop/apps/editor.desktop=[Desktop Entry]\nType=Application\nName=Editor\nName[ru]=Редактор\nExec=true\n");
        // The launcher is made executable, as launchers usually are.
        QCOMPARE(::chmod(m_home.path("Desktop/apps/editor.desktop").constData(), 0755), 0);
        showAt(deskId({ "apps" }));
        const QModelIndex launcher = m_list->model()->index(0, 0);
        // The display role gives the localized name the test expects.
        QCOMPARE(launcher.data().toString(), QStringLiteral("Редактор"));
        // The edit role gives the file name, so a rename edits the file itself.
        QCOMPARE(launcher.data(Qt::EditRole).toString(), QStringLiteral("editor.desktop"));
    }

    // Checks that header titles and full dates fit their columns, for a folder and for the
    // computer.
    void reportColumnsShowHeadersAndDatesWhole()
    {
        showAt(deskId({ "work" }));
        m_list->setViewStyle(3);
        auto *tree = qobject_cast<QTreeView *>(m_list->itemView());
        QVERIFY(tree);
        QHeaderView *header = tree->header();
        // Each section must hold its title plus the header margin on both sides.
        const auto headersWhole = [&] {
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int section = 0; section < header->count(); ++section) {
                const QString title = m_list->model()->headerData(section, Qt::Horizontal).toString();
                QVERIFY2(header->fontMetrics().horizontalAdvance(title) + 2 * margin <= header->sectionSize(section), qPrintable(title));
            }
        };
        headersWhole();
        // The modification column holds the date and the time, whole.
        const QModelIndex file = rowNamed(*m_list, QStringLiteral("file2.txt"));
        // The fourth column, whose title is checked next, holds the modification time.
        const int modified = 3;
        QCOMPARE(m_list->model()->headerData(modified, Qt::Horizontal).toString(), QStringLiteral("Изменён"));
        const QString when = file.siblingAtColumn(modified).data().toString();
        // A colon shows the time is present and not just the date.
        QVERIFY2(when.contains(QLatin1Char(':')), qPrintable(when));
        // One more pixel than the focus frame margin on each side of the text.
        const int textMargin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        QVERIFY2(tree->fontMetrics().horizontalAdvance(when) + 2 * textMargin <= header->sectionSize(modified), qPrintable(when));
        // The computer folder's headers, too.
        showAt(ItemIdList({ Shell::ItemElements::element(Shell::ItemElements::Computer) }));
        m_list->setViewStyle(3);
        headersWhole();
    }

    // Checks that column widths come from the model's column list and are restored on every switch
    // to report style.
    void reportColumnsRebuiltWithWidthsInX()
    {
        showAt(deskId({ "work" }));
        m_list->setViewStyle(3);
        auto *tree = qobject_cast<QTreeView *>(m_list->itemView());
        QVERIFY(tree);
        // The column list the model reports; every width is in character units.
        const auto &columns = m_list->model()->columns().columns;
        QVERIFY(columns.size() >= 2);
        const int x = tree->fontMetrics().horizontalAdvance(QLatin1Char('X'));
        for (size_t i = 0; i < columns.size(); ++i) {
            // Each width is widthChars times the width of 'X': 20 characters at 8 pixels give a
            // 160-pixel section.
            QCOMPARE(tree->header()->sectionSize(int(i)), columns[i].widthChars * x);
            QCOMPARE(m_list->model()->headerData(int(i), Qt::Horizontal).toString(), columns[i].title);
        }
        // A width the user changed is lost when report style is set again.
        tree->header()->resizeSection(0, 3);
        // Setting report style again rebuilds the columns, so the narrowed first section returns
        // to its listed width.
        m_list->setViewStyle(3);
        QCOMPARE(tree->header()->sectionSize(0), columns[0].widthChars * x);
        // Clicking a header does nothing: same order, same columns.
        const QStringList before = rowNames(*m_list);
        // A click inside the first section, which would sort by name if sorting were on.
        QTest::mouseClick(tree->header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(rowNames(*m_list), before);
        // Details of the rows on screen were read: the size column of a file is not empty.
        const QModelIndex file = rowNamed(*m_list, QStringLiteral("file2.txt"));
        QVERIFY(file.isValid());
        // Column 1 is the size column for files.
        QVERIFY(!file.siblingAtColumn(1).data().toString().isEmpty());
    }

    // The computer root, viewed in report style.
    void folderWithoutColumnsOutsideFileSystemShowsName()
    {
        // The computer lies outside the file system; whatever columns it reports, the list has at
        // least the name column and every row still shows its name.
        showAt(ItemIdList({ Shell::ItemElements::element(Shell::ItemElements::Computer) }));
        // Even with no columns reported, the name column is there.
        m_list->setViewStyle(3);
        QVERIFY(m_list->model()->columnCount() >= 1);
        QVERIFY(m_list->model()->rowCount() >= 1);
        QVERIFY(!m_list->model()->index(0, 0).data().toString().isEmpty());
    }

    void openingWithMouseAndKeys_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double click") << "double click";
        QTest::newRow("enter") << "enter";
        QTest::newRow("return") << "return";
    }

    // Opening a folder must navigate into it exactly once, whether by double click or by either
    // Enter key.
    void openingWithMouseAndKeys()
    {
        QFETCH(QString, how);
        showAt(deskId({ "work" }));
        QSignalSpy changed(m_list, &TShellListView::folderChanged);
        // The keys act on the selection; the double click picks its own row.
        if (how != QLatin1String("double click"))
            QVERIFY(m_list->selectItem("alpha"));
        QAbstractItemView *view = m_list->itemView();
        const QModelIndex alpha = rowNamed(*m_list, QStringLiteral("alpha"));
        // The icon views lay out in batches: wait for the row to have its place.
        QTRY_VERIFY(view->visualRect(alpha).isValid());
        if (how == QLatin1String("double click")) {
            // A double click as the system delivers it: a click, then the second press as a double click.
            const QPoint at = view->visualRect(alpha).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        } else
            QTest::keyClick(view, how == QLatin1String("enter") ? Qt::Key_Enter : Qt::Key_Return);
        // A single change, so the double click did not also count its first click as an opening.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_list->folderId(), deskId({ "work", "alpha" }));
        // alpha holds only the folder inner.
        QCOMPARE(rowNames(*m_list), QStringList { QStringLiteral("inner") });
    }

    // Backspace goes up one folder each time and does nothing at the desktop, like back().
    void backspaceGoesUpAndStopsAtTheDesktop()
    {
        showAt(deskId({ "work", "alpha" }));
        QTest::keyClick(m_list->itemView(), Qt::Key_Backspace);
        QCOMPARE(m_list->folderId(), deskId({ "work" }));
        QTest::keyClick(m_list->itemView(), Qt::Key_Backspace);
        QVERIFY(m_list->folderId().isDesktop());
        // The spy is created only at the desktop, so it counts just the two attempts to go above
        // it.
        QSignalSpy changed(m_list, &TShellListView::folderChanged);
        QTest::keyClick(m_list->itemView(), Qt::Key_Backspace);
        // back() at the desktop does not move either.
        m_list->back();
        QVERIFY(m_list->folderId().isDesktop());
        QCOMPARE(changed.size(), 0);
    }

    // back() can leave the subtree of a set root: from the Recent root it goes to that root's
    // parent.
    void backClimbsAboveTheRoot()
    {
        TShellListView list;
        // A standalone list whose first read happens on the next pass of the event loop.
        list.setRoot(TShellListView::rfRecent);
        QCoreApplication::processEvents();
        const ItemIdList root = Shell::Namespace::rootId(Shell::RootFolder::Recent);
        QCOMPARE(list.folderId(), root);
        list.back();
        QCOMPARE(list.folderId(), root.parent());
    }

    // With the editor open, Backspace deletes a character instead of going up.
    void backspaceWhileEditingEditsTheName()
    {
        showAt(deskId({ "work" }));
        QVERIFY(m_list->selectItem("Zeta.txt"));
        // F2 opens the in-place editor, which takes focus.
        QTest::keyClick(m_list->itemView(), Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Backspace);
        // One character gone, and the folder is unchanged.
        QCOMPARE(editor->text(), QStringLiteral("Zeta.tx"));
        QCOMPARE(m_list->folderId(), deskId({ "work" }));
        // Escape cancels the edit, so the file keeps its name for later slots.
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    void refreshKeepsThePosition_data()
    {
        QTest::addColumn<QByteArray>("added");
        QTest::addColumn<int>("expectedRowShift");
        QTest::newRow("same count") << QByteArray() << 0;
        QTest::newRow("one more item") << QByteArray("work/zzz-new.txt") << 0;
    }

    // A refresh keeps the current row by its position; with an added entry the count grows by one.
    void refreshKeepsThePosition()
    {
        QFETCH(QByteArray, added);
        showAt(deskId({ "work" }));
        Views::FolderListModel *model = m_list->model();
        const int last = model->rowCount() - 1;
        // The last row is made current before the refresh.
        m_list->itemView()->setCurrentIndex(model->index(last, 0));
        if (!added.isEmpty())
            m_home.add("Desktop/" + added);
        // Nothing watches the folder: the new file shows after F5 only.
        QCOMPARE(model->rowCount(), last + 1);
        QTest::keyClick(m_list->itemView(), Qt::Key_F5);
        // After F5 the count includes the new file, if one was added.
        QCOMPARE(model->rowCount(), last + 1 + (added.isEmpty() ? 0 : 1));
        const QModelIndexList selected = m_list->itemView()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        // The same row number is selected after the refresh as before.
        QCOMPARE(selected.first().row(), last);
        // The added file is removed so Desktop/work keeps ten entries for later slots.
        if (!added.isEmpty())
            QVERIFY(::unlink(m_home.path("Desktop/" + added).constData()) == 0);
    }

    // When the row that was current is gone after a refresh, nothing is selected.
    void refreshWithFewerItemsSelectsNothing()
    {
        m_home.add("Desktop/empty/only.txt");
        showAt(deskId({ "empty" }));
        // The only row is made current, then its file is deleted.
        m_list->itemView()->setCurrentIndex(m_list->model()->index(0, 0));
        QVERIFY(::unlink(m_home.path("Desktop/empty/only.txt").constData()) == 0);
        m_list->refresh();
        QCOMPARE(m_list->model()->rowCount(), 0);
        // No row remains to select, so no id is selected.
        QVERIFY(!m_list->selectedItemId());
    }

    // Opening a folder that no longer exists still navigates into it but lists nothing and shows
    // no dialog.
    void folderThatCannotBeReadIsEmptyWithoutMessage()
    {
        // The folder went away after the list was read: opening it shows an empty list.
        m_home.add("Desktop/work/going/");
        // The folder gets content so it must be emptied before it can be removed.
        m_home.add("Desktop/work/going/inside.txt");
        showAt(deskId({ "work" }));
        QVERIFY(m_list->selectItem("going"));
        QVERIFY(::unlink(m_home.path("Desktop/work/going/inside.txt").constData()) == 0);
        QVERIFY(::rmdir(m_home.path("Desktop/work/going").constData()) == 0);
        // The list still shows the removed folder, so Return opens an item that is gone.
        QTest::keyClick(m_list->itemView(), Qt::Key_Return);
        QCOMPARE(m_list->folderId(), deskId({ "work", "going" }));
        QCOMPARE(m_list->model()->rowCount(), 0);
        // Gives any message box time to appear before the check below.
        QTest::qWait(20);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Checks the wait cursor and the empty list while a big folder's worker is held, then that an
    // abandoned read never shows.
    void bigFolderShowsWholeAndNavigatingAwayDropsItsRead()
    {
        // Thousands of entries: big enough to be read and sorted on a worker.
        constexpr int Files = 6000;
        m_home.add("Desktop/big/");
        m_home.add("Desktop/big/sub/");
        // Six thousand empty files, f0 to f5999.
        for (int i = 0; i < Files; ++i)
            QVERIFY(QFile(m_home.qpath("Desktop/big/f" + QByteArray::number(i))).open(QIODevice::WriteOnly));
        showAt(deskId({ "work" }));
        Views::FolderListModel *model = m_list->model();
        // The tester watches every reset and insert while the worker's result arrives.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy finished(model, &Views::FolderListModel::readFinished);

        // While the worker has not finished, the list is empty under the hourglass; then it shows
        // every item at once, folders first and in name order.
        auto hold = std::make_unique<PoolHold>();
        // The pool is full, so the read of big cannot run yet.
        m_list->navigateTo(deskId({ "big" }));
        QCOMPARE(m_list->folderId(), deskId({ "big" }));
        // The view shows no rows while the read waits.
        QCOMPARE(m_list->itemView()->model()->rowCount(), 0);
        // A wait cursor is set for as long as the read is pending.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Freeing the pool lets the read run; readFinished then reports it.
        hold.reset();
        // QSignalSpy::wait() returns false if the signal did not come in time.
        QVERIFY(finished.wait());
        QVERIFY(!QGuiApplication::overrideCursor());
        // Six thousand files plus the folder sub.
        QCOMPARE(model->rowCount(), Files + 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("sub"));
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("f0"));
        // Folders first, then name order with numbers compared by value: sub, f0, f1, f2. A plain
        // text order would put f10 at row 3.
        QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("f2"));
        QCOMPARE(model->index(Files, 0).data().toString(), QStringLiteral("f%1").arg(Files - 1));

        // Going elsewhere before it is done: the list shows the new folder only, now and after the
        // abandoned worker has run and anything it posted has been delivered.
        finished.clear();
        // The pool is held again so the refreshed read stays pending.
        hold = std::make_unique<PoolHold>();
        // The refresh drops the rows at once and starts a read that cannot run yet.
        m_list->refresh();
        QCOMPARE(m_list->itemView()->model()->rowCount(), 0);
        // Going up to the desktop while the read of big waits.
        QTest::keyClick(m_list->itemView(), Qt::Key_Backspace);
        QVERIFY(m_list->folderId().isDesktop());
        // The desktop is listed at once, even with every pool thread held.
        const QStringList desktop = rowNames(*m_list);
        QVERIFY(desktop.contains(QStringLiteral("work")));
        QVERIFY(desktop.contains(QStringLiteral("big")));
        hold.reset();
        // Waits until the abandoned worker has really run.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        // Delivers anything that worker posted to the main thread.
        QCoreApplication::processEvents();
        QVERIFY(m_list->folderId().isDesktop());
        QCOMPARE(rowNames(*m_list), desktop);
        QCOMPARE(finished.size(), 1); // the desktop's read only
        QVERIFY(!QGuiApplication::overrideCursor());
        // Removed so later slots do not read six thousand files.
        QVERIFY(QDir(m_home.qpath("Desktop/big")).removeRecursively());
    }

    // Checks FolderListModel alone: a read given up midway stops its worker and leaves no rows.
    void abandonedReadStopsMidwayAndIsDropped()
    {
        // A model with no view, so only its own signals are counted.
        Views::FolderListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy finished(&model, &Views::FolderListModel::readFinished);
        auto state = std::make_shared<EndlessFolder::State>();
        // A background read returns false from read(); the null read in the next step returns
        // true.
        QVERIFY(!model.read(
            std::make_unique<EndlessFolder>(state), Shell::ObjectTypes(Shell::ObjectType::Folders | Shell::ObjectType::NonFolders), true));
        // Up to ten seconds for the worker to enter enumerate().
        QVERIFY(state->started.tryAcquire(1, 10000)); // the worker is reading
        QVERIFY(model.isReading());
        QCOMPARE(model.rowCount(), 0);
        // The user goes elsewhere: the worker stops reading, and nothing it read ever shows.
        QVERIFY(model.read(nullptr, {}, true));
        QVERIFY(!model.isReading());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        // The flag shows the worker left enumerate() through the stop request.
        QVERIFY(state->stopped);
        QCoreApplication::processEvents();
        // Exactly one readFinished in total, not one per read started.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(model.rowCount(), 0);
        // After the null read the model holds no folder.
        QVERIFY(!model.folder());
    }

    // Typed text in one case finds names in the other, for Latin and Cyrillic alike.
    void typeAheadIgnoresCaseOfAllLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::newRow("latin lower") << "zet"
                                     << "Zeta.txt";
        QTest::newRow("latin upper") << "BE"
                                     << "Beta";
        QTest::newRow("cyrillic upper") << "ЗАМ"
                                        << "заметки.txt";
        QTest::newRow("cyrillic lower") << "про"
                                        << "Проекты";
    }

    // Sends the typed letters straight to the view and checks which row becomes current.
    void typeAheadIgnoresCaseOfAllLetters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        showAt(deskId({ "work" }));
        // An empty search clears any typed text left from earlier.
        m_list->itemView()->keyboardSearch(QString()); // a fresh search
        // Waiting past the keyboard input interval keeps the next letter from joining an older
        // search.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        for (const QChar c : typed) {
            // QTest::keyClicks takes Latin-1 only: send the typed text as the keyboard would.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(m_list->itemView(), &press);
        }
        // The first matching row becomes current.
        QCOMPARE(m_list->itemView()->currentIndex().data().toString(), selected);
    }

    // Renames a file through the in-place editor to a Cyrillic name with a space.
    void renameInPlace()
    {
        m_home.add("Desktop/work/old name.txt");
        showAt(deskId({ "work" }));
        QVERIFY(m_list->selectItem("old name.txt"));
        QAbstractItemView *view = m_list->itemView();
        QTest::keyClick(view, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        // The new name contains a space and Cyrillic letters.
        editor->setText(QStringLiteral("новое имя.txt"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The rename may finish only after the Return key event has been handled, so the slot
        // waits for it.
        QTRY_VERIFY(m_home.exists("Desktop/work/новое имя.txt"));
        QVERIFY(!m_home.exists("Desktop/work/old name.txt"));
        QTRY_COMPARE(selectedName(*m_list), QStringLiteral("новое имя.txt"));
        QVERIFY(rowNames(*m_list).contains(QStringLiteral("новое имя.txt")));
        // The renamed file is removed so Desktop/work keeps ten entries.
        QVERIFY(::unlink(m_home.path("Desktop/work/новое имя.txt").constData()) == 0);
    }

    // Renaming onto a name that exists is refused with a message and changes nothing.
    void refusedRenameShowsErrorAndKeepsName()
    {
        showAt(deskId({ "work" }));
        QVERIFY(m_list->selectItem("Zeta.txt"));
        QTest::keyClick(m_list->itemView(), Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        // file2.txt exists already, so the rename must fail.
        editor->setText(QStringLiteral("file2.txt"));
        QString shown;
        // Closes the next modal dialog and records its message text.
        TestSupport::closeNextModal([&shown](QWidget *modal) { shown = TestSupport::messageBoxText(modal); });
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(shown, QStringLiteral("Rename to file2.txt failed."));
        QVERIFY(m_home.exists("Desktop/work/Zeta.txt"));
        // file2.txt is still empty, so it was not replaced.
        QCOMPARE(m_home.read("Desktop/work/file2.txt"), QByteArray());
        QVERIFY(rowNames(*m_list).contains(QStringLiteral("Zeta.txt")));
    }

    // Alt+Return opens a property dialog owned by the list and does not navigate.
    void altEnterOpensThePropertySheet()
    {
        showAt(deskId({ "work" }));
        QVERIFY(m_list->selectItem("Zeta.txt"));
        // Return with Alt must not open the file as a plain Return would.
        QTest::keyClick(m_list->itemView(), Qt::Key_Return, Qt::AltModifier);
        // The dialog is a child of the list, which is why findChild finds it.
        QDialog *sheet = m_list->findChild<QDialog *>();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        // The folder is unchanged.
        QCOMPARE(m_list->folderId(), deskId({ "work" }));
        sheet->close();
    }

    void popupMenuOverEmptySpaceDropsTheSelection()
    {
        // A right click where no item is shows the list's own menu, with a selection elsewhere
        // dropped, never the selected item's menu (with its "Удалить").
        QMenu *menu = new QMenu(m_window.get());
        menu->setObjectName(QStringLiteral("PopupMenu1"));
        menu->addAction(QStringLiteral("Обновить"));
        // The list looks the menu up by this object name.
        m_list->setPopupMenuName(QStringLiteral("PopupMenu1"));
        showAt(deskId({ "work" }));
        QVERIFY(m_list->selectItem("file2.txt"));
        QAbstractItemView *view = m_list->itemView();
        // Five pixels inside the viewport's lower right corner; the next check confirms no item
        // lies there.
        const QPoint empty(view->viewport()->width() - 5, view->viewport()->height() - 5);
        QVERIFY(!view->indexAt(empty).isValid());
        // Delivered as a mouse request at that point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, empty, view->viewport()->mapToGlobal(empty));
        QApplication::sendEvent(view->viewport(), &event);
        QTRY_VERIFY(menu->isVisible());
        // The selection was dropped before the menu showed.
        QVERIFY(!m_list->selectedItemId());
        menu->close();
    }

    void popupMenuWhenNothingSelected_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("right click") << false;
        QTest::newRow("context-menu key") << true;
    }

    // In an empty folder the list's own menu shows on a right click and on the context-menu key,
    // and focus ends in the view.
    void popupMenuWhenNothingSelected()
    {
        QFETCH(bool, byKey);
        QMenu *menu = new QMenu(m_window.get());
        menu->setObjectName(QStringLiteral("PopupMenu1"));
        menu->addAction(QStringLiteral("Обновить"));
        m_list->setPopupMenuName(QStringLiteral("PopupMenu1"));
        // An empty folder, so no item can be selected.
        showAt(deskId({ "empty" }));
        // Another widget takes focus first, so the check below shows where focus ends.
        QWidget *other = new QLineEdit(m_window.get());
        other->show();
        other->setFocus();
        QAbstractItemView *view = m_list->itemView();
        if (byKey) {
            view->setFocus();
            // A keyboard request, which carries no meaningful position.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), view->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(view, &event);
        } else {
            const QPoint at(100, 80);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &event);
        }
        QTRY_VERIFY(menu->isVisible());
        // Focus is in the view while the menu shows.
        QVERIFY(view->hasFocus());
        // A keyboard request puts the menu at the list's top left corner; a mouse request puts it
        // at the click.
        if (byKey)
            QCOMPARE(menu->pos(), m_list->mapToGlobal(QPoint(0, 0)));
        else
            QCOMPARE(menu->pos(), view->viewport()->mapToGlobal(QPoint(100, 80)));
        menu->close();
    }
};

// Expands to the test main for this class; the moc include that follows is needed because the
// Q_OBJECT class is defined in this source file.
OMBREL_VIEWS_TEST_MAIN(tst_TShellListView)
#include "tst_tshelllistview.moc"
