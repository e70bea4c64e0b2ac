/*
 * Drives the main window Form1 through the keyboard and through accessible actions, and checks
 * what Qt's accessibility layer reports about it. initTestCase installs record as the global
 * update handler, so every accessibility event is appended to the static s_events list. Each test
 * clears that list after its setup, acts, then filters the list (focusEvents) and compares the
 * recorded objects, names and states. init resets the window before every test: working area
 * shown, first notebook page, large icons, focus in the first list view. Controls are looked up by
 * object name through control, and cleanup closes any popup a test left open.
 */
#include "FolderListModel.h"
#include "LinkLabel.h"
#include "OmbrelTestMain.h"
#include "TShellComboBox.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "TestSupport.h"
#include "Unit2.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// The main window without eyes and without a mouse: what a screen reader is told (recorded from
// Qt's accessibility events) and what the keyboard alone reaches.
class tst_MainWindowAccess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void toolbarIsNamed();
    void everyWayOfPressingRunsTheHandlerOnce_data();
    void everyWayOfPressingRunsTheHandlerOnce();
    void onlyTheFocusedViewSpeaks_data();
    void onlyTheFocusedViewSpeaks();
    void iconStylesCountEachItemOnce();
    void tabbingIntoTheListNamesTheItem();
    void theFocusedItemShows_data();
    void theFocusedItemShows();
    void navigatingTheListDoesNotAnnounceTheTree();
    void viewsAreNamed();
    void messagePageIsOutOfSightUnderTheWorkingArea();
    void focusLeavesTheHiddenWorkingArea();
    void keysOpenMenusAndTurnPages();
    void shiftF10OpensTheContextMenu();
    void linkLabelsWorkFromTheKeyboard();

private:
    // One accessibility event reduced to the fields the tests compare. It is copied when the event
    // arrives, so later changes to the item do not alter it.
    struct Recorded
    {
        QAccessible::Event type;
        QObject *object; // the object of the interface the event is about
        QString name;
        QAccessible::State state;
    };
    // Installed as the update handler. It appends one Recorded for every event, including events
    // without an interface; those keep a null object, an empty name and a default state.
    static void record(QAccessibleEvent *event);
    static QList<Recorded> focusEvents(const QList<Recorded> &events);
    // Shared by record and every test. It is cleared in init and again inside tests, so that only
    // events caused by the action under test are compared.
    static inline QList<Recorded> s_events;

    // Finds a descendant of Form1 by object name and type. A missing name ends the whole run
    // through qFatal instead of returning null, so callers use the result without checking it.
    // With the default T, any widget with that name matches.
    template<typename T = QWidget> static T *control(const char *name)
    {
        T *found = Form1->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // The five list views in notebook page order: lists()[i] is the list on page i, which
    // onlyTheFocusedViewSpeaks relies on when it pairs setCurrentIndex(page) with lists()[page].
    static QList<TShellListView *> lists();
    static QAccessibleInterface *accessible(QObject *object) { return QAccessible::queryAccessibleInterface(object); }
};

namespace {

// Converts from UTF-8 so the non-Latin expected names written in this source compare correctly as
// QStrings.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void tst_MainWindowAccess::record(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    // Starts with a null object, an empty name and a default state; these are kept when the event
    // carries no interface.
    Recorded r { event->type(), nullptr, {}, {} };
    if (iface) {
        r.object = iface->object();
        // A cell has no object of its own: it belongs to its view.
        for (QAccessibleInterface *up = iface; !r.object && up; up = up->parent())
            r.object = up->object();
        // Name and state are read at event time, which is what the tests compare against the
        // model.
        r.name = iface->text(QAccessible::Name);
        r.state = iface->state();
    }
    s_events << r;
}

QList<tst_MainWindowAccess::Recorded> tst_MainWindowAccess::focusEvents(const QList<Recorded> &events)
{
    // Keeps the recorded order, so index i is the i-th focus event.
    QList<Recorded> focus;
    for (const Recorded &r : events)
        if (r.type == QAccessible::Focus)
            focus << r;
    return focus;
}

QList<TShellListView *> tst_MainWindowAccess::lists()
{
    QList<TShellListView *> all;
    // The order of these names fixes the mapping from index to notebook page.
    for (const char *name : { "ListView1", "ListView2", "ListView3", "ListView4", "ListView5" })
        all << control<TShellListView>(name);
    return all;
}

