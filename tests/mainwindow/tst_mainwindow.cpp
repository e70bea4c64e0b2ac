/*
 * Checks the main window Form1 as the program builds it, first its fixed make-up and then what its
 * commands do when driven by mouse clicks. The first group compares names, geometry, anchors,
 * fonts, colours, captions and toolbar pictures with fixed design values; the toolbar pictures are
 * checked against their SVG sources. The second group uses the toolbar, the menus, the links and a
 * context menu. It checks the effects on the five shell lists, the working area, the indicator and
 * the dialogs. init calls resetWindow before every test function, so each one starts at design
 * size, with the working area shown, the first page current and large icons chosen. chooseFromMenu
 * finds an item's chain of menus up to the menu bar and clicks down that chain, as a user would.
 */
#include "AnimationControl.h"
#include "FolderListModel.h"
#include "FormFonts.h"
#include "LinkLabel.h"
#include "OmbrelTestMain.h"
#include "TShellComboBox.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "TestSupport.h"
#include "Unit2.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

using Forms::AnimationControl;

// The main window as the program builds it: its controls, menus and actions by name, where they
// sit and how they follow resizing, and what its commands do.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Any warning whose text matches QObject::connect, which is how Qt reports a connection it
    // could not make, fails the test that prints it.
    void initTestCase();
    // Runs before every test function, so no test depends on what an earlier one left behind.
    void init();

    // From here to folderViews the window's fixed layout and settings are checked.
    void window();
    void placement_data();
    void placement();
    void toolbarButtons_data();
    void toolbarButtons();
    void viewStyleButtonsAreOneRadioGroup();
    void toolbarImages();
    void notebookPages();
    void statusBars();
    void textColours();
    void messagePageLabels_data();
    void messagePageLabels();
    void messagePageDoesNotShowThrough();
    void indicator();
    void menus();
    void actions();
    void resizingFollowsAnchors();
    void folderViews();

    // These test functions drive the list commands from the toolbar, the main menu and the context
    // menu.
    void viewStyleOnAllLists_data();
    void viewStyleOnAllLists();
    void upGoesUpOnTheBrowserListOnly();
    void refreshReadsFourListsAgain_data();
    void refreshReadsFourListsAgain();

    // These test functions cover the working area, the indicator, the message page links and the
    // dialogs. QtTest runs slots in declaration order, so exitClosesWindow, which hides the
    // window, comes last.
    void hideAndShowWorkingArea();
    void indicatorOffAndOn();
    void indicatorComesBackWithWorkingArea();
    void indicatorAloneOverMessagePage();
    void siteAddressBox();
    void dialogsFromMenus_data();
    void dialogsFromMenus();
    void exitClosesWindow();

private:
    // findChild searches every descendant of Form1, not just its direct children, and returns the
    // first object with that name and type. qFatal ends the whole run rather than failing one
    // test, because every caller uses the result at once without checking it.
    template<typename T = QWidget> static T *control(const char *name)
    {
        T *found = Form1->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Menu items are found as QAction children of Form1 by their object names, for example "N5" or
    // "BrowseURL1".
    static QAction *action(const char *name) { return control<QAction>(name); }
    static void chooseFromMenu(QAction *item);
    static void resetWindow();
    // The five shell lists in notebook page order, so index i belongs to page i.
    static QList<TShellListView *> lists();
};

// Callers rely on this order: lists()[0] is the browser page's list and lists()[4] is the recent
// files page's list.
QList<TShellListView *> tst_MainWindow::lists()
{
    QList<TShellListView *> all;
    for (const char *name : { "ListView1", "ListView2", "ListView3", "ListView4", "ListView5" })
        all << control<TShellListView>(name);
    return all;
}

