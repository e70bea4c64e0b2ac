// Takes the README's screenshots: starts the application object and its forms as the program does,
// works the main window through its own controls, found by the names its form gives them (toolbar
// buttons, menu items), and saves each window as it is drawn. scripts/screenshots runs it on a
// private X server with a prepared home folder; run it from there, not on a desktop of yours.
//
// Usage: ombrel-screenshots OUT_DIR
#include "Application.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

QString outDir;
int failures = 0;

// Lets the lists fill in and their icons resolve, which happens in slices on the event loop.
void settle(int milliseconds = 1500)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void save(QWidget *window, const QString &name)
{
    const QString path = QDir(outDir).filePath(name);
    // On an X server, a window as the screen shows it, with the window manager's frame and caption;
    // offscreen, the window as it draws itself.
    QPixmap shot;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window->isWindow()) {
        const QRect frame = window->frameGeometry();
        shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    if (shot.isNull())
        shot = window->grab();
    if (shot.save(path)) {
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "ombrel-screenshots: could not save %s\n", qPrintable(path));
        ++failures;
    }
}

bool click(const char *buttonName)
{
    if (auto *button = Form1->findChild<QAbstractButton *>(QLatin1String(buttonName))) {
        button->click();
        return true;
    }
    std::fprintf(stderr, "ombrel-screenshots: the main window has no button %s yet\n", buttonName);
    return false;
}

bool trigger(const char *actionName)
{
    if (auto *action = Form1->findChild<QAction *>(QLatin1String(actionName))) {
        action->trigger();
        return true;
    }
    std::fprintf(stderr, "ombrel-screenshots: the main window has no menu item %s yet\n", actionName);
    return false;
}

// Opens menu @p menuName of the menu bar (and its submenu @p submenuName, if given) as a user does,
// and saves the part of the screen that shows the window with its open menus: a menu is a window
// of its own, which a grab of the main window leaves out.
void saveOpenMenu(const char *menuName, const char *submenuName, const QString &name)
{
    auto *bar = Form1->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    auto *menu = Form1->findChild<QMenu *>(QLatin1String(menuName));
    if (!bar || !menu) {
        std::fprintf(stderr, "ombrel-screenshots: the main window has no menu %s yet\n", menuName);
        ++failures;
        return;
    }
    bar->setActiveAction(menu->menuAction());
    settle(500);
    QRect area = Form1->frameGeometry().united(menu->geometry());
    if (submenuName) {
        if (auto *submenu = menu->findChild<QMenu *>(QLatin1String(submenuName))) {
            menu->setActiveAction(submenu->menuAction());
            settle(800);
            area = area.united(submenu->geometry());
        }
    }
    const QPixmap shot = Form1->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = QDir(outDir).filePath(name);
    if (shot.save(path)) {
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "ombrel-screenshots: could not save %s\n", qPrintable(path));
        ++failures;
    }
    bar->setActiveAction(nullptr);
    menu->hide();
    settle(300);
}

// Opens a dialog through its menu item, as a user does (it runs modally), saves it and closes it.
// Where the menu item is missing the dialog is shown directly, so the picture is still of the form.
void saveDialog(const char *actionName, QWidget *dialog, const QString &name)
{
    QTimer::singleShot(1000, dialog, [dialog, name] {
        QWidget *shown = QApplication::activeModalWidget();
        save(shown ? shown : dialog, name);
        dialog->close();
    });
    if (!trigger(actionName)) {
        dialog->show();
        settle(1200);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: ombrel-screenshots OUT_DIR\n", stderr);
        return 2;
    }
    Ombrel::Application application(argc, argv);
    outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);

    application.createForms();
    Form1->show();
    settle();
    save(Form1, QStringLiteral("main-large-icons.png"));

    // Every view style on every page of the notebook.
    if (auto *notebook = Form1->findChild<QTabWidget *>(QStringLiteral("TabbedNotebook1"))) {
        const char *styles[][2]
            = { { "btnLargeIcons", "large-icons" }, { "btnSmallIcons", "small-icons" }, { "btnList", "list" }, { "btnReport", "report" } };
        for (int page = 0; page < notebook->count(); ++page) {
            notebook->setCurrentIndex(page);
            for (const auto &style : styles) {
                if (!click(style[0]))
                    continue;
                settle(700);
                save(Form1, QStringLiteral("page%1-%2.png").arg(page + 1).arg(QLatin1String(style[1])));
            }
        }
        notebook->setCurrentIndex(0);
        click("btnLargeIcons");
        settle(500);
    }

    if (click("btnReport")) {
        settle();
        save(Form1, QStringLiteral("main-report.png"));
        click("btnLargeIcons");
    }

    if (trigger("N5")) { // "Скрыть": the message page behind the notebook
        settle(500);
        save(Form1, QStringLiteral("message-page.png"));
        trigger("N6");
    }

    saveOpenMenu("FileMenu", nullptr, QStringLiteral("main-menu.png"));
    saveOpenMenu("N1", "N22", QStringLiteral("main-submenu.png"));

    saveDialog("Info1", Form10, QStringLiteral("dialog-version.png"));
    saveDialog("N13", Form6, QStringLiteral("dialog-browse.png"));
    saveDialog("N3", Form3, QStringLiteral("dialog-whats-new.png"));
    saveDialog("N12", Form4, QStringLiteral("dialog-feedback.png"));
    saveDialog("N14", Form5, QStringLiteral("dialog-authorship.png"));
    saveDialog("N15", Form7, QStringLiteral("dialog-what-is-where.png"));
    saveDialog("N9", Form8, QStringLiteral("dialog-running-files.png"));
    saveDialog("N11", Form9, QStringLiteral("dialog-going-back.png"));
    saveDialog("N17", Form11, QStringLiteral("dialog-thanks.png"));
    saveDialog("N25", Form12, QStringLiteral("dialog-notes.png"));
    return failures == 0 ? 0 : 1;
}