void tst_MainWindowAccess::initTestCase()
{
    // Any warning matching QObject::connect fails the current test, so a broken signal connection
    // in the window shows up as a failure instead of a log line.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
    QAccessible::installUpdateHandler(record);
    // Offscreen there is no screen reader to switch accessibility on: the test does.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    // Activates accessibility on the offscreen platform; the next check confirms that Qt now
    // considers it active.
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
    Form1->show();
    // Waits for the window to be exposed before any test sends focus or key events.
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void tst_MainWindowAccess::init()
{
    // N6Click brings the working area back (the message-page test finds its widgets hidden after
    // it), undoing an N5Click left by an earlier test.
    Form1->N6Click();
    control<QTabWidget>("TabbedNotebook1")->setCurrentIndex(0);
    // Clicking the button rather than setting the style also leaves the exclusive button group in
    // the matching state.
    control<QToolButton>("btnLargeIcons")->click();
    lists().first()->setFocus();
    // Focus given to the list ends up in its inner item view; QTRY waits for that to happen.
    QTRY_VERIFY(lists().first()->itemView()->hasFocus());
    // Cleared last, so the events caused by this setup are not counted by the test.
    s_events.clear();
}

void tst_MainWindowAccess::cleanup()
{
    // Loops because closing one popup can leave another one active, for example a menu under a
    // submenu.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void tst_MainWindowAccess::toolbarIsNamed()
{
    QAccessibleInterface *toolbar = accessible(control("ToolBar2"));
    QCOMPARE(toolbar->role(), QAccessible::ToolBar);
    QCOMPARE(toolbar->text(QAccessible::Name), u("Панель инструментов"));
    const QList<QToolButton *> buttons = control("ToolBar2")->findChildren<QToolButton *>();
    // The toolbar must hold exactly six tool buttons.
    QCOMPARE(buttons.size(), 6);
    for (QToolButton *button : buttons) {
        QAccessibleInterface *iface = accessible(button);
        // Each button's spoken name is its tooltip, and it must not be empty.
        QCOMPARE(iface->text(QAccessible::Name), button->toolTip());
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        QCOMPARE(iface->parent()->object(), control("ToolBar2"));
        // Reached with Tab, not taken by a click.
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The view-style buttons are checkable; these must report the RadioButton role and a
        // checked state that matches the widget.
        if (button->isCheckable()) {
            QCOMPARE(iface->role(), QAccessible::RadioButton);
            QVERIFY(iface->state().checkable);
            QCOMPARE(bool(iface->state().checked), button->isChecked());
        }
    }
}

// Four ways of pressing times four buttons gives 16 rows. The style number is the button's
// position: 0 is large icons, 3 is report.
void tst_MainWindowAccess::everyWayOfPressingRunsTheHandlerOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("style");
    const char *buttons[] = { "btnLargeIcons", "btnSmallIcons", "btnList", "btnReport" };
    for (const char *how : { "accessible press", "space on the focused button", "control and digit", "click()" }) {
        for (int style = 0; style < 4; ++style)
            QTest::addRow("%s, %s", how, buttons[style]) << QString::fromLatin1(how) << QString::fromLatin1(buttons[style]) << style;
    }
}

void tst_MainWindowAccess::everyWayOfPressingRunsTheHandlerOnce()
{
    QFETCH(QString, how);
    QFETCH(QString, button);
    QFETCH(int, style);
    auto *pressed = control<QToolButton>(button.toLatin1().constData());
    // Start from another style with another button down, so that each way has something to change.
    const int other = style == 3 ? 0 : 3;
    control<QToolButton>(other == 3 ? "btnReport" : "btnLargeIcons")->click();
    for (TShellListView *list : lists())
        QCOMPARE(list->viewStyle(), other);
    QSignalSpy clicks(pressed, &QAbstractButton::clicked);

    if (how == QLatin1String("accessible press")) {
        accessible(pressed)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (how == QLatin1String("space on the focused button")) {
        pressed->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(pressed->hasFocus());
        QTest::keyClick(pressed, Qt::Key_Space);
    } else if (how == QLatin1String("control and digit")) {
        // Ctrl plus a digit is sent to the list's item view, not to the button: style 2 gives
        // Qt::Key_1 + 2, that is Ctrl+3.
        QTest::keyClick(lists().first()->itemView(), Qt::Key(Qt::Key_1 + style), Qt::ControlModifier);
    } else {
        pressed->click();
    }
    // QTRY because an accessible action or a key press may deliver the click later. Exactly one
    // clicked signal is expected.
    QTRY_COMPARE(clicks.size(), 1);
    QVERIFY(pressed->isChecked());
    // The group is exclusive: only the pressed button stays checked.
    for (QAbstractButton *b : pressed->group()->buttons())
        QCOMPARE(b->isChecked(), b == pressed);
    for (TShellListView *list : lists()) {
        QCOMPARE(list->viewStyle(), style);
        // Report is the only style whose item view is a QTreeView.
        QCOMPARE(qobject_cast<QTreeView *>(list->itemView()) != nullptr, style == 3);
    }
    // After 20 ms the count is checked again, so a second, delayed click would fail the test.
    QTest::qWait(20);
    QCOMPARE(clicks.size(), 1);
}

// Pages 0 and 2, each with all four styles. The icon styles move to the next item with Right; list
// and report move with Down. Row names are 1-based page numbers.
void tst_MainWindowAccess::onlyTheFocusedViewSpeaks_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    for (int page : { 0, 2 }) {
        QTest::addRow("page %d, large icons", page + 1) << page << 0 << int(Qt::Key_Right);
        QTest::addRow("page %d, small icons", page + 1) << page << 1 << int(Qt::Key_Right);
        QTest::addRow("page %d, list", page + 1) << page << 2 << int(Qt::Key_Down);
        QTest::addRow("page %d, report", page + 1) << page << 3 << int(Qt::Key_Down);
    }
}

void tst_MainWindowAccess::onlyTheFocusedViewSpeaks()
{
    QFETCH(int, page);
    QFETCH(int, style);
    QFETCH(int, key);
    const char *buttons[] = { "btnLargeIcons", "btnSmallIcons", "btnList", "btnReport" };
    control<QToolButton>(buttons[style])->click();
    control<QTabWidget>("TabbedNotebook1")->setCurrentIndex(page);
    TShellListView *list = lists()[page];
    QAbstractItemView *view = list->itemView();
    const int rows = list->model()->rowCount();
    QVERIFY2(rows >= 2, "the folder needs two items to move between");
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    view->setCurrentIndex(list->model()->index(0, 0));
    QCoreApplication::processEvents();
    s_events.clear();

    // At most four moves, and never past the last row. For example, 10 rows give 4 moves ending on
    // row 4; 3 rows give 2 moves ending on row 2.
    const int moves = std::min(rows - 1, 4);
    for (int i = 0; i < moves; ++i)
        QTest::keyClick(view, Qt::Key(key));
    // Each key press must advance exactly one row.
    QCOMPARE(view->currentIndex().row(), moves);

    // Every move is one focus event, on a named, showing item of the view in sight; nothing else
    // (the other style's view, the other pages' lists, the tree) reports focus or selection.
    const QList<Recorded> focus = focusEvents(s_events);
    QCOMPARE(focus.size(), moves);
    for (int i = 0; i < moves; ++i) {
        QCOMPARE(focus[i].object, view);
        // Focus event i is about row i + 1, because navigation started on row 0.
        QCOMPARE(focus[i].name, list->model()->index(i + 1, 0).data().toString());
        QVERIFY(!focus[i].name.isEmpty());
        QVERIFY(!focus[i].state.invisible);
        QVERIFY(focus[i].state.focused);
    }
    // Selection events are held to the same rule as focus events: they may only come from the view
    // in sight.
    for (const Recorded &r : std::as_const(s_events)) {
        if (r.type == QAccessible::Focus || r.type == QAccessible::Selection || r.type == QAccessible::SelectionAdd
            || r.type == QAccessible::SelectionRemove)
            QCOMPARE(r.object, view);
    }
}

void tst_MainWindowAccess::iconStylesCountEachItemOnce()
{
    // After the report style the icon styles list each item once, not once per detail column.
    TShellListView *list = lists().first();
    // Report alternates with each icon style, so every icon style is entered straight after the
    // multi-column report style.
    for (int style : { 3, 0, 3, 1, 3, 2 }) {
        list->setViewStyle(style);
        const int rows = list->model()->rowCount();
        QAccessibleInterface *view = accessible(list->itemView());
        if (style == 3) {
            // For report, the test only confirms that the model has more than one column, which is
            // the case where counting per column would give a wrong total.
            QVERIFY(list->model()->columnCount() > 1);
            continue;
        }
        // One accessible child per item; each child is named by the item's first-column text.
        QCOMPARE(view->childCount(), rows);
        for (int row = 0; row < rows; ++row)
            QCOMPARE(view->child(row)->text(QAccessible::Name), list->model()->index(row, 0).data().toString());
    }
}

void tst_MainWindowAccess::tabbingIntoTheListNamesTheItem()
{
    TShellListView *list = lists().first();
    auto *tree = control<TShellTreeView>("ShellTreeView1");
    tree->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tree->hasFocus());
    // The current item is set while the tree holds the focus; Tab must then move into the list and
    // announce row 1.
    list->itemView()->setCurrentIndex(list->model()->index(1, 0));
    s_events.clear();
    QTest::keyClick(tree, Qt::Key_Tab);
    QTRY_VERIFY(list->itemView()->hasFocus());
    // The list says it has the focus, then which item has it.
    const QString item = list->model()->index(1, 0).data().toString();
    // Waits until the last focus event names that item.
    QTRY_VERIFY(!focusEvents(s_events).isEmpty() && focusEvents(s_events).last().name == item);
    const QList<Recorded> focus = focusEvents(s_events);
    QCOMPARE(focus.last().object, list->itemView());
    // Some focus event during the move carries the list's own name.
    QVERIFY(std::any_of(focus.cbegin(), focus.cend(), [](const Recorded &r) { return r.name == u("Содержимое папки"); }));
}