namespace {

// Turns UTF-8 literals, such as the Cyrillic captions, into QString. fromLatin1 would garble them.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void tst_MainWindow::initTestCase()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
    // The window is shown only once here. Later tests that hide it are shown again by resetWindow.
    Form1->show();
    // Waits until the window is really mapped, so that geometry, grabbing and synthetic mouse
    // clicks give real results.
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void tst_MainWindow::init()
{
    // Puts size, visibility, page and view style back the same way for every test.
    resetWindow();
}

// Back to the state at start: design size, working area shown, first page.
void tst_MainWindow::resetWindow()
{
    // exitClosesWindow hides the window, so it is shown again and waited for before anything is
    // measured.
    if (!Form1->isVisible()) {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }
    // Calls the show handler directly rather than through the menu, so that the reset still works
    // if the menu path is broken.
    Form1->N6Click();
    // The menu bar's height is added so that the central widget gets the design size. For example,
    // a 20-pixel bar gives a 592 x 413 window around a 592 x 393 client area.
    Form1->resize(592, 393 + Form1->menuBar()->height());
    // The resize may be applied later by the window system, so this waits until the client area
    // has really reached the design size.
    QTRY_COMPARE(Form1->centralWidget()->size(), QSize(592, 393));
    // Other tests switch pages. Several checks are made only on the page that is showing.
    control<QTabWidget>("TabbedNotebook1")->setCurrentIndex(0);
    // Clicks the button instead of setting its checked state, so that the lists also get the
    // large-icon style again after tests that change it.
    control<QToolButton>("btnLargeIcons")->click();
}

// Opens the menus leading to @p item from the menu bar with the mouse, then clicks the item.
void tst_MainWindow::chooseFromMenu(QAction *item)
{
    // Builds the chain from the top down. For N23 it is N1's menu action, then N22's, then N23
    // itself, because N23 sits in menu N22 and N22 sits in N1.
    QMenuBar *bar = Form1->menuBar();
    QList<QAction *> path { item };
    // associatedObjects holds the widgets the action was added to. The loop ends once the head of
    // the chain is an entry of the menu bar.
    while (!path.first()->associatedObjects().contains(bar)) {
        // The menu bar's overflow menu is nameless; our menus all have names.
        QMenu *menu = nullptr;
        // The first named QMenu holding the action counts as its parent menu.
        for (QObject *owner : path.first()->associatedObjects()) {
            if (owner->objectName().isEmpty())
                continue;
            if ((menu = qobject_cast<QMenu *>(owner)))
                break;
        }
        // No named menu holds the action. This happens for N30, whose menu PopupMenu1 is not on
        // the bar. The check below then fails.
        if (!menu)
            break;
        // A submenu appears in its parent as its menuAction, so the climb goes on from there.
        path.prepend(menu->menuAction());
    }
    // A failing QVERIFY returns only from this helper. The calling test is already marked failed
    // but keeps running.
    QVERIFY2(path.first()->associatedObjects().contains(bar), qPrintable(item->objectName() + u(" is not reachable from the menu bar")));
    // The path is clicked from the top down. at is the widget whose entry is clicked next: first
    // the bar, then each submenu as it opens.
    QWidget *at = bar;
    for (QAction *step : std::as_const(path)) {
        // A hidden or disabled entry would take no click, and the menus would never open or act.
        QVERIFY(step->isVisible() && step->isEnabled());
        // An action's geometry is asked of the menu bar or the menu that holds it, depending on
        // which one is currently open.
        QRect where;
        if (auto *menuBar = qobject_cast<QMenuBar *>(at))
            where = menuBar->actionGeometry(step);
        else
            where = static_cast<QMenu *>(at)->actionGeometry(step);
        // An invalid rectangle means the entry is not laid out in that widget, so there is nothing
        // to click.
        QVERIFY2(where.isValid(), qPrintable(step->objectName()));
        QTest::mouseClick(at, Qt::LeftButton, {}, where.center());
        // Entries that open a submenu make it the next widget to click in. The wait gives the
        // popup time to appear.
        if (QMenu *submenu = step->menu()) {
            QTRY_VERIFY(submenu->isVisible());
            at = submenu;
        }
    }
    // Choosing an item closes the menus.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void tst_MainWindow::window()
{
    // The object names checked here are the ones that the rest of this file looks controls up by.
    QCOMPARE(Form1->objectName(), u("Form1"));
    QCOMPARE(Form1->windowTitle(), u("Ombrel"));
    // QFont reports the family that was asked for, even if no font of that name is installed.
    QCOMPARE(Form1->font().family(), u("MS Sans Serif"));
    QCOMPARE(Form1->font().pixelSize(), 11);
    QCOMPARE(Form1->menuBar()->objectName(), u("MainMenu"));
    // The smallest outer size, window frame included.
    QCOMPARE(Form1->minimumSize() + (Form1->frameGeometry().size() - Form1->size()), QSize(577, 377));
    // Any value above 2000 is accepted as "no practical maximum" for the window's width.
    QVERIFY(Form1->maximumSize().width() > 2000);
    // Centred on the screen when first shown (the tests moved it only by resizing from its corner).
    const QRect available = Form1->screen()->availableGeometry();
    // Outer size, frame included, because the centring applies to the framed window.
    const QSize outer = Form1->frameGeometry().size();
    // For a screen area from (0,0) to (1919,1039), the centre is (959,519). A 600 x 440 framed
    // window must then start at (659,299). The integer halving follows QRect::center.
    QCOMPARE(Form1->frameGeometry().topLeft(), available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void tst_MainWindow::placement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("anchors");
    // Each row is named after its control, so a failure reports which control is wrong. An empty
    // anchors string means the control has no anchors.
    const auto row = [](const char *name, int x, int y, int w, int h, const char *anchors) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h) << QString::fromLatin1(anchors);
    };
    row("TabbedNotebook1", 0, 32, 593, 362, "akLeft,akTop,akRight,akBottom");
    row("Animate1", 572, 34, 16, 16, "akTop,akRight");
    row("ToolBar2", 0, 0, 592, 30, "akLeft,akTop,akRight");
    row("Bevel1", 16, 56, 562, 324, "akLeft,akTop,akRight,akBottom");
    row("Label17", 8, 8, 121, 20, "");
    row("Label25", 440, 264, 30, 13, "");
}

void tst_MainWindow::placement()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, anchors);
    // The name comes from the current data row. control() with no type gives a plain QWidget,
    // which is enough for geometry and properties.
    QWidget *widget = control(name.toLatin1().constData());
    // Every control in the table sits directly on the client area, so its geometry is in client
    // coordinates.
    QCOMPARE(widget->parentWidget(), Form1->centralWidget());
    QCOMPARE(widget->geometry(), geometry);
    // The anchors are kept as a dynamic property in text form. Only the string is compared here;
    // resizingFollowsAnchors checks how they behave.
    QCOMPARE(widget->property("anchors").toString(), anchors);
}

void tst_MainWindow::toolbarButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("down");
    const auto button = [](const char *name, int x, const char *hint, int tag, const char *image, bool checkable, bool down) {
        // Every button is 28 wide, so the x values add up in order: 9 + 28 = 37, 37 + 28 = 65,
        // then a separator 8 wide gives 73, and so on up to 185.
        QTest::newRow(name) << QString::fromLatin1(name) << x << 28 << QString::fromUtf8(hint) << tag << QString::fromLatin1(image)
                            << checkable << down;
    };
    const auto separator = [](const char *name, int x, int width) {
        // A separator row is marked by tag -1. Its hint and image are empty and it is neither
        // checkable nor down.
        QTest::newRow(name) << QString::fromLatin1(name) << x << width << QString() << -1 << QString() << false << false;
    };
    separator("ToolButton1", 0, 9);
    button("btnBack", 9, "< Назад", 0, "back", false, false);
    button("ToolButton4", 37, "Обновить", 0, "refresh", false, false);
    separator("ToolButton3", 65, 8);
    // Only the large-icons button starts down, matching what resetWindow sets.
    button("btnLargeIcons", 73, "Вид - значки", 0, "large_icons", true, true);
    button("btnSmallIcons", 101, "Вид - \"маленькие\" значки", 1, "small_icons", true, false);
    button("btnList", 129, "Вид - список", 2, "list", true, false);
    button("btnReport", 157, "Вид - таблица", 3, "details", true, false);
    separator("ToolButton2", 185, 12);
}

