#include "MainWindowAccess.h"

#include "TShellListView.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

MainWindowAccess::MainWindowAccess(QMainWindow *window)
    : QObject(window)
    , m_window(window)
    , m_notebook(qobject_cast<QTabWidget *>(control("TabbedNotebook1")))
    , m_toolbar(control("ToolBar2"))
{
    // The message page is what lies on the client area under the working area.
    const QWidget *indicator = control("Animate1");
    for (QObject *child : window->centralWidget()->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget != m_notebook && widget != m_toolbar && widget != indicator)
            m_messagePage << widget;
    }
    nameControls();
    openToolbarToTheKeyboard();
    addKeys();
    m_notebook->installEventFilter(this);
    m_toolbar->installEventFilter(this);
    setMessagePageShown(m_notebook->isHidden());
}

QWidget *MainWindowAccess::control(const char *name) const
{
    QWidget *found = m_window->findChild<QWidget *>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

void MainWindowAccess::nameControls()
{
    m_toolbar->setProperty("accessibleRole", int(QAccessible::ToolBar));
    m_toolbar->setAccessibleName(QStringLiteral("Панель инструментов"));
    for (QToolButton *button : m_toolbar->findChildren<QToolButton *>())
        button->setAccessibleName(button->toolTip());
    QWidget *indicator = control("Animate1");
    indicator->setAccessibleName(indicator->toolTip());
    // A combo box reads as its current entry (the folder shown); what it is for goes in its description.
    control("ShallComboBox1")->setAccessibleDescription(QStringLiteral("Папка"));
    control("ShellTreeView1")->setAccessibleName(QStringLiteral("Дерево папок"));
    // The browser page's list shows any folder; the others are named by their pages.
    for (int page = 0; page < m_notebook->count(); ++page) {
        for (TShellListView *list : m_notebook->widget(page)->findChildren<TShellListView *>()) {
            const QString name = page == 0 ? QStringLiteral("Содержимое папки") : m_notebook->tabText(page);
            list->setAccessibleName(name);
            for (QAbstractItemView *view : list->findChildren<QAbstractItemView *>())
                view->setAccessibleName(name);
        }
    }
}

void MainWindowAccess::openToolbarToTheKeyboard()
{
    // Tab reaches the buttons and Space presses them; a click still leaves the focus where it was.
    for (QToolButton *button : m_toolbar->findChildren<QToolButton *>())
        button->setFocusPolicy(Qt::TabFocus);
}

void MainWindowAccess::addKeys()
{
    // Ctrl+1 to Ctrl+4 press the view-style buttons, so the keys do exactly what the buttons do.
    const char *styleButtons[] = { "btnLargeIcons", "btnSmallIcons", "btnList", "btnReport" };
    for (int i = 0; i < 4; ++i) {
        auto *button = qobject_cast<QToolButton *>(control(styleButtons[i]));
        auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), m_window);
        connect(key, &QShortcut::activated, button, &QAbstractButton::click);
    }
    connect(new QShortcut(QKeySequence(Qt::Key_F10), m_window), &QShortcut::activated, this, &MainWindowAccess::openMenuBar);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), m_window), &QShortcut::activated, this, [this] { turnPage(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), m_window), &QShortcut::activated, this, [this] { turnPage(-1); });
}

void MainWindowAccess::openMenuBar()
{
    QMenuBar *bar = m_window->menuBar();
    for (QAction *menu : bar->actions()) {
        if (menu->isVisible() && menu->isEnabled() && !menu->isSeparator()) {
            bar->setActiveAction(menu);
            return;
        }
    }
}

void MainWindowAccess::turnPage(int step)
{
    if (m_notebook->isHidden() || m_notebook->count() == 0)
        return;
    const int count = m_notebook->count();
    m_notebook->setCurrentIndex((m_notebook->currentIndex() + step + count) % count);
}

void MainWindowAccess::setMessagePageShown(bool shown)
{
    for (QWidget *widget : std::as_const(m_messagePage))
        widget->setVisible(shown);
}

bool MainWindowAccess::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide && event->type() != QEvent::Show)
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if (event->type() == QEvent::Hide && widget->isHidden()) {
        // "Скрыть": the focus would stay on a control nobody can see; it goes to the window.
        if (focus && widget->isAncestorOf(focus)) {
            if (!m_focusBeforeHiding)
                m_focusBeforeHiding = focus;
            m_window->setFocus(Qt::OtherFocusReason);
        }
        if (widget == m_notebook)
            setMessagePageShown(true);
    } else if (event->type() == QEvent::Show && widget == m_notebook) {
        // Back to where the user was, before the page it covers goes.
        const bool onPage = focus == m_window
            || std::any_of(m_messagePage.cbegin(), m_messagePage.cend(), [focus](QWidget *w) { return focus && w->isAncestorOf(focus); });
        if (onPage) {
            if (m_focusBeforeHiding && m_focusBeforeHiding->isVisible())
                m_focusBeforeHiding->setFocus(Qt::OtherFocusReason);
            else
                m_notebook->setFocus(Qt::OtherFocusReason);
        }
        m_focusBeforeHiding.clear();
        setMessagePageShown(false);
    }
    return QObject::eventFilter(watched, event);
}