void tst_MainWindowAccess::theFocusedItemShows_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("large icons") << 0;
    QTest::newRow("list") << 2;
    QTest::newRow("report") << 3;
}

// The current item carries a frame in the selection colour while the list has the focus, also when
// the item is not selected (the item text stays grey).
void tst_MainWindowAccess::theFocusedItemShows()
{
    QFETCH(int, style);
    TShellListView *list = lists().first();
    list->setViewStyle(style);
    QAbstractItemView *view = list->itemView();
    const QModelIndex item = list->model()->index(1, 0);
    // The Clear flag makes the item current without selecting it, as the next check confirms.
    view->selectionModel()->setCurrentIndex(item, QItemSelectionModel::Clear);
    QVERIFY(!view->selectionModel()->isSelected(item));
    const QColor frame = view->palette().color(QPalette::Active, QPalette::Highlight);
    // Counts viewport pixels exactly equal to the active Highlight colour inside the item's
    // rectangle. In report style the rectangle is widened to the viewport width so the whole row
    // is counted, not only the first column.
    const auto framePixels = [&] {
        QRect area = view->visualRect(item);
        if (style == 3)
            area.setWidth(view->viewport()->width());
        const QImage image = view->viewport()->grab().toImage();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.rect().contains(x, y) && image.pixelColor(x, y) == frame;
        return count;
    };
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    const int focused = framePixels();
    control<TShellTreeView>("ShellTreeView1")->setFocus();
    QTRY_VERIFY(!view->hasFocus());
    const int unfocused = framePixels();
    // The focused grab needs at least twice the item height in extra highlight pixels. For a
    // 20-pixel row that is 40 pixels, which is what two one-pixel side edges of a frame give.
    QVERIFY2(focused - unfocused >= 2 * view->visualRect(item).height(), qPrintable(QStringLiteral("%1 %2").arg(focused).arg(unfocused)));
}