void tst_MainWindow::toolbarButtons()
{
    QFETCH(QString, name);
    QFETCH(int, x);
    QFETCH(int, width);
    QFETCH(QString, hint);
    QFETCH(int, tag);
    QFETCH(QString, image);
    QFETCH(bool, checkable);
    QFETCH(bool, down);
    QWidget *widget = control(name.toLatin1().constData());
    QCOMPARE(widget->parentWidget(), control("ToolBar2"));
    // Every toolbar child is 29 high in a 30-high toolbar, at y 0.
    QCOMPARE(widget->geometry(), QRect(x, 0, width, 29));
    auto *button = qobject_cast<QToolButton *>(widget);
    // Separators are plain frames with a vertical line, not tool buttons.
    if (tag < 0) {
        QVERIFY(!button);
        // This static_cast assumes that every separator is a QFrame. frameShape must be VLine.
        QCOMPARE(static_cast<QFrame *>(widget)->frameShape(), QFrame::VLine);
        return;
    }
    QVERIFY(button);
    QCOMPARE(button->toolTip(), hint);
    // The tag equals the view style the button selects, with values 0 to 3 (see
    // viewStyleOnAllLists_data).
    QCOMPARE(button->property("Tag").toInt(), tag);
    // Needed besides the line above: an unset property also reads as 0, which would wrongly match
    // the rows with tag 0.
    QVERIFY(button->property("Tag").isValid());
    QVERIFY(button->autoRaise());
    // Icon only, with empty text, so nothing is drawn next to the picture.
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(button->text().isEmpty());
    // Tab reaches the buttons; a click leaves the focus where it was.
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    QCOMPARE(button->iconSize(), QSize(21, 21));
    QCOMPARE(button->isCheckable(), checkable);
    QCOMPARE(button->isChecked(), down);
    // The button's picture is the toolbar image of that name, drawn from its SVG source.
    QImage shown = button->icon().pixmap(QSize(21, 21), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QImage drawn(21, 21, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    // The reference image is drawn straight from the SVG named in the row, onto a transparent 21 x
    // 21 image.
    QSvgRenderer source(QStringLiteral(":/toolbar/%1.svg").arg(image));
    QPainter painter(&drawn);
    source.render(&painter);
    painter.end();
    // The images must match exactly. A blurred, scaled or wrong picture fails.
    QCOMPARE(shown, drawn);
}

void tst_MainWindow::viewStyleButtonsAreOneRadioGroup()
{
    auto *large = control<QToolButton>("btnLargeIcons");
    auto *small = control<QToolButton>("btnSmallIcons");
    auto *list = control<QToolButton>("btnList");
    auto *report = control<QToolButton>("btnReport");
    // All four view buttons must share one exclusive QButtonGroup.
    QButtonGroup *group = large->group();
    QVERIFY(group);
    QVERIFY(group->exclusive());
    QCOMPARE(group->buttons().size(), 4);
    for (QToolButton *b : { small, list, report })
        QCOMPARE(b->group(), group);

    // Checking one button clears the other three.
    QTest::mouseClick(report, Qt::LeftButton);
    QVERIFY(report->isChecked());
    QVERIFY(!large->isChecked() && !small->isChecked() && !list->isChecked());
    // Pressing the button that is down leaves it down.
    QTest::mouseClick(report, Qt::LeftButton);
    QVERIFY(report->isChecked());
    // Puts large icons back. init would do so anyway.
    QTest::mouseClick(large, Qt::LeftButton);
    QVERIFY(large->isChecked());
    QVERIFY(!report->isChecked());
}

void tst_MainWindow::toolbarImages()
{
    // Seven images of 21 x 21, kept as vector sources so they stay sharp at any scale.
    const QStringList names { "glasses", "large_icons", "small_icons", "list", "details", "back", "refresh" };
    for (const QString &name : names) {
        const QString path = QStringLiteral(":/toolbar/%1.svg").arg(name);
        QSvgRenderer renderer(path);
        // An SVG resource that is missing or cannot be parsed gives an invalid renderer.
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QCOMPARE(renderer.defaultSize(), QSize(21, 21));
        // At three times the size the icon is drawn afresh from the source, not blown up.
        const QImage big = QIcon(path).pixmap(QSize(21, 21), 3.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(big.size(), QSize(63, 63));
        QImage drawn(63, 63, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        renderer.render(&painter);
        painter.end();
        // The reference gets the same device pixel ratio as the icon's image, so the two describe
        // the same logical size.
        drawn.setDevicePixelRatio(3.0);
        QCOMPARE(big, drawn);
        int painted = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                painted += qAlpha(drawn.pixel(x, y)) != 0;
        }
        // At least 500 of the 3969 pixels must be drawn, so an empty or nearly empty SVG fails
        // even if both renderings agree.
        QVERIFY2(painted > 500, qPrintable(name));
    }
}

void tst_MainWindow::notebookPages()
{
    auto *notebook = control<QTabWidget>("TabbedNotebook1");
    QCOMPARE(notebook->count(), 5);
    QCOMPARE(notebook->currentIndex(), 0);
    QVERIFY(notebook->toolTip().isEmpty());
    const QStringList captions { u("Браузер"), u("Панель Управления"), u("Шрифты"), u("Принтеры"), u("Недавно Запускавшиеся Файлы") };
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(notebook->tabText(i), captions[i]);
        // Every page keeps its design size of 585 x 334 as a property, whatever size it has now.
        QCOMPARE(notebook->widget(i)->property("designSize").toSize(), QSize(585, 334));
        // Every caption shows whole, and none runs under the indicator.
        const QRect tab = notebook->tabBar()->tabRect(i);
        // The tab must be at least as wide as its caption in the tab bar's font, so no caption is
        // cut short.
        QVERIFY(tab.width() >= notebook->tabBar()->fontMetrics().horizontalAdvance(captions[i]));
        // The tab's right edge is mapped into client coordinates and must end left of the
        // indicator, which sits at x 572 at design size.
        QVERIFY(notebook->tabBar()->mapTo(Form1->centralWidget(), tab.topRight()).x() < control("Animate1")->x());
    }
}

void tst_MainWindow::statusBars()
{
    auto *notebook = control<QTabWidget>("TabbedNotebook1");
    for (int i = 0; i < 5; ++i) {
        // A status bar on a hidden page is not visible itself, so each page is made current first.
        notebook->setCurrentIndex(i);
        QWidget *page = notebook->widget(i);
        auto *bar = control<QStatusBar>(qPrintable(QStringLiteral("StatusBar%1").arg(i + 1)));
        QCOMPARE(bar->parentWidget(), page);
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(!bar->isSizeGripEnabled());
        // Along the bottom edge of the page, 19 high, whatever size the page has.
        QCOMPARE(bar->geometry(), QRect(0, page->height() - 19, page->width(), 19));
        // Only direct child labels count as panels, in creation order: left, middle, right.
        const auto panels = bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(panels.size(), 3);
        // The first two panels have fixed widths of 90 and 205, so the last one starts at 295.
        QCOMPARE(panels[0]->geometry(), QRect(0, 0, 90, 19));
        QCOMPARE(panels[0]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(panels[1]->geometry(), QRect(90, 0, 205, 19));
        QCOMPARE(panels[1]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // The last panel runs on to the bar's right end and repeats the tab caption.
        QCOMPARE(panels[2]->geometry(), QRect(295, 0, bar->width() - 295, 19));
        QCOMPARE(panels[2]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(panels[2]->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(panels[2]->text(), notebook->tabText(i));
        QVERIFY(panels[0]->text().contains(u("Ombrel")));
        QVERIFY(!panels[1]->text().isEmpty());
        // In the desktop's status-bar font, not the notebook's, and whole.
        for (QLabel *panel : panels) {
            // Forms::statusBarFont gives the status bar font, which differs from the notebook's
            // font.
            QCOMPARE(panel->font(), Forms::statusBarFont());
            // The text's preferred width must fit inside the panel, so it is not clipped.
            QVERIFY2(panel->sizeHint().width() <= panel->width(), qPrintable(panel->text()));
        }
    }
}

void tst_MainWindow::textColours()
{
    const QColor gray(128, 128, 128);
    const QColor standard = QApplication::palette().color(QPalette::WindowText);
    // If the standard text colour were already this grey, the checks below would prove nothing.
    QVERIFY(standard != gray);
    auto *notebook = control<QTabWidget>("TabbedNotebook1");
    QCOMPARE(notebook->palette().color(QPalette::Text), gray);
    QCOMPARE(notebook->palette().color(QPalette::WindowText), gray);
    // What the pages hold inherits the grey; the tab captions and status bars do not.
    QCOMPARE(notebook->widget(2)->palette().color(QPalette::Text), gray);
    QCOMPARE(notebook->tabBar()->palette().color(QPalette::WindowText), standard);
    // Every label of all five status bars keeps the application's standard text colour.
    for (int i = 1; i <= 5; ++i) {
        for (QLabel *panel : control(qPrintable(QStringLiteral("StatusBar%1").arg(i)))->findChildren<QLabel *>())
            QCOMPARE(panel->palette().color(QPalette::WindowText), standard);
    }
}

void tst_MainWindow::messagePageLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("link");
    const QColor standard = QApplication::palette().color(QPalette::WindowText);
    // A colour left empty means the application's standard text colour. link marks the two
    // clickable labels, Label3 and Label25.
    const auto row = [&](const char *name, int x, int y, const char *text, QColor colour = {}, bool link = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << QPoint(x, y) << QString::fromUtf8(text)
                            << (colour.isValid() ? colour : standard) << link;
    };
    row("Label17", 8, 8, "Поздравляю!", QColor(128, 128, 128));
    row("Label1", 32, 72, "Ты либо нажал \"Скрыть\", либо ты пользуешься урезанной версией...");
    row("Label2", 32, 96, "Вот вы спросите, зачем нужна команда скрыть и команда");
    row("Label3", 336, 96, "показать", QColor(0, 0, 255), true);
    row("Label4", 392, 96, "?");
    row("Label5", 32, 120, "А я вам отвечу: \"Да просто так!\", для того чтобы вы увидали то, что тут есть...");
    row("Label18", 32, 144, "Да в общем тут ничаго и нету :)");
    row("Label19", 32, 168, "Могу сказать только одно: ПОЛЬЗУЙТЕСЬ ПРОГРАММОЙ НА ЗДОРОВЬЕ <и на халяву!> !!!");
    row("Label20", 32, 192, "И не забывайте распространять её :)");
    row("Label21", 32, 216, "Если вы обнаружили в программе ошибки и/или недочёты, большая");
    row("Label22", 32, 240, "просьба сообщать об этом на e-mail: ombrel@example.org");
    row("Label23", 32, 264, "P.S. Почаще заходите на мой сайт!");
    row("Label24", 216, 264, "Узнать адрес (URL) которого можно нажав");
    row("Label25", 440, 264, "здесь", QColor(255, 0, 0), true);
}

void tst_MainWindow::messagePageLabels()
{
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(bool, link);
    auto *label = control<QLabel>(name.toLatin1().constData());
    QCOMPARE(label->parentWidget(), Form1->centralWidget());
    QCOMPARE(label->pos(), position);
    // Label17 is the larger heading, 20 high. Every other label is 13 high.
    QCOMPARE(label->height(), name == QLatin1String("Label17") ? 20 : 13);
    QCOMPARE(label->text(), text);
    // Texts such as Label19's contain angle brackets, so the label must not be set to rich text,
    // which would treat them as markup.
    QCOMPARE(label->textFormat() == Qt::RichText, false);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->font().underline(), link);
    // Only link labels show the pointing-hand cursor.
    QCOMPARE(label->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The link labels are the ones built as Forms::LinkLabel, so their clicks can be caught (see
    // hideAndShowWorkingArea and siteAddressBox).
    QCOMPARE(qobject_cast<Forms::LinkLabel *>(label) != nullptr, link);
    // The whole text fits its label.
    QVERIFY2(label->sizeHint().width() <= label->width(),
        qPrintable(QStringLiteral("%1 > %2").arg(label->sizeHint().width()).arg(label->width())));
    // The font's line height must fit the label's height, so no line is cut off at the bottom.
    QVERIFY(label->fontMetrics().height() <= label->height());
    if (name == QLatin1String("Label17")) {
        QCOMPARE(label->font().family(), u("Verdana"));
        QCOMPARE(label->font().pixelSize(), 17);
    } else {
        QCOMPARE(label->font().family(), u("MS Sans Serif"));
        QCOMPARE(label->font().pixelSize(), 11);
    }
    // Only Label25 centres its text inside its 30-pixel width.
    if (name == QLatin1String("Label25"))
        QCOMPARE(label->alignment(), Qt::AlignCenter);
}

void tst_MainWindow::messagePageDoesNotShowThrough()
{
    QWidget *client = Form1->centralWidget();
    // The message page consists of the bevel frame plus the fourteen labels, all lying on the
    // client area under the notebook.
    QList<QWidget *> page { control("Bevel1") };
    for (const char *name : { "Label17", "Label1", "Label2", "Label3", "Label4", "Label5", "Label18", "Label19", "Label20", "Label21",
             "Label22", "Label23", "Label24", "Label25" })
        page << control(name);
    // Covered, the page is out of sight altogether (so no screen reader reads it among the files).
    for (QWidget *w : std::as_const(page))
        QVERIFY(!w->isVisible());
    // The indicator plays on; its corner is left out of the comparison.
    const QRect indicator = control("Animate1")->geometry();
    // The indicator's frames change between grabs, so its rectangle is painted black in every shot
    // to keep the comparison steady.
    const auto shot = [&] {
        QImage image = client->grab().toImage();
        QPainter(&image).fillRect(indicator, Qt::black);
        return image;
    };
    const QImage covered = shot();

    // It shows once the working area is hidden, and goes again when it comes back.
    Form1->N5Click();
    for (QWidget *w : std::as_const(page))
        QVERIFY(w->isVisible());
    QVERIFY(shot() != covered);
    Form1->N6Click();
    for (QWidget *w : std::as_const(page))
        QVERIFY(!w->isVisible());
    // After showing the working area again, the client area must look exactly as it did before,
    // with nothing of the page left over.
    QCOMPARE(shot(), covered);
}

void tst_MainWindow::indicator()
{
    auto *clip = control<AnimationControl>("Animate1");
    QCOMPARE(clip->toolTip(), u("Индикатор работы"));
    // aviFindFile selects one of the animation control's built-in clips.
    QCOMPARE(clip->commonAvi(), AnimationControl::aviFindFile);
    QVERIFY(clip->isActive());
    QCOMPARE(clip->startFrame(), 1);
    QCOMPARE(clip->stopFrame(), 8);
    // The clip must have at least as many frames as the range 1..8 that is played.
    QVERIFY(clip->frameCount() >= 8);
    QVERIFY(clip->isTransparent());
    QVERIFY(clip->isCentered());
    QCOMPARE(clip->size(), QSize(16, 16));
    // It plays: the frames move on and stay within 1..8.
    QSet<int> seen;
    QSignalSpy frames(clip, &AnimationControl::frameChanged);
    // Nine frame changes are more than one pass through eight frames, so a wrap from 8 back to 1
    // must have been seen.
    QTRY_VERIFY(frames.size() >= 9);
    for (const QList<QVariant> &frame : std::as_const(frames))
        seen.insert(frame.first().toInt());
    // Every frame from 1 to 8 appears, and none outside that range.
    QCOMPARE(seen, QSet<int>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    // Above the notebook, on its tab row.
    const QList<QObject *> order = Form1->centralWidget()->children();
    // Siblings are painted in the order of their children list, so a later index puts the
    // indicator on top of the notebook.
    QVERIFY(order.indexOf(clip) > order.indexOf(control("TabbedNotebook1")));
}

void tst_MainWindow::menus()
{
    // Each menu's entries in order, with the captions they show (access letters included).
    struct Entry
    {
        const char *name;
        const char *caption; // nullptr for a separator
    };
    // A failing QCOMPARE inside the lambda returns only from the lambda. The size check comes
    // first, so the indexing below stays in range.
    const auto check = [](QWidget *menu, std::initializer_list<Entry> expected) {
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), qsizetype(expected.size()));
        qsizetype i = 0;
        for (const Entry &e : expected) {
            QAction *a = actions[i++];
            // A submenu's entry is named after its QMenu, not after its menuAction, so the table
            // uses menu names such as "N22".
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            QCOMPARE(name, QString::fromLatin1(e.name));
            // A null caption marks a separator, and only a separator.
            QCOMPARE(a->isSeparator(), e.caption == nullptr);
            if (e.caption)
                QCOMPARE(a->text(), QString::fromUtf8(e.caption));
        }
    };
    QMenuBar *bar = Form1->menuBar();
    // The menu bar holds five menus. Captions are compared with their & access markers in place.
    check(bar,
        { { "FileMenu", "&Меню" }, { "N2", "П@магите!" }, { "HelpMenu", "&О программе..." }, { "N1", "Дополнительно" },
            { "Internet1", "&Internet" } });
    check(control("FileMenu"),
        { { "N8", "Назад" }, { "N7", "Обновить" }, { "N10", nullptr }, { "N5", "Скрыть" }, { "N6", "Показать" }, { "N4", nullptr },
            { "FileExitItem", "Выход" } });
    check(control("N2"), { { "N15", "Чо и где..." }, { "N16", nullptr }, { "N9", "Запуск файлов" }, { "N11", "Переход назад" } });
    check(control("HelpMenu"),
        { { "N14", "Чьё добро?" }, { "N21", nullptr }, { "N12", "Обратная Связь" }, { "N20", nullptr }, { "N3", "Что нового?" } });
    check(control("N1"),
        { { "N13", "Дополнительный обзор" }, { "Info1", "&Info версии" }, { "N17", "Благодарности" }, { "N22", "Индикатор" },
            { "N25", "Чтоб не забыть..." } });
    check(control("N22"), { { "N23", "Отключить" }, { "N24", "Включить" } });
    check(control("Internet1"), { { "N18", "&Идти на сайт" }, { "N19", "&Написать письмо..." } });
    check(control("PopupMenu1"), { { "N30", "Обновить" } });
    // The context menu belongs to the lists, not to the menu bar.
    QVERIFY(!bar->actions().contains(control<QMenu>("PopupMenu1")->menuAction()));
    // Items taken from actions show their hints too.
    QCOMPARE(action("N18")->toolTip(), u("Browse URL"));
    QCOMPARE(action("N19")->toolTip(), u("Send email"));
}

void tst_MainWindow::actions()
{
    auto *list = Form1->findChild<QActionGroup *>(QStringLiteral("ActionList1"));
    QVERIFY(list);
    // The two actions belong to one non-exclusive group, in this order.
    QCOMPARE(list->actions(), QList<QAction *>({ action("BrowseURL1"), action("SendMail1") }));
    QVERIFY(!list->isExclusive());
    QCOMPARE(action("BrowseURL1")->text(), u("&Идти на сайт"));
    QCOMPARE(action("BrowseURL1")->toolTip(), u("Browse URL"));
    QCOMPARE(action("SendMail1")->text(), u("&Написать письмо..."));
    QCOMPARE(action("SendMail1")->toolTip(), u("Send email"));
    for (const char *name : { "BrowseURL1", "SendMail1" })
        QCOMPARE(action(name)->property("category").toString(), u("Internet"));
    // The site address is read from the action's URL property, so the test holds for any host
    // under example.org.
    const QUrl site(action("BrowseURL1")->property("URL").toString());
    QCOMPARE(site.scheme(), u("https"));
    QVERIFY(site.host().endsWith(u(".example.org")));
    const QString text = action("SendMail1")->property("Text").toString();
    QVERIFY(text.startsWith(u("Адрес моего почтовика - ")));
    QVERIFY(text.endsWith(u("@example.org")));
    // The mail text must be a single line.
    QVERIFY(!text.contains(QLatin1Char('\n')));
    // The message page gives the same mail address.
    QVERIFY(control<QLabel>("Label22")->text().endsWith(text.mid(text.indexOf(u(" - ")) + 3)));
}

void tst_MainWindow::resizingFollowsAnchors()
{
    QWidget *client = Form1->centralWidget();
    // Shrinking stops at the minimum size.
    Form1->resize(100, 100);
    QCOMPARE(Form1->frameGeometry().size(), QSize(577, 377));
    QTRY_COMPARE(client->width(), Form1->width());
    // dw and dh are how far the client area now differs from its design size of 592 x 393. At the
    // minimum size dh is negative.
    const int dw = client->width() - 592;
    const int dh = client->height() - 393;
    QVERIFY(dh < 0);
    // Controls anchored to opposite edges change size by the same amount as the client area.
    // Right-anchored ones move by dw, and unanchored ones stay put.
    QTRY_COMPARE(control("TabbedNotebook1")->geometry(), QRect(0, 32, 593 + dw, 362 + dh));
    QCOMPARE(control("Bevel1")->geometry(), QRect(16, 56, 562 + dw, 324 + dh));
    QCOMPARE(control("ToolBar2")->geometry(), QRect(0, 0, 592 + dw, 30));
    QCOMPARE(control("Animate1")->geometry(), QRect(572 + dw, 34, 16, 16));
    QCOMPARE(control("Label25")->geometry(), QRect(440, 264, 30, 13));
    QCOMPARE(control("Label17")->geometry(), QRect(8, 8, 121, 20));
    // The message page's texts stay inside the frame even at the smallest size.
    for (const char *name : { "Label1", "Label5", "Label19", "Label21", "Label25" })
        QVERIFY2(control(name)->geometry().right() < control("Bevel1")->geometry().right(), name);

    // Growing stretches what is anchored to opposite edges, and moves what keeps to the right.
    Form1->resize(800, 600 + Form1->menuBar()->height());
    QTRY_COMPARE(client->size(), QSize(800, 600));
    QCOMPARE(control("TabbedNotebook1")->geometry(), QRect(0, 32, 801, 569));
    QCOMPARE(control("Bevel1")->geometry(), QRect(16, 56, 770, 531));
    QCOMPARE(control("Animate1")->geometry(), QRect(780, 34, 16, 16));
    auto *notebook = control<QTabWidget>("TabbedNotebook1");
    for (int i = 0; i < 5; ++i) {
        notebook->setCurrentIndex(i);
        QWidget *page = notebook->currentWidget();
        auto *bar = control<QStatusBar>(qPrintable(QStringLiteral("StatusBar%1").arg(i + 1)));
        // Status bars are placed after their page is resized, so each is waited for in turn, with
        // its page made current.
        QTRY_COMPARE(bar->geometry(), QRect(0, page->height() - 19, page->width(), 19));
    }
}

void tst_MainWindow::folderViews()
{
    auto *combo = control<TShellComboBox>("ShallComboBox1");
    auto *tree = control<TShellTreeView>("ShellTreeView1");
    auto *notebook = control<QTabWidget>("TabbedNotebook1");
    QCOMPARE(combo->parentWidget(), notebook->widget(0));
    QCOMPARE(tree->parentWidget(), notebook->widget(0));
    // dh is how far the browser page's height differs from its design height of 334. The tree's
    // height changes by the same amount.
    const int dh = notebook->widget(0)->height() - 334;
    // The combo box keeps its size; the tree grows in height only; the list follows both ways.
    QCOMPARE(combo->geometry(), QRect(0, 0, 174, 22));
    QCOMPARE(tree->geometry(), QRect(0, 24, 174, 291 + dh));
    QCOMPARE(combo->root(), TShellComboBox::rfDesktop);
    QCOMPARE(combo->objectTypes(), TShellComboBox::ObjectTypes(TShellComboBox::otFolders));
    // The combo box, tree and browser list name one another through properties that hold object
    // names.
    QCOMPARE(combo->property("ShellTreeView").toString(), u("ShellTreeView1"));
    QCOMPARE(combo->property("ShellListView").toString(), u("ListView1"));
    QCOMPARE(combo->maxVisibleItems(), 8);
    QCOMPARE(tree->root(), TShellTreeView::rfDesktop);
    QCOMPARE(tree->objectTypes(), TShellTreeView::otFolders | TShellTreeView::otHidden);
    QCOMPARE(tree->property("ShellListView").toString(), u("ListView1"));
    QCOMPARE(tree->property("ShellComboBox").toString(), u("ShallComboBox1"));
    QCOMPARE(tree->indentation(), 19);
    // With right-click selection off, a right click in the tree does not change the selected
    // folder.
    QVERIFY(!tree->rightClickSelect());

    // Each page's list shows a different root, in page order: desktop, control panel, fonts,
    // printers, recent files.
    const TShellListView::RootFolder roots[] = { TShellListView::rfDesktop, TShellListView::rfControlPanel, TShellListView::rfFonts,
        TShellListView::rfPrinters, TShellListView::rfRecent };
    const QList<TShellListView *> all = lists();
    for (int i = 0; i < 5; ++i) {
        TShellListView *list = all[i];
        QCOMPARE(list->parentWidget(), notebook->widget(i));
        QCOMPARE(list->root(), roots[i]);
        QCOMPARE(list->objectTypes(), TShellListView::otFolders | TShellListView::otNonFolders | TShellListView::otHidden);
        QVERIFY(list->isSorted());
        QVERIFY(!list->isReadOnly());
        QVERIFY(!list->hideSelection());
        // All five lists share the one context menu PopupMenu1, the same one that
        // refreshReadsFourListsAgain opens.
        QCOMPARE(list->popupMenu(), control<QMenu>("PopupMenu1"));
        QCOMPARE(list->viewStyle(), int(TShellListView::vsIcon));
        QCOMPARE(list->property("anchors").toString(), u("akLeft,akTop,akRight,akBottom"));
        // Grey text, inherited from the notebook.
        QCOMPARE(list->palette().color(QPalette::Text), QColor(128, 128, 128));
        const QWidget *page = notebook->widget(i);
        // On the browser page the list starts at x 176, right of the 174-wide tree. Every list
        // leaves the bottom 19 pixels to its page's status bar.
        const QRect expected
            = i == 0 ? QRect(176, 0, page->width() - 176, page->height() - 19) : QRect(0, 0, page->width(), page->height() - 19);
        // Only the visible page is checked, because hidden pages may not be laid out to their
        // current size.
        if (page->isVisible())
            QCOMPARE(list->geometry(), expected);
    }
    QCOMPARE(all[0]->property("ShellTreeView").toString(), u("ShellTreeView1"));
    QCOMPARE(all[0]->property("ShellComboBox").toString(), u("ShallComboBox1"));
    // Only the browser list is linked to the tree and the combo box.
    for (int i = 1; i < 5; ++i)
        QVERIFY(all[i]->property("ShellTreeView").toString().isEmpty() && all[i]->property("ShellComboBox").toString().isEmpty());
    QCOMPARE(tree->palette().color(QPalette::Text), QColor(128, 128, 128));
    // The combo box does not take the notebook's grey text.
    QVERIFY(combo->palette().color(QPalette::Text) != QColor(128, 128, 128));

    // Tab order on the browser page: combo box, tree, list.
    QList<QWidget *> order;
    QWidget *w = combo;
    // The focus chain loops back on itself, so the walk stops after 200 steps or once all three
    // controls have been seen. Each is recorded at its first appearance.
    for (int steps = 0; steps < 200 && order.size() < 3; ++steps, w = w->nextInFocusChain()) {
        if (w == combo || w == tree || w == all[0])
            if (!order.contains(w))
                order << w;
    }
    QCOMPARE(order, QList<QWidget *>({ combo, tree, all[0] }));
}

void tst_MainWindow::viewStyleOnAllLists_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("style");
    // style is the value the button selects, the same as its tag. The page column sets which page
    // shows when it is pressed, so the effect is shown to reach every list from any page.
    QTest::newRow("report while the fonts page shows") << "btnReport" << 2 << 3;
    QTest::newRow("small icons") << "btnSmallIcons" << 0 << 1;
    QTest::newRow("list from the recent page") << "btnList" << 4 << 2;
    QTest::newRow("large icons again") << "btnLargeIcons" << 1 << 0;
}

void tst_MainWindow::viewStyleOnAllLists()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(int, style);
    control<QTabWidget>("TabbedNotebook1")->setCurrentIndex(page);
    auto *pressed = control<QToolButton>(button.toLatin1().constData());
    // Start from another style, so that each row changes something.
    for (TShellListView *list : lists())
        list->setViewStyle(style == 3 ? 0 : 3);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QVERIFY(pressed->isChecked());
    for (TShellListView *list : lists()) {
        QCOMPARE(list->viewStyle(), style);
        // Report style shows the folder's own detail columns.
        QCOMPARE(qobject_cast<QTreeView *>(list->itemView()) != nullptr, style == 3);
        if (style == 3)
            QVERIFY(list->model()->columnCount() >= 1);
    }
    // Pressing the button that is down sets the style again and keeps it down.
    QTest::mouseClick(pressed, Qt::LeftButton);
    QVERIFY(pressed->isChecked());
    for (TShellListView *list : lists())
        QCOMPARE(list->viewStyle(), style);
}

void tst_MainWindow::upGoesUpOnTheBrowserListOnly()
{
    const QList<TShellListView *> all = lists();
    // The browser list starts at the desktop, and the control panel list at its own root. Both
    // identifiers are kept for comparison later.
    const Shell::ItemIdList desktop = all[0]->folderId();
    const Shell::ItemIdList controlPanel = all[1]->folderId();
    // At the desktop going up changes nothing.
    QTest::mouseClick(control<QToolButton>("btnBack"), Qt::LeftButton);
    QCOMPARE(all[0]->folderId(), desktop);

    // Into the first folder on the desktop, then up from another page, by the toolbar and the menu.
    Views::FolderListModel *model = all[0]->model();
    int row = 0;
    // Looks for the first folder on the desktop. Without one there is nowhere to go down into, and
    // the test fails with that message.
    while (row < model->rowCount() && !model->isFolder(row))
        ++row;
    QVERIFY2(row < model->rowCount(), "the desktop lists no folder");
    // Pass 0 goes up with the toolbar button, pass 1 with the menu item N8. Both are used while
    // the control panel page is showing.
    for (int way = 0; way < 2; ++way) {
        // row is used again on the second pass, which assumes that the desktop lists its items in
        // the same order once the list has gone back up.
        all[0]->navigateTo(model->itemId(row));
        QVERIFY(!(all[0]->folderId() == desktop));
        control<QTabWidget>("TabbedNotebook1")->setCurrentIndex(1);
        if (way == 0)
            QTest::mouseClick(control<QToolButton>("btnBack"), Qt::LeftButton);
        else
            chooseFromMenu(action("N8"));
        QCOMPARE(all[0]->folderId(), desktop);
        // Going up acts on the browser list only, even while another page is showing.
        QCOMPARE(all[1]->folderId(), controlPanel);
        control<QTabWidget>("TabbedNotebook1")->setCurrentIndex(0);
    }
}

void tst_MainWindow::refreshReadsFourListsAgain_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("toolbar") << "ToolButton4";
    QTest::newRow("menu") << "N7";
    QTest::newRow("context menu") << "N30";
}

void tst_MainWindow::refreshReadsFourListsAgain()
{
    QFETCH(QString, way);
    // The recent documents page shows; its list is the one left alone.
    control<QTabWidget>("TabbedNotebook1")->setCurrentIndex(4);
    // QSignalSpy cannot be copied, so each spy sits behind a shared pointer in the list. Each spy
    // counts its list's folderChanged signals.
    QList<QSharedPointer<QSignalSpy>> reads;
    for (TShellListView *list : lists())
        reads << QSharedPointer<QSignalSpy>::create(list, &TShellListView::folderChanged);
    if (way == QLatin1String("ToolButton4")) {
        QTest::mouseClick(control<QToolButton>("ToolButton4"), Qt::LeftButton);
    } else if (way == QLatin1String("N7")) {
        chooseFromMenu(action("N7"));
    } else {
        // A right click on the list with nothing selected opens the program's context menu.
        TShellListView *list = lists()[4];
        // Clearing the selection and the current item makes the right click land on empty space,
        // which opens the program's own menu.
        list->itemView()->clearSelection();
        list->itemView()->setCurrentIndex({});
        QWidget *surface = list->itemView()->viewport();
        // Five pixels in from the bottom-right corner of the viewport, a spot that holds no item.
        const QPoint at(surface->width() - 5, surface->height() - 5);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
        QMenu *popup = control<QMenu>("PopupMenu1");
        // The popup may run its own event loop inside sendEvent. The zero-delay timer clicks its
        // first entry, N30, once that loop turns.
        QTimer::singleShot(0, [popup] {
            if (popup->isVisible())
                QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(popup->actions().first()).center());
        });
        QApplication::sendEvent(surface, &click);
        // The menu closes once its entry has been chosen.
        QTRY_VERIFY(!popup->isVisible());
    }
    // Lists 1 to 4 must each be read again at least once.
    for (int i = 0; i < 4; ++i)
        QTRY_VERIFY2(reads[i]->size() >= 1, qPrintable(QStringLiteral("ListView%1 was not read again").arg(i + 1)));
    // Gives list 5, on the current page, time to report a late read, so that its count of zero
    // means something.
    QTest::qWait(50);
    QCOMPARE(reads[4]->size(), 0);
}

void tst_MainWindow::hideAndShowWorkingArea()
{
    QWidget *notebook = control("TabbedNotebook1");
    QWidget *toolbar = control("ToolBar2");
    QWidget *clip = control("Animate1");
    // The working area is the notebook, the toolbar and the indicator, reported together in that
    // order.
    const auto workingArea = [&] { return QList<bool> { notebook->isVisible(), toolbar->isVisible(), clip->isVisible() }; };
    QCOMPARE(workingArea(), QList<bool>({ true, true, true }));

    chooseFromMenu(action("N5"));
    QCOMPARE(workingArea(), QList<bool>({ false, false, false }));
    QVERIFY(Form1->menuBar()->isVisible());
    // Hiding the working area leaves the menu bar and the message page heading showing.
    QVERIFY(control("Label17")->isVisible());
    // Hiding twice changes nothing.
    chooseFromMenu(action("N5"));
    QCOMPARE(workingArea(), QList<bool>({ false, false, false }));

    chooseFromMenu(action("N6"));
    QCOMPARE(workingArea(), QList<bool>({ true, true, true }));
    // Showing twice also changes nothing.
    chooseFromMenu(action("N6"));
    QCOMPARE(workingArea(), QList<bool>({ true, true, true }));

    // The blue "показать" on the message page brings it back too.
    chooseFromMenu(action("N5"));
    auto *link = control<Forms::LinkLabel>("Label3");
    // The link label is clicked at its centre while the working area is hidden, which is when it
    // can be seen.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QCOMPARE(workingArea(), QList<bool>({ true, true, true }));
}

void tst_MainWindow::indicatorOffAndOn()
{
    auto *clip = control<AnimationControl>("Animate1");
    chooseFromMenu(action("N23"));
    // N23 hides only the indicator. The notebook stays.
    QVERIFY(!clip->isVisible());
    QVERIFY(control("TabbedNotebook1")->isVisible());
    // Hidden, it keeps playing.
    QVERIFY(clip->isActive());
    QSignalSpy frames(clip, &AnimationControl::frameChanged);
    // QSignalSpy::wait waits up to five seconds by default for at least one more frame, which
    // shows that the hidden clip keeps playing.
    QVERIFY(frames.wait());
    chooseFromMenu(action("N24"));
    QVERIFY(clip->isVisible());
    QVERIFY(clip->isActive());
}

void tst_MainWindow::indicatorComesBackWithWorkingArea()
{
    chooseFromMenu(action("N23"));
    chooseFromMenu(action("N5"));
    chooseFromMenu(action("N6"));
    // Showing the working area brings the indicator back, even though it had been turned off
    // first.
    QVERIFY(control("Animate1")->isVisible());
}

void tst_MainWindow::indicatorAloneOverMessagePage()
{
    chooseFromMenu(action("N5"));
    chooseFromMenu(action("N24"));
    QWidget *clip = control("Animate1");
    QVERIFY(clip->isVisible());
    QVERIFY(!control("TabbedNotebook1")->isVisible());
    QVERIFY(!control("ToolBar2")->isVisible());
    // Alone over the message page, the indicator stays where it is at design size.
    QCOMPARE(clip->geometry(), QRect(572, 34, 16, 16));
}

void tst_MainWindow::siteAddressBox()
{
    // The site link, Label25, is on the message page, which shows only while the working area is
    // hidden.
    chooseFromMenu(action("N5"));
    QString caption, text;
    // The icon starts as Warning, and the caption empty, so that if no box appears the comparisons
    // below fail instead of passing on their starting values.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    TestSupport::closeNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // A failing QVERIFY here returns only from the callback. The comparisons after the click
        // then fail on the empty values.
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
    });
    auto *link = control<Forms::LinkLabel>("Label25");
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QCOMPARE(caption, u("URL"));
    // The bare address of the site the browse action opens, without its scheme.
    const QUrl site(action("BrowseURL1")->property("URL").toString());
    QCOMPARE(text, site.host());
    QVERIFY(!text.contains(u("://")));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons.size(), 1);
    // Nothing else changed.
    QVERIFY(!control("TabbedNotebook1")->isVisible());
}