void tst_MainWindowAccess::navigatingTheListDoesNotAnnounceTheTree()
{
    TShellListView *list = lists().first();
    auto *tree = control<TShellTreeView>("ShellTreeView1");
    QAbstractItemView *view = list->itemView();
    int folderRow = -1;
    // Finds the first folder row; the loop stops once one is found.
    for (int row = 0; row < list->model()->rowCount() && folderRow < 0; ++row)
        if (list->model()->isFolder(row))
            folderRow = row;
    QVERIFY2(folderRow >= 0, "the desktop shows no folder");
    const Shell::ItemIdList start = list->folderId();
    view->setCurrentIndex(list->model()->index(folderRow, 0));
    s_events.clear();
    // Return opens the folder and Backspace goes back; the folder id is compared before and after.
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(list->folderId() != start);
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(list->folderId(), start);
    QCoreApplication::processEvents();
    // During that round trip, no focus or selection event may be about the tree or ShallComboBox1.
    // The failure message is the event's name.
    for (const Recorded &r : std::as_const(s_events)) {
        if (r.type == QAccessible::Focus || r.type == QAccessible::Selection || r.type == QAccessible::SelectionAdd)
            QVERIFY2(r.object != tree && r.object != control("ShallComboBox1"), qPrintable(r.name));
    }
    QVERIFY(view->hasFocus());
}

void tst_MainWindowAccess::viewsAreNamed()
{
    QCOMPARE(accessible(control("ShellTreeView1"))->text(QAccessible::Name), u("Дерево папок"));
    // A combo box is named by its current entry, the folder shown; what it is for is its description.
    QCOMPARE(accessible(control("ShallComboBox1"))->text(QAccessible::Description), u("Папка"));
    QCOMPARE(accessible(control("Animate1"))->text(QAccessible::Name), u("Индикатор работы"));
    // Expected names by page index. Each is checked in both report and large icons style, because
    // report uses a different item view.
    const QStringList names { u("Содержимое папки"), u("Панель Управления"), u("Шрифты"), u("Принтеры"), u("Недавно Запускавшиеся Файлы") };
    for (int i = 0; i < 5; ++i) {
        for (int style : { 3, 0 }) {
            lists()[i]->setViewStyle(style);
            QCOMPARE(accessible(lists()[i]->itemView())->text(QAccessible::Name), names[i]);
        }
    }
}

void tst_MainWindowAccess::messagePageIsOutOfSightUnderTheWorkingArea()
{
    // Bevel1 and these labels form the message page.
    QList<QWidget *> page { control("Bevel1") };
    for (const char *name : { "Label17", "Label1", "Label2", "Label3", "Label4", "Label5", "Label18", "Label19", "Label20", "Label21",
             "Label22", "Label23", "Label24", "Label25" })
        page << control(name);
    // Checks that, for every page widget, visibility and the accessible invisible flag agree with
    // shown.
    const auto states = [&](bool shown) {
        for (QWidget *w : std::as_const(page)) {
            QCOMPARE(w->isVisible(), shown);
            QCOMPARE(bool(accessible(w)->state().invisible), !shown);
        }
    };
    states(false);
    // N5Click shows the message page; N6Click and N23Click both leave it hidden.
    Form1->N5Click();
    states(true);
    // The indicator alone does not cover the page.
    Form1->N24Click();
    states(true);
    Form1->N6Click();
    states(false);
    Form1->N23Click();
    states(false);
    Form1->N24Click();
}

void tst_MainWindowAccess::focusLeavesTheHiddenWorkingArea()
{
    QAbstractItemView *view = lists().first()->itemView();
    QVERIFY(view->hasFocus());
    Form1->N5Click();
    // Hiding the working area moves the focus to the form itself, and that move is reported as a
    // focus event.
    QCOMPARE(QApplication::focusWidget(), Form1);
    QVERIFY(!focusEvents(s_events).isEmpty());
    QCOMPARE(focusEvents(s_events).last().object, Form1);
    // Tab goes on to the links of the message page.
    QTest::keyClick(Form1, Qt::Key_Tab);
    // The focus lands on a link label.
    QVERIFY(qobject_cast<Forms::LinkLabel *>(QApplication::focusWidget()));
    // And showing the working area again brings the focus back to the list.
    Form1->N6Click();
    // Focus returns to exactly the list's item view.
    QCOMPARE(QApplication::focusWidget(), view);

    // From a toolbar button too.
    auto *back = control<QToolButton>("btnBack");
    back->setFocus(Qt::TabFocusReason);
    Form1->N5Click();
    QCOMPARE(QApplication::focusWidget(), Form1);
    Form1->N6Click();
    // Starting from btnBack, the test only requires the focus to end on some visible widget, not
    // on a particular one.
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
}