void tst_MainWindow::dialogsFromMenus_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    // Each menu item must open the dialog with the given object name.
    QTest::newRow("N3") << "N3"
                        << "Form3";
    QTest::newRow("N12") << "N12"
                         << "Form4";
    QTest::newRow("N14") << "N14"
                         << "Form5";
    QTest::newRow("N13") << "N13"
                         << "Form6";
    QTest::newRow("N15") << "N15"
                         << "Form7";
    QTest::newRow("N9") << "N9"
                        << "Form8";
    QTest::newRow("N11") << "N11"
                         << "Form9";
    QTest::newRow("Info1") << "Info1"
                           << "Form10";
    QTest::newRow("N17") << "N17"
                         << "Form11";
    QTest::newRow("N25") << "N25"
                         << "Form12";
}

void tst_MainWindow::dialogsFromMenus()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QString shown;
    bool modal = false;
    // The callback records which modal window appeared and whether it was modal.
    TestSupport::closeNextModal([&](QWidget *w) {
        shown = w->objectName();
        modal = w->isModal();
    });
    chooseFromMenu(action(item.toLatin1().constData()));
    // An empty name here means that no dialog opened from the item.
    QCOMPARE(shown, dialog);
    QVERIFY(modal);
    // No modal window may stay open after the dialog, and the main window must still be showing.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(Form1->isVisible());
}

void tst_MainWindow::exitClosesWindow()
{
    // Choosing Exit through the menu must hide the main window.
    chooseFromMenu(action("FileExitItem"));
    QVERIFY(!Form1->isVisible());
}

OMBREL_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