void tst_MainWindowAccess::keysOpenMenusAndTurnPages()
{
    QWidget *view = lists().first()->itemView();
    // F10 opens the first menu of the menu bar.
    QTest::keyClick(view, Qt::Key_F10);
    // F10 pressed in the list opens FileMenu as the active popup.
    QTRY_COMPARE(QApplication::activePopupWidget(), control<QMenu>("FileMenu"));
    // The first Escape closes the menu, the second leaves the menu bar.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(Form1->menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // Ctrl+PageDown and Ctrl+PageUp turn the notebook's pages, round from the last to the first.
    auto *notebook = control<QTabWidget>("TabbedNotebook1");
    QTRY_VERIFY(view->hasFocus());
    // Five pages. Starting on page 0, PageDown visits 1, 2, 3 and 4, then wraps to 0; PageUp from
    // 0 then wraps to 4.
    const int expected[] = { 1, 2, 3, 4, 0 };
    for (int next : expected) {
        // Keys go to whatever has the focus, since turning a page can move it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(notebook->currentIndex(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(notebook->currentIndex(), 4);
    // Ctrl+Tab still does what it did.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    // From page 4, Ctrl+Tab wraps round to page 0.
    QCOMPARE(notebook->currentIndex(), 0);
}

void tst_MainWindowAccess::shiftF10OpensTheContextMenu()
{
    // In the list with nothing selected: the list's own menu, as the Menu key opens it.
    TShellListView *list = lists().first();
    // With nothing selected, the list's own menu opens rather than one for an item.
    list->itemView()->selectionModel()->clearSelection();
    QTest::keyClick(list->itemView(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), control<QMenu>("PopupMenu1"));
    // The menu opens at the list's top-left corner in global coordinates.
    QCOMPARE(control<QMenu>("PopupMenu1")->pos(), list->mapToGlobal(QPoint(0, 0)));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // In the tree: the shell's menu of the selected node, the same as the Menu key gives.
    auto *tree = control<TShellTreeView>("ShellTreeView1");
    tree->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tree->hasFocus());
    QVERIFY(!tree->selectionModel()->selectedIndexes().isEmpty());
    QStringList shown;
    // Arms a 50 ms timer that records the texts of the active popup menu and closes it. Because
    // shown is read right after the key press, the menu must run its own event loop, and this
    // timer fires inside it.
    const auto takeMenu = [&shown] {
        QTimer::singleShot(50, [&shown] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : menu->actions())
                    shown << action->text();
                menu->close();
            }
        });
    };
    takeMenu();
    QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
    const QStringList byShiftF10 = shown;
    QVERIFY(!byShiftF10.isEmpty());
    shown.clear();
    takeMenu();
    // A keyboard context-menu event at the tree's centre stands for the Menu key. Both menus are
    // compared by their action texts in order.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, tree->rect().center(), tree->mapToGlobal(tree->rect().center()));
    QApplication::sendEvent(tree, &menuKey);
    QCOMPARE(shown, byShiftF10);
}

void tst_MainWindowAccess::linkLabelsWorkFromTheKeyboard()
{
    // Shows the message page, where the link labels live.
    Form1->N5Click();
    auto *here = control<Forms::LinkLabel>("Label25");
    auto *show = control<Forms::LinkLabel>("Label3");
    for (Forms::LinkLabel *link : { here, show }) {
        // Each link is reached by Tab, reports the Link role, is named by its text and offers the
        // press action.
        QCOMPARE(link->focusPolicy(), Qt::TabFocus);
        QAccessibleInterface *iface = accessible(link);
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name), link->text());
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // "здесь" with Enter: the box with the site address.
    here->setFocus(Qt::TabFocusReason);
    QString boxText;
    // The callback reads the text of the next modal box and closes it, so the key press returns.
    TestSupport::closeNextModal([&boxText](QWidget *box) { boxText = TestSupport::messageBoxText(box); });
    QTest::keyClick(here, Qt::Key_Return);
    // The box text must contain the expected host.
    QVERIFY(boxText.contains(u("ombrel.example.org")));
    // Its accessible action does the same.
    boxText.clear();
    TestSupport::closeNextModal([&boxText](QWidget *box) { boxText = TestSupport::messageBoxText(box); });
    // The accessible press action must open the same box.
    accessible(here)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(boxText.contains(u("ombrel.example.org")));
    // "показать" with Space brings the working area back.
    show->setFocus(Qt::TabFocusReason);
    QTest::keyClick(show, Qt::Key_Space);
    // Space on the label must make the notebook visible again.
    QVERIFY(control("TabbedNotebook1")->isVisible());
}

OMBREL_TEST_MAIN(tst_MainWindowAccess)
#include "tst_mainwindowaccess.moc"
